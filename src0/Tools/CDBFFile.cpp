/*
 * Reads and writes a .dbf table through shapelib, holding one current row index and one record in
 * memory. Callers fetch the record with clGetRecord, fill it in, then store it with vWriteRecord,
 * which can step on to the next row. Seeking, writing and adding a field each mark the record as
 * not loaded, so the next clGetRecord builds it anew. Columns can be added only while the table
 * has no rows.
 */
#include "Tools/CDBFFile.h"

#include <unistd.h>

namespace VaxmorShape
{

// A count at or below 0 gives an empty list, which the other constructor refuses when it creates a
// table.
CDBFFile::CDBFFile(const std::string& path, EMode mode, const SFieldDef* fields, int count)
    : CDBFFile(path, mode, std::vector<SFieldDef>(fields, fields + (count > 0 ? count : 0)))
{
}

// The field list matters only when creating; an existing table supplies its own columns.
CDBFFile::CDBFFile(const std::string& path, EMode mode, const std::vector<SFieldDef>& fields)
    : m_eMode(mode), m_clRecord(std::vector<SFieldDef>())
{
    if (mode == eCreate || mode == eOverwrite)
    {
        if (fields.empty())
            throw CNoFieldDefinitions();
        if (mode == eOverwrite)
            ::unlink(path.c_str());
        m_hDBF = DBFCreateEx(path.c_str(), "UTF-8");
        if (m_hDBF == nullptr)
            throw CCouldNotCreate();
        try
        {
            for (const SFieldDef& field : fields)
                vAddField(field);
        }
        catch (...)
        {
            // The destructor does not run when a constructor throws, so the handle must be closed
            // here.
            DBFClose(m_hDBF);
            throw;
        }
        return;
    }
    m_hDBF = DBFOpen(path.c_str(), mode == eRead ? "rb" : "rb+");
    if (m_hDBF == nullptr)
        throw CCouldNotOpen();
    const int count = DBFGetFieldCount(m_hDBF);
    for (int i = 0; i < count; ++i)
    {
        // Room for the 11 characters shapelib may return plus the terminating zero.
        char name[12] = {};
        int width = 0;
        int decimals = 0;
        const DBFFieldType type = DBFGetFieldInfo(m_hDBF, i, name, &width, &decimals);
        m_astFields.push_back(SFieldDef{name, width, decimals, eCvt(type)});
        m_astrNames.emplace_back(name);
    }
}

CDBFFile::~CDBFFile()
{
    if (m_hDBF != nullptr)
        DBFClose(m_hDBF);
}

int CDBFFile::iRecordCount() const
{
    return DBFGetRecordCount(m_hDBF);
}

void CDBFFile::vAddField(const SFieldDef& field)
{
    if (m_eMode == eRead)
        throw CBadMode();
    if (DBFGetRecordCount(m_hDBF) != 0)
        throw CFileNotEmpty();
    if (DBFAddField(m_hDBF, field.strName.c_str(), eCvt(field.eType), field.iWidth, field.iDecimals) == -1)
        throw CFieldAddFailed();
    m_astFields.push_back(field);
    m_astrNames.push_back(field.strName);
    m_bLoaded = false;
}

CRecord& CDBFFile::clGetRecord()
{
    const int count = DBFGetRecordCount(m_hDBF);
    // A writable table also accepts the index just past the last row, where a new row is begun:
    // with 10 rows, index 10 works unless the mode is eRead.
    if (m_iRecord < 0 || (m_eMode == eRead ? m_iRecord >= count : m_iRecord > count))
        throw CNoSuchRecord();
    // Repeated calls return the same object, so values set so far are kept until the row is
    // written or left.
    if (m_bLoaded)
        return m_clRecord;
    if (m_eMode != eRead && m_iRecord == count)
        m_clRecord = CRecord(m_astFields);
    else
        m_clRecord = CRecord(*this);
    m_bLoaded = true;
    return m_clRecord;
}

void CDBFFile::vWriteRecord(bool advance)
{
    if (m_eMode == eRead)
        throw CBadMode();
    // All fields are checked before the first write, so an unset one throws with the row
    // untouched.
    for (std::size_t i = 0; i < m_clRecord.size(); ++i)
        if (!m_clRecord.attribute(static_cast<int>(i)).bSet())
            throw CUninitializedField();
    for (std::size_t i = 0; i < m_clRecord.size(); ++i)
    {
        const int column = static_cast<int>(i);
        const CAttribute& value = m_clRecord.attribute(column);
        if (value.bNull())
        {
            if (!DBFWriteNULLAttribute(m_hDBF, m_iRecord, column))
                throw CWriteFailed();
            continue;
        }
        switch (value.eType())
        {
        case eString:
        {
            const std::string text = value.strGetString();
            if (!DBFWriteStringAttribute(m_hDBF, m_iRecord, column, text.c_str()))
                throw CStringAttributeFailed(column, text);
            break;
        }
        case eInteger:
            if (!DBFWriteIntegerAttribute(m_hDBF, m_iRecord, column, value.iGetInteger()))
                throw CIntegerAttributeFailed(column, value.iGetInteger());
            break;
        case eDouble:
            if (!DBFWriteDoubleAttribute(m_hDBF, m_iRecord, column, value.dGetDouble()))
                throw CDoubleAttributeFailed(column, value.dGetDouble());
            break;
        default:
            throw CInvalidType();
        }
    }
    if (advance)
        ++m_iRecord;
    // Needed even without advancing: the next clGetRecord then rereads the stored row.
    m_bLoaded = false;
}

// The index moves even when the result is false. With 10 rows, offset -1 from the end selects row
// 9, while offset 0 selects 10 and returns false, yet a writable table can append there.
bool CDBFFile::bSeek(int offset, int origin)
{
    if (origin == 0)
        m_iRecord = offset;
    else if (origin == 1)
        m_iRecord += offset;
    else
        m_iRecord = DBFGetRecordCount(m_hDBF) + offset;
    m_bLoaded = false;
    return m_iRecord >= 0 && m_iRecord < DBFGetRecordCount(m_hDBF);
}

} // namespace VaxmorShape
