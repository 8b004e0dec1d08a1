/*
 * Holds a table row as a list of CAttribute values parallel to its column definitions, so an index
 * into one fits the other. Each CAttribute fixes its type when built, and the typed setters and
 * getters either convert to or from that type or throw CInvalidType. CRecord copies a stored row
 * through those same setters, so its values end up marked as set.
 */
#include "Tools/ShapeRecord.h"

#include "Tools/CDBFFile.h"
#include "Tools/CTString.h"

namespace VaxmorShape
{

CAttribute::CAttribute(EFieldType type) : m_eType(type)
{
    if (type != eString && type != eInteger && type != eDouble)
        throw CInvalidType();
}

void CAttribute::vCheckUsable() const
{
    if (m_eType != eString && m_eType != eInteger && m_eType != eDouble)
        throw CInternalError();
}

void CAttribute::vSetString(const std::string& value)
{
    vCheckUsable();
    if (m_eType != eString)
        throw CInvalidType();
    m_strValue = value;
    m_bNull = false;
    m_bSet = true;
}

// Any usable column accepts an integer: 7 is stored as "7" in a text column and as 7.0 in a double
// column.
void CAttribute::vSetInteger(int value)
{
    vCheckUsable();
    m_iValue = value;
    if (m_eType == eString)
        m_strValue = CTString::format("%d", value);
    else if (m_eType == eDouble)
        m_dValue = value;
    m_bNull = false;
    m_bSet = true;
}

void CAttribute::vSetDouble(double value)
{
    vCheckUsable();
    // An integer column refuses a double, since a fraction would be lost. Text keeps six decimals,
    // so 1.5 becomes "1.500000".
    if (m_eType == eInteger)
        throw CInvalidType();
    if (m_eType == eString)
        m_strValue = CTString::format("%f", value);
    else
        m_dValue = value;
    m_bNull = false;
    m_bSet = true;
}

// Clears the old value too, so a later read of a null integer gives 0, and strGetString gives "0"
// for it, not an empty text.
void CAttribute::vSetNull()
{
    m_bNull = true;
    m_bSet = true;
    m_iValue = 0;
    m_dValue = 0.0;
    m_strValue.clear();
}

int CAttribute::iGetInteger() const
{
    vCheckUsable();
    if (m_eType != eInteger)
        throw CInvalidType();
    return m_iValue;
}

double CAttribute::dGetDouble() const
{
    vCheckUsable();
    if (m_eType == eString)
        throw CInvalidType();
    return m_eType == eInteger ? static_cast<double>(m_iValue) : m_dValue;
}

std::string CAttribute::strGetString() const
{
    vCheckUsable();
    if (m_eType == eInteger)
        return CTString::format("%d", m_iValue);
    if (m_eType == eDouble)
        return CTString::format("%f", m_dValue);
    return m_strValue;
}

CRecord::CRecord(const std::vector<SFieldDef>& fields) : m_astFields(fields)
{
    m_aclValues.reserve(fields.size());
    for (const SFieldDef& field : fields)
        m_aclValues.emplace_back(field.eType);
}

CRecord::CRecord(const CDBFFile& table) : CRecord(table.astFields())
{
    DBFHandle handle = table.hHandle();
    const int row = table.iRecordIndex();
    for (std::size_t i = 0; i < m_aclValues.size(); ++i)
    {
        const int column = static_cast<int>(i);
        CAttribute& value = m_aclValues[i];
        // Asked first so that a null cell stays distinct from a stored 0 or an empty text.
        if (DBFIsAttributeNULL(handle, row, column))
            value.vSetNull();
        else if (value.eType() == eInteger)
            value.vSetInteger(DBFReadIntegerAttribute(handle, row, column));
        else if (value.eType() == eDouble)
            value.vSetDouble(DBFReadDoubleAttribute(handle, row, column));
        else
            value.vSetString(DBFReadStringAttribute(handle, row, column));
    }
}

CAttribute& CRecord::attribute(int index)
{
    if (index < 0 || index >= static_cast<int>(m_aclValues.size()))
        throw CNoSuchField(index, std::string());
    return m_aclValues[static_cast<std::size_t>(index)];
}

const CAttribute& CRecord::attribute(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_aclValues.size()))
        throw CNoSuchField(index, std::string());
    return m_aclValues[static_cast<std::size_t>(index)];
}

// Scans the columns in order, so the first of two equal names wins; -1 in the exception means the
// search was by name.
CAttribute& CRecord::attribute(const std::string& name)
{
    for (std::size_t i = 0; i < m_astFields.size(); ++i)
        if (m_astFields[i].strName == name)
            return m_aclValues[i];
    throw CNoSuchField(-1, name);
}

} // namespace VaxmorShape
