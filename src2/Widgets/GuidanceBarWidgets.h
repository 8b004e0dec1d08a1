// The guidance bar's widgets.
#pragma once

#include "ConfigSettings/GuidanceBarInfoChoices.h"
