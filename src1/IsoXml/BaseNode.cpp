/*
 * Turns XML attributes into typed values and back, and checks values before they are stored in a
 * node's fields. A reader looks the attribute up by name, converts its text and hands the result
 * to the caller; a writer formats a value and appends it to the attribute list. The setter helpers
 * run a range, length or form check first and assign afterwards. Failures go through
 * raiseNodeError, which does not return, so the code after a failed test can rely on the test
 * having held. The methods are const because they work on references passed in, not on members of
 * the base.
 */
#include "IsoXml/BaseNode.h"

#include "IsoXml/Message.h"

#include <QLocale>
#include <QRegularExpression>

namespace IsoXml
{
namespace
{
// Returns a pointer into attrs, valid only while that list lives and is not changed. Null means
// the attribute is missing, which callers must tell apart from one that is present but empty.
const QXmlStreamAttribute* findAttribute(const QXmlStreamAttributes& attrs, const QString& name)
{
    for (const QXmlStreamAttribute& a : attrs)
    {
        if (a.qualifiedName() == name)
        {
            return &a;
        }
    }
    return nullptr;
}

// The wide parameter takes line numbers, int limits and string sizes without narrowing.
QString num(long long v)
{
    return QString::number(v);
}

// printf's %g: the range messages quote doubles this way.
QString numG(double v)
{
    // Six significant digits, so 1234567.0 is quoted as 1.23457e+06.
    return QString::number(v, 'g', 6);
}
} // namespace

void BaseNode::raiseNodeError(const QString& pattern, const QStringList& args) const
{
    // The code and line must come first in the list, because the prefix added below uses %1 and %2
    // and the callers number their own values from %3.
    QStringList all{nodeTypeCode(type()), num(m_lineNumber)};
    all += args;
    raise(QStringLiteral("Error (%1:%2): ") + pattern, all);
}

// False means only that an optional attribute is missing; text that does not convert raises, even
// when the attribute is optional.
bool BaseNode::readInt(int& out, const QXmlStreamAttributes& attrs, const QString& name, bool required) const
{
    const QXmlStreamAttribute* a = findAttribute(attrs, name);
    if (!a)
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("The required integer attribute \"%3\" was not found."), {name});
        }
        return false;
    }
    const QString text = a->value().toString();
    bool ok = false;
    // Converted into a local first, so out keeps its old value when the text is bad. Base 10 is
    // fixed: "010" gives 10, while "12a", an empty text and 2147483648 are refused.
    const int v = text.toInt(&ok, 10);
    if (!ok)
    {
        raiseNodeError(QStringLiteral("The integer attribute \"%3\" was not an integer parsible value, \"%4\"."),
                       {name, text});
    }
    out = v;
    return true;
}

// Works as readInt does but over the unsigned range, so 4000000000 is accepted here and refused
// there.
bool BaseNode::readUInt(unsigned& out, const QXmlStreamAttributes& attrs, const QString& name, bool required) const
{
    const QXmlStreamAttribute* a = findAttribute(attrs, name);
    if (!a)
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("The required unsigned integer attribute \"%3\" was not found."), {name});
        }
        return false;
    }
    const QString text = a->value().toString();
    bool ok = false;
    const unsigned v = text.toUInt(&ok, 10);
    if (!ok)
    {
        raiseNodeError(
            QStringLiteral("The unsigned integer attribute \"%3\" was not an integer parsible value, \"%4\"."),
            {name, text});
    }
    out = v;
    return true;
}

bool BaseNode::readDouble(double& out, const QXmlStreamAttributes& attrs, const QString& name, bool required) const
{
    const QXmlStreamAttribute* a = findAttribute(attrs, name);
    if (!a)
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("The required double attribute \"%3\" was not found."), {name});
        }
        return false;
    }
    const QString text = a->value().toString();
    bool ok = false;
    // The C locale keeps the decimal point a dot whatever the user's language settings are, so
    // "52.5" reads the same on every machine.
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok)
    {
        raiseNodeError(QStringLiteral("The double attribute \"%3\" was not a double parsible value, \"%4\"."),
                       {name, text});
    }
    out = v;
    return true;
}

// Accepts digits with or without a leading "0x": both "0x1F" and "1F" give 31. The result is a
// signed int, so 7FFFFFFF is the largest value that fits and 80000000 raises.
bool BaseNode::readHex(int& out, const QXmlStreamAttributes& attrs, const QString& name, bool required) const
{
    const QXmlStreamAttribute* a = findAttribute(attrs, name);
    if (!a)
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("The required hexadecimal attribute \"%3\" was not found."), {name});
        }
        return false;
    }
    QString text = a->value().toString();
    // The prefix is cut from the local text, so an error message quotes the value without it.
    if (text.startsWith(QLatin1String("0x")))
    {
        text.remove(0, 2);
    }
    bool ok = false;
    const int v = text.toInt(&ok, 16);
    if (!ok)
    {
        raiseNodeError(
            QStringLiteral("The hexadecimal attribute \"%3\" was not an hexadecimal integer parsible value, \"%4\"."),
            {name, text});
    }
    out = v;
    return true;
}

// The content is not checked here. A missing optional attribute and an empty one both come back as
// an empty string; isVariableEntry can tell them apart.
QString BaseNode::readString(const QXmlStreamAttributes& attrs, const QString& name, bool required) const
{
    const QXmlStreamAttribute* a = findAttribute(attrs, name);
    if (!a)
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("The required attribute \"%3\" was not found."), {name});
        }
        return QString();
    }
    return a->value().toString();
}

// Text that does not parse raises, so an invalid result tells the caller that the optional
// attribute was missing.
QDateTime BaseNode::readDate(const QXmlStreamAttributes& attrs, const QString& name, bool required) const
{
    const QXmlStreamAttribute* a = findAttribute(attrs, name);
    if (!a)
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("The required date \"%3\" was not found."), {name});
        }
        return QDateTime();
    }
    const QString text = a->value().toString();
    const QDateTime v = QDateTime::fromString(text, Qt::ISODate);
    if (!v.isValid())
    {
        raiseNodeError(QStringLiteral("The date \"%3\" was not a date parsible value in the ISO 8601 format "
                                      "(Qt::ISODate), \"%4\"."),
                       {name, text});
    }
    return v;
}

QDateTime BaseNode::readDuration(const QXmlStreamAttributes& attrs, const QString& name, bool required) const
{
    const QXmlStreamAttribute* a = findAttribute(attrs, name);
    if (!a)
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("The required duration \"%3\" was not found."), {name});
        }
        return QDateTime();
    }
    raiseNodeError(QStringLiteral("Currently durations are not implemented. Can't parse \"%3\" for \"%4\"."),
                   {a->value().toString(), name});
}

// An attribute that is present with an empty value, such as A="", marks a variable entry; a
// missing one does not. Test this before calling a numeric or date reader, since those raise on
// empty text.
bool BaseNode::isVariableEntry(const QXmlStreamAttributes& attrs, const QString& name) const
{
    const QXmlStreamAttribute* a = findAttribute(attrs, name);
    return a && a->value().isEmpty();
}

// The valid flag alone decides whether the value is written, so 0 and negative numbers are written
// like others when it is set.
void BaseNode::writeInt(QXmlStreamAttributes& attrs, const QString& name, int value, bool valid, bool required) const
{
    if (!valid)
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("Must specify a valid integer value for the required attribute \"%3\"."),
                           {name});
        }
        return;
    }
    attrs.append(name, QString::number(value));
}

void BaseNode::writeUInt(QXmlStreamAttributes& attrs, const QString& name, unsigned value, bool valid,
                         bool required) const
{
    if (!valid)
    {
        if (required)
        {
            raiseNodeError(
                QStringLiteral("Must specify a valid unsigned integer value for the required attribute \"%3\"."),
                {name});
        }
        return;
    }
    attrs.append(name, QString::number(value));
}

void BaseNode::writeDouble(QXmlStreamAttributes& attrs, const QString& name, double value, bool valid,
                           bool required) const
{
    if (!valid)
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("Must specify a valid double value for the required attribute \"%3\"."),
                           {name});
        }
        return;
    }
    // Fixed notation with ten decimals, never an exponent: 52.5 becomes "52.5000000000".
    attrs.append(name, QString::number(value, 'f', 10));
}

void BaseNode::writeHex(QXmlStreamAttributes& attrs, const QString& name, int value, bool valid, bool required,
                        bool withPrefix) const
{
    if (!valid)
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("Must specify a valid hexadecimal value for the required attribute \"%3\"."),
                           {name});
        }
        return;
    }
    // Digits come out in lower case without a prefix: 255 gives "ff", or "0xff" with the prefix
    // added below. readHex takes both forms.
    const QString digits = QString::number(value, 16);
    attrs.append(name, withPrefix ? QStringLiteral("0x") + digits : digits);
}

void BaseNode::writeString(QXmlStreamAttributes& attrs, const QString& name, const QString& value, bool required) const
{
    // An empty string counts as no value. Appending it would produce the same empty attribute that
    // writeVariableEntry uses as its mark.
    if (value.isEmpty())
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("Must specify a non-empty string for the required attribute \"%3\"."),
                           {name});
        }
        return;
    }
    attrs.append(name, value);
}

void BaseNode::writeDate(QXmlStreamAttributes& attrs, const QString& name, const QDateTime& value, bool required) const
{
    if (value.isNull() || !value.isValid())
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("Must specify a non-null valid date for the required attribute \"%3\"."),
                           {name});
        }
        return;
    }
    // The quotes make the T a literal character, giving text such as 2015-03-10T08:30:00, a form
    // that readDate parses.
    attrs.append(name, value.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
}

void BaseNode::writeDuration(QXmlStreamAttributes& /*attrs*/, const QString& name, const QDateTime& value,
                             bool required) const
{
    if (value.isNull() || !value.isValid())
    {
        if (required)
        {
            raiseNodeError(QStringLiteral("Must specify a non-null valid duration for the required attribute \"%3\"."),
                           {name});
        }
        return;
    }
    raiseNodeError(QStringLiteral("Currently durations are not implemented. Can't create string for \"%3\"."), {name});
}

// Writes the empty value that isVariableEntry looks for; the entry's actual value is not part of
// this attribute.
void BaseNode::writeVariableEntry(QXmlStreamAttributes& attrs, const QString& name) const
{
    attrs.append(name, QString());
}

// Shared by the three checkRange overloads, so each must pass label, value, minimum and maximum in
// that order. The label is passed once though %3 appears twice.
static const char* const kRangeMessage = "May not set the %3 to %4. The %3 must be at between %5 and %6 inclusively.";

// Both bounds are allowed values. The argument types pick the overload, so value, min and max
// should share one type; mixing int and unsigned makes the call ambiguous.
void BaseNode::checkRange(const QString& label, int value, int min, int max) const
{
    if (value < min || value > max)
    {
        raiseNodeError(QString::fromLatin1(kRangeMessage), {label, num(value), num(min), num(max)});
    }
}

// Comparing as unsigned keeps limits above the int range usable.
void BaseNode::checkRange(const QString& label, unsigned value, unsigned min, unsigned max) const
{
    if (value < min || value > max)
    {
        raiseNodeError(QString::fromLatin1(kRangeMessage),
                       {label, QString::number(value), QString::number(min), QString::number(max)});
    }
}

void BaseNode::checkRange(const QString& label, double value, double min, double max) const
{
    // Written so that NaN fails too: a NaN is not between any two bounds.
    if (!(value >= min && value <= max))
    {
        raiseNodeError(QString::fromLatin1(kRangeMessage), {label, numG(value), numG(min), numG(max)});
    }
}

void BaseNode::checkMaxLength(const QString& label, const QString& value, int maxLength) const
{
    // A value of exactly maxLength passes. size() counts UTF-16 units, so a character outside the
    // basic plane uses up two.
    if (value.size() > maxLength)
    {
        raiseNodeError(QStringLiteral("May not set \"%3\" as the %4. The %4 must be at maximum %5 characters long."),
                       {value, label, num(maxLength)});
    }
}

// Tests only that the names present are allowed, not that any given attribute exists. With 'D' as
// the last letter, "B" passes while "E", "b" and "AB" are reported.
void BaseNode::checkAttributeLetters(const QXmlStreamAttributes& attrs, char lastLetter) const
{
    // Checks the limit itself first, so a wrong value from the calling class is not reported as a
    // fault of the attributes.
    if (lastLetter < 'A' || lastLetter > 'Z')
    {
        raiseNodeError(QStringLiteral("Invalid attribute char limit value, %3, defined. Must be between 'A' and 'Z'."),
                       {QString(QLatin1Char(lastLetter))});
    }
    // Names are gathered before raising, so one message lists every unexpected attribute.
    QStringList unexpected;
    for (const QXmlStreamAttribute& a : attrs)
    {
        // This is the local name, without a namespace prefix, whereas findAttribute compares the
        // qualified name.
        const QStringView name = a.name();
        const bool ok = name.size() == 1 && name.at(0) >= QLatin1Char('A') && name.at(0) <= QLatin1Char(lastLetter);
        if (!ok)
        {
            unexpected << name.toString();
        }
    }
    if (!unexpected.isEmpty())
    {
        raiseNodeError(QStringLiteral("Unexpected attributes: \"%3\". Attributes should be between 'A' and '%4'."),
                       {unexpected.join(QStringLiteral(", ")), QString(QLatin1Char(lastLetter))});
    }
}

void BaseNode::checkNoAttributes(const QXmlStreamAttributes& attrs) const
{
    if (attrs.isEmpty())
    {
        return;
    }
    QStringList names;
    for (const QXmlStreamAttribute& a : attrs)
    {
        names << a.name().toString();
    }
    raiseNodeError(QStringLiteral("Expected the element to have no attributes. It had: \"%3\"."),
                   {names.join(QStringLiteral(", "))});
}

// Tests emptiness, then length, then form, so each kind of mistake gets its own message.
// prefixType selects the element code that the identifier must start with.
void BaseNode::checkIdentifier(const QString& label, const QString& id, int prefixType, bool emptyAllowed) const
{
    if (id.isEmpty())
    {
        // An allowed empty value has to leave here, because the length test below would refuse it.
        if (emptyAllowed)
        {
            return;
        }
        raiseNodeError(QStringLiteral("May not set the identifier for the \"%3\" to an empty string."), {label});
    }
    // The length includes the code and the optional minus sign.
    if (id.size() < 4 || id.size() > 14)
    {
        raiseNodeError(QStringLiteral("May not set the identifier to \"%3\" for the \"%4\". It is an invalid "
                                      "length, %5. Identifiers must be between 4 and 14 characters inclusively."),
                       {id, label, num(id.size())});
    }
    // For the code CCT the pattern is CCT-?\d+, so CCT1 and CCT-12 match. CCT- is long enough to
    // pass the length test but has no digit and fails here.
    const QString pattern = nodeTypeCode(prefixType) + QStringLiteral("-?\\d+");
    // Anchoring makes the whole identifier match; otherwise a valid part inside a longer text
    // would be enough.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    if (!re.match(id).hasMatch())
    {
        raiseNodeError(
            QStringLiteral("May not set the identifier to \"%3\" for the \"%4\". It must be in the form \"%5\"."),
            {id, label, pattern});
    }
}

void BaseNode::setLimitedString(QString& field, const QString& value, const QString& label, int maxLength) const
{
    // Must come before the assignment, so that a refused value leaves the field as it was.
    checkMaxLength(label, value, maxLength);
    field = value;
}

// refType is the type of the element referred to, not of this node. An empty value is accepted and
// leaves the reference unset.
void BaseNode::setReference(QString& field, const QString& value, const QString& label, int refType) const
{
    checkIdentifier(label, value, refType, true);
    field = value;
}

void BaseNode::setFixedFormFileName(QString& field, const QString& name, const QString& pattern,
                                    const QString& emptyMessage) const
{
    if (name.isEmpty())
    {
        // The message gets no arguments of its own, so emptyMessage must not contain %3 or higher.
        raiseNodeError(emptyMessage);
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    if (!re.match(name).hasMatch())
    {
        raiseNodeError(
            QStringLiteral("May not set the external file reference path to \"%3\". It must be in the form \"%4\"."),
            {name, pattern});
    }
    field = name;
}

// Value and presence flag change together and only after the check, so a refused value leaves both
// untouched.
void BaseNode::setIntInRange(Opt<int>& field, int value, const QString& label, int min, int max) const
{
    checkRange(label, value, min, max);
    field.value = value;
    field.present = true;
}

void BaseNode::setUIntInRange(Opt<unsigned>& field, unsigned value, const QString& label, unsigned min,
                              unsigned max) const
{
    checkRange(label, value, min, max);
    field.value = value;
    field.present = true;
}

void BaseNode::setDoubleInRange(Opt<double>& field, double value, const QString& label, double min, double max) const
{
    checkRange(label, value, min, max);
    field.value = value;
    field.present = true;
}

// Codes run from 1 to count, so a count of 3 admits 1, 2 and 3. Since 0 is refused, a class can
// use it to mean that nothing is set.
void BaseNode::setEnumeration(int& field, int value, const QString& label, int count) const
{
    checkRange(label, value, 1, count);
    field = value;
}
} // namespace IsoXml
