/*
 * Keeps one shared state with the base dimensions, the screen dimensions and the factors between
 * them, and scales design values with it. The queries that depend on the screen first call
 * ensureInitialized(), which settles the screen once, from the environment or the real screen. The
 * setters write the dimensions and recompute the factors straight away, so both always change
 * together. Choosing a screen also marks the state initialized, which keeps a later query from
 * replacing that choice.
 */
#include "ScreenScaling.h"

#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <cstring>

namespace
{
struct TypeRow
{
    Geometry::DisplayTypes type;
    const char* envName;
    int width;
    int height;
    Geometry::Aspects aspect;
};

// The types with a fixed size. Custom has no row, so looking it up ends in the failure at the
// bottom of rowOf().
constexpr TypeRow ROWS[] = {
    {Geometry::QVGA, "qvga", 320, 240, Geometry::Standard},
    {Geometry::HSVGA, "hsvga", 400, 300, Geometry::Standard},
    {Geometry::VGA, "vga", 640, 480, Geometry::Standard},
    {Geometry::HVGA, "hvga", 480, 272, Geometry::HD},
    {Geometry::SVGA, "svga", 800, 600, Geometry::Standard},
};

struct Dims
{
    Geometry::DisplayTypes type = Geometry::QVGA;
    int width = 320;
    int height = 240;
    Geometry::Aspects aspect = Geometry::Standard;
};

// The factors follow from base and screen, so any code that changes either one must call
// computeFactors() afterwards.
struct State
{
    Dims base;
    Dims screen;
    float horizontal = 1.0f;
    float vertical = 1.0f;
    float common = 1.0f;
    bool initialized = false;
};

State& state()
{
    return Services::service<State>("Geometry state");
}

const TypeRow& rowOf(Geometry::DisplayTypes type)
{
    for (const TypeRow& row : ROWS)
        if (row.type == type)
            return row;
    SV_FAIL("1==0");
}

void computeFactors()
{
    State& s = state();
    s.horizontal = float(s.screen.width) / float(s.base.width);
    s.vertical = float(s.screen.height) / float(s.base.height);
    // The smaller factor keeps a shape's proportions without outgrowing either direction: 480 x
    // 272 over 320 x 240 gives 1.5 and about 1.13, so common is about 1.13.
    s.common = s.horizontal < s.vertical ? s.horizontal : s.vertical;
}

void setDims(Dims& dims, Geometry::DisplayTypes type)
{
    const TypeRow& row = rowOf(type);
    dims.type = type;
    dims.width = row.width;
    dims.height = row.height;
    dims.aspect = row.aspect;
}

int scaled(int value, float factor)
{
    // The cast cuts off the fraction, so adding a half first rounds values from zero up: 5 at
    // factor 1.5 is 7.5 and becomes 8.
    return int(float(value) * factor + 0.5f);
}
} // namespace

float Geometry::aspectRatio(Aspects aspect)
{
    switch (aspect)
    {
    case Square:
        return 1.0f;
    case Standard:
        return 4.0f / 3.0f;
    case TV:
        return 3.0f / 2.0f;
    case Wide:
        return 1.6f;
    case HD:
        return 16.0f / 9.0f;
    }
    return 1.0f;
}

int Geometry::scaleWidth(int value)
{
    ensureInitialized();
    return scaled(value, state().horizontal);
}

int Geometry::scaleHeight(int value)
{
    ensureInitialized();
    return scaled(value, state().vertical);
}

int Geometry::scale(int value)
{
    ensureInitialized();
    return scaled(value, state().common);
}

QSize Geometry::scaleSize(int width, int height) { return QSize(scaleWidth(width), scaleHeight(height)); }

int Geometry::screenWidth()
{
    ensureInitialized();
    return state().screen.width;
}

int Geometry::screenHeight()
{
    ensureInitialized();
    return state().screen.height;
}

Geometry::DisplayTypes Geometry::displayType()
{
    ensureInitialized();
    return state().screen.type;
}

Geometry::Aspects Geometry::screenAspect()
{
    ensureInitialized();
    return state().screen.aspect;
}

float Geometry::screenAspectRatio()
{
    ensureInitialized();
    return aspectRatio(state().screen.aspect);
}

// Takes an int, so a number outside the enum still gets a name, "Unknown".
QString Geometry::displayTypeName(int type)
{
    switch (type)
    {
    case QVGA:
        return "QVGA";
    case HSVGA:
        return "HSVGA";
    case VGA:
        return "VGA";
    case HVGA:
        return "HVGA";
    case SVGA:
        return "SVGA";
    case Custom:
        return "Custom";
    default:
        return "Unknown";
    }
}

QString Geometry::currentDisplayTypeName() { return displayTypeName(displayType()); }

QString Geometry::aspectName(int aspect)
{
    switch (aspect)
    {
    case Square:
        return "Square";
    case Standard:
        return "Standard";
    case TV:
        return "TV";
    case Wide:
        return "Wide";
    case HD:
        return "HD";
    default:
        return "Unknown";
    }
}

Geometry::DisplayTypes Geometry::displayTypeFor(Aspects aspect)
{
    ensureInitialized();
    switch (aspect)
    {
    case Standard:
    {
        const int width = state().screen.width;
        // The limits lie halfway between the widths of neighbouring Standard types: 360 between
        // 320 and 400, 520 between 400 and 640, 720 between 640 and 800.
        if (width <= 360)
            return QVGA;
        if (width <= 520)
            return HSVGA;
        if (width <= 720)
            return VGA;
        return SVGA;
    }
    case TV:
    case Wide:
        return Custom;
    // Square ends up here together with HD.
    default:
        return HVGA;
    }
}

void Geometry::setDisplayType(DisplayTypes type)
{
    setDims(state().screen, type);
    computeFactors();
    state().initialized = true;
}

void Geometry::setBaseDisplayType(DisplayTypes type)
{
    // Leaves initialized as it is, so changing the base before the first query does not stop the
    // screen from being detected.
    setDims(state().base, type);
    computeFactors();
}

void Geometry::setScreenSize(int width, int height, Aspects aspect)
{
    for (const TypeRow& row : ROWS)
    {
        // The aspect must match as well: 480 x 272 is HVGA with HD, but with Standard it goes on
        // to the Custom branch.
        if (row.width == width && row.height == height && row.aspect == aspect)
        {
            setDisplayType(row.type);
            return;
        }
    }
    Dims& screen = state().screen;
    screen.type = Custom;
    screen.aspect = aspect;
    const float r = aspectRatio(aspect);
    // Only the side that is too long for the aspect is cut. For 480 x 272 as Standard, 272 is less
    // than 480 / (4/3) = 360, so the width shrinks to 362 and the height stays.
    if (float(height) < float(width) / r)
        width = int(r * float(height));
    else if (float(width) < r * float(height))
        height = int(float(width) / r);
    screen.width = width;
    screen.height = height;
    computeFactors();
    state().initialized = true;
}

bool Geometry::readDisplayEnvironment()
{
    const char* value = std::getenv("SV_DISPLAY");
    if (!value)
        return false;
    for (const TypeRow& row : ROWS)
    {
        // The match is exact and case-sensitive: "vga" works, while "VGA" is treated like an unset
        // variable.
        if (std::strcmp(value, row.envName) == 0)
        {
            setDisplayType(row.type);
            return true;
        }
    }
    return false;
}

void Geometry::ensureInitialized()
{
    State& s = state();
    if (s.initialized)
        return;
    if (readDisplayEnvironment())
        return;
    // Before the application exists there is no screen to ask: the base screen stands in.
    QSize size(s.base.width, s.base.height);
    // The cast gives null for a plain QCoreApplication too, so a program without a GUI keeps the
    // base size.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = screen->geometry().size();
    // The result is final even when the base size stood in, so the QGuiApplication must exist
    // before the first query if the real screen is to count.
    setScreenSize(size.width(), size.height(), s.base.aspect);
    s.initialized = true;
}
