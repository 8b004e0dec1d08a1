// Replays every kept input of the fuzz harnesses through the same entry points the fuzzer calls:
// the seed corpora and the reproducers of faults found (tools/fuzz/corpus, tools/fuzz/crashes).
// Reproducers of faults not mended yet are listed in tools/fuzz/crashes/pending.txt and left out.
// A fault shows as a sanitizer report or an abort of the test process.
#include "FuzzSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct SHarness
{
    const char* name;
    int (*entry)(const std::uint8_t*, std::size_t);
};

const SHarness kHarnesses[] = {
    {"keywordFile", SvFuzz::keywordFile}, {"appliedRegionFile", SvFuzz::appliedRegionFile},
    {"editJournal", SvFuzz::editJournal}, {"unitsText", SvFuzz::unitsText},
    {"gpsText", SvFuzz::gpsText},         {"settingsFile", SvFuzz::settingsFile},
    {"isoXml", SvFuzz::isoXml},           {"wifiReplies", SvFuzz::wifiReplies},
    {"tarArchive", SvFuzz::tarArchive},   {"infoFiles", SvFuzz::infoFiles},
    {"commandLines", SvFuzz::commandLines}, {"transferMessages", SvFuzz::transferMessages},
    {"moduleFrames", SvFuzz::moduleFrames}, {"serialFrames", SvFuzz::serialFrames},
    {"officeReplies", SvFuzz::officeReplies}, {"jobxferConf", SvFuzz::jobxferConf}, {"officeRequests", SvFuzz::officeRequests},
};

// "harness/file" of every reproducer still waiting for its mend.
std::set<std::string> pending()
{
    std::set<std::string> out;
    std::ifstream in(std::string(SV_FUZZ_DIR) + "/crashes/pending.txt");
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string first;
        if (words >> first && first[0] != '#')
            out.insert(first);
    }
    return out;
}

std::vector<fs::path> filesOf(const fs::path& folder)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file())
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class FuzzReplay : public testing::TestWithParam<SHarness>
{
};
} // namespace

TEST_P(FuzzReplay, EveryKeptInputRunsClean)
{
    const SHarness& h = GetParam();
    const std::set<std::string> skipped = pending();
    const fs::path root(SV_FUZZ_DIR);
    std::vector<fs::path> inputs = filesOf(root / "corpus" / h.name);
    ASSERT_FALSE(inputs.empty()) << "no seeds for " << h.name;
    for (const fs::path& p : filesOf(root / "crashes" / h.name))
        if (!skipped.count(std::string(h.name) + "/" + p.filename().string()))
            inputs.push_back(p);
    for (const fs::path& p : inputs)
    {
        SCOPED_TRACE(p.string());
        const std::string bytes = bytesOf(p);
        EXPECT_EQ(h.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzReplay, testing::ValuesIn(kHarnesses),
                         [](const testing::TestParamInfo<SHarness>& info) { return std::string(info.param.name); });
