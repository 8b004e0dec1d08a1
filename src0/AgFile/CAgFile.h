// Record access over a line file: keyed searches with a positioning policy, the keyed position
// field that every vertex and point record carries, and quoted text fields.
#pragma once

#include "AgFile/CBasicFile.h"
#include "Geodetic/CPosition.h"

class CAgFile : public CBasicFile
{
public:
    enum EAction
    {
        NoAction = 0,      // stay where the search stopped
        ReturnToStart = 1, // back to where the search began
        Rewind = 2,        // to the start of the file
        WrapAround = 3,    // for a miss: search again from the start of the file
        BackToRecord = 4   // for a hit: to the start of the line found
    };

    // Room for the keyword that the position parsers hand out (at most 200 characters).
    static constexpr int I_KEYWORD_BUFFER = 201;
    // Room for a whole line, and so for the rest of a parsed line.
    static constexpr int I_LINE_BUFFER = CDefine::I_MAXLENGTH + 1;
    // Room for the position field of vCreatePosString.
    static constexpr int I_POS_BUFFER = 96;

    explicit CAgFile(const char* pcName = nullptr);

    // Reads lines forward until one begins with the keyword: 0, positioned behind it. 105 at a
    // line beginning with the stop keyword or, with iOneLine, when the first line does not match;
    // else the reading error (106 at the end of the file).
    int iGetKeyedString(const char* pcKeyword, char* pcLine, unsigned long ulMaxChars, int iOneLine,
                        const char* pcStopKeyword);
    virtual int iGetNextRecord(const char* pcKeyword, char* pcLine, unsigned long ulMaxChars, EAction eOnFound,
                               EAction eOnMissing);
    // The first 6 of the next 8 bytes, position unchanged.
    virtual int iPeekRecordKeyword(char* pcKeyword);
    // 0 when the data section was opened (a line begins with the start keyword) and the end
    // keyword is not within the last bytes of the file; else 1.
    virtual int iCheckKeywordPair(const char* pcStartKeyword, const char* pcEndKeyword);

    // The position field from its leading comma to the altitude (fields empty for no position).
    static void vCreatePosString(const CPosition::SLatLonPos* pstPos, char* pcOut);
    // keyword, position field, suffix as one line. 110 when the line would not fit a record.
    int iPutKeyedPosString(const char* pcKeyword, const CPosition::SLatLonPos* pstPos, const char* pcSuffix);
    // The same line built without formatted printing; latitude and longitude are truncated.
    int iPutKeyedPosStringFaster(const char* pcKeyword, const CPosition::SLatLonPos* pstPos, const char* pcSuffix);
    // Keyword (I_KEYWORD_BUFFER), position and the text behind the altitude (I_LINE_BUFFER).
    // 0, 111 malformed, 112 no position.
    static int iParseKeyedPosString(const char* pcLine, char* pcKeyword, CPosition::SLatLonPos* pstPos, char* pcRest);
    static int iParseKeyedPosStringFaster(const char* pcLine, char* pcKeyword, CPosition::SLatLonPos* pstPos,
                                          char* pcRest);
    // The next quoted text behind the cursor into pcOut (I_LINE_BUFFER); the cursor moves behind
    // its closing quote. The number of characters copied.
    static int iGetQuotedString(char* pcOut, const char** ppcCursor);

    // A text that may go between quotes in a record: no quote, CR or LF, which would end the field
    // or the line early and let the rest read as records of its own.
    static bool bIsQuotableText(const char* pcText);
    // Latitude, longitude and altitude all within 0.01 of zero.
    static bool bIsNullPosition(const CPosition::SLatLonPos* pstPos);
};
