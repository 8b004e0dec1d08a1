/*
 * Serialises a KML element tree straight to a stream. A visitor walks the tree: its methods open
 * an element, write the simple fields that are set, pass children to vChild, which comes back into
 * the visitor, and close the element. One stack of open element names supplies both the
 * indentation depth and the closing tags, so each vBegin needs its vEnd. Content the visitor does
 * not support raises an exception, which bWriteKml turns into false. strGetKml takes another path
 * and leaves the work to the library's serialiser.
 */
#include "Convert/KmlStreamWriter.h"

#include "Convert/VaxmorKML.h"

#include <kml/dom/kml_funcs.h>

#include <cstdio>
#include <exception>
#include <stack>
#include <stdexcept>

namespace VaxmorKML
{

namespace
{

// The line feed belongs to the header itself, so it is written in the compact form too.
constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Fifteen significant digits keep decimal input readable: 0.1 comes out as 0.1, not as a long
// binary tail. The longest result, with sign, point and exponent, fits well inside the 40
// characters.
std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// A mode outside these three throws, which ends the whole write rather than producing a document
// with a wrong altitude meaning.
const char* altitudeModeName(int mode)
{
    switch (mode)
    {
    case kmldom::ALTITUDEMODE_CLAMPTOGROUND:
        return "clampToGround";
    case kmldom::ALTITUDEMODE_RELATIVETOGROUND:
        return "relativeToGround";
    case kmldom::ALTITUDEMODE_ABSOLUTE:
        return "absolute";
    default:
        throw std::runtime_error("altitude mode");
    }
}

// Walks the document in KML 2.2 schema order. Only the elements the report builder makes are
// known; any other one ends the write.
class XmlFileSerializer : public kmldom::Visitor
{
public:
    // Empty newline and indent strings give the compact form; no other member needs to know which
    // form is written. The stream is held by pointer and must outlive the visitor.
    XmlFileSerializer(std::ostream& out, const char* newline, const char* indent)
        : m_newline(newline), m_indent(indent), m_out(&out)
    {
    }

    // The library's default Visit methods fall back to the parent type and finally to this one, so
    // an element type without an override below ends up here.
    void VisitElement(const kmldom::ElementPtr&) override { throw std::runtime_error("unexpected KML element"); }

    void VisitKml(const kmldom::KmlPtr& e) override
    {
        vBegin("kml");
        // This child is not passed to vChild, so without the test it would vanish from the output
        // unnoticed.
        if (e->has_networklinkcontrol())
            throw std::runtime_error("unexpected KML element");
        vChild(e->get_feature());
        vEnd();
    }

    void VisitDocument(const kmldom::DocumentPtr& e) override { vContainer("Document", e); }
    void VisitFolder(const kmldom::FolderPtr& e) override { vContainer("Folder", e); }

    void VisitPlacemark(const kmldom::PlacemarkPtr& e) override
    {
        vBegin("Placemark");
        vFeatureFields(e);
        vChild(e->get_geometry());
        vEnd();
    }

    void VisitStyle(const kmldom::StylePtr& e) override
    {
        vBegin("Style");
        // These sub-styles have no writer here; refusing them keeps a style from being written
        // incomplete.
        if (e->has_iconstyle() || e->has_labelstyle() || e->has_liststyle())
            throw std::runtime_error("unexpected KML element");
        vChild(e->get_linestyle());
        vChild(e->get_polystyle());
        vChild(e->get_balloonstyle());
        vEnd();
    }

    void VisitLineStyle(const kmldom::LineStylePtr& e) override
    {
        vBegin("LineStyle");
        if (e->has_color())
            vField("color", e->get_color().to_string_abgr());
        if (e->has_width())
            vField("width", number(e->get_width()));
        vEnd();
    }

    void VisitPolyStyle(const kmldom::PolyStylePtr& e) override
    {
        vBegin("PolyStyle");
        if (e->has_color())
            vField("color", e->get_color().to_string_abgr());
        if (e->has_fill())
            vField("fill", e->get_fill() ? "1" : "0");
        if (e->has_outline())
            vField("outline", e->get_outline() ? "1" : "0");
        vEnd();
    }

    void VisitBalloonStyle(const kmldom::BalloonStylePtr& e) override
    {
        vBegin("BalloonStyle");
        if (e->has_bgcolor())
            vField("bgColor", e->get_bgcolor().to_string_abgr());
        if (e->has_textcolor())
            vField("textColor", e->get_textcolor().to_string_abgr());
        if (e->has_text())
            vField("text", e->get_text());
        vEnd();
    }

    void VisitPolygon(const kmldom::PolygonPtr& e) override
    {
        vBegin("Polygon");
        vGeometryFields(e->has_extrude(), e->get_extrude(), e->has_tessellate(), e->get_tessellate(),
                        e->has_altitudemode(), e->get_altitudemode());
        vChild(e->get_outerboundaryis());
        for (std::size_t i = 0; i < e->get_innerboundaryis_array_size(); ++i)
            vChild(e->get_innerboundaryis_array_at(i));
        vEnd();
    }

    void VisitLineString(const kmldom::LineStringPtr& e) override
    {
        vBegin("LineString");
        vGeometryFields(e->has_extrude(), e->get_extrude(), e->has_tessellate(), e->get_tessellate(),
                        e->has_altitudemode(), e->get_altitudemode());
        vChild(e->get_coordinates());
        vEnd();
    }

    void VisitLinearRing(const kmldom::LinearRingPtr& e) override
    {
        vBegin("LinearRing");
        vGeometryFields(e->has_extrude(), e->get_extrude(), e->has_tessellate(), e->get_tessellate(),
                        e->has_altitudemode(), e->get_altitudemode());
        vChild(e->get_coordinates());
        vEnd();
    }

    void VisitPoint(const kmldom::PointPtr& e) override
    {
        // A point has no tessellate field, so vGeometryFields is not used and the two remaining
        // fields are written directly.
        vBegin("Point");
        if (e->has_extrude())
            vField("extrude", e->get_extrude() ? "1" : "0");
        if (e->has_altitudemode())
            vField("altitudeMode", altitudeModeName(e->get_altitudemode()));
        vChild(e->get_coordinates());
        vEnd();
    }

    void VisitOuterBoundaryIs(const kmldom::OuterBoundaryIsPtr& e) override
    {
        vBegin("outerBoundaryIs");
        vChild(e->get_linearring());
        vEnd();
    }

    void VisitInnerBoundaryIs(const kmldom::InnerBoundaryIsPtr& e) override
    {
        vBegin("innerBoundaryIs");
        vChild(e->get_linearring());
        vEnd();
    }

    // Tuples end in a line feed in both forms; the altitude is always written.
    void VisitCoordinates(const kmldom::CoordinatesPtr& e) override
    {
        vBegin("coordinates");
        for (std::size_t i = 0; i < e->get_coordinates_array_size(); ++i)
        {
            // KML wants longitude first. The separator is a fixed line feed because the compact
            // newline is empty: 5,50,0 and 6,51,0 would otherwise run together as 5,50,06,51,0.
            const kmlbase::Vec3 v = e->get_coordinates_array_at(i);
            vIndent();
            *m_out << (number(v.get_longitude()) + "," + number(v.get_latitude()) + "," + number(v.get_altitude()) +
                       "\n");
        }
        vEnd();
    }

private:
    // An absent child is skipped. Accept picks the Visit method by the child's real type, which is
    // how the walk descends.
    template <class Ptr> void vChild(const Ptr& child)
    {
        if (child)
            child->Accept(this);
    }

    void vIndent()
    {
        // One indent per open element: inside two open elements the pretty form writes four
        // spaces.
        for (std::size_t i = 0; i < m_open.size(); ++i)
            *m_out << m_indent;
    }

    void vBegin(const char* name)
    {
        vIndent();
        *m_out << (std::string("<") + name + ">" + m_newline);
        // Pushed after the tag is written, so the tag stands at its parent's depth and its
        // contents one level deeper.
        m_open.push(name);
    }

    void vEnd()
    {
        // The name is copied before the pop destroys it, and the pop comes before vIndent so that
        // the closing tag lines up with its opening tag.
        const std::string name = m_open.top();
        m_open.pop();
        vIndent();
        *m_out << ("</" + name + ">" + m_newline);
    }

    void vField(const char* name, const std::string& value)
    {
        vIndent();
        // A field that is set but empty still appears, as a self-closing element; a field that is
        // not set never reaches this method.
        if (value.empty())
            *m_out << (std::string("<") + name + "/>" + m_newline);
        else
            *m_out << (std::string("<") + name + ">" + strQuoted(value) + "</" + name + ">" + m_newline);
    }

    // Callers read the values before the flags are tested, so an unset field arrives with the
    // getter's default and is dropped here. An unset mode is therefore never looked up by name.
    void vGeometryFields(bool hasExtrude, bool extrude, bool hasTessellate, bool tessellate, bool hasMode, int mode)
    {
        if (hasExtrude)
            vField("extrude", extrude ? "1" : "0");
        if (hasTessellate)
            vField("tessellate", tessellate ? "1" : "0");
        if (hasMode)
            vField("altitudeMode", altitudeModeName(mode));
    }

    void vFeatureFields(const kmldom::FeaturePtr& e)
    {
        // None of these has a writer below, so a feature that carries one is refused instead of
        // losing it.
        if (e->has_atomauthor() || e->has_atomlink() || e->has_xaladdressdetails() || e->has_snippet() ||
            e->has_abstractview() || e->has_timeprimitive() || e->has_region() || e->has_extendeddata())
            throw std::runtime_error("unexpected KML element");
        if (e->has_name())
            vField("name", e->get_name());
        if (e->has_visibility())
            vField("visibility", e->get_visibility() ? "1" : "0");
        if (e->has_open())
            vField("open", e->get_open() ? "1" : "0");
        if (e->has_address())
            vField("address", e->get_address());
        if (e->has_phonenumber())
            vField("phoneNumber", e->get_phonenumber());
        if (e->has_description())
            vField("description", e->get_description());
        if (e->has_styleurl())
            vField("styleUrl", e->get_styleurl());
        // The style comes after the simple fields and before the geometry or child features that
        // the callers write next; the schema fixes this order.
        vChild(e->get_styleselector());
    }

    template <class Ptr> void vContainer(const char* name, const Ptr& e)
    {
        vBegin(name);
        vFeatureFields(e);
        for (std::size_t i = 0; i < e->get_feature_array_size(); ++i)
            vChild(e->get_feature_array_at(i));
        vEnd();
    }

    std::string m_newline;
    std::string m_indent;
    std::ostream* m_out;
    std::stack<std::string> m_open;
};

} // namespace

std::string strQuoted(const std::string& text)
{
    // Without any of these five characters the text can stand in an element as it is, which covers
    // most numbers and plain names.
    if (text.find_first_of("&'<>\"") == std::string::npos)
        return text;
    // A "]]>" inside would end the section early: it is split across two sections.
    std::string quoted = "<![CDATA[";
    std::size_t from = 0;
    for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", from))
    {
        // Cutting after the two brackets separates them from the closing angle bracket. For a]]>b,
        // at is 1: the first section receives a]] and from becomes 3, so the next section starts
        // with >b.
        quoted.append(text, from, at + 2 - from);
        quoted += "]]><![CDATA[";
        from = at + 2;
    }
    quoted.append(text, from, std::string::npos);
    quoted += "]]>";
    return quoted;
}

bool bWriteKml(const KMLMaker& builder, std::ostream& out, bool compact)
{
    const kmldom::KmlPtr& root = builder.root();
    // With no root nothing is written, not even the header, and that counts as success.
    if (!root)
        return true;
    try
    {
        out << kHeader;
        XmlFileSerializer serializer(out, compact ? "" : "\n", compact ? "" : "  ");
        root->Accept(&serializer);
        return true;
    }
    catch (...)
    {
        // Elements still open when the exception came are not closed, so after false the stream
        // may hold an unfinished document.
        return false;
    }
}

std::string strGetKml(const KMLMaker& builder)
{
    // Unlike bWriteKml, a missing root still yields the header. The whole text is built in memory
    // here, and the element restrictions of XmlFileSerializer do not apply.
    if (!builder.root())
        return kHeader;
    return kHeader + kmldom::SerializePretty(builder.root());
}

} // namespace VaxmorKML
