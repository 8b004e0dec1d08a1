// The status bar's detail cells: the GPS status text from the board's GPS device, the steering
// and tilt readings from the steering module on the bus, the guidance pattern and its stored
// lines, and that a hidden cell does nothing.
#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/SoundTestRig.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideline.h"
#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "Geodetic/CPosition.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "Hardware/CantrelProtocol.h"
#include "HardwareQt/GpsNotifier.h"
#include "Model/FieldApplicationModel.h"
#include "Common/ScreenScaling.h"
#include "Screens/StatusBarWidgets.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimSteeringController.h"
#include "Model/FieldModelGuidance.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>

namespace StatusCellsTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::guidancePart;
using SimModules::CSimSteeringController;
using StatusBarWidgets::GpsStatusInfoWidget;

namespace
{
// Feeds simulated hardware and a guidance model, then reads back the labels of the status cells.
// The GPS tests build NMEA sentences with checksums, inject them into the simulated board and let
// the notifier read them under a fake clock. The steering tests put a simulated module on the bus
// and run the event loop until its probe, readings or status word have arrived. The pattern tests
// set the guidance part directly. CellTest holds the shared clock, board and application, and a
// start method must run before a cell is built, because widgets need the application.
std::string withChecksum(const std::string& body)
{
    unsigned char c = 0;
    // NMEA's checksum is the XOR of the characters between '$' and '*', written as two uppercase
    // hex digits; neither mark is part of it.
    for (char ch : body)
        c ^= static_cast<unsigned char>(ch);
    char tail[8];
    std::snprintf(tail, sizeof(tail), "*%02X", c);
    return "$" + body + tail;
}

// A GGA at that time of day (15:00 plus seconds) with the fields the cell shows.
std::string gga(double seconds, int quality = 2, int satellites = 9, double hdop = 0.9, int prn = 138)
{
    // %05.2f pads the seconds to two digits and two decimals: 0.2 becomes 00.20 and the time
    // 150000.20. Seconds must stay below 60, as nothing carries into the minutes. The position, 97
    // degrees 36.56 minutes west, lies in UTM zone 14, the zone startGps() sets.
    char body[160];
    std::snprintf(body, sizeof(body), "GPGGA,1500%05.2f,3824.1200,N,09736.5600,W,%d,%02d,%g,401.2,M,-25.1,M,3.0,%04d",
                  seconds, quality, satellites, hdop, prn);
    return withChecksum(body);
}

std::string vtg()
{
    return withChecksum("GPVTG,12.5,T,,M,5.40,N,10.00,K,D");
}

class CellTest : public ::testing::Test
{
public:
    void start()
    {
        setenv("SV_DISPLAY", "qvga", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        TestEnv::vFreshServices();
        app = std::make_unique<QApplication>(m_argc, m_argv);
        QLocale::setDefault(QLocale::c());
    }
    // Runs the event loop for up to 10 ms per attempt and then asks done(), so queued signals and
    // bus traffic can arrive between checks. The result is false when bEventually gives up, so
    // callers assert it.
    static bool loopUntil(const std::function<bool()>& done)
    {
        return TestEnv::bEventually(
            [&]
            {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                return done();
            });
    }

    // Declared first, so the fake clock is in place before the board and application are built and
    // is removed after them.
    SvClock::ScopedFakeClock clock;
    SoundTestRig rig;
    BoardSim::CSimBoard board;
    std::unique_ptr<QApplication> app;

private:
    int m_argc = 1;
    char m_arg0[16] = "test_Screens";
    char* m_argv[2] = {m_arg0, nullptr};
};

// ---- GPS

class GpsTest : public CellTest
{
public:
    void startGps(const std::string& version = "7.10", int driverType = 3)
    {
        start();
        {
            std::lock_guard<std::mutex> lock(board.mutex());
            board.gps.m_iReceiverType = driverType;
            board.gps.m_strReceiverVersion = version;
        }
        CPosition::iUTMZONE = 14;
        LibPlatformHardware::gpsNotifier();
        // The first record only sets the clock.
        feed(withChecksum("GPZDA,150000.00,12,06,2024,00,00"));
        ASSERT_TRUE(LibPlatformHardware::gpsNotifier()->bSynchronised());
    }
    // One sentence into the driver, then the event loop until the notifier has read it.
    void feed(const std::string& line)
    {
        ASSERT_TRUE(board.bInjectNmea(line)) << line;
        const int fd = SVFamily::GPS::iGetFd();
        // A poll with zero timeout returns 0 once nothing is waiting on the descriptor, which
        // means the notifier has taken the sentence. Returning earlier would let a later advance()
        // change the time at which the record is read.
        ASSERT_TRUE(TestEnv::bEventually(
            [&]
            {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                pollfd p{fd, POLLIN, 0};
                return ::poll(&p, 1, 0) == 0;
            }));
    }
    void advance(int ms) { clock.advance(std::chrono::milliseconds(ms)); }
};

struct GpsCase
{
    const char* name;
    LibPlatform::GPS::GpsRequirement requirement;
    std::function<void(GpsTest&)> drive;
    const char* text;
};

class GpsText : public GpsTest, public ::testing::WithParamInterface<GpsCase>
{
};

TEST_P(GpsText, NineLines)
{
    const GpsCase& c = GetParam();
    startGps();
    ConfigSettings::GPS::requirement()->setValue(c.requirement);
    c.drive(*this);
    EXPECT_EQ(GpsStatusInfoWidget::statusText().toStdString(), c.text);
}

// Two GGA records ms apart, the second just read.
std::function<void(GpsTest&)> twoGga(int ms, bool withVtg = false)
{
    // Captures by value, because the returned function is stored in the test parameters and runs
    // long after twoGga() has returned. The clock and the sentence's own time move by the same
    // amount: 200 ms gives 00.00 and then 00.20.
    return [=](GpsTest& t)
    {
        t.feed(gga(0.0));
        t.advance(ms);
        t.feed(gga(ms / 1000.0));
        if (withVtg)
            t.feed(vtg());
    };
}

const auto kAny = LibPlatform::GPS::GpsAny;
const auto kUncorr = LibPlatform::GPS::GpsUncorrOnly;

// The rate is 1000 ms divided by the interval, rounded: 200 gives 5 Hz, and 400 gives 2.5, shown
// as 3. In withVtg a single VTG is enough for its rate to read 10 Hz beside the GGA's. The
// receiver lines and the zone stay in place even when the GGA fields go Invalid.
INSTANTIATE_TEST_SUITE_P(
    Records, GpsText,
    ::testing::Values(
        GpsCase{"every200ms", kAny, twoGga(200),
                "GGA Rate: 5 Hz\nVTG Rate: Invalid\nNumber of Satellites: 9\nHDOP: 0.9\nPRN: 138\nGGA Quality: 2\n"
                "Receiver: 2\nReceiver Version: 7.10\nUTM Zone: 14"},
        GpsCase{"every400msRoundsUp", kAny, twoGga(400),
                "GGA Rate: 3 Hz\nVTG Rate: Invalid\nNumber of Satellites: 9\nHDOP: 0.9\nPRN: 138\nGGA Quality: 2\n"
                "Receiver: 2\nReceiver Version: 7.10\nUTM Zone: 14"},
        GpsCase{"withVtg", kAny, twoGga(100, true),
                "GGA Rate: 10 Hz\nVTG Rate: 10 Hz\nNumber of Satellites: 9\nHDOP: 0.9\nPRN: 138\nGGA Quality: 2\n"
                "Receiver: 2\nReceiver Version: 7.10\nUTM Zone: 14"},
        GpsCase{"intervalZero", kAny,
                [](GpsTest& t)
                {
                    {
                        std::lock_guard<std::mutex> lock(t.board.mutex());
                        // With one GGA there are no two records to measure between, and a default
                        // interval of zero offers no rate either, so both rates read Invalid while
                        // the other GGA fields still show.
                        t.board.gps.m_iDefaultIntervalMs = 0;
                    }
                    t.feed(gga(0.0, 4, 12, 1.25, 7));
                    t.feed(vtg());
                },
                "GGA Rate: Invalid\nVTG Rate: Invalid\nNumber of Satellites: 12\nHDOP: 1.25\nPRN: 7\nGGA Quality: 4\n"
                "Receiver: 2\nReceiver Version: 7.10\nUTM Zone: 14"},
        GpsCase{"uncorrectedOnlyHidesThePrn", kUncorr, twoGga(200),
                "GGA Rate: 5 Hz\nVTG Rate: Invalid\nNumber of Satellites: 9\nHDOP: 0.9\nPRN: Invalid\nGGA Quality: 2\n"
                "Receiver: 2\nReceiver Version: 7.10\nUTM Zone: 14"},
        GpsCase{"noGgaFor3s", kAny,
                [](GpsTest& t)
                {
                    twoGga(100, true)(t);
                    // Three seconds without a record makes the GGA and VTG fields stale, while the
                    // next case shows that a GGA two seconds old still counts, so the limit lies
                    // between them.
                    t.advance(3000);
                },
                "GGA Rate: Invalid\nVTG Rate: Invalid\nNumber of Satellites: Invalid\nHDOP: Invalid\nPRN: Invalid\n"
                "GGA Quality: Invalid\nReceiver: 2\nReceiver Version: 7.10\nUTM Zone: 14"},
        GpsCase{"twoSecondsIsStillFresh", kAny,
                [](GpsTest& t)
                {
                    twoGga(200)(t);
                    t.advance(2000);
                },
                "GGA Rate: 5 Hz\nVTG Rate: Invalid\nNumber of Satellites: 9\nHDOP: 0.9\nPRN: 138\nGGA Quality: 2\n"
                "Receiver: 2\nReceiver Version: 7.10\nUTM Zone: 14"}),
    [](const ::testing::TestParamInfo<GpsCase>& info) { return std::string(info.param.name); });

TEST_F(GpsTest, ReceiverTypesOutsideOneToSevenReadAsZero)
{
    // The number shown is the driver's less one: 2 gives 1 and 8 gives 7. The driver's 1 gives 0
    // directly, and 9 would give 8, which is outside 1 to 7 and so reads 0.
    const struct
    {
        int driverType; // the driver counts from 1
        const char* line;
    } cases[] = {{1, "Receiver: 0"}, {2, "Receiver: 1"}, {8, "Receiver: 7"}, {9, "Receiver: 0"}};
    startGps();
    for (const auto& c : cases)
    {
        {
            std::lock_guard<std::mutex> lock(board.mutex());
            board.gps.m_iReceiverType = c.driverType;
        }
        // Index 6 is the seventh of the nine lines. The new type must show without restarting the
        // notifier; value() gives an empty string, not a crash, if the text has fewer lines.
        EXPECT_EQ(GpsStatusInfoWidget::statusText().split('\n').value(6).toStdString(), c.line) << c.driverType;
    }
}

// Translates one line, as a language file would.
class OneLineTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "QObject" && QByteArray(source) == "GGA Rate: Invalid")
            return QStringLiteral("GGA-Rate: ungültig");
        // A null string tells Qt there is no translation here, so the source text is used and the
        // other lines stay in English.
        return QString();
    }
    // QTranslator calls itself empty when no file was loaded, and Qt sends no LanguageChange event
    // for an empty translator, so without this the cell would not be told to redraw.
    bool isEmpty() const override { return false; }
};

TEST_F(GpsTest, HiddenCellKeepsItsTextAndALanguageChangeRedrawsAShownOne)
{
    startGps();
    GpsStatusInfoWidget cell;
    cell.refresh();
    EXPECT_TRUE(cell.label()->text().isEmpty());
    cell.show();
    cell.refresh();
    EXPECT_TRUE(cell.label()->text().startsWith("GGA Rate: Invalid\n"));

    OneLineTranslator translator;
    app->installTranslator(&translator);
    // No refresh() is called after the translator is installed, so the new text must come from the
    // cell's own handling of the language change.
    app->processEvents();
    EXPECT_TRUE(cell.label()->text().startsWith(QStringLiteral("GGA-Rate: ungültig\n")))
        << cell.label()->text().toStdString();
    app->removeTranslator(&translator);
}

// ---- steering and tilt

class SteeringTest : public CellTest
{
public:
    // The module on the bus first, then the cell, which hears the first probe's answer.
    void startWith(int kind)
    {
        // Kind 0 stands for no module: the simulator is still created, as type 1, but stays silent
        // on the bus.
        CSimSteeringController::SFaults faults;
        faults.silent = kind == 0;
        faults.moduleType = static_cast<uint8_t>(kind == 0 ? 1 : kind);
        module = std::make_unique<CSimSteeringController>(board.folder(), 208, faults);
        cell = std::make_unique<StatusBarWidgets::AutoSteerStatusInfoWidget>();
        // The spy counts from its construction, so it is set up before the event loop runs.
        // probeFinished is expected for a silent module too, and the kind then stays 0.
        QSignalSpy probes(VaxmorModules::autoSteer(), &VaxmorModuleInterface_Qt::probeFinished);
        ASSERT_TRUE(loopUntil([&] { return probes.count() >= 1; }));
        ASSERT_EQ(cell->moduleKind(), kind);
    }
    void reportFloat(uint8_t id, double value)
    {
        const uint32_t v = CantrelProtocol::Codec::uiEncodeF32(value);
        module->vReport({id, static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                         static_cast<uint8_t>(v)});
    }
    // Turn rate 2.04 deg/s and tilts 1.26 and -0.5 deg, once the engine holds them.
    void readings()
    {
        reportFloat(39, 2.04);
        reportFloat(35, 1.26);
        reportFloat(36, -0.5);
        CantrelProtocol::CCantrel& engine = VaxmorModules::autoSteer()->engine();
        // Tilt Y is sent last, so its arrival means the two before it should be in. The value -0.5
        // is exact in binary floating point and can be compared with ==; 2.04 is not, hence the
        // tolerance below.
        ASSERT_TRUE(loopUntil([&] { return engine.dGetTiltAngleY() == -0.5; }));
        ASSERT_NEAR(engine.dGetTurnRate(), 2.04, 0.01);
    }
    void status(uint32_t word)
    {
        QSignalSpy changed(VaxmorModules::autoSteer(), &VaxmorModules::AutoSteerProvider::statusChanged);
        module->vReport({32, static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                         static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)});
        ASSERT_TRUE(loopUntil([&] { return changed.count() >= 1; }));
    }

    // The cell is destroyed before the module, and both go before the board and application in the
    // base class.
    std::unique_ptr<CSimSteeringController> module;
    std::unique_ptr<StatusBarWidgets::AutoSteerStatusInfoWidget> cell;
};

struct ReadingsCase
{
    const char* name;
    int kind;
    bool tilt;
    const char* text;
};

class SteeringReadings : public SteeringTest, public ::testing::WithParamInterface<ReadingsCase>
{
};

TEST_P(SteeringReadings, FirstLabelByModuleKindAndTiltSetting)
{
    const ReadingsCase& c = GetParam();
    start();
    ConfigSettings::TiltCorrection::enable()->setValue(c.tilt);
    startWith(c.kind);
    if (c.kind != 0)
        readings();
    // A marker text: if it survives refresh(), the cell left the status label alone, as it must
    // for kinds 0 and 2.
    cell->statusLabel()->setText("before");
    cell->show();
    cell->refresh();
    EXPECT_EQ(cell->readingsLabel()->text().toStdString(), c.text);
    // Only the steering module has a status to show.
    EXPECT_EQ(cell->statusLabel()->text() != "before", c.kind == 1);
}

// One decimal, rounded: 2.04 reads 2.0 and 1.26 reads 1.3. The gyro has no turn rate line, and
// with tilt correction off one sentence replaces both tilt lines.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SteeringReadings,
    ::testing::Values(ReadingsCase{"steeringWithTilt", 1, true, "TR: 2.0 deg/sec\nTilt X: 1.3 deg\nTilt Y: -0.5 deg\n"},
                      ReadingsCase{"steeringTiltOff", 1, false, "TR: 2.0 deg/sec\nTilt Corrections Disabled"},
                      ReadingsCase{"gyroWithTilt", 2, true, "Tilt X: 1.3 deg\nTilt Y: -0.5 deg\n"},
                      ReadingsCase{"gyroTiltOff", 2, false, "Tilt Corrections Disabled"},
                      ReadingsCase{"noModule", 0, true, ""}),
    [](const ::testing::TestParamInfo<ReadingsCase>& info) { return std::string(info.param.name); });

TEST_F(SteeringTest, StatusLinesFollowTheStatusWord)
{
    start();
    startWith(1);
    cell->show();
    const std::string head = "Assisted/Auto Steering Status:\n";
    const struct
    {
        // Bit 0 chooses Engaged or Disengaged; bits 1 to 9 and 11 add one line each, in bit order.
        // 0x0A8 has bits 3, 5 and 7: Seat Unoccupied, Reverse Active and Auto Steering in Test
        // Mode. Bit 10 has no line, so 0x400 reads just Disengaged, and bits 12 to 15 are ignored.
        uint32_t word;
        std::string lines;
    } cases[] = {
        {0x003, "  Engaged\n  Over Maximum Speed\n"},
        {0x400, "  Disengaged\n"},
        {0xFFF, "  Engaged\n  Over Maximum Speed\n  Under Minimum Speed\n  Seat Unoccupied\n  Steering Wheel Turning\n"
                "  Reverse Active\n  Lost Communication with Console\n  Auto Steering in Test Mode\n  Turn Rate Error\n"
                "  Steering Angle Sensor Error\n  Steering Wheel Sensor Error\n"},
        {0xF000 | 0x001, "  Engaged\n"},
        {0x0A8, "  Disengaged\n  Seat Unoccupied\n  Reverse Active\n  Auto Steering in Test Mode\n"},
    };
    for (const auto& c : cases)
    {
        // The cell redraws on the provider's news, without a timer tick.
        status(c.word);
        EXPECT_EQ(cell->statusLabel()->text().toStdString(), head + c.lines) << std::hex << c.word;
    }
}

TEST_F(SteeringTest, HiddenCellDoesNothing)
{
    start();
    startWith(1);
    // Readings and status arrive while the cell has never been shown, so neither the status signal
    // nor the refresh may write a label.
    readings();
    status(0x001);
    cell->refresh();
    EXPECT_TRUE(cell->readingsLabel()->text().isEmpty());
    EXPECT_TRUE(cell->statusLabel()->text().isEmpty());
}

// ---- guidance pattern

class PatternTest : public CellTest
{
public:
    void startCell()
    {
        start();
        ModelTest::vUseDriveZone();
        cell = std::make_unique<StatusBarWidgets::GuidePatternStatusInfoWidget>();
        cell->show();
    }
    // Stored straight lines, the last one active.
    static void storeStraightLines(const std::vector<const char*>& names)
    {
        // Ids count from 1 and the lines lie 20 apart: of two names, the second gets id 2, starts
        // at kE0 + 20 and is the active one. A line must be filled in before it is moved into the
        // set, and the set before it is handed to the guidance part, as both moves give up
        // ownership.
        auto set = std::make_unique<CGeoObjectSet>(0, 0);
        for (size_t i = 0; i < names.size(); ++i)
        {
            auto line = std::make_unique<CGuideline>(0, 0);
            const double east = ModelTest::kE0 + 20.0 * static_cast<double>(i);
            line->vSetID(static_cast<unsigned>(i + 1));
            line->vSetName(names[i]);
            line->vSetBoomWidth(18.288);
            line->vAddElement(ModelTest::fixAt(east, ModelTest::kN0, 0));
            line->vAddElement(ModelTest::fixAt(east, ModelTest::kN0 + 200.0, 0));
            line->vSetActive(i + 1 == names.size());
            set->vAddElement(std::move(line));
        }
        guidancePart().switchGuidelineData(std::move(set), false);
    }
    std::unique_ptr<StatusBarWidgets::GuidePatternStatusInfoWidget> cell;
};

TEST_F(PatternTest, PatternNamesAndWhichLabelsShow)
{
    startCell();
    const struct
    {
        Guidance::EGuidePattern pattern;
        const char* text;
        bool countShown;
    } cases[] = {
        {Guidance::I_PATTERN_AB, "Guidance Pattern: Straight AB Guidance", true},
        {Guidance::I_PATTERN_FREEFORM, "Guidance Pattern: Last Pass Guidance", false},
        {Guidance::I_PATTERN_CIRCLE, "Guidance Pattern: Circle Pivot Guidance", true},
        {Guidance::I_PATTERN_CURVE_AB, "Guidance Pattern: Curved AB Guidance", true},
        {Guidance::I_PATTERN_NEXTROW, "Guidance Pattern: NextRow Guidance", false},
        {Guidance::I_PATTERN_NONE, "Guidance Pattern: ", false},
    };
    // One cell goes through the whole table, so a label shown for one pattern must be hidden again
    // for another: the count appears for AB, goes for Last Pass and returns for Circle.
    for (const auto& c : cases)
    {
        guidancePart().setGuidancePattern(c.pattern);
        cell->refresh();
        EXPECT_EQ(cell->patternLabel()->text().toStdString(), c.text);
        EXPECT_EQ(!cell->countLabel()->isHidden(), c.countShown) << c.text;
        // Nothing stored, so no name to show.
        EXPECT_TRUE(cell->nameLabel()->isHidden()) << c.text;
        if (c.countShown)
        {
            EXPECT_EQ(cell->countLabel()->text(), "Total Number of Guidelines: 0");
        }
    }
}

TEST_F(PatternTest, ActiveLineIsNamedUntilANewOneIsBeingRecorded)
{
    startCell();
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    storeStraightLines({"North 1", "North 2"});
    cell->refresh();
    EXPECT_FALSE(cell->nameLabel()->isHidden());
    EXPECT_EQ(cell->nameLabel()->text(), "Guideline Name: North 2");
    EXPECT_EQ(cell->countLabel()->text(), "Total Number of Guidelines: 2");

    // Recording a new line: its name is not known yet; the stored lines still count.
    ModelTest::StraightDrive drive(clock, ModelTest::kE0 + 100.0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(20);
    guidancePart().startStraightAB();
    // The name must vanish because a recording is under way, so that is asserted first; North 2 is
    // still stored and still counted.
    ASSERT_TRUE(guidancePart().collectingGuideline(Guidance::I_PATTERN_AB));
    cell->refresh();
    EXPECT_TRUE(cell->nameLabel()->isHidden());
    EXPECT_EQ(cell->countLabel()->text(), "Total Number of Guidelines: 2");

    // The same holds for a curve, with no curves stored.
    guidancePart().abortMarkGuideline();
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
    guidancePart().startCurvedAB();
    drive.vDrive(30);
    ASSERT_TRUE(guidancePart().collectingGuideline(Guidance::I_PATTERN_CURVE_AB));
    cell->refresh();
    EXPECT_TRUE(cell->nameLabel()->isHidden());
    EXPECT_FALSE(cell->countLabel()->isHidden());
    // The count is per pattern: the two straight lines were stored under AB, so the curve pattern
    // shows 0.
    EXPECT_EQ(cell->countLabel()->text(), "Total Number of Guidelines: 0");
}

TEST_F(PatternTest, HiddenCellDoesNothing)
{
    startCell();
    cell->hide();
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    // startCell() shows the cell without refreshing it, so an empty label here proves that
    // refresh() wrote nothing while hidden.
    cell->refresh();
    EXPECT_TRUE(cell->patternLabel()->text().isEmpty());
}

} // namespace

}  // namespace StatusCellsTestFile
