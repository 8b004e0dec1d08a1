// Machine and valve kinds the steering controller is configured with.
#pragma once

enum EVehicleTypes
{
    FrontWheelSteer = 1,
    Tracked = 2,
    Articulated = 3
};

enum EScmValveTypes_t
{
    StandardValve = 0,
    AnalogValve = 2,
    OneSignalPulsed = 3,
    AnalogValveReversed = 4,
    OxenValeValve = 5
};

enum ESteeringWheelSensorType_t
{
    PulsedSensor = 0,
    DCSensor = 1
};
