// Runs the Python reader of applied-region files (decode_ard.py) on files the tests wrote, so that
// every file is also read by code that shares nothing with the writer.
#pragma once

#include "AgData/AppliedRegions.h"
#include "Geodetic/CPosition.h"
#include "PythonOracle.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ArdDecoder
{

using LineSet = std::multiset<std::vector<double>>;

struct SDecoded
{
    std::string error; // the kind of header error, empty when the header was read
    int zone = -1;
    int hemi = -1;
    int lines = -1;
    int records = -1;
    std::string tail; // "clean", or what stopped the journal
    double area = -1.0;
    double total = -1.0;
    LineSet lineSet;
};

inline LineSet linesOf(const AppliedRegions::AppliedRegions& s, std::size_t level)
{
    LineSet out;
    for (auto it = s.appliedLinesBegin(level); it != s.appliedLinesEnd(level); ++it)
    {
        const line l = *it;
        out.insert({l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y});
    }
    return out;
}

// One result per path, in order; an empty list when the reader could not be run.
inline std::vector<SDecoded> decode(const std::vector<std::string>& paths)
{
    const std::string script = PythonOracle::strBeside(__FILE__, "decode_ard.py");
    std::vector<std::string> args{script, "--summary", "--lines"};
    args.insert(args.end(), paths.begin(), paths.end());
    PythonOracle::SOptions options;
    options.bWithStderr = true;
    const std::string text = PythonOracle::run(args, options).text;
    std::vector<SDecoded> out;

    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row))
    {
        std::istringstream f(row);
        std::string word;
        f >> word;
        if (word == "error")
        {
            SDecoded d;
            f >> d.error;
            out.push_back(d);
        }
        else if (word == "ok")
        {
            SDecoded d;
            std::string area, total;
            f >> d.zone >> d.hemi >> d.lines >> area >> total >> d.records >> d.tail;
            d.area = std::strtod(area.c_str(), nullptr);
            d.total = std::strtod(total.c_str(), nullptr);
            out.push_back(d);
        }
        else if (word == "L" && !out.empty())
        {
            std::vector<double> v(4);
            for (double& x : v)
            {
                std::string s;
                f >> s;
                x = std::strtod(s.c_str(), nullptr);
            }
            out.back().lineSet.insert(v);
        }
        else if (word != "end")
        {
            ADD_FAILURE() << "decode_ard.py: " << row;
        }
    }
    EXPECT_EQ(out.size(), paths.size()) << text.substr(0, 2000);
    return out;
}

inline SDecoded decode(const std::string& path)
{
    const std::vector<SDecoded> all = decode(std::vector<std::string>{path});
    if (!all.empty())
        return all.front();
    SDecoded none;
    none.error = "no output";
    return none;
}

// Bytes the tests hold in memory, written out for the reader.
inline SDecoded decodeBytes(const std::vector<std::uint8_t>& bytes)
{
    const std::string path = TestEnv::root() + "/decoder-input.ard";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return decode(path);
}

// The reader sees in the file exactly the level the store holds.
inline void expectMatches(const SDecoded& d, const AppliedRegions::AppliedRegions& s, std::size_t level,
                          const std::string& what)
{
    EXPECT_EQ(d.error, "") << what;
    EXPECT_EQ(d.zone, CPosition::iGetUTMZone()) << what;
    EXPECT_EQ(d.hemi, CPosition::iGetUTMHemisphere()) << what;
    EXPECT_EQ(d.tail, "clean") << what;
    EXPECT_EQ(d.lineSet, linesOf(s, level)) << what;
    EXPECT_DOUBLE_EQ(d.area, s.appliedArea(level)) << what;
    EXPECT_DOUBLE_EQ(d.total, s.appliedAreaTotal(level)) << what;
}

inline void expectDecodedMatches(const std::string& path, const AppliedRegions::AppliedRegions& s, std::size_t level)
{
    expectMatches(decode(path), s, level, path);
}

} // namespace ArdDecoder
