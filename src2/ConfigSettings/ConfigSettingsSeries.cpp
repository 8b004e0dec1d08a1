/*
 * Builds the lookup tables that tie the text of a stored setting to its value in code. The enum
 * tables are written out row by row with E, while languages, countries and time zones run the
 * fixed code lists through selfMapped(), so text and value are the same there. No table is cached:
 * each call returns a fresh one by value, and nothing here keeps state or needs an order of calls.
 */
#include "ConfigSettings/ConfigSettingsSeries.h"

#include "ConfigSettings/ConfigSettingsCodes.h"

namespace S = ConfigSettingsSeries;
using ConfigSettings::SeriesTable;

namespace
{
// Turns a plain code array into a series whose rows hold the same string twice, so "xx" becomes
// {"xx", "xx"}. The count has to be passed in because the arrays are declared extern without a
// bound, and it must not exceed the real number of entries.
SeriesTable<QString> selfMapped(const char* const* codes, int count)
{
    SeriesTable<QString> table;
    // The final size is known, so one allocation serves all rows. A count of zero skips the loop
    // and gives an empty table.
    table.reserve(count);
    // The order of the array is kept and duplicates are not filtered. The codes are read as
    // Latin-1, one byte per character, so a UTF-8 multi-byte character in a list would come out as
    // several characters.
    for (int i = 0; i < count; ++i)
        table.append({QString::fromLatin1(codes[i]), QString::fromLatin1(codes[i])});
    return table;
}
} // namespace

// One row: the text as it is stored, then the enumerator. The text is a literal of its own and not
// derived from the value, so an enumerator can be renamed without changing what settings files
// hold. Changing the text instead would leave files that hold the old one without a matching row.
#define E(text, value)                                                                                                 \
    {                                                                                                                  \
        QStringLiteral(text), value                                                                                    \
    }

// These texts are the bare enumerator names, as in the next two tables; the enum tables after
// those store the name with its scope.
SeriesTable<EVehicleTypes> S::vehicleTypes()
{
    return {E("FrontWheelSteer", FrontWheelSteer), E("Tracked", Tracked), E("Articulated", Articulated)};
}

// A new enumerator needs its own row here, since the compiler does not check that a table covers
// its enum.
SeriesTable<EScmValveTypes_t> S::scmValveTypes()
{
    return {E("StandardValve", StandardValve), E("AnalogValve", AnalogValve), E("OneSignalPulsed", OneSignalPulsed),
            E("AnalogValveReversed", AnalogValveReversed), E("OxenValeValve", OxenValeValve)};
}

SeriesTable<ESteeringWheelSensorType_t> S::steeringWheelSensorTypes()
{
    return {E("PulsedSensor", PulsedSensor), E("DCSensor", DCSensor)};
}

SeriesTable<AppliedPaths::BoomType> S::boomTypes()
{
    return {E("AppliedPaths::StraightType", AppliedPaths::StraightType),
            E("AppliedPaths::SpreaderType", AppliedPaths::SpreaderType),
            E("AppliedPaths::StaggeredType", AppliedPaths::StaggeredType)};
}

SeriesTable<AppliedPaths::SpreaderSetup> S::spreaderSetups()
{
    return {E("AppliedPaths::OEMSetup", AppliedPaths::OEMSetup),
            E("AppliedPaths::DefaultSetup", AppliedPaths::DefaultSetup)};
}

// The scope in the text is part of the stored key: "Overlap50" alone equals no text in this table.
SeriesTable<CSwathManager::EOverlapMode> S::overlapModes()
{
    return {E("CSwathManager::Overlap0", CSwathManager::Overlap0),
            E("CSwathManager::Overlap50", CSwathManager::Overlap50),
            E("CSwathManager::Overlap100", CSwathManager::Overlap100)};
}

SeriesTable<TalvikReports::EPaperSize> S::paperSizes()
{
    return {E("TalvikReports::A4", TalvikReports::A4), E("TalvikReports::Letter", TalvikReports::Letter)};
}

// I_PATTERN_NONE has a row like the others, so having no pattern is stored as a named choice and
// not as a missing value.
SeriesTable<Guidance::EGuidePattern> S::guidePatterns()
{
    return {E("Guidance::I_PATTERN_NONE", Guidance::I_PATTERN_NONE),
            E("Guidance::I_PATTERN_AB", Guidance::I_PATTERN_AB),
            E("Guidance::I_PATTERN_FREEFORM", Guidance::I_PATTERN_FREEFORM),
            E("Guidance::I_PATTERN_CIRCLE", Guidance::I_PATTERN_CIRCLE),
            E("Guidance::I_PATTERN_CURVE_AB", Guidance::I_PATTERN_CURVE_AB),
            E("Guidance::I_PATTERN_NEXTROW", Guidance::I_PATTERN_NEXTROW)};
}

SeriesTable<CGuideCurvedAB::EContinuationStyle> S::continuationStyles()
{
    return {E("CGuideCurvedAB::ExtendAB", CGuideCurvedAB::ExtendAB),
            E("CGuideCurvedAB::ExtendHeading", CGuideCurvedAB::ExtendHeading)};
}

// The using directive shortens only the values; the texts still spell out the scope. All ten
// choices of the enum, 0 to 9, have a row, in numeric order. Rows pair by name, so
// "GuidanceBarWidgets::Heading" gives 5 through the enumerator and not through its position.
SeriesTable<GuidanceBarWidgets::InfoChoices> S::infoChoices()
{
    using namespace GuidanceBarWidgets;
    return {E("GuidanceBarWidgets::Speed", Speed),
            E("GuidanceBarWidgets::AppliedArea", AppliedArea),
            E("GuidanceBarWidgets::ApplicationTime", ApplicationTime),
            E("GuidanceBarWidgets::Time", Time),
            E("GuidanceBarWidgets::SwathNumber", SwathNumber),
            E("GuidanceBarWidgets::Heading", Heading),
            E("GuidanceBarWidgets::ActualRate", ActualRate),
            E("GuidanceBarWidgets::TargetRate", TargetRate),
            E("GuidanceBarWidgets::SystemPressure", SystemPressure),
            E("GuidanceBarWidgets::DropSize", DropSize)};
}

SeriesTable<LibPlatform::GPS::MountingLocation> S::mountingLocations()
{
    return {E("LibPlatform::GPS::Internal", LibPlatform::GPS::Internal),
            E("LibPlatform::GPS::External", LibPlatform::GPS::External)};
}

// The shortened enumerators are found through the using directive, which ends with this function
// and so cannot clash with names in other tables.
SeriesTable<LibPlatform::GPS::GpsRequirement> S::gpsRequirements()
{
    using namespace LibPlatform::GPS;
    return {E("LibPlatform::GPS::GpsAny", GpsAny), E("LibPlatform::GPS::GpsUncorrOnly", GpsUncorrOnly),
            E("LibPlatform::GPS::GpsDiffOnly", GpsDiffOnly), E("LibPlatform::GPS::GpsPlusGlonass", GpsPlusGlonass)};
}

SeriesTable<RateControl::Interface> S::rateInterfaces()
{
    return {E("RateControl::CAN", RateControl::CAN), E("RateControl::Serial", RateControl::Serial)};
}

SeriesTable<RateControl::Protocol> S::rateProtocols()
{
    return {E("RateControl::KV9100", RateControl::KV9100), E("RateControl::Varno", RateControl::Varno)};
}

SeriesTable<RateControl::ServoLocation> S::servoLocations()
{
    return {E("RateControl::Inline", RateControl::Inline), E("RateControl::Bypass", RateControl::Bypass)};
}

SeriesTable<RateControl::StatusAlarmType> S::statusAlarmTypes()
{
    return {E("RateControl::Off", RateControl::Off), E("RateControl::High", RateControl::High),
            E("RateControl::Low", RateControl::Low)};
}

SeriesTable<RateControl::PressureAlarmUnitsType> S::pressureAlarmUnits()
{
    return {E("RateControl::PSI", RateControl::PSI), E("RateControl::bar", RateControl::bar),
            E("RateControl::mmHg", RateControl::mmHg)};
}

SeriesTable<QRLDevice::DCM::PCM::ProductType> S::productTypes()
{
    using namespace QRLDevice::DCM::PCM;
    return {E("QRLDevice::DCM::PCM::ProdTypeLiquid", ProdTypeLiquid),
            E("QRLDevice::DCM::PCM::ProdTypeGranular", ProdTypeGranular)};
}

// Mass is also an enumerator in sensorTypes(). The scoped texts keep the two apart in storage, and
// the full names here keep them apart in code.
SeriesTable<QRLDevice::DCM::Units::Dimension> S::unitDimensions()
{
    return {E("QRLDevice::DCM::Units::Mass", QRLDevice::DCM::Units::Mass),
            E("QRLDevice::DCM::Units::Volume", QRLDevice::DCM::Units::Volume)};
}

SeriesTable<QRLDevice::DCM::CtrlDriveType> S::ctrlDriveTypes()
{
    return {E("QRLDevice::DCM::CtrlDriveServo", QRLDevice::DCM::CtrlDriveServo),
            E("QRLDevice::DCM::CtrlDrivePwm", QRLDevice::DCM::CtrlDrivePwm)};
}

SeriesTable<QRLDevice::DCM::PCM::ValveReaction> S::valveReactions()
{
    using namespace QRLDevice::DCM::PCM;
    return {E("QRLDevice::DCM::PCM::ValveReactionClose", ValveReactionClose),
            E("QRLDevice::DCM::PCM::ValveReactionHold", ValveReactionHold),
            E("QRLDevice::DCM::PCM::ValveReactionResume", ValveReactionResume)};
}

// Null is an ordinary row, so it can be stored and found by its text like any sensor type.
SeriesTable<QRLDevice::DCM::PCM::Sensor::TypeId> S::sensorTypes()
{
    using namespace QRLDevice::DCM::PCM::Sensor;
    return {E("QRLDevice::DCM::PCM::Sensor::Null", Null),
            E("QRLDevice::DCM::PCM::Sensor::Flow", Flow),
            E("QRLDevice::DCM::PCM::Sensor::Mass", Mass),
            E("QRLDevice::DCM::PCM::Sensor::Injection", Injection),
            E("QRLDevice::DCM::PCM::Sensor::Shaft", Shaft),
            E("QRLDevice::DCM::PCM::Sensor::Status", Status),
            E("QRLDevice::DCM::PCM::Sensor::ChemFlow", ChemFlow),
            E("QRLDevice::DCM::PCM::Sensor::CarrierFlow", CarrierFlow),
            E("QRLDevice::DCM::PCM::Sensor::SingleSectionBoom", SingleSectionBoom),
            E("QRLDevice::DCM::PCM::Sensor::PressureVoltage", PressureVoltage),
            E("QRLDevice::DCM::PCM::Sensor::PressureCurrent", PressureCurrent),
            E("QRLDevice::DCM::PCM::Sensor::PressureFrq", PressureFrq),
            E("QRLDevice::DCM::PCM::Sensor::TemperatureVoltage", TemperatureVoltage),
            E("QRLDevice::DCM::PCM::Sensor::TemperatureCurrent", TemperatureCurrent),
            E("QRLDevice::DCM::PCM::Sensor::TemperatureFrq", TemperatureFrq)};
}

SeriesTable<QRLDevice::DCM::InputId> S::inputIds()
{
    using namespace QRLDevice::DCM;
    return {E("QRLDevice::DCM::InpDigA", InpDigA), E("QRLDevice::DCM::InpDigB", InpDigB),
            E("QRLDevice::DCM::InpDigC", InpDigC), E("QRLDevice::DCM::InpDigD", InpDigD),
            E("QRLDevice::DCM::InpAnaE", InpAnaE), E("QRLDevice::DCM::InpAnaF", InpAnaF)};
}

SeriesTable<QString> S::languages()
{
    return selfMapped(ConfigSettingsCodes::LANGUAGES, ConfigSettingsCodes::I_LANGUAGE_COUNT);
}

// Gives one row more than the country list has, because the empty code is put in front of it.
SeriesTable<QString> S::countries()
{
    // The outer braces are the table and the inner ones its single row, which pairs an empty text
    // with an empty value. Without it a country setting left empty would have no row in its
    // series.
    SeriesTable<QString> table{{QString(), QString()}};
    // Adds the rows one after another behind the empty one, so the first listed country is at
    // index 1, not 0.
    table.append(selfMapped(ConfigSettingsCodes::COUNTRIES, ConfigSettingsCodes::I_COUNTRY_COUNT));
    return table;
}

// The count and the array come from the same list header and have to be kept in step there; no end
// marker is looked for.
SeriesTable<QString> S::timeZones()
{
    return selfMapped(ConfigSettingsCodes::TIME_ZONES, ConfigSettingsCodes::I_TIME_ZONE_COUNT);
}
