// The rate-controller link and the channel options kept for it.
#pragma once

namespace RateControl
{
enum Interface
{
    CAN = 0,
    Serial = 1
};

enum Protocol
{
    KV9100 = 0,
    Varno = 1
};

enum ServoLocation
{
    Inline = 0,
    Bypass = 1
};

enum StatusAlarmType
{
    Off = 0,
    High = 1,
    Low = 2
};

enum PressureAlarmUnitsType
{
    PSI = 0,
    bar = 1,
    mmHg = 2
};
} // namespace RateControl
