#include "IsoXml/ContactNode.h"

namespace IsoXml
{
namespace
{
struct TextRow
{
    const char* label;
    int maxLength;
};

// "L" is filled in by the concrete class.
constexpr TextRow kRows[] = {{"designator", 32},  {"first name", 32}, {"street", 32}, {"PO box", 32},
                             {"postal code", 10}, {"city", 32},       {"state", 32},  {"country", 32},
                             {"phone", 20},       {"mobile", 20},     {nullptr, 0},   {"email", 64}};
} // namespace

void ContactNode::setText(Field f, const QString& v)
{
    const char* label = f == L ? m_labelOfL : kRows[f].label;
    const int maxLength = f == L ? m_maxOfL : kRows[f].maxLength;
    setLimitedString(m_texts[f], v, QString::fromLatin1(label), maxLength);
}

void ContactNode::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'M');
    setId(readString(attrs, QStringLiteral("A"), true));
    for (int f = B; f < FieldCount; ++f)
    {
        const QString name(QLatin1Char(char('B' + f)));
        setText(Field(f), readString(attrs, name, f == B));
    }
}

void ContactNode::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), id(), true);
    for (int f = B; f < FieldCount; ++f)
    {
        writeString(attrs, QString(QLatin1Char(char('B' + f))), m_texts[f], f == B);
    }
}

BaseNode* Customer::clone() const
{
    return cloneWithId(*this);
}

BaseNode* Worker::clone() const
{
    return cloneWithId(*this);
}
} // namespace IsoXml
