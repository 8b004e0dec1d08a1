// One row of a shapefile's attribute table: a value per column, each typed by its column. A row
// can be written only once every value has been set (null counts as set).
#pragma once

#include "Tools/VaxmorShape.h"

#include <string>
#include <vector>

namespace VaxmorShape
{

class CDBFFile;

class CAttribute
{
public:
    // Logical and invalid columns hold no values: CInvalidType.
    explicit CAttribute(EFieldType type);

    void vSetString(const std::string& value);
    void vSetInteger(int value);
    void vSetDouble(double value);
    void vSetNull();

    int iGetInteger() const;
    double dGetDouble() const;
    std::string strGetString() const;

    EFieldType eType() const { return m_eType; }
    bool bNull() const { return m_bNull; }
    bool bSet() const { return m_bSet; }

private:
    void vCheckUsable() const;

    EFieldType m_eType;
    bool m_bNull = true;
    bool m_bSet = false;
    int m_iValue = 0;
    double m_dValue = 0.0;
    std::string m_strValue;
};

class CRecord
{
public:
    explicit CRecord(const std::vector<SFieldDef>& fields);
    // The table's current row as stored.
    explicit CRecord(const CDBFFile& table);

    CAttribute& attribute(int index);
    const CAttribute& attribute(int index) const;
    // Exact, case-sensitive name.
    CAttribute& attribute(const std::string& name);

    const std::vector<SFieldDef>& fields() const { return m_astFields; }
    std::size_t size() const { return m_aclValues.size(); }

private:
    std::vector<SFieldDef> m_astFields;
    std::vector<CAttribute> m_aclValues;
};

} // namespace VaxmorShape
