/*
 * Feeds synthetic mouse events to the touch calibration dialog and checks its targets, the raw
 * points it collects and the calibration that follows. A test shows or executes the dialog and
 * releases the button at rawOf() of each target; the fifth release completes the calibration. An
 * installed Recorder receives the points in place of the default calibration, which writes the
 * file named by TSLIB_CALIBFILE. Both settings are shared by the whole process, so the fixture
 * sets the variable before each test and resets the calibration after it.
 */
#include "GuiTestApp.h"
#include "TestEnv.h"

#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CTouchScreenCalibration.h"

#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// Describes one screen of 640 by 480 pixels, the size from which the expected targets and geometry
// follow. The file is closed as f goes out of scope, before GuiTestApp gets the path.
std::string screenConfig()
{
    const std::string path = TestEnv::root() + "/screen640.json";
    QFile f(QString::fromStdString(path));
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":640,"height":480,"logicalDpi":96,)"
                R"("logicalBaseDpi":96,"dpr":1}]})");
    return path;
}

// Logs the calls in order, so a test can tell a clear before the points from one after them. It is
// declared ahead of the dialog in each test, because it must outlive the dialog that calls it.
class Recorder : public CTouchScreenCalibration::IPointerCalibration
{
public:
    void clearCalibration() override { log.push_back("clear"); }
    bool calibrate(const CTouchScreenCalibration::CalibrationData& d) override
    {
        log.push_back("calibrate");
        data = d;
        return true;
    }
    std::vector<std::string> log;
    CTouchScreenCalibration::CalibrationData data;
};

// A panel whose raw positions are a skewed, offset picture of the screen.
QPoint rawOf(QPoint screen)
{
    // Each integer division truncates: (64, 432) gives 30 + 57 + 21 = 108 and 12 + 475 = 487. The
    // y / 20 term is the skew, which scaling each axis separately could not undo.
    return QPoint(30 + screen.x() * 9 / 10 + screen.y() / 20, 12 + screen.y() * 11 / 10);
}

void touch(CTouchScreenCalibration& dialog, QPoint at, QEvent::Type type = QEvent::MouseButtonRelease)
{
    QMouseEvent event(type, QPointF(at), dialog.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &event);
}

class TouchCalibration : public testing::Test
{
protected:
    // The member app is built before this body runs, so the variable is set with the application
    // already up.
    TouchCalibration() { setenv("TSLIB_CALIBFILE", (TestEnv::root() + "/pointercal").c_str(), 1); }
    // The installed pointer is static while a Recorder is local to its test, so it must not stay
    // set for the next one.
    ~TouchCalibration() override { CTouchScreenCalibration::setPointerCalibration(nullptr); }
    GuiTestApp app{screenConfig()};
};

TEST_F(TouchCalibration, FiveTargetsInOrder)
{
    CTouchScreenCalibration dialog;
    // The outer targets lie a tenth of the screen from the edges: 640 / 10 = 64 and 480 / 10 = 48,
    // then 640 - 64 = 576 and 480 - 48 = 432. The raw points are stored under the same indices.
    const std::vector<QPoint> expected = {{64, 48}, {64, 432}, {576, 432}, {576, 48}, {320, 240}};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(dialog.data().screenPoints[i], expected[i]) << i;
    EXPECT_EQ(dialog.geometry(), QRect(0, 0, 640, 480));
    EXPECT_TRUE(dialog.isModal());

    // The first cross, 13 by 3 pixels each way, on white.
    const QImage image = dialog.grab().toImage();
    // The arms reach 6 pixels from the centre, so column 58 is still black and column 57 is white.
    // The point 2 right and 2 down lies outside both arms.
    EXPECT_EQ(image.pixelColor(64 - 6, 48 - 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(64 + 1, 48 + 6), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(64 - 7, 48), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(64 + 2, 48 + 2), QColor(Qt::white));
}

TEST_F(TouchCalibration, ReleasesRecordRawPointsAndCalibrateOnce)
{
    Recorder recorder;
    CTouchScreenCalibration::setPointerCalibration(&recorder);
    CTouchScreenCalibration dialog;
    dialog.show();
    touch(dialog, QPoint(5, 5), QEvent::MouseButtonPress); // presses count for nothing
    EXPECT_EQ(dialog.pressCount(), 0);
    testing::internal::CaptureStdout();
    for (const QPoint& target : dialog.data().screenPoints)
        touch(dialog, rawOf(target));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "89 64\n108 487\n569 487\n550 64\n330 276\n");
    EXPECT_EQ(recorder.log, std::vector<std::string>{"calibrate"});
    EXPECT_EQ(recorder.data.devPoints[2], QPoint(569, 487));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(TouchCalibration, ExecClearsFirstAndWritesTheCalibrationFile)
{
    Recorder recorder;
    CTouchScreenCalibration::setPointerCalibration(&recorder);
    CTouchScreenCalibration dialog;
    // exec() blocks, so the touches are queued beforehand and run inside its event loop; the fifth
    // one lets it return.
    QTimer::singleShot(0, &dialog, [&] {
        for (const QPoint& target : dialog.data().screenPoints)
            touch(dialog, rawOf(target));
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    testing::internal::GetCapturedStdout();
    // The clear comes from exec(); the test above, which calls show() instead, logs none.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"clear", "calibrate"}));

    // The default calibration writes the file the touch library reads, and it reads back.
    CTouchScreenCalibration::setPointerCalibration(nullptr);
    CTouchScreenCalibration again;
    again.show();
    testing::internal::CaptureStdout();
    for (const QPoint& target : again.data().screenPoints)
        touch(again, rawOf(target));
    testing::internal::GetCapturedStdout();
    const QString path = PointerCalibrationFile::path();
    EXPECT_EQ(path.toStdString(), TestEnv::root() + "/pointercal");
    const auto linear = PointerCalibrationFile::read(path);
    ASSERT_TRUE(linear.has_value());
    EXPECT_EQ(linear->xres, 640);
    EXPECT_EQ(linear->yres, 480);
    for (const QPoint& target : again.data().screenPoints)
    {
        // Raw points are sent back through the fitted mapping. rawOf() drops fractions, so the
        // result is not exact and needs the tolerance.
        const QPointF mapped = linear->map(QPointF(rawOf(target)));
        EXPECT_NEAR(mapped.x(), target.x(), 1.5);
        EXPECT_NEAR(mapped.y(), target.y(), 1.5);
    }
}

// Where the touch library delivers positions through the file it opened with, the dialog undoes
// that mapping (the calibration program's tests run it with the library's plugin loaded). Whether
// the library is in the way is what the program loaded: a switch of another platform, or a plugin
// named that was never found, is not it.
TEST_F(TouchCalibration, OnlyWhatWasLoadedMapsThePositions)
{
    EXPECT_FALSE(PointerCalibrationFile::touchPluginLoaded());
    EXPECT_FALSE(PointerCalibrationFile::appliedByPointer());
    for (const char* name : {"QT_QPA_FB_TSLIB", "QT_QPA_EGLFS_TSLIB"})
    {
        setenv(name, "1", 1);
        EXPECT_FALSE(PointerCalibrationFile::appliedByPointer()) << name << " on " << qPrintable(app.app().platformName());
        unsetenv(name);
    }
    setenv("QT_QPA_GENERIC_PLUGINS", "tslib", 1);
    EXPECT_FALSE(PointerCalibrationFile::appliedByPointer()) << "named, but this application never loaded it";
    unsetenv("QT_QPA_GENERIC_PLUGINS");

    // The file the pointer opened with: screen = (3 raw.x + raw.y + 40) / 4, (raw.y - raw.x + 8) / 2.
    PointerCalibrationFile::Linear opened;
    // Three coefficients per axis apply to raw x, raw y and the offset, and the seventh divides
    // both sums. For (123, 45), x becomes (738 + 90 + 80) / 8 = 113.5 and y becomes (-492 + 180 +
    // 32) / 8 = -35.
    opened.coefficients = {6, 2, 80, -4, 4, 32, 8};
    const auto undone = opened.unmap(opened.map(QPointF(123, 45)));
    ASSERT_TRUE(undone.has_value());
    EXPECT_NEAR(undone->x(), 123, 1e-9);
    EXPECT_NEAR(undone->y(), 45, 1e-9);
    PointerCalibrationFile::Linear flat;
    // The second row is twice the first, so the determinant 1 * 4 - 2 * 2 is zero and no inverse
    // exists.
    flat.coefficients = {1, 2, 0, 2, 4, 0, 1};
    EXPECT_FALSE(flat.unmap(QPointF(1, 1)).has_value());
}

TEST_F(TouchCalibration, ACalibrationThatCannotBeSavedIsToldOnTheScreen)
{
    QWidget window;
    window.resize(640, 480);
    window.show();
    COverlayManager::vInitialize(&window);
    const auto shownText = [] {
        auto* popup = dynamic_cast<CPopupMessage*>(COverlayManager::pclGetInstance()->pclGetCurrent());
        return popup && popup->pclGetForm() ? popup->pclGetForm()->text() : QString();
    };
    // Saved: nothing to tell.
    {
        CTouchScreenCalibration dialog;
        dialog.show();
        testing::internal::CaptureStdout();
        for (const QPoint& target : dialog.data().screenPoints)
            touch(dialog, rawOf(target));
        testing::internal::GetCapturedStdout();
        // Pending events run first, so a message that was merely queued would be noticed here.
        QCoreApplication::processEvents();
        EXPECT_EQ(shownText(), QString());
    }
    // The file's folder does not exist, as on a device folder without its etc/.
    setenv("TSLIB_CALIBFILE", (TestEnv::root() + "/missing/etc/pointercal").c_str(), 1);
    {
        CTouchScreenCalibration dialog;
        dialog.show();
        testing::internal::CaptureStdout();
        for (const QPoint& target : dialog.data().screenPoints)
            touch(dialog, rawOf(target));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(shownText(), "The touch screen calibration could not be saved.");
    // The manager works on window, so it is taken down while window still exists.
    COverlayManager::vDestroy();
}

TEST_F(TouchCalibration, BadFilesAndDegeneratePointsAreRefused)
{
    const QString path = QString::fromStdString(TestEnv::root() + "/bad");
    // In turn: no numbers, too few, a divisor of zero, and text that is not numeric. Opening for
    // writing truncates the file, so each text replaces the one before.
    for (const char* text : {"", "1 2 3", "1 2 3 4 5 6 0", "a b c d e f g"})
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        EXPECT_FALSE(PointerCalibrationFile::read(path).has_value()) << text;
    }
    EXPECT_FALSE(PointerCalibrationFile::read(path + "-missing").has_value());
    CTouchScreenCalibration::CalibrationData same; // every touch at one spot
    EXPECT_FALSE(PointerCalibrationFile::fit(same, 640, 480).has_value());
}
} // namespace
