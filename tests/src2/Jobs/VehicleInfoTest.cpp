// The machine profile record: the text each key is stored as, the value of a missing key, texts
// written by hand or by other tools, and what survives a trip through a file.
#include "Jobs/VehicleInfo.h"
#include "InfoFileCheck.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace VehicleInfoTestFile {

using namespace InfoFileCheck;

namespace
{
// A missing key gives a default item, so an empty result does not tell a missing key from one
// stored with an empty text. Tests that need the difference ask dataList() directly.
QString storedText(const VehicleInfo& profile, const char* key)
{
    return profile.dataList().value(QString::fromLatin1(key)).value;
}

// Without ok the read is expected to succeed; with ok the result is handed to the caller and a
// failed read is no test failure. The record is returned either way, so a test can check what a
// refused file left in it.
VehicleInfoXml fromDocument(const QByteArray& body, const char* version = "1.0", bool* ok = nullptr)
{
    QBuffer buffer;
    buffer.setData(QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE VehicleInfo>\n<VehicleInfo formatVersion=\"") +
                   version + "\">" + body + "</VehicleInfo>\n");
    VehicleInfoXml profile;
    const bool read = profile.read(&buffer);
    if (ok)
        *ok = read;
    else
        EXPECT_TRUE(read);
    return profile;
}

// Key and text go into the document unescaped, so the text must not hold characters that XML
// treats as markup.
VehicleInfoXml withText(const char* key, const char* text)
{
    return fromDocument(QByteArray("<") + key + ">" + text + "</" + key + ">");
}

// Every item of a list as key, attributes and value, nested items included, sorted: a file
// turns round the order of several items of one key, which is no change to the record.
std::vector<std::string> itemsOf(const VaxmorInfo::DataList& list, const std::string& prefix = "")
{
    std::vector<std::string> out;
    for (auto it = list.cbegin(); it != list.cend(); ++it)
    {
        // The line of a nested item starts with its parent's key and attributes, as in "Channel
        // Count=1 / Frequency : 200". A child that ended up under another channel would therefore
        // give a different line.
        std::string line = prefix + it.key().toStdString();
        for (auto a = it.value().attributes.cbegin(); a != it.value().attributes.cend(); ++a)
            line += " " + a.key().toStdString() + "=" + a.value().toStdString();
        out.push_back(line + " : " + it.value().value.toStdString());
        for (std::string& child : itemsOf(it.value().children, line + " / "))
            out.push_back(std::move(child));
    }
    // Each level sorts its own result, but it is the outermost sort, over parents and children
    // together, that makes two lists comparable.
    std::sort(out.begin(), out.end());
    return out;
}

// The record as it comes back from a Vehicle.info written from it; the file must fit the layout.
VehicleInfoXml throughFile(VehicleInfoXml& profile)
{
    // The path is the same on every call, and a later test picks up the file left here. The layout
    // check and the second QFile open it while the first is still in scope, so write must have put
    // all bytes on disk by the time it returns.
    const QString path = sandboxFile("Vehicle.info");
    QFile out(path);
    EXPECT_TRUE(profile.write(&out));
    EXPECT_EQ(dtdProblems(path, "VehicleInfo.dtd"), "");
    VehicleInfoXml back;
    QFile in(path);
    EXPECT_TRUE(back.read(&in));
    return back;
}
} // namespace

TEST(VehicleInfoRecord, AFreshRecordGivesEveryKeysDefaultAndHoldsOnlyItsId)
{
    const VehicleInfo p;
    // The one item is the id, made on construction. The defaults checked below come from the
    // getters and are not stored.
    EXPECT_EQ(p.dataList().size(), 1);
    EXPECT_EQ(p.id().size(), 36);
    EXPECT_EQ(p.vehicleName(), QString());
    EXPECT_EQ(p.name(), QString());
    for (double v :
         {p.antennaHeight(), p.implementOffset(), p.guidanceWidth(), p.delayOn(), p.delayOff(), p.implementBackset(),
          p.distanceToDisks(), p.startDistance(), p.stopDistance(), p.spreaderDelayOn(), p.spreaderDelayOff(),
          p.distanceToSpread(), p.staggeredDelayOn(), p.staggeredDelayOff(), p.staggeredBackset(), p.tankCapacity(),
          p.defaultProductDensity(), p.defaultNozzleConstant(), p.defaultGroundSpeedOverride()})
        EXPECT_EQ(v, 0.0);
    // The floats have a loop of their own because a braced list in a range-for must hold a single
    // type.
    for (float v : {p.lookahead(), p.aggressiveness(), p.autosteerValveGain(), p.autosteerMaximumDutyCycle(),
                    p.autosteerMinimumDutyCycleLeft(), p.autosteerMinimumDutyCycleRight()})
        EXPECT_EQ(v, 0.0F);
    EXPECT_EQ(p.sensitivity(), 0);
    EXPECT_EQ(p.autosteerValveFrequency(), 0);
    EXPECT_FALSE(p.autosteerEnabled() || p.useAngleSensor() || p.tiltEnabled());
    EXPECT_EQ(p.boomType(), AppliedPaths::StraightType);
    EXPECT_EQ(p.spreaderSetupType(), AppliedPaths::DefaultSetup);
    // A missing overlap reads as 50, whereas a stored text that is not a number reads as 0; the
    // two cases must not be merged.
    EXPECT_EQ(p.defaultOverlap(), CSwathManager::Overlap50);
    EXPECT_EQ(p.defaultSpreaderOverlap(), CSwathManager::Overlap50);
    EXPECT_EQ(p.defaultStaggeredOverlap(), CSwathManager::Overlap50);
    EXPECT_EQ(p.defaultApplicationUnit(), QRLDevice::DCM::Units::Volume);
    EXPECT_EQ(p.steeringType(), FrontWheelSteer);
    EXPECT_EQ(p.autosteerValveType(), StandardValve);
    EXPECT_EQ(p.steeringWheelSensorType(), PulsedSensor);
    for (const QList<double>& list : {p.sectionWidths(), p.startOffsets(), p.stopOffsets(), p.sectionBacksets(),
                                      p.sectionLengths(), p.sectionOffsets(), p.defaultTargetRates()})
        EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(p.channels().isEmpty());
    // The getters give 0, false or a first choice for a missing key, so only these functions can
    // tell a missing setting from one stored with that very value.
    for (bool present :
         {p.hasAutosteerEnabled(), p.hasSteeringType(), p.hasAutosteerValveType(), p.hasSteeringWheelSensorType(),
          p.hasLookahead(), p.hasAggressiveness(), p.hasSensitivity(), p.hasAutosteerValveGain(),
          p.hasAutosteerValveFrequency(), p.hasAutosteerMaximumDutyCycle(), p.hasAutosteerMinimumDutyCycleLeft(),
          p.hasAutosteerMinimumDutyCycleRight(), p.hasUseAngleSensor(), p.hasTiltEnabled()})
        EXPECT_FALSE(present);
}

TEST(VehicleInfoRecord, ValuesAreStoredInTheirTextForms)
{
    // One record goes through all the cases in order, and the last two depend on it: they expect
    // the Oxenvale and DC texts stored by earlier cases to be still there.
    VehicleInfo p;
    struct Case
    {
        const char* key;
        std::function<void(VehicleInfo&)> set;
        const char* text;
    };
    // Floating-point values are written in fixed notation with six decimals, so 1.0 / 3.0 becomes
    // 0.333333 and a large value gets no exponent. Booleans are written as True and False with a
    // capital. Spaces and angle brackets in a name are stored unchanged, since escaping is a
    // matter for the file.
    const std::vector<Case> cases = {
        {"AntennaHeight", [](VehicleInfo& r) { r.setAntennaHeight(2.5); }, "2.500000"},
        {"ImplementOffset", [](VehicleInfo& r) { r.setImplementOffset(1.0 / 3.0); }, "0.333333"},
        {"DistanceToSpread", [](VehicleInfo& r) { r.setDistanceToSpread(-12345678.25); }, "-12345678.250000"},
        {"Lookahead", [](VehicleInfo& r) { r.setLookahead(0.1F); }, "0.100000"},
        {"Sensitivity", [](VehicleInfo& r) { r.setSensitivity(-7); }, "-7"},
        {"TiltEnabled", [](VehicleInfo& r) { r.setTiltEnabled(true); }, "True"},
        {"UseAngleSensor", [](VehicleInfo& r) { r.setUseAngleSensor(false); }, "False"},
        {"VehicleName", [](VehicleInfo& r) { r.setVehicleName(" Sprayer <2> "); }, " Sprayer <2> "},
        {"BoomType", [](VehicleInfo& r) { r.setBoomType(AppliedPaths::StaggeredType); }, "Staggered"},
        {"SpreaderSetupType", [](VehicleInfo& r) { r.setSpreaderSetupType(AppliedPaths::OEMSetup); }, "OEM"},
        {"DefaultOverlap", [](VehicleInfo& r) { r.setDefaultOverlap(CSwathManager::Overlap100); }, "100"},
        {"DefaultSpreaderOverlap", [](VehicleInfo& r) { r.setDefaultSpreaderOverlap(CSwathManager::Overlap0); }, "0"},
        {"DefaultApplicationUnit", [](VehicleInfo& r) { r.setDefaultApplicationUnit(QRLDevice::DCM::Units::Mass); },
         "Mass"},
        {"SteeringType", [](VehicleInfo& r) { r.setSteeringType(Articulated); }, "Articulated"},
        {"AutosteerValveType", [](VehicleInfo& r) { r.setAutosteerValveType(AnalogValveReversed); }, "AnalogReversed"},
        {"AutosteerValveType", [](VehicleInfo& r) { r.setAutosteerValveType(OxenValeValve); }, "Oxenvale"},
        {"SteeringWheelSensorType", [](VehicleInfo& r) { r.setSteeringWheelSensorType(DCSensor); }, "DC"},
        // Values without a text leave what was stored.
        {"AutosteerValveType", [](VehicleInfo& r) { r.setAutosteerValveType(static_cast<EScmValveTypes_t>(1)); },
         "Oxenvale"},
        {"SteeringWheelSensorType",
         [](VehicleInfo& r) { r.setSteeringWheelSensorType(static_cast<ESteeringWheelSensorType_t>(2)); }, "DC"},
    };
    for (const Case& c : cases)
    {
        c.set(p);
        EXPECT_EQ(storedText(p, c.key), QString::fromLatin1(c.text)) << c.key;
        // AutosteerValveType is set three times over the cases and must still have one item, so a
        // setter replaces and does not add.
        EXPECT_EQ(p.dataList().count(QString::fromLatin1(c.key)), 1) << c.key;
    }
    // The digits beyond the sixth decimal are lost as soon as the value is set, not first when a
    // file is written.
    EXPECT_NEAR(p.implementOffset(), 0.333333, 1e-12);

    VehicleInfo fresh;
    // Neither number has a text. With nothing stored before, the setters must add no item at all,
    // so the record still holds just its id.
    fresh.setBoomType(static_cast<AppliedPaths::BoomType>(3));
    fresh.setDefaultApplicationUnit(static_cast<QRLDevice::DCM::Units::Dimension>(2));
    EXPECT_EQ(fresh.dataList().size(), 1);
}

TEST(VehicleInfoRecord, StoredTextsReadByTheKeysRules)
{
    // The comparison is exact: lower-case true is not True and reads as false.
    EXPECT_FALSE(withText("TiltEnabled", "true").tiltEnabled());
    EXPECT_TRUE(withText("TiltEnabled", "True").tiltEnabled());
    EXPECT_EQ(withText("AntennaHeight", "abc").antennaHeight(), 0.0);
    // A whole number is expected, so 4.5 fails to convert and gives 0; it is not cut down to 4.
    EXPECT_EQ(withText("Sensitivity", "4.5").sensitivity(), 0);
    EXPECT_EQ(withText("BoomType", "spreader").boomType(), AppliedPaths::StraightType);
    EXPECT_EQ(withText("BoomType", "Spreader").boomType(), AppliedPaths::SpreaderType);
    EXPECT_EQ(withText("SteeringType", "Tracked").steeringType(), Tracked);
    // A text that is not known gives the same value as a missing key, here front wheel steering.
    EXPECT_EQ(withText("SteeringType", "Rear").steeringType(), FrontWheelSteer);
    EXPECT_EQ(withText("AutosteerValveType", "OneSignalPulsed").autosteerValveType(), OneSignalPulsed);
    EXPECT_EQ(withText("DefaultApplicationUnit", "Area").defaultApplicationUnit(), QRLDevice::DCM::Units::Volume);

    // Stored overlaps need not be one of the three written texts; a number is put into a range. 20
    // and 80 both give 50, and 81 is the first whole number to give 100. Text that does not
    // convert counts as 0 and so lands in the lowest range together with 10 and -5.
    const std::pair<const char*, CSwathManager::EOverlapMode> overlaps[] = {
        {"10", CSwathManager::Overlap0},   {"20", CSwathManager::Overlap50}, {"80", CSwathManager::Overlap50},
        {"81", CSwathManager::Overlap100}, {"abc", CSwathManager::Overlap0}, {"-5", CSwathManager::Overlap0},
    };
    for (const auto& [text, mode] : overlaps)
    {
        EXPECT_EQ(withText("DefaultOverlap", text).defaultOverlap(), mode) << text;
        EXPECT_EQ(withText("DefaultStaggeredOverlap", text).defaultStaggeredOverlap(), mode) << text;
    }

    // Presence does not look at the value.
    const VehicleInfoXml empty = withText("Lookahead", "");
    // An empty Lookahead item counts as present although its value reads as 0.
    EXPECT_TRUE(empty.hasLookahead());
    EXPECT_EQ(empty.lookahead(), 0.0F);
    EXPECT_FALSE(empty.hasAggressiveness());
}

TEST(VehicleInfoRecord, ListsKeepOneItemPerElementWithItsPosition)
{
    VehicleInfo p;
    p.setSectionWidths({1.0, 2.0, 3.0});
    // The second list is shorter on purpose: if the old items were only overwritten in place, the
    // 3.0 of the first list would be left behind.
    p.setSectionWidths({4.25, 5.5});
    EXPECT_EQ(p.sectionWidths(), (QList<double>{4.25, 5.5}));
    QStringList positions;
    // Items of one key stand next to each other, so the walk starts at the first SectionWidth and
    // must stop when the key changes, or it would run on into other settings.
    for (auto it = p.dataList().constFind("SectionWidth"); it != p.dataList().constEnd() && it.key() == "SectionWidth";
         ++it)
        positions.append(it.value().attributes.value("Section"));
    positions.sort();
    // Positions start at 1, not 0.
    EXPECT_EQ(positions, (QStringList{"1", "2"}));

    p.setDefaultTargetRates({10.0, 20.0, 30.0});
    const auto rate = p.dataList().constFind("DefaultTargetRate");
    // Target rates keep their position under Rate instead of Section, so the attribute name
    // depends on the key.
    EXPECT_TRUE(rate.value().attributes.contains("Rate"));
    EXPECT_FALSE(rate.value().attributes.contains("Section"));

    // An empty list leaves no items, which makes it the same as a list that was never set.
    p.setSectionWidths({});
    EXPECT_TRUE(p.sectionWidths().isEmpty());
    EXPECT_FALSE(p.dataList().contains("SectionWidth"));
}

TEST(VehicleInfoRecord, ListPositionsFromAFileAreTakenOnlyWhereTheyFit)
{
    // A repeated position: the later in the record's item order wins, the gap stays 0.
    const VehicleInfoXml repeated = fromDocument("<SectionWidth Section=\"1\">1.5</SectionWidth>"
                                                 "<SectionWidth Section=\"1\">2.5</SectionWidth>"
                                                 "<SectionWidth Section=\"3\">3.5</SectionWidth>");
    // The list is as long as the number of items, three here, and position n goes to index n - 1.
    // Of the two items at position 1 the 1.5 wins, although it is first in the file, because
    // reading turns round the order of items with one key.
    EXPECT_EQ(repeated.sectionWidths(), (QList<double>{1.5, 0.0, 3.5}));

    // Positions that do not fit the list are passed over, never written outside it.
    const VehicleInfoXml odd = fromDocument("<StartOffset Section=\"0\">1</StartOffset>"
                                            "<StartOffset Section=\"3\">2</StartOffset>"
                                            "<StartOffset Section=\"-2147483648\">3</StartOffset>"
                                            "<StartOffset>4</StartOffset>"
                                            "<StartOffset Section=\"x\">5</StartOffset>"
                                            "<StartOffset Section=\"99999999999999999999\">6</StartOffset>"
                                            "<StartOffset Section=\"2\">7</StartOffset>");
    // Seven items make a list of seven. Position 2 puts 7 at index 1 and position 3 puts 2 at
    // index 2. The other five have position 0, the smallest int, no position, or one that does not
    // convert to an int; they are skipped but still count towards the length, and their places
    // stay 0.
    EXPECT_EQ(odd.startOffsets(), (QList<double>{0, 7, 2, 0, 0, 0, 0}));
}

TEST(VehicleInfoRecord, EveryKeySurvivesAFileAndUnknownKeysAreCarriedAlong)
{
    VehicleInfoXml p;
    p.setVehicleName("Floater 3");
    p.setAntennaHeight(3.81);
    p.setGuidanceWidth(18.288);
    p.setBoomType(AppliedPaths::SpreaderType);
    p.setSectionWidths({3.6576, 3.6576, 1.0 / 3.0});
    p.setImplementBackset(-2.5);
    p.setDefaultOverlap(CSwathManager::Overlap0);
    p.setSpreaderSetupType(AppliedPaths::OEMSetup);
    p.setStartOffsets({1, 2, 3});
    p.setSectionOffsets({-1.5, 0, 1.5});
    p.setDefaultTargetRates({5, 10, 15});
    p.setDefaultApplicationUnit(QRLDevice::DCM::Units::Mass);
    p.setDefaultProduct("Urea & co");
    p.setSteeringType(Tracked);
    p.setLookahead(4.0F);
    p.setAutosteerValveFrequency(175);
    p.setTiltEnabled(true);
    RateControl::Channel channel;
    // The valve needs a type here, as an untyped one would not come back with its settings.
    channel.ControlValve = RateControl::PWM();
    p.setChannels({channel});

    const VehicleInfoXml once = throughFile(p);
    // The texts are compared, not the numbers set: p already holds the rounded 0.333333, so the
    // file must add no further change. Sorting in itemsOf evens out the reversed order of the
    // section items.
    EXPECT_EQ(itemsOf(once.dataList()), itemsOf(p.dataList()));
    EXPECT_EQ(once.sectionWidths(), (QList<double>{3.6576, 3.6576, 0.333333}));
    EXPECT_EQ(once.implementBackset(), -2.5);
    EXPECT_EQ(once.defaultProduct(), "Urea & co");

    // A key of a newer console, with attributes and children, goes out again as it came.
    const QString path = sandboxFile("Vehicle.info");
    // This is the file that throughFile has just left in the sandbox, since sandboxFile is given
    // the same name.
    QByteArray bytes = bytesOf(path);
    // The new element goes in before the closing root tag, which keeps the document well-formed.
    bytes.replace("</VehicleInfo>", "<Hitch Kind=\"3pt\"><Pin>12</Pin></Hitch></VehicleInfo>");
    putBytes(path, bytes);
    VehicleInfoXml withUnknown;
    {
        // The inner blocks destroy each QFile before the next one opens the same path.
        QFile in(path);
        ASSERT_TRUE(withUnknown.read(&in));
    }
    // A known key is changed between read and write, to show that a setter leaves the unknown item
    // alone.
    withUnknown.setVehicleName("Renamed");
    {
        QFile out(path);
        ASSERT_TRUE(withUnknown.write(&out));
    }
    VehicleInfoXml back;
    QFile in(path);
    ASSERT_TRUE(back.read(&in));
    const auto hitch = back.dataList().constFind("Hitch");
    // The iterator is used below, so the test must stop here if the item is gone.
    ASSERT_NE(hitch, back.dataList().constEnd());
    EXPECT_EQ(hitch.value().attributes.value("Kind"), "3pt");
    EXPECT_EQ(hitch.value().children.value("Pin").value, "12");
    EXPECT_EQ(back.vehicleName(), "Renamed");
    // A new record makes its own id, so equality here means that read replaced it with the stored
    // one, on both trips.
    EXPECT_EQ(back.id(), p.id());
}

TEST(VehicleInfoRecord, OnlyAVehicleInfoOfFormatOneIsRead)
{
    // It starts as true so that the false expected below can only come from the read.
    bool ok = true;
    const VehicleInfoXml other = fromDocument("<VehicleName>x</VehicleName>", "1.1", &ok);
    EXPECT_FALSE(ok);
    // The body is well-formed and holds a name, yet nothing of it is taken over when the version
    // is refused.
    EXPECT_EQ(other.vehicleName(), QString());

    QBuffer job;
    job.setData("<JobInfo formatVersion=\"1.0\"><JobName>x</JobName></JobInfo>");
    VehicleInfoXml notAProfile;
    // The version is the accepted one here, so it is the root element that causes the refusal.
    EXPECT_FALSE(notAProfile.read(&job));

    // A damaged file is read as far as it goes but never written over.
    QBuffer damaged;
    // The text ends inside a start tag, after one complete item. Read returns true and keeps that
    // item, so its result alone does not tell a whole file from a damaged one.
    damaged.setData("<VehicleInfo formatVersion=\"1.0\"><VehicleName>x</VehicleName><Delay");
    VehicleInfoXml partial;
    EXPECT_TRUE(partial.read(&damaged));
    EXPECT_EQ(partial.vehicleName(), "x");
    QBuffer out;
    // The target is a new, empty buffer, so the refusal comes from the record, which remembers
    // that its source was damaged. Writing it would replace a full profile with the part that
    // could be read.
    EXPECT_FALSE(partial.write(&out));
}

}  // namespace VehicleInfoTestFile
