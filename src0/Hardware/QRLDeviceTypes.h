// Product, valve and sensor kinds of a rate-control channel.
#pragma once

namespace QRLDevice::DCM
{
// Numbering starts at 1, so a zeroed field matches neither drive type.
enum CtrlDriveType
{
    CtrlDriveServo = 1,
    CtrlDrivePwm = 2
};

enum InputId
{
    InpDigA = 0,
    InpDigB = 1,
    InpDigC = 2,
    InpDigD = 3,
    InpAnaE = 4,
    InpAnaF = 5
};

namespace Units
{
// The values are not consecutive, so they cannot serve as a dense array index.
enum Dimension
{
    Mass = 1,
    Volume = 4
};
} // namespace Units

namespace PCM
{
enum ProductType
{
    ProdTypeLiquid = 0,
    ProdTypeGranular = 1
};

enum ValveReaction
{
    ValveReactionClose = 0,
    ValveReactionHold = 1,
    ValveReactionResume = 2
};

namespace Sensor
{
// The namespaces keep equal names apart: Mass is 2 here but 1 in Units, so the two must not be
// mixed as plain integers.
enum TypeId
{
    Null = 0,
    Flow = 1,
    Mass = 2,
    Injection = 3,
    Shaft = 4,
    Status = 5,
    ChemFlow = 6,
    CarrierFlow = 7,
    SingleSectionBoom = 8,
    PressureVoltage = 9,
    PressureCurrent = 10,
    PressureFrq = 11,
    TemperatureVoltage = 12,
    TemperatureCurrent = 13,
    TemperatureFrq = 14
};
} // namespace Sensor
} // namespace PCM
} // namespace QRLDevice::DCM
