// Regular expressions for reading logs and tool output. std::regex costs every file that
// instantiates it seconds of compile time; this keeps it in one file of the support library.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestEnv
{
// One pattern in std::regex's default (ECMAScript) grammar, compiled once.
class CTextPattern
{
public:
    // A match: the matched text, then each group's text ("" for a group that took no part).
    using Match = std::vector<std::string>;

    explicit CTextPattern(const std::string& pattern);
    ~CTextPattern();
    CTextPattern(const CTextPattern&) = delete;
    CTextPattern& operator=(const CTextPattern&) = delete;

    // Every match in the text, left to right, as std::sregex_iterator finds them.
    std::vector<Match> all(const std::string& text) const;
    // The first match in the text (std::regex_search).
    std::optional<Match> first(const std::string& text) const;
    // The whole text as one match (std::regex_match).
    std::optional<Match> whole(const std::string& text) const;

private:
    struct SCompiled;
    std::unique_ptr<SCompiled> m_compiled;
};
} // namespace TestEnv
