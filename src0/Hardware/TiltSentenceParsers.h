// Parsers of the tilt module's two unsolicited sentences, fed one received character at a time:
// "$DUDO,<,N,<n>,E,<e>*hh" (tilt) and "$DUDO,<,STATUS,<digits>*hh" (status), each ended by CR or LF.
#pragma once

#include <string>

struct STiltSentenceParser
{
    // True when c ended a complete sentence with a matching checksum.
    bool bFeed(char c);
    double dE = 0;
    double dN = 0;

private:
    void vRestart(char c);
    int m_iState = 0;
    size_t m_iPrefix = 0;
    std::string m_strNumber;
    double m_dReadN = 0;
    double m_dReadE = 0;
    unsigned m_uiSum = 0;
    unsigned m_uiGot = 0;
    int m_iHex = 0;
};

struct SStatusSentenceParser
{
    bool bFeed(char c);
    unsigned long ulStatus = 0;

private:
    void vRestart(char c);
    int m_iState = 0;
    size_t m_iPrefix = 0;
    unsigned long m_ulNumber = 0;
    bool m_bDigits = false;
    unsigned m_uiSum = 0;
    unsigned m_uiGot = 0;
    int m_iHex = 0;
};
