// Field geometry: PLN (polygon), LSG (line string) and PNT (point).
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
// Holds a polygon's attributes and declares line strings as its children. The type is a plain int,
// while area and color are optional, so a stored 0 differs from an absent value. Every field has a
// default, which lets createNode() build an empty polygon for readAttributes() to fill.
class Polygon : public BaseNode
{
public:
    int type() const override { return NodeType::PLN; }
    // The copy constructor does the work, so a field added to this class must be copyable.
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<Polygon>(*this); }
    // declareChild() enters 3 as the multiplicity for LSG and replaces what the map held for that
    // type; a 0 would take the entry out instead.
    void declareChildren(ChildrenMap& children) const override { declareChild(children, NodeType::LSG, 3); }
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    int polygonType() const { return m_polygonType; }
    void setPolygonType(int v);
    void resetPolygonType() { m_polygonType = 0; }
    const QString& designator() const { return m_designator; }
    void setDesignator(const QString& v);
    void clearDesignator() { m_designator.clear(); }
    const Opt<unsigned>& area() const { return m_area; }
    void setArea(unsigned v);
    void resetArea() { m_area.reset(); }
    const Opt<int>& color() const { return m_color; }
    void setColor(int v);
    void resetColor() { m_color.reset(); }

private:
    // 0 doubles as "not set": a fresh polygon and one after resetPolygonType() look the same to a
    // caller.
    int m_polygonType = 0;
    QString m_designator;
    Opt<unsigned> m_area;
    Opt<int> m_color;
};

// Middle level of the geometry: a polygon declares line strings as children, and a line string
// declares points. Width and length are separately optional, so either can be present without the
// other.
class LineString : public BaseNode
{
public:
    int type() const override { return NodeType::LSG; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<LineString>(*this); }
    void declareChildren(ChildrenMap& children) const override { declareChild(children, NodeType::PNT, 5); }
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    int lineStringType() const { return m_lineStringType; }
    void setLineStringType(int v);
    void resetLineStringType() { m_lineStringType = 0; }
    const QString& designator() const { return m_designator; }
    void setDesignator(const QString& v);
    void clearDesignator() { m_designator.clear(); }
    const Opt<unsigned>& width() const { return m_width; }
    void setWidth(unsigned v);
    void resetWidth() { m_width.reset(); }
    const Opt<unsigned>& length() const { return m_length; }
    void setLength(unsigned v);
    void resetLength() { m_length.reset(); }
    const Opt<int>& color() const { return m_color; }
    void setColor(int v);
    void resetColor() { m_color.reset(); }

private:
    int m_lineStringType = 0;
    QString m_designator;
    Opt<unsigned> m_width;
    Opt<unsigned> m_length;
    Opt<int> m_color;
};

// Innermost level of the geometry. North, east and up are independent of each other, so a caller
// must test each one before using it.
class Point : public BaseNode
{
public:
    int type() const override { return NodeType::PNT; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<Point>(*this); }
    // A point takes no child elements, so the map stays as it came.
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    int pointType() const { return m_pointType; }
    void setPointType(int v);
    void resetPointType() { m_pointType = 0; }
    const QString& designator() const { return m_designator; }
    void setDesignator(const QString& v);
    void clearDesignator() { m_designator.clear(); }
    const Opt<double>& north() const { return m_north; }
    void setNorth(double v);
    void resetNorth() { m_north.reset(); }
    const Opt<double>& east() const { return m_east; }
    void setEast(double v);
    void resetEast() { m_east.reset(); }
    const Opt<int>& up() const { return m_up; }
    void setUp(int v);
    void resetUp() { m_up.reset(); }
    const Opt<int>& color() const { return m_color; }
    void setColor(int v);
    void resetColor() { m_color.reset(); }

private:
    int m_pointType = 0;
    QString m_designator;
    // Optional instead of defaulting to 0, because 0.0 is a usable coordinate and could not also
    // mean "absent".
    Opt<double> m_north;
    Opt<double> m_east;
    // A whole number, unlike north and east: setUp(1.7) would store 1.
    Opt<int> m_up;
    Opt<int> m_color;
};
} // namespace IsoXml
