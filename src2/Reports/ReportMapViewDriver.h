// The report program's one map scene: a saved job's applied area, field boundary and every
// guideline, painted through the painter renderer into any rectangle of a QPainter. No window, no
// GL, no vehicle.
#pragma once

#include "MapView/CMVSceneEx.h"

#include <QObject>
#include <QRectF>

#include <memory>

class QPainter;
class SavedJob;

namespace MapView
{
class IMVAppliedSource;

class MapViewDriver : public QObject, public CMVSceneEx
{
    Q_OBJECT

public:
    // Made on the first call and never destroyed.
    static MapViewDriver& instance();
    ~MapViewDriver() override;

    // Draws the job from here on, in place of the one before; the job must outlive its drawing
    // (until unload or the next load). Its boundary fixes the origin if nothing did before.
    void load(const SavedJob& job);
    // Draws nothing again.
    void unload();

    // Local metres covering the applied area, boundary and guidelines; empty when there is none.
    QRectF dataRect();
    // The source rectangle (local metres) onto the destination (painter units); nothing when
    // either is empty.
    void paint(QPainter* painter, const QRectF& source, const QRectF& destination);
    // Fixes the local origin, rounded down to 100 m, the first time only.
    void setOriginOnce(double x, double y);
    static void dumpRect(const char* label, const QRectF& rect);

    bool originSet() const { return m_originSet; }
    double originX() const { return m_originX; }
    double originY() const { return m_originY; }

private:
    MapViewDriver();
    void clearJob();
    void addBoundaries(const SavedJob& job, bool field);

    bool m_originSet = false;
    double m_originX = 0.0;
    double m_originY = 0.0;
    const SavedJob* m_job = nullptr;
    std::unique_ptr<IMVAppliedSource> m_appliedSource;
};
} // namespace MapView
