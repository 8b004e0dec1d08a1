// A job's descriptive values as kept in its Job.info: names, points, areas, times, widths and the
// application settings, each with a typed getter that gives the key's default when it is missing.
#pragma once

#include "Jobs/VaxmorInfo.h"
#include "Geodetic/CPosition.h"
#include "Guidance/CSwathManager.h"
#include "Hardware/QRLDeviceTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>

class JobInfo : public VaxmorInfo::VaxmorInfo
{
public:
    JobInfo() = default;
    JobInfo(const JobInfo& other) = default;
    JobInfo& operator=(const JobInfo& other) = default;
    ~JobInfo() override;

    QString name() const override;

    QString clientName() const;
    void setClientName(const QString& text);
    QString farmName() const;
    void setFarmName(const QString& text);
    QString fieldName() const;
    void setFieldName(const QString& text);
    QString jobName() const;
    void setJobName(const QString& text);
    QString product() const;
    void setProduct(const QString& text);

    // Positions without data when missing or unreadable.
    CPosition pointOfInterest() const;
    // The position must have data and lie on earth (a caller's mistake otherwise).
    void setPointOfInterest(const CPosition& pos);
    CPosition returnToPoint() const;
    void setReturnToPoint(const CPosition& pos);

    double appliedArea() const;
    void setAppliedArea(double value);
    double tankContents() const;
    void setTankContents(double value);
    double groundSpeedOverride() const;
    void setGroundSpeedOverride(double value);
    double nozzleConstant() const;
    void setNozzleConstant(double value);
    double productDensity() const;
    void setProductDensity(double value);
    double sprayWidth() const;
    void setSprayWidth(double value);
    double guidanceWidth() const;
    void setGuidanceWidth(double value);

    unsigned int accumActiveTime() const;
    void setAccumActiveTime(unsigned int seconds);
    unsigned int accumAppliedTime() const;
    void setAccumAppliedTime(unsigned int seconds);

    // Stored as clock fields without a zone; null when missing or unreadable.
    QDateTime startDateTime() const;
    void setStartDateTime(const QDateTime& when);
    QDateTime stopDateTime() const;
    void setStopDateTime(const QDateTime& when);

    // Only Mass and Volume are stored; other values leave the record as it is.
    QRLDevice::DCM::Units::Dimension applicationUnit() const;
    void setApplicationUnit(QRLDevice::DCM::Units::Dimension unit);
    CSwathManager::EOverlapMode overlap() const;
    void setOverlap(CSwathManager::EOverlapMode mode);

    QList<double> targetRates() const;
    void setTargetRates(const QList<double>& rates);
};

// A job record tied to its file: root element "JobInfo", format version "1.0".
class JobInfoXml : public JobInfo
{
public:
    JobInfoXml() = default;
    JobInfoXml(const JobInfoXml& other) = default;
    JobInfoXml& operator=(const JobInfoXml& other) = default;
    ~JobInfoXml() override;

    // A failed read leaves the record as it was.
    bool read(QIODevice* device) override;
    // Refused (false, nothing written) for a record from a damaged file: writing it would drop
    // whatever the damaged part still held.
    bool write(QIODevice* device) override;
};
