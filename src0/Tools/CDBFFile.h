// The attribute table (.dbf) of a shapefile set, one row in memory at a time. Tables made here say
// in a .cpg beside them that their texts are UTF-8.
#pragma once

#include "Tools/ShapeRecord.h"
#include "Tools/VaxmorShape.h"

#include <string>
#include <vector>

namespace VaxmorShape
{

class CDBFFile
{
public:
    CDBFFile(const std::string& path, EMode mode, const SFieldDef* fields, int count);
    CDBFFile(const std::string& path, EMode mode, const std::vector<SFieldDef>& fields);
    ~CDBFFile();
    CDBFFile(const CDBFFile&) = delete;
    CDBFFile& operator=(const CDBFFile&) = delete;

    void vAddField(const SFieldDef& field);
    // The row at the current index; a blank one at the end of a writable table.
    CRecord& clGetRecord();
    void vWriteRecord(bool advance);
    // origin 0: counted from row 0, 1: relative to the current row, 2: back from the row count.
    bool bSeek(int offset, int origin);

    const std::vector<SFieldDef>& astFields() const { return m_astFields; }
    DBFHandle hHandle() const { return m_hDBF; }
    int iRecordIndex() const { return m_iRecord; }
    int iRecordCount() const;

private:
    DBFHandle m_hDBF = nullptr;
    EMode m_eMode;
    std::vector<SFieldDef> m_astFields;
    std::vector<std::string> m_astrNames;
    int m_iRecord = 0;
    bool m_bLoaded = false;
    CRecord m_clRecord;
};

} // namespace VaxmorShape
