// Reads what a job folder holds by the files' own formats, sharing no code with the console: the
// job record's elements from Job.info, and the coverage of an applied-region file (its header, its
// journal of records up to the last check point, the border lines left and their enclosed area).
#pragma once

#include <QFile>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace JobDataReader
{

// The root element's name and attribute and the text of each direct child (the first of a name).
struct SJobInfo
{
    bool ok = false;
    QString root;
    QString formatVersion;
    QMap<QString, QString> values;
    int idCount = 0;
};

inline SJobInfo readJobInfo(const QString& path)
{
    SJobInfo out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement())
        return out;
    out.root = xml.name().toString();
    out.formatVersion = xml.attributes().value("formatVersion").toString();
    while (xml.readNextStartElement())
    {
        const QString key = xml.name().toString();
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (key == "ID")
            ++out.idCount;
        if (!out.values.contains(key))
            out.values.insert(key, text);
    }
    out.ok = !xml.hasError();
    return out;
}

struct SLine
{
    double x1, y1, x2, y2;
    bool operator<(const SLine& o) const
    {
        return std::memcmp(this, &o, sizeof(SLine)) < 0;
    }
};

struct SApplied
{
    std::string error; // empty when the header was read
    int zone = 0;
    int hemisphere = 0;
    double centreX = 0.0;
    double centreY = 0.0;
    std::multiset<SLine> lines;
    bool cleanTail = false;
    // Shoelace sum of the directed border lines, about (originX, originY).
    double area(double originX, double originY) const
    {
        double twice = 0.0;
        for (const SLine& l : lines)
            twice += (l.x1 - originX) * (l.y2 - originY) - (l.x2 - originX) * (l.y1 - originY);
        return twice / 2.0;
    }
};

namespace detail
{
// The file stores numbers big-endian.
inline double bigEndianDouble(const std::uint8_t* p)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | p[i];
    double d = 0.0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline int bigEndianShort(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
}
} // namespace detail

inline SApplied readApplied(const std::string& path)
{
    SApplied out;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 56)
    {
        out.error = "short";
        return out;
    }
    if (std::string(b.begin(), b.begin() + 20) != "APPLY_REGIONS_01_00\n")
    {
        out.error = "mark";
        return out;
    }
    out.zone = detail::bigEndianShort(&b[20]);
    out.hemisphere = detail::bigEndianShort(&b[22]);
    out.centreX = detail::bigEndianDouble(&b[24]);
    out.centreY = detail::bigEndianDouble(&b[32]);

    // Record kinds by their type byte: the number of doubles that follow.
    static const int kPayload[] = {2, 2, 4, 4, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1};
    enum
    {
        AddLine = 2,
        RemoveLine = 3,
        ClearLines = 8,
        ClearAll = 9,
        Check = 10
    };
    std::multiset<SLine> lines;
    std::size_t pos = 56;
    out.cleanTail = true;
    while (pos < b.size())
    {
        const int kind = b[pos];
        if (kind >= static_cast<int>(std::size(kPayload)))
        {
            out.cleanTail = false;
            break;
        }
        const std::size_t size = 8U * static_cast<std::size_t>(kPayload[kind]);
        if (pos + 1 + size > b.size())
        {
            out.cleanTail = false;
            break;
        }
        const std::uint8_t* p = &b[pos + 1];
        if (kind == AddLine || kind == RemoveLine)
        {
            const SLine l{detail::bigEndianDouble(p), detail::bigEndianDouble(p + 8), detail::bigEndianDouble(p + 16),
                          detail::bigEndianDouble(p + 24)};
            if (kind == AddLine)
                lines.insert(l);
            else if (auto it = lines.find(l); it != lines.end())
                lines.erase(it);
        }
        else if (kind == ClearLines || kind == ClearAll)
        {
            lines.clear();
        }
        else if (kind == Check)
        {
            // Only what a check point closes counts.
            out.lines = lines;
        }
        pos += 1 + size;
    }
    return out;
}

} // namespace JobDataReader
