// An element kind's attributes as one table: per attribute its name, when it must be present and
// how its value reaches the element. Reading and writing walk the same table, so the letters stay
// in one order and each attribute's rules sit in one line.
#pragma once

#include "IsoXml/BaseNode.h"

#include <QString>
#include <QXmlStreamAttributes>

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace IsoXml
{
enum class Presence
{
    Required,     // must be there when read and when written
    ReadRequired, // must be there when read; written only when set
    Optional,     // neither; a read without it clears the value
};

template <class N> class AttributeTable
{
public:
    struct Attribute
    {
        QString name;
        std::function<void(N&, const QXmlStreamAttributes&)> read;
        std::function<void(const N&, QXmlStreamAttributes&)> write;
    };

    // lastLetter: attributes beyond it (or not single letters) are refused before anything is read;
    // 0 leaves unknown attributes alone.
    AttributeTable(char lastLetter, std::vector<Attribute> attributes)
        : m_lastLetter(lastLetter), m_attributes(std::move(attributes))
    {
    }

    void read(N& node, const QXmlStreamAttributes& attrs) const
    {
        if (m_lastLetter != 0)
        {
            base(node).checkAttributeLetters(attrs, m_lastLetter);
        }
        for (const Attribute& a : m_attributes)
        {
            a.read(node, attrs);
        }
    }

    void write(const N& node, QXmlStreamAttributes& attrs) const
    {
        for (const Attribute& a : m_attributes)
        {
            a.write(node, attrs);
        }
    }

    // Dates and durations: a missing optional one is read as null, a null one is not written.
    template <class Set, class Get> static Attribute date(const QString& name, Presence presence, Set set, Get get)
    {
        return whole(name, presence, set, get, &BaseNode::readDate, &BaseNode::writeDate);
    }

    template <class Set, class Get> static Attribute duration(const QString& name, Presence presence, Set set, Get get)
    {
        return whole(name, presence, set, get, &BaseNode::readDuration, &BaseNode::writeDuration);
    }

    // A text: a missing optional one is read as empty, an empty one is not written.
    template <class Set, class Get> static Attribute text(const QString& name, Presence presence, Set set, Get get)
    {
        return whole(name, presence, set, get, &BaseNode::readString, &BaseNode::writeString);
    }

    // Numbers: get gives an Opt<T> (written only when present); reset clears the value when an
    // optional attribute is missing (pass nullptr for a required one).
    template <class Set, class Get, class Reset = std::nullptr_t>
    static Attribute integer(const QString& name, Presence presence, Set set, Get get, Reset reset = nullptr)
    {
        return number<int>(name, presence, set, get, reset, &BaseNode::readInt, &BaseNode::writeInt);
    }

    template <class Set, class Get, class Reset = std::nullptr_t>
    static Attribute unsignedInteger(const QString& name, Presence presence, Set set, Get get, Reset reset = nullptr)
    {
        return number<unsigned>(name, presence, set, get, reset, &BaseNode::readUInt, &BaseNode::writeUInt);
    }

    template <class Set, class Get, class Reset = std::nullptr_t>
    static Attribute real(const QString& name, Presence presence, Set set, Get get, Reset reset = nullptr)
    {
        return number<double>(name, presence, set, get, reset, &BaseNode::readDouble, &BaseNode::writeDouble);
    }

    // Written as bare hex digits.
    template <class Set, class Get, class Reset = std::nullptr_t>
    static Attribute hex(const QString& name, Presence presence, Set set, Get get, Reset reset = nullptr)
    {
        return number<int>(name, presence, set, get, reset, &BaseNode::readHex,
                           [](const BaseNode& b, QXmlStreamAttributes& attrs, const QString& nm, int v, bool valid,
                              bool required) { b.writeHex(attrs, nm, v, valid, required, false); });
    }

    // An integer that has only one allowed value: checked when read, always written.
    static Attribute fixedInteger(const QString& name, const QString& label, int value)
    {
        return {name,
                [=](N& n, const QXmlStreamAttributes& attrs)
                {
                    int v = 0;
                    base(n).readInt(v, attrs, name, true);
                    base(n).checkRange(label, v, value, value);
                },
                [=](const N& n, QXmlStreamAttributes& attrs) { base(n).writeInt(attrs, name, value, true, true); }};
    }

    // An attribute a log header may leave to the time log: an empty value marks it (mark clears the
    // value and sets the mark), and a marked one is written empty. Otherwise the plain attribute.
    template <class IsMarked, class Mark> static Attribute variable(Attribute plain, IsMarked isMarked, Mark mark)
    {
        const QString name = plain.name;
        return {name,
                [name, read = plain.read, mark](N& n, const QXmlStreamAttributes& attrs)
                {
                    if (base(n).isVariableEntry(attrs, name))
                    {
                        std::invoke(mark, n);
                    }
                    else
                    {
                        read(n, attrs);
                    }
                },
                [name, write = plain.write, isMarked](const N& n, QXmlStreamAttributes& attrs)
                {
                    if (std::invoke(isMarked, n))
                    {
                        base(n).writeVariableEntry(attrs, name);
                    }
                    else
                    {
                        write(n, attrs);
                    }
                }};
    }

private:
    static const BaseNode& base(const N& n) { return n; }

    static bool readRequired(Presence p) { return p != Presence::Optional; }
    static bool writeRequired(Presence p) { return p == Presence::Required; }

    // A value read and written whole: a missing optional one reads as the type's empty value.
    template <class Set, class Get, class ReadValue, class WriteValue>
    static Attribute whole(const QString& name, Presence presence, Set set, Get get, ReadValue readValue,
                           WriteValue writeValue)
    {
        return {name,
                [=](N& n, const QXmlStreamAttributes& attrs)
                { std::invoke(set, n, std::invoke(readValue, base(n), attrs, name, readRequired(presence))); },
                [=](const N& n, QXmlStreamAttributes& attrs)
                { std::invoke(writeValue, base(n), attrs, name, std::invoke(get, n), writeRequired(presence)); }};
    }

    template <class T, class Set, class Get, class Reset, class ReadValue, class WriteValue>
    static Attribute number(const QString& name, Presence presence, Set set, Get get, Reset reset,
                            ReadValue readValue, WriteValue writeValue)
    {
        return {name,
                [=](N& n, const QXmlStreamAttributes& attrs)
                {
                    T v{};
                    if (std::invoke(readValue, base(n), v, attrs, name, readRequired(presence)))
                    {
                        std::invoke(set, n, v);
                    }
                    else if constexpr (!std::is_null_pointer_v<Reset>)
                    {
                        std::invoke(reset, n);
                    }
                },
                [=](const N& n, QXmlStreamAttributes& attrs)
                {
                    const Opt<T> v = std::invoke(get, n);
                    std::invoke(writeValue, base(n), attrs, name, v.value, v.present, writeRequired(presence));
                }};
    }

    char m_lastLetter;
    std::vector<Attribute> m_attributes;
};

// The value of an integer kept as a plain int with 0 for "not set", as the tables' getters give it.
template <class N> auto nonZero(int (N::*get)() const)
{
    return [get](const N& n)
    {
        const int v = (n.*get)();
        return Opt<int>{v, v != 0};
    };
}
} // namespace IsoXml
