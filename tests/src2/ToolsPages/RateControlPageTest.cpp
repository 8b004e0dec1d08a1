// The third-party rate-control page: what each choice stores and locks, the CAN protocol rule,
// the controller status and the lock while a job runs.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/RateSettings.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "ToolsPages/JobLock.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsViewConfigRateControl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace RateControlPageTestFile {

using ToolsViewWidgets::ToolsViewConfigRateControl;

namespace
{
// Tests drive the page through its combo boxes and signals, then read the result from the
// ConfigSettings values, the widget states and the records kept in services. build() calls start()
// before it creates the page, so the page is constructed with the services already running.
class RateControl_ : public ToolsTest::Fixture
{
protected:
    void build()
    {
        start();
        page = std::make_unique<ToolsViewConfigRateControl>(nullptr);
        page->show();
    }
    // The texts come back in row order, so comparing them checks the order of the choices as well
    // as their presence.
    static QStringList items(QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // setCurrentIndex() signals only a real change, so choosing the current text does nothing. A
    // text that is not in the list gives -1 from findText(), which clears the selection instead of
    // failing at once.
    void choose(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); }
    // The signal is emitted directly, not through a click, so this works even while the status
    // button is disabled.
    void viewStatus() { emit page->statusButton()->takeAction(0); }

    std::unique_ptr<ToolsViewConfigRateControl> page;
};
} // namespace

TEST_F(RateControl_, ANewConsoleShowsSerialKv9100Disabled)
{
    build();
    EXPECT_EQ(page->header()->context(), "Config->Third-party Rate Control");
    EXPECT_EQ(page->enableCombo()->currentText(), "Disabled");
    EXPECT_EQ(page->interfaceCombo()->currentText(), "Serial");
    EXPECT_EQ(items(page->protocolCombo()), (QStringList{"KV9100", "Varno"}));
    EXPECT_EQ(page->protocolCombo()->currentText(), "KV9100");
    EXPECT_TRUE(page->interfaceCombo()->isEnabled());
    EXPECT_TRUE(page->protocolCombo()->isEnabled());
    EXPECT_FALSE(page->statusButton()->isEnabled());
    // Filling the combo boxes from the stored values must not count as a choice by the operator,
    // so building the page stays silent.
    EXPECT_EQ(services.tones, 0);
}

TEST_F(RateControl_, EnablingLocksTheSetupAndOpensTheStatus)
{
    build();
    choose(page->enableCombo(), "Enabled");
    EXPECT_TRUE(ConfigSettings::RateCtrl::enable()->value());
    EXPECT_FALSE(page->interfaceCombo()->isEnabled());
    EXPECT_FALSE(page->protocolCombo()->isEnabled());
    EXPECT_TRUE(page->statusButton()->isEnabled());
    choose(page->enableCombo(), "Disabled");
    EXPECT_FALSE(ConfigSettings::RateCtrl::enable()->value());
    EXPECT_TRUE(page->interfaceCombo()->isEnabled());
    EXPECT_FALSE(page->statusButton()->isEnabled());
    // One tone for each of the two choices; locking and unlocking the other controls adds none.
    EXPECT_EQ(services.tones, 2);
}

TEST_F(RateControl_, CanForcesVarnoAndOffersNothingElse)
{
    build();
    choose(page->interfaceCombo(), "CAN");
    EXPECT_EQ(ConfigSettings::RateCtrl::hardwareInterface()->value(), RateControl::CAN);
    // The protocol was KV9100 until here, so the one choice of CAN has changed two stored
    // settings.
    EXPECT_EQ(ConfigSettings::RateCtrl::communicationProtocol()->value(), RateControl::Varno);
    EXPECT_EQ(items(page->protocolCombo()), QStringList{"Varno"});
    EXPECT_EQ(page->protocolCombo()->currentText(), "Varno");

    choose(page->interfaceCombo(), "Serial");
    EXPECT_EQ(items(page->protocolCombo()), (QStringList{"KV9100", "Varno"}));
    // Going back to Serial widens the list again but does not bring back the earlier KV9100; Varno
    // stays until the operator picks something else.
    EXPECT_EQ(page->protocolCombo()->currentText(), "Varno");
    choose(page->protocolCombo(), "KV9100");
    EXPECT_EQ(ConfigSettings::RateCtrl::communicationProtocol()->value(), RateControl::KV9100);
    // The three tones belong to CAN, Serial and KV9100. The forced switch to Varno and the
    // refilled lists make no sound of their own.
    EXPECT_EQ(services.tones, 3);
}

TEST_F(RateControl_, StatusTellsWhetherTheSerialControllerAnswers)
{
    build();
    choose(page->enableCombo(), "Enabled");
    // The first look comes before the controller is made to answer, the second after it, so the
    // two entries in services.shown also prove that the state is asked anew each time.
    viewStatus();
    services.controllerAnswers = true;
    services.controllerVersion = "2.14";
    viewStatus();
    EXPECT_EQ(services.shown, (QStringList{"ask|Rate Controller Status|Controller Not Found",
                                           "ask|Rate Controller Status|Software Version: 2.14"}));
}

TEST_F(RateControl_, TheControllersVersionShowsAsPlainText)
{
    build();
    // With real overlays an actual form is built, whose labels can be examined; the recorded
    // strings of the other tests could not show how the text is rendered.
    services.realOverlays = true;
    services.controllerAnswers = true;
    services.controllerVersion = "<b>3.0</b>";
    viewStatus();
    CFormWidget* form = nullptr;
    // The form is looked up among all widgets of the application by the version in its text, so
    // the test does not depend on which widget is its parent.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<CFormWidget*>(w); f && f->text().contains("3.0"))
            form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text(), "Software Version: <b>3.0</b>");
    // It stays false when no label carries the form's text, so a missing label fails the test too.
    // A QLabel left at its default format would detect the tags and show 3.0 in bold.
    bool plain = false;
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->text() == form->text())
            plain = label->textFormat() == Qt::PlainText;
    EXPECT_TRUE(plain);
}

TEST_F(RateControl_, ARunningJobLocksOnlyTheEnableChoice)
{
    build();
    emit services.jobStateChanged(true);
    EXPECT_FALSE(page->enableCombo()->isEnabled());
    // The interface choice stays usable because rate control is disabled here; it is enabling, not
    // the job, that locks it.
    EXPECT_TRUE(page->interfaceCombo()->isEnabled());
    emit services.jobStateChanged(false);
    EXPECT_TRUE(page->enableCombo()->isEnabled());
}

// The grey choice answers a tap with the reason; a usable one opens its list as before.
TEST_F(RateControl_, ATapOnTheLockedChoiceSaysTheJobMustBeClosedFirst)
{
    build();
    emit services.jobStateChanged(true);
    // A real mouse event is needed, since setCurrentIndex() would work on a disabled combo box and
    // never reach the tap handling.
    QTest::mouseClick(page->enableCombo(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown[0].toStdString(),
              QStringLiteral("info|%1|%2")
                  .arg(ToolsViewWidgets::JobLock::title(), ToolsViewWidgets::JobLock::reason())
                  .toStdString());
    EXPECT_FALSE(page->enableCombo()->view()->isVisible());
    emit services.jobStateChanged(false);
    // Clearing the record lets the check below speak for the second tap alone.
    services.shown.clear();
    QTest::mouseClick(page->enableCombo(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(services.shown.isEmpty());
    EXPECT_TRUE(page->enableCombo()->view()->isVisible());
    // The popup is closed again so that it is not still open when the page is destroyed.
    page->enableCombo()->hidePopup();
}

TEST_F(RateControl_, BackLeavesThePage)
{
    build();
    QSignalSpy back(page.get(), &ToolsViewConfigRateControl::goBack);
    emit page->header()->goBack();
    EXPECT_EQ(back.count(), 1);
}

}  // namespace RateControlPageTestFile
