// The swath manager decides per fix which boom sections should spray.
#pragma once

class CSwathManager
{
public:
    // How much of a section may lie over applied ground before it is switched off.
    enum EOverlapMode
    {
        Overlap0 = 0,
        Overlap50 = 1,
        Overlap100 = 2
    };
};
