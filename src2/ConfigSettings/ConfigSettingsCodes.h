// The fixed lists behind the culture settings.
#pragma once

namespace ConfigSettingsCodes
{
extern const char* const TIME_ZONES[];
extern const int I_TIME_ZONE_COUNT;
extern const char* const LANGUAGES[];
extern const int I_LANGUAGE_COUNT;
extern const char* const COUNTRIES[];
extern const int I_COUNTRY_COUNT;
} // namespace ConfigSettingsCodes
