// The curved AB guide: a recorded path used as a family of parallel guide curves.
#pragma once

class CGuideCurvedAB
{
public:
    // How the guide continues beyond its recorded ends.
    enum EContinuationStyle
    {
        ExtendAB = 0,
        ExtendHeading = 1
    };
};
