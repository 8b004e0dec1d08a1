// Writing of the line objects' records (polylines, intervals, applied records): their position
// lists differ, their record sequence is one.
#pragma once

#include "AgData/CGeoData.h"
#include "AgFile/CAgFile.h"
#include "Tools/SvAssert.h"

namespace LineRecords
{
// Keeps the first failed write of an object.
inline void vNoteWrite(int& riWriteError, int iResult)
{
    if (iResult != CAgFile::I_RES_SUCCESS && riWriteError == 0)
        riWriteError = iResult;
}

// The start record and the header hook (fnStart), a vertex record per position (fnVertex with the
// position) and, for a closed object only, its end record (fnEnd). 5000 below two positions;
// otherwise the first write that failed in this call, 0 when none. An older failure stays noted.
template <class TElement, class FStart, class FVertex, class FEnd>
int iWrite(CAgFile* pclTargetFile, unsigned uiCount, TElement* pstFirst, bool bClosed, int& riWriteError,
           FStart&& fnStart, FVertex&& fnVertex, FEnd&& fnEnd)
{
    if (uiCount < 2)
        return CGeoData::I_RES_NO_DATA;
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclTargetFile->CAgFile::iOpen(CAgFile::Write));
    const int iErrorBefore = riWriteError;
    riWriteError = 0;
    fnStart();
    for (TElement* p = pstFirst; p; p = p->pstNext)
        fnVertex(&p->clPosition);
    if (bClosed)
        fnEnd();
    const int iResult = riWriteError;
    if (iResult == 0)
        riWriteError = iErrorBefore;
    return iResult;
}
} // namespace LineRecords
