/*
 * Translates between type numbers, three-letter codes and readable names, and holds two helpers
 * that nodes and the registry share. One array, indexed by type number, feeds both directions: it
 * is read directly for number to text, and through a hash built from it for code to number.
 * Unknown numbers give placeholder texts, whereas an unknown code raises an exception.
 */
#include "IsoXml/NodeTypes.h"

#include "IsoXml/Message.h"

#include <QHash>

namespace IsoXml
{
namespace
{
struct TypeInfo
{
    const char* code;
    const char* name;
};

// The row order must match the NodeType values, because the index is the type. A surplus row fails
// to compile, but a missing one leaves null pointers at the end.
constexpr TypeInfo kTypes[NodeType::Count] = {
    {"SOF", "Start Of Xml"},
    {"EOF", "End Of Xml"},
    {"END", "End Element"},
    {"CCT", "Coded Comment"},
    {"CCG", "Coded Comment Group"},
    {"CCL", "Coded Comment List Value"},
    {"CAN", "Comment Allocation"},
    {"CNN", "Connection"},
    {"CTP", "Crop Type"},
    {"CVT", "Crop Variety"},
    {"CPC", "Cultural Practice"},
    {"CTR", "Customer"},
    {"DLT", "Data Log Trigger"},
    {"DLV", "Data Log Value"},
    {"DVC", "Device"},
    {"DAN", "Device Allocation"},
    {"DET", "Device Element"},
    {"DOR", "Device Object Reference"},
    {"DPD", "Device Process Data"},
    {"DPT", "Device Property"},
    {"DVP", "Device Value Presentation"},
    {"FRM", "Farm"},
    {"GRD", "Grid"},
    {"GCL", "Grid Cell"},
    {"ISO", "Task Data"},
    {"LSG", "Line String"},
    {"OTQ", "Operation Technique"},
    {"OTR", "Operation Technique Reference"},
    {"OTP", "Operation Technique Practice"},
    {"PFD", "Part of Field"},
    {"PNT", "Point"},
    {"PLN", "Polygon"},
    {"PTN", "Position"},
    {"PDV", "Process Data Variable"},
    {"PDT", "Product"},
    {"PAN", "Product Allocation"},
    {"PGP", "Product Group"},
    {"TSK", "Task"},
    {"TIM", "Time"},
    {"TLG", "Time Log"},
    {"TZN", "Treatment Zone"},
    {"VPN", "Value Presentation"},
    {"WKR", "Worker"},
    {"WAN", "Worker Allocation"},
    {"XFC", "External File Contents"},
    {"XFR", "External File Reference"},
};

// Built in one step by the static initialiser, then only read.
const QHash<QString, int>& codeTable()
{
    static const QHash<QString, int> table = []
    {
        QHash<QString, int> t;
        for (int i = 0; i < NodeType::Count; ++i)
        {
            t.insert(QString::fromLatin1(kTypes[i].code), i);
        }
        return t;
    }();
    return table;
}
} // namespace

QString nodeTypeCode(int type)
{
    if (type < 0 || type >= NodeType::Count)
    {
        // No row has this code, so passing it back to nodeTypeFromCode() raises an error.
        return QStringLiteral("UKN");
    }
    return QString::fromLatin1(kTypes[type].code);
}

QString nodeTypeName(int type)
{
    if (type < 0 || type >= NodeType::Count)
    {
        return QStringLiteral("Unknown");
    }
    return QString::fromLatin1(kTypes[type].name);
}

int nodeTypeFromCode(const QString& code)
{
    const auto& table = codeTable();
    // The match is exact, including case: "pfd" is not found.
    const auto it = table.constFind(code);
    if (it == table.constEnd())
    {
        raise(QStringLiteral("Unknown ISO XML node type abbreviation: \"%1\"."), {code});
    }
    return it.value();
}

void declareChild(ChildrenMap& children, int type, int multiplicity)
{
    if (multiplicity == 0)
    {
        // Lets a later declaration withdraw a child type that an earlier one entered; removing an
        // absent type does nothing.
        children.remove(type);
    }
    else
    {
        children.insert(type, multiplicity);
    }
}

QString normalizeId(const QString& id)
{
    // Ensures that at(3) below exists.
    if (id.size() < 4)
    {
        raise(QStringLiteral("An identifier must be at minimum 4 characters long. \"%1\" is not."), {id});
    }
    const qsizetype zeros = 14 - id.size();
    // Identifiers of 14 characters or more are already their own key.
    if (zeros <= 0)
    {
        return id;
    }
    // Zeros go after the three-letter prefix, and after a minus sign if one follows. "PFD1"
    // becomes "PFD00000000001" and "PFD-1" becomes "PFD-0000000001", so the two stay distinct.
    const qsizetype at = id.at(3) == QLatin1Char('-') ? 4 : 3;
    QString key = id;
    key.insert(at, QString(zeros, QLatin1Char('0')));
    return key;
}
} // namespace IsoXml
