// A machine profile as kept in its Vehicle.info: one typed getter and setter per key. The record
// checks nothing and converts no units; a missing key reads as its default, so a profile written by
// an older console still loads.
#pragma once

#include "AgData/AppliedPathsTypes.h"
#include "Jobs/VaxmorInfo.h"
#include "Guidance/CSwathManager.h"
#include "Hardware/CantrelTypes.h"
#include "Hardware/QRLDeviceTypes.h"
#include "Model/RateControlChannel.h"

#include <QList>
#include <QString>

class VehicleInfo : public VaxmorInfo::VaxmorInfo
{
public:
    VehicleInfo() = default;
    VehicleInfo(const VehicleInfo& other) = default;
    VehicleInfo& operator=(const VehicleInfo& other) = default;
    ~VehicleInfo() override;

    QString name() const override;

    QString vehicleName() const;
    void setVehicleName(const QString& text);
    double antennaHeight() const;
    void setAntennaHeight(double value);
    double implementOffset() const;
    void setImplementOffset(double value);
    double guidanceWidth() const;
    void setGuidanceWidth(double value);
    // Values without a text in a key's table leave the stored item as it is.
    AppliedPaths::BoomType boomType() const;
    void setBoomType(AppliedPaths::BoomType type);
    QList<double> sectionWidths() const;
    void setSectionWidths(const QList<double>& values);

    // Straight boom.
    double delayOn() const;
    void setDelayOn(double value);
    double delayOff() const;
    void setDelayOff(double value);
    double implementBackset() const;
    void setImplementBackset(double value);
    CSwathManager::EOverlapMode defaultOverlap() const;
    void setDefaultOverlap(CSwathManager::EOverlapMode mode);

    // Spreader.
    AppliedPaths::SpreaderSetup spreaderSetupType() const;
    void setSpreaderSetupType(AppliedPaths::SpreaderSetup setup);
    double distanceToDisks() const;
    void setDistanceToDisks(double value);
    double startDistance() const;
    void setStartDistance(double value);
    double stopDistance() const;
    void setStopDistance(double value);
    QList<double> startOffsets() const;
    void setStartOffsets(const QList<double>& values);
    QList<double> stopOffsets() const;
    void setStopOffsets(const QList<double>& values);
    double spreaderDelayOn() const;
    void setSpreaderDelayOn(double value);
    double spreaderDelayOff() const;
    void setSpreaderDelayOff(double value);
    double distanceToSpread() const;
    void setDistanceToSpread(double value);
    QList<double> sectionBacksets() const;
    void setSectionBacksets(const QList<double>& values);
    QList<double> sectionLengths() const;
    void setSectionLengths(const QList<double>& values);
    CSwathManager::EOverlapMode defaultSpreaderOverlap() const;
    void setDefaultSpreaderOverlap(CSwathManager::EOverlapMode mode);

    // Staggered boom.
    double staggeredDelayOn() const;
    void setStaggeredDelayOn(double value);
    double staggeredDelayOff() const;
    void setStaggeredDelayOff(double value);
    double staggeredBackset() const;
    void setStaggeredBackset(double value);
    QList<double> sectionOffsets() const;
    void setSectionOffsets(const QList<double>& values);
    CSwathManager::EOverlapMode defaultStaggeredOverlap() const;
    void setDefaultStaggeredOverlap(CSwathManager::EOverlapMode mode);

    // Section control, rate control and product defaults.
    double tankCapacity() const;
    void setTankCapacity(double value);
    QRLDevice::DCM::Units::Dimension defaultApplicationUnit() const;
    void setDefaultApplicationUnit(QRLDevice::DCM::Units::Dimension unit);
    double defaultProductDensity() const;
    void setDefaultProductDensity(double value);
    QList<double> defaultTargetRates() const;
    void setDefaultTargetRates(const QList<double>& values);
    double defaultNozzleConstant() const;
    void setDefaultNozzleConstant(double value);
    double defaultGroundSpeedOverride() const;
    void setDefaultGroundSpeedOverride(double value);
    QString defaultProduct() const;
    void setDefaultProduct(const QString& text);

    // Rate-control channels. Reading back gives the record's item order, so a caller finds a
    // sensor by its Id, not by its place. Items that cannot form a channel (a duplicate sensor, an
    // unknown valve type) are left out with a log line.
    QList<RateControl::Channel> channels() const;
    void setChannels(const QList<RateControl::Channel>& list);

    // Auto-steering and tilt: a profile without the key leaves the setting alone, hence has*.
    bool autosteerEnabled() const;
    void setAutosteerEnabled(bool on);
    bool hasAutosteerEnabled() const;
    EVehicleTypes steeringType() const;
    void setSteeringType(EVehicleTypes type);
    bool hasSteeringType() const;
    EScmValveTypes_t autosteerValveType() const;
    void setAutosteerValveType(EScmValveTypes_t type);
    bool hasAutosteerValveType() const;
    ESteeringWheelSensorType_t steeringWheelSensorType() const;
    void setSteeringWheelSensorType(ESteeringWheelSensorType_t type);
    bool hasSteeringWheelSensorType() const;
    float lookahead() const;
    void setLookahead(float value);
    bool hasLookahead() const;
    float aggressiveness() const;
    void setAggressiveness(float value);
    bool hasAggressiveness() const;
    int sensitivity() const;
    void setSensitivity(int value);
    bool hasSensitivity() const;
    float autosteerValveGain() const;
    void setAutosteerValveGain(float value);
    bool hasAutosteerValveGain() const;
    int autosteerValveFrequency() const;
    void setAutosteerValveFrequency(int value);
    bool hasAutosteerValveFrequency() const;
    float autosteerMaximumDutyCycle() const;
    void setAutosteerMaximumDutyCycle(float value);
    bool hasAutosteerMaximumDutyCycle() const;
    float autosteerMinimumDutyCycleLeft() const;
    void setAutosteerMinimumDutyCycleLeft(float value);
    bool hasAutosteerMinimumDutyCycleLeft() const;
    float autosteerMinimumDutyCycleRight() const;
    void setAutosteerMinimumDutyCycleRight(float value);
    bool hasAutosteerMinimumDutyCycleRight() const;
    bool useAngleSensor() const;
    void setUseAngleSensor(bool on);
    bool hasUseAngleSensor() const;
    bool tiltEnabled() const;
    void setTiltEnabled(bool on);
    bool hasTiltEnabled() const;

private:
    double number(const QString& key) const;
    void setNumber(const QString& key, double value);
    bool flag(const QString& key) const;
    void setFlag(const QString& key, bool on);
    QString text(const QString& key) const;
    bool holds(const QString& key) const;
    // The list of key; items whose position does not fit it are left out with a log line.
    QList<double> positionedList(const QString& key, const QString& attribute) const;
};

// A profile tied to its file: root element "VehicleInfo", format version "1.0".
class VehicleInfoXml : public VehicleInfo
{
public:
    VehicleInfoXml() = default;
    VehicleInfoXml(const VehicleInfoXml& other) = default;
    VehicleInfoXml& operator=(const VehicleInfoXml& other) = default;
    ~VehicleInfoXml() override;

    // Adds the file's items to the record; a failed read leaves it as it was.
    bool read(QIODevice* device) override;
    // Refused for a record from a damaged file: writing it would drop what the damaged part held.
    bool write(QIODevice* device) override;
};
