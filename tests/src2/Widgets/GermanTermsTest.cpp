// The console's German read as a German operator reads it: one word for one thing on every page,
// the words a steering system and a sprayer use, and sentences that are German. Read from the
// shipped catalogue as built beside the program.
#include <QString>
#include <QTranslator>
#include <gtest/gtest.h>

namespace GermanTermsTestFile {

namespace
{
struct STerm
{
    const char* context;
    const char* source;
    const char* comment;
    const char* german;
};

// The distance between guidelines is not the wheel track; the steering engages and disengages
// (aktiviert, deaktiviert), it does not couple; the machine type names its steering as its
// explanation does; the console is the Terminal, while "Gerät" is the implement alone.
const STerm kTerms[] = {
    {"ToolsViewWidgets::ToolsViewConfigImplement_Standard", "Guidance Width", "setting label", "Leitlinienabstand"},
    {"ToolsViewWidgets::ToolsViewConfigImplement_Standard", "Guidance Width", "definition header", "Leitlinienabstand"},
    {"ToolsViewWidgets::ToolsViewConfigImplement_Standard", "Guidance Width (%1)", "keyboard header. %1 will be the units",
     "Leitlinienabstand (%1)"},
    {"ToolsViewWidgets::ToolsViewConfigImplement_Standard", "An alert to signal when exiting or entering an applied area.",
     "definition", "Ein Alarm, bevor das Fahrzeug eine behandelte Fläche verlässt oder in sie einfährt."},
    {"ToolsViewWidgets::ToolsViewConfigImplement_Standard", "Front Wheel", "machine type", "Vorderradlenkung"},
    {"AutoSteerViewer", "Auto Steering Disengaged", nullptr, "Autolenkung deaktiviert"},
    {"QMPopupListener::PopupListener", "Auto Steering Disengage", nullptr, "Autolenkung deaktiviert"},
    {"QMPopupListener::PopupListener", "Auto Steering Engage Attempt Failed", nullptr,
     "Aktivierung der Autolenkung fehlgeschlagen"},
    {"QMPopupListener::PopupListener", "Steering wheel activated disengage.", nullptr,
     "Lenkrad betätigt: Autolenkung deaktiviert."},
    {"QMPopupListener::PopupListener", "Reverse prevented engage attempt.", nullptr,
     "Rückwärtsfahrt: Aktivierung verhindert."},
    {"StatusBarWidgets::AutoSteerStatusInfoWidget", "Engaged", nullptr, "Aktiviert"},
    {"StatusBarWidgets::AutoSteerStatusInfoWidget", "Disengaged", nullptr, "Deaktiviert"},
    {"ToolsViewWidgets::ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust", "Calibration Stopped - Not Engaged",
     "calibration status", "Kalibrierung gestoppt - Lenkung nicht aktiviert"},
    {"ToolsViewWidgets::ToolsViewConfigAutoSteer_MinDuty", "Note: Press engage/disengage switch to activate valve test.",
     "note", "Hinweis: Zum Ventiltest den Aktivierungsschalter der Lenkung drücken."},
    {"MainWindow", "Power Off Device", nullptr, "Terminal ausschalten"},
    {"ToolsViewWidgets::ToolsViewConsoleCulture_MainPage",
     "Unit must be restarted for new language to appear correctly.", nullptr,
     "Terminal neu starten, damit die neue Sprache richtig erscheint."},
    {"ToolsViewWidgets::ToolsViewConfiguration", "Implement", "menu button", "Gerät"},
    // The report's bounded area is the area the home page and the boundary tool call bounded.
    {"HomeView", "Bounded Area", nullptr, "Umgrenzte Fläche"},
    {"QObject", "Area of Boundary: %1", nullptr, "Umgrenzte Fläche: %1"},
};

// Words that name nothing the German operator knows from a steering system or the console.
const char* const kSlips[] = {"kuppel", "Spurbreite", "Gerät neu", "Gerät aus", "das Gerät "};

// Every text that once carried one of the slips.
const STerm kOnceSlipped[] = {
    {"QMPopupListener::PopupListener", "Maximum speed exceeded activated disengage.", nullptr, nullptr},
    {"QMPopupListener::PopupListener", "Below minimum speed prevented engage attempt.", nullptr, nullptr},
    {"QMPopupListener::PopupListener", "Seat switch or transport switch activated disengage.", nullptr, nullptr},
    {"QMPopupListener::PopupListener", "Foot switch activated disengage.", nullptr, nullptr},
    {"QMPopupListener::PopupListener", "Auto Steering test mode prevented engage attempt.", nullptr, nullptr},
    {"QMPopupListener::PopupListener", "Steering Angle Sensor error activated disengage.", nullptr, nullptr},
    {"ToolsViewWidgets::ToolsViewConfigAutoSteer_ValveDiagnostics",
     "Note: Press and hold engage/disengage switch to activate valve tests.", "note", nullptr},
    {"ToolsViewWidgets::ToolsViewConfigAutoSteer_ValveTest",
     "Note: Press engage/disengage switch to activate valve test.\nVehicle speed must be between %L1 and %L2 km/h.",
     "note", nullptr},
    {"LibPlatformHardware::PowerNotifier", "Saving data and powering down.  Unit will turn off automatically.", nullptr,
     nullptr},
    {"LibPlatformHardware::PowerNotifier", "Unit has reached exceeded critical temperature.  Powering off now!", nullptr,
     nullptr},
    {"LibPlatformHardware::BacklightArbitrator",
     "Dimming backlight brightness to reduce heat.  Previous backlight brightness will be restored when unit reaches a "
     "safe temperature.",
     nullptr, nullptr},
};

TEST(GermanTerms, OneWordForOneThingAsTheOperatorSaysIt)
{
    QTranslator german;
    ASSERT_TRUE(german.load("quenmark_de.qm", SV_CONSOLE_QM_DIR));
    for (const STerm& t : kTerms)
        EXPECT_EQ(german.translate(t.context, t.source, t.comment), QString::fromUtf8(t.german))
            << t.context << " " << t.source;
    for (const STerm& t : kOnceSlipped)
    {
        const QString text = german.translate(t.context, t.source, t.comment);
        ASSERT_FALSE(text.isEmpty()) << t.context << " " << t.source;
        for (const char* slip : kSlips)
            EXPECT_FALSE(text.contains(QString::fromUtf8(slip))) << t.source << ": " << text.toStdString();
    }
}
} // namespace

}  // namespace GermanTermsTestFile
