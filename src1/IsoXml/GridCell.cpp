/*
 * Links attribute "A" of a grid cell to its setter and getter through one table, which both
 * reading and writing go through, so the two directions cannot drift apart.
 */
#include "IsoXml/GridCell.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
void GridCell::setTreatmentZoneIdRef(const QString& v)
{
    setReference(m_treatmentZoneIdRef, v, QStringLiteral("treatment zone identifier reference"), NodeType::TZN);
}

namespace
{
const AttributeTable<GridCell>& gridCellAttributes()
{
    using T = AttributeTable<GridCell>;
    // Built on the first call and then shared by all cells, since a grid can hold very many of
    // them.
    static const T table('A', {
                                  T::text(QStringLiteral("A"), Presence::Required, &GridCell::setTreatmentZoneIdRef,
                                          &GridCell::treatmentZoneIdRef),
                              });
    return table;
}
} // namespace

void GridCell::readAttributes(const QXmlStreamAttributes& attrs)
{
    gridCellAttributes().read(*this, attrs);
}

void GridCell::writeAttributes(QXmlStreamAttributes& attrs) const
{
    gridCellAttributes().write(*this, attrs);
}
} // namespace IsoXml
