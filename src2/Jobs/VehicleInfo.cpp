/*
 * Turns a vehicle profile held as keyed text items into typed values and back, and loads and saves
 * those items as XML. The item list m_data is the one place the values live: getters look up their
 * key and parse its text on every call, setters format a value and store it under the same key, so
 * there is no second copy to keep in step. The accessors are stamped out by macros over a few
 * shared helpers. A read has to fill the list before the getters have anything to find, and one
 * that met damaged XML makes the later write refuse.
 */
#include "Jobs/VehicleInfo.h"

#include "Tools/Diagnostics.h"

#include <QLatin1String>

#include <ostream>

#include <utility>

namespace
{
// Root element name in both directions: writing puts it at the top, and reading refuses a file
// whose root is called anything else. Changing it would shut out the files already saved.
const QString kVehicleDocType = QStringLiteral("VehicleInfo");
const QString kSection = QStringLiteral("Section");
// Plays the part of Section for the list of default target rates. The two are not interchangeable:
// an item that carries the wrong attribute counts as having no position and is skipped.
const QString kVehicleRate = QStringLiteral("Rate");

// The constants from here to the end of the list are XML element names as well as lookup keys, so
// each must be a valid XML name. Renaming one cuts saved files off from it: the getter finds
// nothing and gives its default, while the item under the old name is still carried along and
// written back.
const QString kVehicleName = QStringLiteral("VehicleName");
const QString kAntennaHeight = QStringLiteral("AntennaHeight");
const QString kImplementOffset = QStringLiteral("ImplementOffset");
const QString kVehicleGuidanceWidth = QStringLiteral("GuidanceWidth");
const QString kBoomType = QStringLiteral("BoomType");
// One of the keys that occur once per section instead of once per profile. Setting such a list
// first removes every item of the key, so a shorter list leaves no stale sections behind and an
// empty one leaves no item at all.
const QString kSectionWidth = QStringLiteral("SectionWidth");
const QString kDelayOn = QStringLiteral("DelayOn");
const QString kDelayOff = QStringLiteral("DelayOff");
const QString kImplementBackset = QStringLiteral("ImplementBackset");
// Without this item the getter answers Overlap50, not zero overlap. The spreader and staggered
// overlap keys behave the same way.
const QString kDefaultOverlap = QStringLiteral("DefaultOverlap");
const QString kSpreaderSetupType = QStringLiteral("SpreaderSetupType");
const QString kDistanceToDisks = QStringLiteral("DistanceToDisks");
const QString kStartDistance = QStringLiteral("StartDistance");
const QString kStopDistance = QStringLiteral("StopDistance");
const QString kStartOffset = QStringLiteral("StartOffset");
const QString kStopOffset = QStringLiteral("StopOffset");
const QString kSpreaderDelayOn = QStringLiteral("SpreaderDelayOn");
const QString kSpreaderDelayOff = QStringLiteral("SpreaderDelayOff");
const QString kDistanceToSpread = QStringLiteral("DistanceToSpread");
const QString kSectionBackset = QStringLiteral("SectionBackset");
const QString kSectionLength = QStringLiteral("SectionLength");
const QString kDefaultSpreaderOverlap = QStringLiteral("DefaultSpreaderOverlap");
const QString kStaggeredDelayOn = QStringLiteral("StaggeredDelayOn");
const QString kStaggeredDelayOff = QStringLiteral("StaggeredDelayOff");
const QString kStaggeredBackset = QStringLiteral("StaggeredBackset");
const QString kSectionOffset = QStringLiteral("SectionOffset");
const QString kDefaultStaggeredOverlap = QStringLiteral("DefaultStaggeredOverlap");
const QString kTankCapacity = QStringLiteral("TankCapacity");
const QString kDefaultApplicationUnit = QStringLiteral("DefaultApplicationUnit");
const QString kDefaultProductDensity = QStringLiteral("DefaultProductDensity");
const QString kDefaultTargetRate = QStringLiteral("DefaultTargetRate");
const QString kDefaultNozzleConstant = QStringLiteral("DefaultNozzleConstant");
const QString kDefaultGroundSpeedOverride = QStringLiteral("DefaultGroundSpeedOverride");
const QString kDefaultProduct = QStringLiteral("DefaultProduct");
// The keys from here down have a presence query beside their getter and setter. Their getters
// answer false, 0 or a default type when nothing is stored, so only the query tells a stored 0
// from a missing one.
const QString kAutosteerEnabled = QStringLiteral("AutosteerEnabled");
const QString kSteeringType = QStringLiteral("SteeringType");
const QString kAutosteerValveType = QStringLiteral("AutosteerValveType");
const QString kSteeringWheelSensorType = QStringLiteral("SteeringWheelSensorType");
// Handled as a float: 0.1F is widened, stored as 0.100000 and parsed with toFloat, which gives
// 0.1F again.
const QString kLookahead = QStringLiteral("Lookahead");
const QString kAggressiveness = QStringLiteral("Aggressiveness");
// A whole number, written without decimals. It must not go through setNumber, because toInt
// rejects text such as 5.000000 and the getter would then answer 0.
const QString kSensitivity = QStringLiteral("Sensitivity");
const QString kAutosteerValveGain = QStringLiteral("AutosteerValveGain");
const QString kAutosteerValveFrequency = QStringLiteral("AutosteerValveFrequency");
const QString kAutosteerMaximumDutyCycle = QStringLiteral("AutosteerMaximumDutyCycle");
const QString kAutosteerMinimumDutyCycleLeft = QStringLiteral("AutosteerMinimumDutyCycleLeft");
const QString kAutosteerMinimumDutyCycleRight = QStringLiteral("AutosteerMinimumDutyCycleRight");
const QString kUseAngleSensor = QStringLiteral("UseAngleSensor");
const QString kTiltEnabled = QStringLiteral("TiltEnabled");

// The stored texts of an enumerated key; the first entry is no default, each key names its own.
template <class E> using Texts = std::initializer_list<std::pair<E, const char*>>;

// Linear search of a small table. Passing the table by value copies only a pointer and a length,
// not the rows; the rows of the tables below live as long as the program because each list is a
// namespace-scope object.
template <class E> const char* textOf(Texts<E> table, E value)
{
    for (const auto& [v, t] : table)
        if (v == value)
            return t;
    // Null tells the enum setters to store nothing, so a value without a row in its table leaves
    // the item as it was instead of erasing it or writing text that could not be read back.
    return nullptr;
}

// The reverse lookup. The comparison is exact and case-sensitive, so "front" does not match
// "Front" and yields the fallback.
template <class E> E valueOf(Texts<E> table, const QString& text, E fallback)
{
    for (const auto& [v, t] : table)
        if (text == QLatin1String(t))
            return v;
    // The enum getters pass the same fallback they use for a missing key, so unknown text and no
    // text look alike to the caller. The unknown text itself stays in the list and is written back
    // unless the setter replaces it.
    return fallback;
}

// A missing or unknown boom type reads as StraightType. The strings in these tables are the file
// format; the enumerators may be renamed freely, the strings may not.
const Texts<AppliedPaths::BoomType> kBoomTypes = {
    {AppliedPaths::StraightType, "Straight"},
    {AppliedPaths::SpreaderType, "Spreader"},
    {AppliedPaths::StaggeredType, "Staggered"},
};
// A missing or unknown setup reads as DefaultSetup.
const Texts<AppliedPaths::SpreaderSetup> kSpreaderSetups = {
    {AppliedPaths::DefaultSetup, "Default"},
    {AppliedPaths::OEMSetup, "OEM"},
};
// Used for writing only; the getters go by thresholds instead. The three texts must therefore fall
// into their own bands: 0 is below 20, 50 lies within 20 to 80, and 100 is above 80. A new row
// would need a new band in the getter as well.
const Texts<CSwathManager::EOverlapMode> kOverlaps = {
    {CSwathManager::Overlap0, "0"},
    {CSwathManager::Overlap50, "50"},
    {CSwathManager::Overlap100, "100"},
};
// Here the fallback is the second row: a profile that does not name its unit reads as Volume, so
// reordering the rows changes nothing.
const Texts<QRLDevice::DCM::Units::Dimension> kUnits = {
    {QRLDevice::DCM::Units::Mass, "Mass"},
    {QRLDevice::DCM::Units::Volume, "Volume"},
};
// A missing or unknown steering type reads as FrontWheelSteer; hasSteeringType tells whether the
// profile names one at all.
const Texts<EVehicleTypes> kSteeringTypes = {
    {FrontWheelSteer, "Front"},
    {Tracked, "Tracked"},
    {Articulated, "Articulated"},
};
// The stored texts do not follow the enumerator names throughout: AnalogValveReversed is
// "AnalogReversed" and OxenValeValve is "Oxenvale". StandardValve is the fallback.
const Texts<EScmValveTypes_t> kValveTypes = {
    {StandardValve, "Standard"},          {AnalogValve, "Analog"},
    {OneSignalPulsed, "OneSignalPulsed"}, {AnalogValveReversed, "AnalogReversed"},
    {OxenValeValve, "Oxenvale"},
};
// PulsedSensor is the fallback for a missing or unknown sensor type.
const Texts<ESteeringWheelSensorType_t> kWheelSensors = {
    {PulsedSensor, "Pulsed"},
    {DCSensor, "DC"},
};
} // namespace

VehicleInfo::~VehicleInfo() = default;

// Replaces the base class's empty name with the stored vehicle name, so code that holds only a
// base reference can still label the record. It is empty when the profile has none.
QString VehicleInfo::name() const
{
    return vehicleName();
}

// ---- the value forms shared by the keys ----

double VehicleInfo::number(const QString& key) const
{
    // When a file repeats an element, the last one read counts, because the newest item of a key
    // comes first in the list.
    const auto* found = item(key);
    return found ? found->value.toDouble() : 0.0;
}

// Fixed notation with six decimals, never an exponent: 1.23456789 is kept as 1.234568, and
// 0.0000004 comes back as 0.
void VehicleInfo::setNumber(const QString& key, double value)
{
    // setValue puts a new item without attributes in place of the old one, so this form suits
    // single values only. Values that need a position go through setNumberList.
    setValue(key, QString::number(value, 'f', 6));
}

// Only the exact text "True" counts as on. A missing item, "true" and "1" all read as false.
bool VehicleInfo::flag(const QString& key) const
{
    const auto* found = item(key);
    return found && found->value == QLatin1String("True");
}

void VehicleInfo::setFlag(const QString& key, bool on)
{
    // These spellings are tied to the comparison in flag(); writing "true" here would make every
    // flag read as off.
    setValue(key, on ? QStringLiteral("True") : QStringLiteral("False"));
}

// Returns the stored text unparsed. An empty result can mean a missing item or one stored with
// empty text; holds() tells the two apart.
QString VehicleInfo::text(const QString& key) const
{
    const auto* found = item(key);
    return found ? found->value : QString();
}

// Asks only whether the key has an item, not whether its text is empty or can be parsed.
bool VehicleInfo::holds(const QString& key) const
{
    return item(key) != nullptr;
}

// Reads a numbered list and reports the items that cannot be placed. A first pass counts them,
// then numberList builds the result, so the message changes nothing in what the caller gets.
QList<double> VehicleInfo::positionedList(const QString& key, const QString& attribute) const
{
    // The number of items sets both the length of the result and the highest position allowed.
    // Three items at positions 1, 2 and 5 give a list of three: 5 is out of range, and the third
    // value stays 0.0.
    const qsizetype count = m_data.count(key);
    qsizetype unplaced = 0;
    // Items of one key lie next to each other in a QMultiMap, so the walk starts at the first and
    // can stop as soon as the key changes.
    for (auto it = m_data.constFind(key); it != m_data.constEnd() && it.key() == key; ++it)
    {
        bool ok = false;
        // A missing attribute comes back as an empty string, which fails the conversion and leaves
        // ok false, so it is counted like a malformed number.
        const qlonglong position = it.value().attributes.value(attribute).toLongLong(&ok);
        if (!ok || position < 1 || position > count)
            ++unplaced;
    }
    // One line per call with the total, not one per item. As the getters parse afresh on each
    // call, a damaged list is reported each time it is asked for.
    if (unplaced > 0)
        Diagnostics::console() << Diagnostics::ERR << "Machine profile: " << unplaced << ' ' << key.toStdString()
                               << " items without a usable " << attribute.toStdString() << " skipped" << std::endl;
    // numberList applies the same position test when it skips items. The two tests have to stay
    // alike, or the count in the message would no longer match what was left out.
    return numberList(key, attribute);
}

// Naming the key once for both bodies keeps a getter and its setter from drifting apart. The
// accessor macros below follow the same pattern, and each is undefined after its last use. They
// supply only the bodies, so a new accessor needs its declaration in the class too.
#define SV_VEHICLE_TEXT(getter, setter, key)                                                                           \
    QString VehicleInfo::getter() const                                                                                \
    {                                                                                                                  \
        return text(key);                                                                                              \
    }                                                                                                                  \
    void VehicleInfo::setter(const QString& value)                                                                     \
    {                                                                                                                  \
        setValue(key, value);                                                                                          \
    }

// Defines vehicleName(), which name() above relies on, together with its setter.
SV_VEHICLE_TEXT(vehicleName, setVehicleName, kVehicleName)
SV_VEHICLE_TEXT(defaultProduct, setDefaultProduct, kDefaultProduct)
#undef SV_VEHICLE_TEXT

#define SV_VEHICLE_DOUBLE(getter, setter, key)                                                                         \
    double VehicleInfo::getter() const                                                                                 \
    {                                                                                                                  \
        return number(key);                                                                                            \
    }                                                                                                                  \
    void VehicleInfo::setter(double value)                                                                             \
    {                                                                                                                  \
        setNumber(key, value);                                                                                         \
    }

SV_VEHICLE_DOUBLE(antennaHeight, setAntennaHeight, kAntennaHeight)
SV_VEHICLE_DOUBLE(implementOffset, setImplementOffset, kImplementOffset)
SV_VEHICLE_DOUBLE(guidanceWidth, setGuidanceWidth, kVehicleGuidanceWidth)
SV_VEHICLE_DOUBLE(delayOn, setDelayOn, kDelayOn)
SV_VEHICLE_DOUBLE(delayOff, setDelayOff, kDelayOff)
SV_VEHICLE_DOUBLE(implementBackset, setImplementBackset, kImplementBackset)
SV_VEHICLE_DOUBLE(distanceToDisks, setDistanceToDisks, kDistanceToDisks)
SV_VEHICLE_DOUBLE(startDistance, setStartDistance, kStartDistance)
SV_VEHICLE_DOUBLE(stopDistance, setStopDistance, kStopDistance)
SV_VEHICLE_DOUBLE(spreaderDelayOn, setSpreaderDelayOn, kSpreaderDelayOn)
SV_VEHICLE_DOUBLE(spreaderDelayOff, setSpreaderDelayOff, kSpreaderDelayOff)
SV_VEHICLE_DOUBLE(distanceToSpread, setDistanceToSpread, kDistanceToSpread)
SV_VEHICLE_DOUBLE(staggeredDelayOn, setStaggeredDelayOn, kStaggeredDelayOn)
SV_VEHICLE_DOUBLE(staggeredDelayOff, setStaggeredDelayOff, kStaggeredDelayOff)
SV_VEHICLE_DOUBLE(staggeredBackset, setStaggeredBackset, kStaggeredBackset)
SV_VEHICLE_DOUBLE(tankCapacity, setTankCapacity, kTankCapacity)
SV_VEHICLE_DOUBLE(defaultProductDensity, setDefaultProductDensity, kDefaultProductDensity)
SV_VEHICLE_DOUBLE(defaultNozzleConstant, setDefaultNozzleConstant, kDefaultNozzleConstant)
SV_VEHICLE_DOUBLE(defaultGroundSpeedOverride, setDefaultGroundSpeedOverride, kDefaultGroundSpeedOverride)
#undef SV_VEHICLE_DOUBLE

#define SV_VEHICLE_LIST(getter, setter, key, attribute)                                                                \
    QList<double> VehicleInfo::getter() const                                                                          \
    {                                                                                                                  \
        return positionedList(key, attribute);                                                                         \
    }                                                                                                                  \
    void VehicleInfo::setter(const QList<double>& values)                                                              \
    {                                                                                                                  \
        setNumberList(key, attribute, values);                                                                         \
    }

SV_VEHICLE_LIST(sectionWidths, setSectionWidths, kSectionWidth, kSection)
SV_VEHICLE_LIST(startOffsets, setStartOffsets, kStartOffset, kSection)
SV_VEHICLE_LIST(stopOffsets, setStopOffsets, kStopOffset, kSection)
SV_VEHICLE_LIST(sectionBacksets, setSectionBacksets, kSectionBackset, kSection)
SV_VEHICLE_LIST(sectionLengths, setSectionLengths, kSectionLength, kSection)
SV_VEHICLE_LIST(sectionOffsets, setSectionOffsets, kSectionOffset, kSection)
SV_VEHICLE_LIST(defaultTargetRates, setDefaultTargetRates, kDefaultTargetRate, kVehicleRate)
#undef SV_VEHICLE_LIST

#define SV_VEHICLE_ENUM(Type, getter, setter, key, table, absent)                                                      \
    Type VehicleInfo::getter() const                                                                                   \
    {                                                                                                                  \
        const auto* found = item(key);                                                                                 \
        return found ? valueOf<Type>(table, found->value, absent) : absent;                                            \
    }                                                                                                                  \
    void VehicleInfo::setter(Type value)                                                                               \
    {                                                                                                                  \
        if (const char* t = textOf<Type>(table, value))                                                                \
            setValue(key, QLatin1String(t));                                                                           \
    }

SV_VEHICLE_ENUM(AppliedPaths::BoomType, boomType, setBoomType, kBoomType, kBoomTypes, AppliedPaths::StraightType)
SV_VEHICLE_ENUM(AppliedPaths::SpreaderSetup, spreaderSetupType, setSpreaderSetupType, kSpreaderSetupType,
                kSpreaderSetups, AppliedPaths::DefaultSetup)
SV_VEHICLE_ENUM(QRLDevice::DCM::Units::Dimension, defaultApplicationUnit, setDefaultApplicationUnit,
                kDefaultApplicationUnit, kUnits, QRLDevice::DCM::Units::Volume)
SV_VEHICLE_ENUM(EVehicleTypes, steeringType, setSteeringType, kSteeringType, kSteeringTypes, FrontWheelSteer)
SV_VEHICLE_ENUM(EScmValveTypes_t, autosteerValveType, setAutosteerValveType, kAutosteerValveType, kValveTypes,
                StandardValve)
SV_VEHICLE_ENUM(ESteeringWheelSensorType_t, steeringWheelSensorType, setSteeringWheelSensorType,
                kSteeringWheelSensorType, kWheelSensors, PulsedSensor)
#undef SV_VEHICLE_ENUM

// The overlap keys store a percentage and read it back by thresholds, so a hand-edited 30 still
// means half overlap.
#define SV_VEHICLE_OVERLAP(getter, setter, key)                                                                        \
    CSwathManager::EOverlapMode VehicleInfo::getter() const                                                            \
    {                                                                                                                  \
        const auto* found = item(key);                                                                                 \
        if (!found)                                                                                                    \
            return CSwathManager::Overlap50;                                                                           \
        const int percent = found->value.toInt();                                                                      \
        if (percent < 20)                                                                                              \
            return CSwathManager::Overlap0;                                                                            \
        return percent <= 80 ? CSwathManager::Overlap50 : CSwathManager::Overlap100;                                   \
    }                                                                                                                  \
    void VehicleInfo::setter(CSwathManager::EOverlapMode mode)                                                         \
    {                                                                                                                  \
        if (const char* t = textOf<CSwathManager::EOverlapMode>(kOverlaps, mode))                                      \
            setValue(key, QLatin1String(t));                                                                           \
    }

SV_VEHICLE_OVERLAP(defaultOverlap, setDefaultOverlap, kDefaultOverlap)
SV_VEHICLE_OVERLAP(defaultSpreaderOverlap, setDefaultSpreaderOverlap, kDefaultSpreaderOverlap)
SV_VEHICLE_OVERLAP(defaultStaggeredOverlap, setDefaultStaggeredOverlap, kDefaultStaggeredOverlap)
#undef SV_VEHICLE_OVERLAP

#define SV_VEHICLE_PRESENCE(presence, key)                                                                             \
    bool VehicleInfo::presence() const                                                                                 \
    {                                                                                                                  \
        return holds(key);                                                                                             \
    }

#define SV_VEHICLE_FLAG(getter, setter, presence, key)                                                                 \
    bool VehicleInfo::getter() const                                                                                   \
    {                                                                                                                  \
        return flag(key);                                                                                              \
    }                                                                                                                  \
    void VehicleInfo::setter(bool on)                                                                                  \
    {                                                                                                                  \
        setFlag(key, on);                                                                                              \
    }                                                                                                                  \
    SV_VEHICLE_PRESENCE(presence, key)

SV_VEHICLE_FLAG(autosteerEnabled, setAutosteerEnabled, hasAutosteerEnabled, kAutosteerEnabled)
SV_VEHICLE_FLAG(useAngleSensor, setUseAngleSensor, hasUseAngleSensor, kUseAngleSensor)
SV_VEHICLE_FLAG(tiltEnabled, setTiltEnabled, hasTiltEnabled, kTiltEnabled)
#undef SV_VEHICLE_FLAG

// Floats are stored widened, in the same six-decimal form as doubles.
#define SV_VEHICLE_FLOAT(getter, setter, presence, key)                                                                \
    float VehicleInfo::getter() const                                                                                  \
    {                                                                                                                  \
        const auto* found = item(key);                                                                                 \
        return found ? found->value.toFloat() : 0.0F;                                                                  \
    }                                                                                                                  \
    void VehicleInfo::setter(float value)                                                                              \
    {                                                                                                                  \
        setNumber(key, static_cast<double>(value));                                                                    \
    }                                                                                                                  \
    SV_VEHICLE_PRESENCE(presence, key)

SV_VEHICLE_FLOAT(lookahead, setLookahead, hasLookahead, kLookahead)
SV_VEHICLE_FLOAT(aggressiveness, setAggressiveness, hasAggressiveness, kAggressiveness)
SV_VEHICLE_FLOAT(autosteerValveGain, setAutosteerValveGain, hasAutosteerValveGain, kAutosteerValveGain)
SV_VEHICLE_FLOAT(autosteerMaximumDutyCycle, setAutosteerMaximumDutyCycle, hasAutosteerMaximumDutyCycle,
                 kAutosteerMaximumDutyCycle)
SV_VEHICLE_FLOAT(autosteerMinimumDutyCycleLeft, setAutosteerMinimumDutyCycleLeft, hasAutosteerMinimumDutyCycleLeft,
                 kAutosteerMinimumDutyCycleLeft)
SV_VEHICLE_FLOAT(autosteerMinimumDutyCycleRight, setAutosteerMinimumDutyCycleRight, hasAutosteerMinimumDutyCycleRight,
                 kAutosteerMinimumDutyCycleRight)
#undef SV_VEHICLE_FLOAT

#define SV_VEHICLE_INT(getter, setter, presence, key)                                                                  \
    int VehicleInfo::getter() const                                                                                    \
    {                                                                                                                  \
        const auto* found = item(key);                                                                                 \
        return found ? found->value.toInt() : 0;                                                                       \
    }                                                                                                                  \
    void VehicleInfo::setter(int value)                                                                                \
    {                                                                                                                  \
        setValue(key, QString::number(value));                                                                         \
    }                                                                                                                  \
    SV_VEHICLE_PRESENCE(presence, key)

SV_VEHICLE_INT(sensitivity, setSensitivity, hasSensitivity, kSensitivity)
SV_VEHICLE_INT(autosteerValveFrequency, setAutosteerValveFrequency, hasAutosteerValveFrequency,
               kAutosteerValveFrequency)
#undef SV_VEHICLE_INT

SV_VEHICLE_PRESENCE(hasSteeringType, kSteeringType)
SV_VEHICLE_PRESENCE(hasAutosteerValveType, kAutosteerValveType)
SV_VEHICLE_PRESENCE(hasSteeringWheelSensorType, kSteeringWheelSensorType)
#undef SV_VEHICLE_PRESENCE

VehicleInfoXml::~VehicleInfoXml() = default;

// Adds the file's items to those already held; nothing is cleared first. Start from a new or
// cleared record, since leftover section items would otherwise be counted together with the new
// ones and lengthen the lists. The device is closed once its contents have been read.
bool VehicleInfoXml::read(QIODevice* device)
{
    bool partial = false;
    QString problem;
    // True does not mean undamaged: XML that breaks off after the root's start tag still gives
    // true, with the items read so far and partial set. False means the list was not touched.
    const bool ok = VaxmorInfoXML::read(device, &m_data, kVehicleDocType, &partial, &problem);
    // A refused file leaves the list alone, so the flag must go on describing the items still
    // held. After an accepted one it is set either way, which lets a clean read lift an earlier
    // mark.
    if (ok)
        setPartial(partial);
    // Stored for refused files too, unlike the flag, so the caller can say why a read failed.
    // After a clean read this empties the previous message.
    setReadProblem(problem);
    return ok;
}

// Saves the whole list, including items no accessor knows. False means the record was partial, the
// device could not be opened or writing failed.
bool VehicleInfoXml::write(QIODevice* device)
{
    // Checked before the device is touched. The list holds only what came before the damage, so
    // writing it would replace a file that still contains more.
    if (isPartial())
        return false;
    // The copy shares its data with m_data and costs next to nothing. The leading colons are
    // needed because inside a class derived from VaxmorInfo the bare name finds the base class,
    // not the namespace that declares DataList.
    const ::VaxmorInfo::DataList copy = m_data;
    // The version has to be the one the reader accepts, which is exactly "1.0"; with any other
    // text here the saved file would be refused on the next read.
    return VaxmorInfoXML::write(device, copy, kVehicleDocType, QStringLiteral("1.0"));
}
