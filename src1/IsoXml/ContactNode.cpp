/*
 * Ties the identifier and the texts of a contact record to XML attributes and passes each text on
 * with its length limit. One static table serves both concrete classes, and its rows call setText
 * and text on the node at hand. The shared table therefore still picks up the label and limit that
 * each object holds for "L".
 */
#include "IsoXml/ContactNode.h"

#include "IsoXml/AttributeTable.h"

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
    // kRows is indexed by Field, so F (4) gives "postal code" and 10. The entry for L is a null
    // placeholder, which is why L must take both values from the object.
    const char* label = f == L ? m_labelOfL : kRows[f].label;
    const int maxLength = f == L ? m_maxOfL : kRows[f].maxLength;
    setLimitedString(m_texts[f], v, QString::fromLatin1(label), maxLength);
}

const AttributeTable<ContactNode>& ContactNode::attributes()
{
    using T = AttributeTable<ContactNode>;
    static const T table = []
    {
        std::vector<T::Attribute> rows{
            T::text(QStringLiteral("A"), Presence::Required, &ContactNode::setId, &ContactNode::id)};
        for (int f = B; f < FieldCount; ++f)
        {
            const Field field = Field(f);
            // The lambdas outlive the loop, so they capture field by value. For f = 4 the letter
            // is 'B' + 4 = 'F'.
            rows.push_back(T::text(
                QString(QLatin1Char(char('B' + f))), f == B ? Presence::Required : Presence::Optional,
                [field](ContactNode& n, const QString& v) { n.setText(field, v); },
                [field](const ContactNode& n) { return n.text(field); }));
        }
        return T('M', std::move(rows));
    }();
    return table;
}

void ContactNode::readAttributes(const QXmlStreamAttributes& attrs)
{
    attributes().read(*this, attrs);
}

void ContactNode::writeAttributes(QXmlStreamAttributes& attrs) const
{
    attributes().write(*this, attrs);
}

std::unique_ptr<BaseNode> Customer::clone() const
{
    return cloneWithId(*this);
}

std::unique_ptr<BaseNode> Worker::clone() const
{
    return cloneWithId(*this);
}
} // namespace IsoXml
