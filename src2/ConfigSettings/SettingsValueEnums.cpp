/*
 * Supplies the constructors of the enumerated setting classes, which the macro in the headers only
 * declares. Each constructor turns its typed series and default into int, lets
 * SettingsValueEnumBase store and check them, and then settles the stored text. The rest of each
 * class is inline in its declaration or inherited from that base.
 */
#include "ConfigSettings/SettingsValueEnums.h"

// The included series header defines this macro as well. C++ accepts the repeat only while both
// replacement lists are the same, so a change to one must be made to the other. The call to
// vSettle() has to stay in this body: while the base constructor runs, the object is not yet the
// concrete class and its vEmitTyped() cannot be reached.
#define SV_DEFINE_ENUM_SETTING(ClassName, EnumType)                                                                    \
    ConfigSettings::ClassName::ClassName(const QString& name, const SeriesTable<EnumType>& series,                     \
                                         EnumType defaultValue, SettingsManager* manager, const QString& text1,        \
                                         const QString& text2)                                                         \
        : SettingsValueEnumBase(name, seriesAsInt(series), static_cast<int>(defaultValue), manager, text1, text2)      \
    {                                                                                                                  \
        vSettle();                                                                                                     \
    }

// One line per class declared in SettingsValueEnums.h, in the same order, which makes a missing
// partner easy to spot. Each class may be defined once in the program, so these lines belong in a
// source file and not in a header.
SV_DEFINE_ENUM_SETTING(SettingsValueEnumEVehicleTypes, EVehicleTypes)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumESteeringWheelSensorType_t, ESteeringWheelSensorType_t)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumEScmValveTypes_t, EScmValveTypes_t)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumAppliedPathsBoomType, AppliedPaths::BoomType)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumLibPlatformGPSMountingLocation, LibPlatform::GPS::MountingLocation)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumLibPlatformGPSGpsRequirement, LibPlatform::GPS::GpsRequirement)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumCGuideCurvedABEContinuationStyle, CGuideCurvedAB::EContinuationStyle)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumGuidanceEGuidePattern, Guidance::EGuidePattern)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumGuidanceBarWidgetsInfoChoices, GuidanceBarWidgets::InfoChoices)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMPCMProductType, QRLDevice::DCM::PCM::ProductType)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMUnitsDimension, QRLDevice::DCM::Units::Dimension)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumRateControlProtocol, RateControl::Protocol)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumRateControlInterface, RateControl::Interface)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMPCMValveReaction, QRLDevice::DCM::PCM::ValveReaction)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMInputId, QRLDevice::DCM::InputId)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMPCMSensorTypeId, QRLDevice::DCM::PCM::Sensor::TypeId)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumRateControlStatusAlarmType, RateControl::StatusAlarmType)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumRateControlPressureAlarmUnitsType, RateControl::PressureAlarmUnitsType)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumRateControlServoLocation, RateControl::ServoLocation)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMCtrlDriveType, QRLDevice::DCM::CtrlDriveType)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumTalvikReportsEPaperSize, TalvikReports::EPaperSize)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumAppliedPathsSpreaderSetup, AppliedPaths::SpreaderSetup)
SV_DEFINE_ENUM_SETTING(SettingsValueEnumCSwathManagerEOverlapMode, CSwathManager::EOverlapMode)
