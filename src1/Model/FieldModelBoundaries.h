// The boundaries part of the field application model: marking a boundary by driving it, the
// regions it ends up in, and the inside test that section control uses.
#pragma once

#include "AgData/CBoundaryTest.h"
#include "Model/FieldModelTypes.h"
#include "Tools/ChangeRecord.h"

#include <QObject>

#include <memory>
#include <optional>

class BoundaryCollector;
class BoundedRegion;
class CGeoObjectSet;
class FieldModelBoom;
class FieldModelPosition;

class FieldModelBoundaries : public QObject, public Guidance::CBoundaryTest
{
    Q_OBJECT

public:
    // Marks follow the position part's guidance point and the boom's sections.
    FieldModelBoundaries(const FieldModelPosition& position, const FieldModelBoom& boom);
    ~FieldModelBoundaries() override;
    FieldModelBoundaries(const FieldModelBoundaries&) = delete;
    FieldModelBoundaries& operator=(const FieldModelBoundaries&) = delete;

    bool boundaryCollectionActive() const { return m_boundaryCollectionActive; }
    bool boundaryCollectionActive(FieldApplicationModel::BoundaryTypes type) const;
    bool haveValidBoundedRegion() const;
    bool haveValidVirtualBoundedRegion() const;
    double boundedArea() const;
    bool insideBoundedRegion() const { return m_insideBoundedRegion.value; }
    bool deleteBoundary(int number);
    bool deleteLastBoundary();
    // The number in the bounded region of the boundary added last (0: none).
    int lastAddedBoundary() const { return m_lastAddedBoundary; }
    // Each region loads its set and deletes it.
    void switchBoundedRegionData(std::unique_ptr<CGeoObjectSet> regionSet,
                                 std::unique_ptr<CGeoObjectSet> virtualRegionSet);
    void clearBoundedRegionData();
    BoundaryCollector* boundaryCollector() const { return m_boundaryCollector.get(); }
    BoundedRegion* boundedRegion() const { return m_boundedRegion.get(); }
    BoundedRegion* virtualBoundedRegion() const { return m_virtualBoundedRegion.get(); }
    // The centre of the field boundary's extent, when the bounded region is valid and has one.
    std::optional<xy> boundedRegionCentre() const;

    void setBoundaryTolerance(double tolerance);
    void startBoundary(FieldApplicationModel::BoundaryTypes type, FieldApplicationModel::MarkBoundaryOptions markOption,
                       bool autoClose, double virtualOffset);
    void cancelBoundary();
    void finishBoundary();

    // ---- per fix ----
    // Called on each fix that reached the guidance engine while a boundary is being marked.
    void addPoint();
    // Whether the antenna of a usable fix lies inside; news when it changed.
    void refreshInside();

    // The inside test of the regions for the guidance engine and the swath manager.
    bool bTestInside(const xy& point) override;

signals:
    void boundaryCollectionChanged(bool active);
    void boundaryAdded();
    void invalidBoundaryIgnored();
    void boundaryDataChanged();
    void boundaryDataCleared();
    void insideBoundedRegionChanged(bool inside);
    void validBoundedRegionChanged(bool validRegion);
    void boundedAreaChanged(double area);
    void dataChanged();

private:
    void refreshBoundaryState();

    const FieldModelPosition& m_position;
    const FieldModelBoom& m_boom;
    std::unique_ptr<BoundedRegion> m_boundedRegion;
    std::unique_ptr<BoundedRegion> m_virtualBoundedRegion;
    std::unique_ptr<BoundaryCollector> m_boundaryCollector;

    bool m_boundaryCollectionActive = false;
    FieldApplicationModel::BoundaryTypes m_boundaryType = FieldApplicationModel::Internal;
    double m_markFractionLeft = 0.0;
    double m_markFractionRight = 0.0;
    double m_virtualOffset = 0.0;
    int m_lastAddedBoundary = 0;
    int m_virtualPartnerBoundary = 0;

    ChangeRecord<bool> m_insideBoundedRegion{false};
    ChangeRecord<bool> m_validBoundedRegion;
    ChangeRecord<bool> m_emittedCollectionActive;
    ChangeRecord<double> m_boundedArea{0.0};
};

namespace FieldApplicationModel
{
// The part of the one model, for readers that need no other.
FieldModelBoundaries& boundariesPart();
} // namespace FieldApplicationModel
