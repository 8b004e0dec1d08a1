// Screenshots and camera pictures as the next free numbered file on the USB drive; camera
// pictures are geo-tagged when a position is known and copied into the running job's folder.
#pragma once

#include "Geodetic/CPosition.h"

#include <QString>

class QWidget;

// The job manager's side: whether a job is started and its folder.
class ISnapshotJobSource
{
public:
    virtual ~ISnapshotJobSource() = default;
    virtual bool bJobStarted() const = 0;
    virtual QString currentJobDirectory() const = 0;
};
// Not owned; nullptr: no job is ever running.
void setSnapshotJobSource(ISnapshotJobSource* source);

bool initScreenShots();
bool initCameraSnapshots();

QString screenShotFileName();
// True when the picture was written.
bool saveScreenShot(QWidget* widget);

QString nextCameraFileName(const QString& folder);
QString nextCameraFileName();
bool copyCameraImageToJob(const QString& file);
bool saveCameraImage();
bool saveCameraSnapshot(const CPosition& pos, double heading);
