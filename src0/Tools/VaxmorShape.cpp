/*
 * Maps the writer's own enumerators to shapelib's codes and supplies the projection text. Shape
 * types, the measure flag and part types are read from constant tables indexed by enumerator, so
 * the order of each table is bound to the order of its enum in the header. Field types go through
 * a switch in each direction. Nothing here changes at run time.
 */
#include "Tools/VaxmorShape.h"

#include "Tools/SvAssert.h"

#include <array>

namespace VaxmorShape
{

namespace
{
// The position is the EShapeType value: index 4 is eArcM and must hold SHPT_ARCM. A new enumerator
// in the middle of the enum needs its entry at the same place here and in kHasMeasures.
constexpr std::array<int, 12> kShapeTypes = {SHPT_POINT,    SHPT_POINTM,     SHPT_POINTZ,      SHPT_ARC,
                                             SHPT_ARCM,     SHPT_ARCZ,       SHPT_POLYGON,     SHPT_POLYGONM,
                                             SHPT_POLYGONZ, SHPT_MULTIPOINT, SHPT_MULTIPOINTM, SHPT_MULTIPOINTZ};
// Parallel to kShapeTypes. The Z shapes count as measured too, since shapelib's Z types carry an M
// value beside the Z.
constexpr std::array<bool, 12> kHasMeasures = {false, true, true, false, true, true,
                                               false, true, true, false, true, true};
constexpr std::array<int, 6> kPartTypes = {SHPP_TRISTRIP,  SHPP_TRIFAN,    SHPP_OUTERRING,
                                           SHPP_INNERRING, SHPP_FIRSTRING, SHPP_RING};

// Six lines padded with blanks, 350 bytes in all: the form the sets have always carried.
constexpr char kProjection[] = "GEOGCS[                                                    \n"
                               "   \"GCS_WGS_1984\",                                       \n"
                               "   DATUM[\"D_WGS_1984\",                                   \n"
                               "         SPHEROID[\"WGS_1984\", 6378137, 298.257223563]],  \n"
                               "   PRIMEM[\"Greenwich\", 0],                               \n"
                               "   UNIT[\"Degree\",0.017453292519943295]]                  \n";
// 350 characters plus the closing zero; a blank lost while editing the text stops the build here.
static_assert(sizeof(kProjection) == 351);
} // namespace

int iShapelibShapeType(int shapeType)
{
    // Both ends are tested before the table is touched, so -1 and 12 give 0 instead of reading
    // outside it.
    return shapeType >= 0 && shapeType < static_cast<int>(kShapeTypes.size()) ? kShapeTypes[shapeType] : 0;
}

bool bHasMeasures(int shapeType)
{
    return shapeType >= 0 && shapeType < static_cast<int>(kHasMeasures.size()) && kHasMeasures[shapeType];
}

int iShapelibPartType(int partType)
{
    return partType >= 0 && partType < static_cast<int>(kPartTypes.size()) ? kPartTypes[partType] : 0;
}

EFieldType eCvt(DBFFieldType type)
{
    switch (type)
    {
    case FTString:
        return eString;
    case FTInteger:
        return eInteger;
    case FTDouble:
        return eDouble;
    case FTLogical:
        return eLogical;
    case FTInvalid:
        return eInvalid;
    default:
        break;
    }
    // shapelib also knows a date type; this writer never makes one.
    return eInvalid;
}

DBFFieldType eCvt(EFieldType type)
{
    // With no default label, a compiler that checks switches over enums can point out a new
    // enumerator that has no case.
    switch (type)
    {
    case eString:
        return FTString;
    case eInteger:
        return FTInteger;
    case eDouble:
        return FTDouble;
    case eLogical:
        return FTLogical;
    case eInvalid:
        return FTInvalid;
    }
    SV_ASSERT(0);
}

const char* pcWgs84Projection()
{
    return kProjection;
}

} // namespace VaxmorShape
