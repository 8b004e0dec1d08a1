// Screen scaling: every page is laid out for the 320 x 240 base screen, and these functions turn
// those design values into pixels of the screen the console really runs on. The display type is
// decided once, on the first query, from SV_DISPLAY or else from the screen size.
#pragma once

#include <QSize>
#include <QString>

namespace Geometry
{
enum DisplayTypes
{
    QVGA = 0,
    HSVGA = 1,
    VGA = 2,
    HVGA = 3,
    SVGA = 4,
    Custom = 5
};

enum Aspects
{
    Square = 0,
    Standard = 1,
    TV = 2,
    Wide = 3,
    HD = 4
};

float aspectRatio(Aspects aspect); // width / height; 1 for an unknown aspect

// Design value x factor, rounded half up.
int scaleWidth(int value);
int scaleHeight(int value);
int scale(int value); // the smaller factor: fonts, margins, spacings
QSize scaleSize(int width, int height);

int screenWidth();
int screenHeight();
DisplayTypes displayType();
Aspects screenAspect();
float screenAspectRatio();

QString displayTypeName(int type);
QString currentDisplayTypeName();
QString aspectName(int aspect);
DisplayTypes displayTypeFor(Aspects aspect);

// Custom is refused: it has no fixed size.
void setDisplayType(DisplayTypes type);
void setBaseDisplayType(DisplayTypes type);

// Takes a screen size: a size of the table selects that type, anything else becomes Custom, cut
// to the aspect keeping the smaller side.
void setScreenSize(int width, int height, Aspects aspect);

void ensureInitialized();
bool readDisplayEnvironment(); // true when SV_DISPLAY named a type and it was applied
} // namespace Geometry
