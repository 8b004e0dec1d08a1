// Settings of rate control, nozzle tips and the pressure device.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueSeries.h"
#include "ConfigSettings/SettingsValueString.h"
#include "Hardware/QRLDeviceTypes.h"
#include "Hardware/RateControlTypes.h"

// Each line expands to a whole class derived from SettingsValueEnumBase, with value(), setValue()
// and both changed() signals typed for that enumeration. The macro opens and closes namespace
// ConfigSettings itself, so these lines must stay at global scope and take no semicolon. Only the
// constructor is left undefined; SettingsValueEnums.cpp supplies it through
// SV_DEFINE_ENUM_SETTING, and a setting class added here needs its partner line there or its use
// fails at link time.
SV_DECLARE_ENUM_SETTING(SettingsValueEnumRateControlInterface, RateControl::Interface)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumRateControlProtocol, RateControl::Protocol)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMPCMProductType, QRLDevice::DCM::PCM::ProductType)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMUnitsDimension, QRLDevice::DCM::Units::Dimension)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMCtrlDriveType, QRLDevice::DCM::CtrlDriveType)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumRateControlServoLocation, RateControl::ServoLocation)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMPCMValveReaction, QRLDevice::DCM::PCM::ValveReaction)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMPCMSensorTypeId, QRLDevice::DCM::PCM::Sensor::TypeId)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumQRLDeviceDCMInputId, QRLDevice::DCM::InputId)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumRateControlStatusAlarmType, RateControl::StatusAlarmType)
SV_DECLARE_ENUM_SETTING(SettingsValueEnumRateControlPressureAlarmUnitsType, RateControl::PressureAlarmUnitsType)

#define SV_SETTINGS_TABLE "ConfigSettings/RateSettings.def"
#include "ConfigSettings/DeclareSettings.inc"
