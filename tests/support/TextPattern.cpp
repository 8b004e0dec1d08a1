/*
 * Runs each search on the one compiled regex and copies the matches into strings, so results
 * outlive the searched text.
 */
#include "TextPattern.h"

#include <regex>

namespace TestEnv
{
struct CTextPattern::SCompiled
{
    std::regex re;
};

namespace
{
CTextPattern::Match groupsOf(const std::smatch& m)
{
    CTextPattern::Match out;
    out.reserve(m.size());
    for (const auto& g : m)
        out.push_back(g.str());
    return out;
}
} // namespace

// A malformed pattern throws std::regex_error here, before any search.
CTextPattern::CTextPattern(const std::string& pattern) : m_compiled(new SCompiled{std::regex(pattern)}) {}

// Defined where SCompiled is complete, as unique_ptr needs to delete it.
CTextPattern::~CTextPattern() = default;

std::vector<CTextPattern::Match> CTextPattern::all(const std::string& text) const
{
    std::vector<Match> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), m_compiled->re); it != std::sregex_iterator(); ++it)
        out.push_back(groupsOf(*it));
    return out;
}

std::optional<CTextPattern::Match> CTextPattern::first(const std::string& text) const
{
    std::smatch m;
    if (!std::regex_search(text, m, m_compiled->re))
        return std::nullopt;
    return groupsOf(m);
}

std::optional<CTextPattern::Match> CTextPattern::whole(const std::string& text) const
{
    std::smatch m;
    // With the pattern "[0-9]+", "a12" gives nothing here, while first() finds "12".
    if (!std::regex_match(text, m, m_compiled->re))
        return std::nullopt;
    return groupsOf(m);
}
} // namespace TestEnv
