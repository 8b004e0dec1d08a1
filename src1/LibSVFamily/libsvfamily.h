// The platform library's core: start, ticks, poller, GPS device, CAN bus, clock and speed output.
#pragma once

#include "LibSVFamily/InputPoller.h"
#include "LibSVFamily/SvCan.h"
#include "LibSVFamily/SvFamily.h"
#include "LibSVFamily/SvGps.h"
