/*
 * Loads the contents of a job folder into memory and answers questions about the area, outlines
 * and position of that job. Control runs from loadData through loadApplied for the coverage
 * levels, then through readKeywordSet for the guideline, circle and boundary files, whose sets go
 * in through the same setters that callers may use directly. Each part fails on its own: the
 * failure shows in the returned bool while the other parts still load. The query methods read only
 * the members filled this way, and pointOfInterest falls back from one member to the next.
 */
#include "Jobs/SavedJob.h"

#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsFile.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideline.h"
#include "AgData/CGuidelineBase.h"
#include "AgFile/CGMFile.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "Define/CKeyword.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Guidance/GuideSets.h"
#include "Jobs/DataController.h"
#include "Jobs/JobInfo.h"
#include "Model/BoundedRegion.h"
#include "Tools/Diagnostics.h"
#include "Tools/ToolsMisc.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>

namespace
{
// The console's field model takes a region as a boundary above this field area (m²).
constexpr double kMinimumBoundaryArea = 50.0;
// Levels the console records: covered at least once, at least twice.
constexpr unsigned kAppliedLevels = 2;

// The constructor passes this object's address to the coverage store, so it is a static shared by
// all jobs and not a temporary.
const doubleComparer& storeComparer()
{
    // The tolerance the console's own store unites with.
    static const epsilonDoubleComparer s_comparer(0.1);
    return s_comparer;
}

std::string local8(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

// The limit itself does not count: a field area of exactly 50.0 is not valid, 50.1 is.
bool validRegion(const BoundedRegion* region)
{
    return region != nullptr && region->fieldArea() > kMinimumBoundaryArea;
}

CPosition workingPosition(const xy& p)
{
    return CPosition(CDefine::UTM, xyz(p.x, p.y, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

// A keyword file, else the "~" copy a save cut short left behind (read in place, not moved back).
std::unique_ptr<CGeoObjectSet> readKeywordSet(const std::string& path, int fileType)
{
    // The main file is tried first. The copy is used when the main file is missing and also when
    // it exists but fails to parse, which is logged. Null therefore covers both "nothing there"
    // and "nothing readable"; callers tell them apart with bPresent.
    for (const std::string& candidate : {path, std::string(ToolsMisc::strBackupName(path.c_str()).c_str())})
    {
        if (!ToolsMisc::bIsFile(candidate.c_str()))
            continue;
        // A new set for each candidate keeps objects from a half-read main file out of the result
        // from the copy. Zone and hemisphere are taken from CPosition at this moment, so whatever
        // sets them has to run before.
        auto set = std::make_unique<CGeoObjectSet>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
        set->vSetFileType(fileType);
        CGMFile file(candidate.c_str(), fileType);
        if (DataController::readKeywordFile(file, *set))
            return set;
        Diagnostics::console() << Diagnostics::ERR << candidate << " cannot be read" << std::endl;
    }
    return nullptr;
}

// The file or its "~" copy is there.
bool bPresent(const std::string& path)
{
    return ToolsMisc::bIsFile(path.c_str()) || ToolsMisc::bIsFile(ToolsMisc::strBackupName(path.c_str()).c_str());
}

// Replaces the contents of bytes. An empty file that opens counts as read and gives no bytes.
bool bReadAll(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The cast is unchecked: T must be the type, or a base, of the objects stored under objectClass.
template <typename T> void setBoomWidth(CGeoObjectSet& set, int objectClass, double width)
{
    for (auto it = set.begin(objectClass); it != set.end(); ++it)
        static_cast<T*>(it.pclGet())->vSetBoomWidth(width);
}
} // namespace

// These three objects are created here and never released or replaced, which is why the other
// methods use them without a null check. The sets and the record, by contrast, start out null.
SavedJob::SavedJob()
    : m_applied(std::make_unique<AppliedRegions::AppliedRegions>(&storeComparer(), kAppliedLevels, false)),
      m_field(std::make_unique<BoundedRegion>(kMinimumBoundaryArea)),
      m_virtual(std::make_unique<BoundedRegion>(kMinimumBoundaryArea))
{
}

// Defaulted here because the header only forward declares the owned types, and unique_ptr needs
// them complete to delete them.
SavedJob::~SavedJob() = default;

bool SavedJob::loadRecord(const QString& jobDir)
{
    // Dropped before the existence check, since a folder without Job.info returns true and would
    // otherwise keep the record of an earlier load.
    m_record.reset();
    const QString infoPath = jobDir + QStringLiteral("/Job.info");
    if (!QFileInfo::exists(infoPath))
        return true;
    auto record = std::make_unique<JobInfoXml>();
    QFile file(infoPath);
    if (!record->read(&file) || record->isPartial())
        return false;
    m_record = std::move(record);
    return true;
}

// The pointer stays good only until the next loadRecord or setRecord, both of which replace the
// object.
const JobInfo* SavedJob::record() const
{
    return m_record.get();
}

void SavedJob::setRecord(const JobInfoXml& record)
{
    m_record = std::make_unique<JobInfoXml>(record);
}

bool SavedJob::loadApplied(const std::string& folder)
{
    bool ok = true;
    for (unsigned level = 0; level < m_applied->count(); ++level)
    {
        const std::string path = AppliedRegions::AppliedRegionsFile::fileName(folder, level);
        if (!ToolsMisc::bIsFile(path.c_str()))
            continue;
        std::vector<std::uint8_t> bytes;
        bool read = bReadAll(path, bytes);
        if (read)
        {
            try
            {
                // A torn tail is cut back to its last complete step, as the console does.
                m_applied->clearApplied(level);
                m_applied->unserialize(level, bytes.begin(), bytes.end(), true, false);
            }
            catch (const std::exception&)
            {
                // The exception becomes the same flag as a file that would not open, so both are
                // cleared and logged in one place below.
                read = false;
            }
        }
        if (!read)
        {
            // Decoding may have filled part of the level before it threw; a level is kept whole or
            // not at all.
            m_applied->clearApplied(level);
            Diagnostics::console() << Diagnostics::ERR << path << " cannot be read: the report leaves it out"
                                   << std::endl;
        }
        ok = ok && read;
    }
    return ok;
}

bool SavedJob::loadData(const QString& jobDir)
{
    const std::string folder = local8(jobDir);
    const bool applied = loadApplied(folder);

    // The width comes from the current settings, not from the job folder, and serves as boom width
    // for lines and as spacing for circles.
    const double width = ConfigSettings::GenericGuidance::guidanceWidth()->value();
    const std::string linesPath = ToolsMisc::strJoinPath(folder, "guidelines.gln");
    std::unique_ptr<CGeoObjectSet> lines = readKeywordSet(linesPath, CKeyword::I_FT_GLN);
    // A set gives true, and so does no set with no file; only a file or copy that is present yet
    // gave no set makes this false.
    const bool guidelines = lines != nullptr || !bPresent(linesPath);
    if (lines)
    {
        setBoomWidth<CGuidelineBase>(*lines, CGeoData::I_CLASS_GUIDELINE, width);
        setBoomWidth<CGuidelineBase>(*lines, CGeoData::I_CLASS_GUIDETURN, width);
        setGuidelines(std::move(lines));
    }

    const std::string circlesPath = ToolsMisc::strJoinPath(folder, "guidecircles.gln");
    std::unique_ptr<CGeoObjectSet> circleSet = readKeywordSet(circlesPath, CKeyword::I_FT_GLN);
    const bool circles = circleSet != nullptr || !bPresent(circlesPath);
    if (circleSet)
    {
        for (auto it = circleSet->begin(CGeoData::I_CLASS_GUIDECIRCLE); it != circleSet->end(); ++it)
            static_cast<CGuideCircle*>(it.pclGet())->vSetSpacing(width);
        setGuideCircles(std::move(circleSet));
    }

    const std::string fieldPath = ToolsMisc::strJoinPath(folder, "boundaries.bnd");
    const std::string virtualPath = ToolsMisc::strJoinPath(folder, "virtualboundary.bnd");
    std::unique_ptr<CGeoObjectSet> field = readKeywordSet(fieldPath, CKeyword::I_FT_BND);
    bool boundaries = field != nullptr || !bPresent(fieldPath);
    if (field)
    {
        // The virtual boundary is looked at only once the field set has been read. Without a field
        // set its file is not opened and has no effect on the result.
        std::unique_ptr<CGeoObjectSet> offset = readKeywordSet(virtualPath, CKeyword::I_FT_BND);
        boundaries = boundaries && (offset != nullptr || !bPresent(virtualPath));
        setBoundaries(std::move(field), std::move(offset));
    }
    return applied && guidelines && circles && boundaries;
}

void SavedJob::setBoundaries(std::unique_ptr<CGeoObjectSet> fieldSet, std::unique_ptr<CGeoObjectSet> virtualSet)
{
    // Both regions are emptied before either is filled, so a null set cannot leave rings from an
    // earlier call.
    m_field->clear();
    m_virtual->clear();
    m_field->loadFromSet(std::move(fieldSet));
    m_virtual->loadFromSet(std::move(virtualSet));
}

void SavedJob::setGuidelines(std::unique_ptr<CGeoObjectSet> set)
{
    m_guidelines = std::move(set);
}

void SavedJob::setGuideCircles(std::unique_ptr<CGeoObjectSet> set)
{
    m_guideCircles = std::move(set);
}

bool SavedJob::haveValidBoundedRegion() const
{
    return validRegion(m_field.get());
}

bool SavedJob::haveValidVirtualBoundedRegion() const
{
    return validRegion(m_virtual.get());
}

double SavedJob::boundedArea() const
{
    return m_field->netArea();
}

double SavedJob::fieldArea() const
{
    return m_field->fieldArea();
}

double SavedJob::internalArea() const
{
    return m_field->internalArea();
}

// No minimum area applies here, unlike in boundaryOutlines: a region of 30 m² can still add its
// polygons while its outlines come back empty.
bool SavedJob::addBoundaryPolygonsTo(bool field, CGeoObjectSet* set) const
{
    return (field ? m_field : m_virtual)->bAddPolygonsTo(set);
}

std::vector<std::vector<xy>> SavedJob::boundaryOutlines(bool field) const
{
    std::vector<std::vector<xy>> rings;
    if (field ? !haveValidBoundedRegion() : !haveValidVirtualBoundedRegion())
        return rings;
    for (const auto& entry : (field ? m_field : m_virtual)->boundaries())
        rings.push_back(BoundedRegion::outline(*entry.second));
    return rings;
}

CPosition SavedJob::pointOfInterest() const
{
    // The result is the middle of the bounding box, not the centroid: x from 100 to 300 and y from
    // 40 to 100 give (200, 70). For an L-shaped field that point can lie outside the boundary.
    if (haveValidBoundedRegion() && m_field->haveFieldBoundary())
    {
        const CompGeom::Primitives::SBoundingBox box = m_field->extent();
        return workingPosition(xy((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0));
    }
    // Level 0, the ground covered at least once, is enough; level 1 is not consulted.
    if (!m_applied->empty(0))
    {
        const CompGeom::Primitives::SBoundingBox box = m_applied->region(0);
        return workingPosition(xy((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0));
    }
    // Straight lines are searched before curves, so a straight line that is not active still wins
    // over an active curve.
    if (const auto* line = Guidance::pclFirstActiveOrFirst<CGuideline>(m_guidelines.get(), CGeoData::I_CLASS_GUIDELINE))
        return line->clGetPointA();
    if (const auto* curve =
            Guidance::pclFirstActiveOrFirst<CGuideCurvedAB>(m_guidelines.get(), CGeoData::I_CLASS_GUIDETURN))
        return curve->clGetPointA();
    // A circle supplies only plane coordinates, so they are wrapped as a working position, whereas
    // the lines return their A point as it is.
    if (const auto* circle =
            Guidance::pclFirstActiveOrFirst<CGuideCircle>(m_guideCircles.get(), CGeoData::I_CLASS_GUIDECIRCLE))
        return workingPosition(circle->stGetCenterXY());
    return CPosition();
}
