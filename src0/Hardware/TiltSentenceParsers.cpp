/*
 * Recognises two fixed sentence forms in a character stream, with one state machine for each. A
 * character that does not fit goes to vRestart, which returns to the prefix and takes a '$' as the
 * start of a new sentence, so a cut-off sentence does not swallow the one after it. The checksum
 * is the XOR of the characters between '$' and '*'. Values gather in private members and reach the
 * public fields only when bFeed returns true.
 */
#include "Hardware/TiltSentenceParsers.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* TILT_PREFIX = "$DUDO,<,N,";
constexpr const char* STATUS_PREFIX = "$DUDO,<,STATUS,";

int iHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Accepts s only when all of it is one number: %c must find nothing left over. For "1.2.3" sscanf
// reads 1.2, then '.', and returns 2, so the string is refused; a lone "-" converts nothing.
bool bNumber(const std::string& s, double* out)
{
    char tail = 0;
    return !s.empty() && std::sscanf(s.c_str(), "%lf%c", out, &tail) == 1;
}

// States shared by both parsers after the prefix.
enum
{
    PREFIX = 0,
    FIRST = 1,  // tilt: N number; status: digits
    E_TAG = 2,  // tilt: "E"
    E_COMMA = 3,
    SECOND = 4, // tilt: E number
    HEX = 5,
    END = 6
};
} // namespace

void STiltSentenceParser::vRestart(char c)
{
    m_iState = PREFIX;
    m_iPrefix = 0;
    m_strNumber.clear();
    if (c == '$')
    {
        m_iPrefix = 1;
        m_uiSum = 0;
    }
}

bool STiltSentenceParser::bFeed(char c)
{
    const auto numberChar = [&](char ch) {
        return (ch >= '0' && ch <= '9') || ch == '.' || (ch == '-' && m_strNumber.empty());
    };
    switch (m_iState)
    {
    case PREFIX:
        if (c != TILT_PREFIX[m_iPrefix])
        {
            vRestart(c);
            return false;
        }
        // A '$' matched in this state has not passed through vRestart, so the sum left by an
        // earlier sentence is cleared here, before the first character that counts.
        if (m_iPrefix == 1)
            m_uiSum = 0;
        if (m_iPrefix > 0)
            m_uiSum ^= static_cast<unsigned char>(c);
        if (++m_iPrefix == std::strlen(TILT_PREFIX))
        {
            m_iState = FIRST;
            m_strNumber.clear();
        }
        return false;
    case FIRST:
    case SECOND:
    {
        const char end = m_iState == FIRST ? ',' : '*';
        if (c == end)
        {
            double d = 0;
            if (!bNumber(m_strNumber, &d))
            {
                vRestart(c);
                return false;
            }
            (m_iState == FIRST ? m_dReadN : m_dReadE) = d;
            m_strNumber.clear();
            // The comma is part of the checksum; the '*' ends the summed range and is left out.
            if (c == ',')
                m_uiSum ^= static_cast<unsigned char>(c);
            m_iState = m_iState == FIRST ? E_TAG : HEX;
            m_iHex = 0;
            m_uiGot = 0;
            return false;
        }
        // A minus fits only as the first character, and a number may hold at most 20 characters.
        if (!numberChar(c) || m_strNumber.size() >= 20)
        {
            vRestart(c);
            return false;
        }
        m_strNumber += c;
        m_uiSum ^= static_cast<unsigned char>(c);
        return false;
    }
    case E_TAG:
    case E_COMMA:
        if (c != (m_iState == E_TAG ? 'E' : ','))
        {
            vRestart(c);
            return false;
        }
        m_uiSum ^= static_cast<unsigned char>(c);
        m_iState = m_iState == E_TAG ? E_COMMA : SECOND;
        return false;
    case HEX:
    {
        const int v = iHexValue(c);
        if (v < 0)
        {
            vRestart(c);
            return false;
        }
        // High digit first: "4A" gives 4 * 16 + 10 = 74.
        m_uiGot = m_uiGot * 16 + static_cast<unsigned>(v);
        if (++m_iHex == 2)
            m_iState = END;
        return false;
    }
    default:
    {
        const bool bDone = (c == '\r' || c == '\n') && m_uiGot == m_uiSum;
        if (bDone)
        {
            dE = m_dReadE;
            dN = m_dReadN;
        }
        // This also runs after a success, so the LF of a CR LF pair is dropped by the prefix
        // state.
        vRestart(c);
        return bDone;
    }
    }
}

// Clears the sum and the received checksum on every restart, so no later state has to reset them.
void SStatusSentenceParser::vRestart(char c)
{
    m_iState = PREFIX;
    m_iPrefix = 0;
    m_ulNumber = 0;
    m_bDigits = false;
    m_uiSum = 0;
    m_uiGot = 0;
    m_iHex = 0;
    if (c == '$')
        m_iPrefix = 1;
}

bool SStatusSentenceParser::bFeed(char c)
{
    switch (m_iState)
    {
    case PREFIX:
        if (c != STATUS_PREFIX[m_iPrefix])
        {
            vRestart(c);
            return false;
        }
        if (m_iPrefix > 0)
            m_uiSum ^= static_cast<unsigned char>(c);
        if (++m_iPrefix == std::strlen(STATUS_PREFIX))
            m_iState = FIRST;
        return false;
    case FIRST:
        // m_bDigits tells a status of 0 from a sentence without digits, which is refused.
        if (c == '*' && m_bDigits)
        {
            m_iState = HEX;
            return false;
        }
        if (c < '0' || c > '9')
        {
            vRestart(c);
            return false;
        }
        m_ulNumber = m_ulNumber * 10 + static_cast<unsigned long>(c - '0');
        m_bDigits = true;
        m_uiSum ^= static_cast<unsigned char>(c);
        return false;
    case HEX:
    {
        const int v = iHexValue(c);
        if (v < 0)
        {
            vRestart(c);
            return false;
        }
        m_uiGot = m_uiGot * 16 + static_cast<unsigned>(v);
        if (++m_iHex == 2)
        {
            // A wrong checksum is dropped here, so END is reached only with a matching one and has
            // just the line end to test.
            if (m_uiGot != m_uiSum)
            {
                vRestart(c);
                return false;
            }
            m_iState = END;
        }
        return false;
    }
    default:
        if (c == '\r' || c == '\n')
        {
            ulStatus = m_ulNumber;
            vRestart(c);
            return true;
        }
        vRestart(c);
        return false;
    }
}
