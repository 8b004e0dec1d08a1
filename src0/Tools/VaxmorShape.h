// Value types, codes and exceptions of the shapefile writer. The codes equal shapelib's, so they
// pass straight through to it.
#pragma once

#include <shapefil.h>

#include <string>

namespace VaxmorShape
{

enum EFieldType
{
    eString = 0,
    eInteger = 1,
    eDouble = 2,
    eLogical = 3,
    eInvalid = 4
};

enum EShapeType
{
    ePoint = 0,
    ePointM,
    ePointZ,
    eArc,
    eArcM,
    eArcZ,
    ePolygon,
    ePolygonM,
    ePolygonZ,
    eMultiPoint,
    eMultiPointM,
    eMultiPointZ
};

enum EPartType
{
    eTriStrip = 0,
    eTriFan,
    eOuterRing,
    eInnerRing,
    eFirstRing,
    eRing
};

enum EMode
{
    eRead = 0,
    eReadWrite,
    eCreate,
    eOverwrite
};

struct SFieldDef
{
    std::string strName; // at most 11 characters in the file
    int iWidth = 0;
    int iDecimals = 0;
    EFieldType eType = eInvalid;
};

// Lookups by enumerator; an index past a table gives 0.
int iShapelibShapeType(int shapeType);
bool bHasMeasures(int shapeType);
int iShapelibPartType(int partType);

EFieldType eCvt(DBFFieldType type);
DBFFieldType eCvt(EFieldType type);

// The projection file every set carries: geographic WGS 84.
const char* pcWgs84Projection();

// The exceptions carry no text; the class says what failed.
class CShapeException
{
public:
    virtual ~CShapeException() = default;
    // For the caller's message only.
    virtual const char* pcName() const { return "CShapeException"; }
};

#define VAXMOR_SHAPE_EXCEPTION(Name)                                                                                   \
    class Name : public CShapeException                                                                                \
    {                                                                                                                  \
    public:                                                                                                            \
        const char* pcName() const override { return #Name; }                                                          \
    }

VAXMOR_SHAPE_EXCEPTION(CBadMode);
VAXMOR_SHAPE_EXCEPTION(CCouldNotCreate);
VAXMOR_SHAPE_EXCEPTION(CCouldNotOpen);
VAXMOR_SHAPE_EXCEPTION(CFieldAddFailed);
VAXMOR_SHAPE_EXCEPTION(CFileNotEmpty);
VAXMOR_SHAPE_EXCEPTION(CInternalError);
VAXMOR_SHAPE_EXCEPTION(CInvalidType);
VAXMOR_SHAPE_EXCEPTION(CNoFieldDefinitions);
VAXMOR_SHAPE_EXCEPTION(CNoSuchRecord);
VAXMOR_SHAPE_EXCEPTION(CNotImplemented);
VAXMOR_SHAPE_EXCEPTION(CUninitializedField);
VAXMOR_SHAPE_EXCEPTION(CWriteFailed);

#undef VAXMOR_SHAPE_EXCEPTION

class CDoubleAttributeFailed : public CShapeException
{
public:
    CDoubleAttributeFailed(int field, double value) : iField(field), dValue(value) {}
    const char* pcName() const override { return "CDoubleAttributeFailed"; }
    int iField;
    double dValue;
};

class CIntegerAttributeFailed : public CShapeException
{
public:
    CIntegerAttributeFailed(int field, int value) : iField(field), iValue(value) {}
    const char* pcName() const override { return "CIntegerAttributeFailed"; }
    int iField;
    int iValue;
};

class CStringAttributeFailed : public CShapeException
{
public:
    CStringAttributeFailed(int field, std::string value) : iField(field), strValue(std::move(value)) {}
    const char* pcName() const override { return "CStringAttributeFailed"; }
    int iField;
    std::string strValue;
};

class CNoSuchField : public CShapeException
{
public:
    CNoSuchField(int field, std::string name) : iField(field), strName(std::move(name)) {}
    const char* pcName() const override { return "CNoSuchField"; }
    int iField; // -1 when looked up by name
    std::string strName;
};

} // namespace VaxmorShape
