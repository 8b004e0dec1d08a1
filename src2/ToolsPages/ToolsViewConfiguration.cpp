/*
 * Builds a two-column menu of buttons, each of which opens one configuration area kept in a shared
 * stack. The constructor creates the areas and buttons, places them, subscribes to the probe
 * signals of ToolsServices and then sets the texts and shows the top page. A pressed button runs
 * its show slot, which brings the area to the front, and the area's goBack signal leads to the top
 * page again. The update slots hold no state of their own: they read ToolsServices afresh and
 * enable or disable their button.
 */
#include "ToolsPages/ToolsViewConfiguration.h"

#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigAutoSteer.h"
#include "ToolsPages/ToolsViewConfigGps.h"
#include "ToolsPages/ToolsViewConfigImplement.h"
#include "ToolsPages/ToolsViewConfigLightbar.h"
#include "ToolsPages/ToolsViewConfigRateControl.h"
#include "ToolsPages/ToolsViewConfigSensors.h"
#include "ToolsPages/ToolsViewConfigTilt.h"
#include "ToolsPages/ToolsViewConfigTip.h"
#include "ToolsPages/ToolsViewConfigVideo.h"

#include <QGridLayout>
#include <QStackedLayout>

namespace ToolsViewWidgets
{

ToolsViewConfiguration::ToolsViewConfiguration(QWidget* parent) : ToolsViewMenuBase(parent)
{
    // The areas are handed the interface side of this object, while the rate-control page below is
    // handed the widget side.
    ToolsViewBaseParentInterface* self = this;
    m_implement = new ToolsViewConfigImplement(self, nullptr);
    m_lightbar = new ToolsViewConfigLightbar(self, nullptr);
    m_autoSteer = new ToolsViewConfigAutoSteer(self, nullptr);
    m_tilt = new ToolsViewConfigTilt(self, nullptr);
    m_gps = new ToolsViewConfigGps(self, nullptr);
    m_tip = new ToolsViewConfigTip(self, nullptr);
    m_sensors = new ToolsViewConfigSensors(self, nullptr);
    m_video = new ToolsViewConfigVideo(self, nullptr);
    m_rateControl = new ToolsViewConfigRateControl(this);

    // The rate-control page is not held as a ToolsViewBase, so it cannot join this list and its
    // goBack is connected separately below.
    for (ToolsViewBase* area : {m_implement, m_lightbar, m_autoSteer, m_tilt, m_gps, m_tip, m_sensors, m_video})
        svCheckConnected(connect(area, &ToolsViewBase::goBack, this, &ToolsViewConfiguration::showTopPage));
    svCheckConnected(
        connect(m_rateControl, &ToolsViewConfigRateControl::goBack, this, &ToolsViewConfiguration::showTopPage));

    // The element type is spelled out because the list mixes ToolsViewBase pointers with a
    // ToolsViewConfigRateControl pointer, from which no common type could be deduced. The areas
    // were made without a parent and get one by being added here.
    for (QWidget* area : std::initializer_list<QWidget*>{m_implement, m_lightbar, m_autoSteer, m_tilt, m_gps, m_video,
                                                         m_tip, m_sensors, m_rateControl})
        m_menuStack->addWidget(area);

    using Slot = void (ToolsViewConfiguration::*)();
    // Makes a button without parent or text and ties it to its show slot. The parent comes with
    // the placement in the grid, the text with retranslate().
    const auto button = [this](Slot slot)
    {
        auto* b = new ToolsViewMenuButton(nullptr);
        // takeAction is overloaded, so qOverload picks the int form. The show slots take no
        // argument and Qt drops the value.
        svCheckConnected(connect(b, qOverload<int>(&QuenmarkPushButton::takeAction), this, slot));
        return b;
    };
    m_implementButton = button(&ToolsViewConfiguration::showImplementPage);
    m_autoSteerButton = button(&ToolsViewConfiguration::showAutoSteerPage);
    m_tiltButton = button(&ToolsViewConfiguration::showTiltPage);
    m_lightbarButton = button(&ToolsViewConfiguration::showLightbarPage);
    m_gpsButton = button(&ToolsViewConfiguration::showGpsPage);
    m_videoButton = button(&ToolsViewConfiguration::showVideoPage);
    m_rateControlButton = button(&ToolsViewConfiguration::showRateControlPage);
    m_tipButton = button(&ToolsViewConfiguration::showTipPage);
    m_tipButton->setEnabled(false);
    m_sensorsButton = button(&ToolsViewConfiguration::showSensorsPage);

    // Read once, while the menu is built: the variant decides which buttons are placed, and
    // nothing here moves them later.
    const bool standard = ToolsServices::instance().standardVariant();
    // The position in this list decides the cell: row i / 2, column i % 2. The video button at
    // index 5 thus lands in row 2, column 1.
    QList<ToolsViewMenuButton*> order{m_implementButton, m_lightbarButton, m_autoSteerButton, m_tiltButton,
                                      m_gpsButton,       m_videoButton,    m_sensorsButton,   m_tipButton,
                                      m_rateControlButton};
    if (!standard)
    {
        // Removed before the placement so that no cell stays empty: the later buttons move up by
        // one, which puts auto steer in row 0, column 1 and rate control, now at index 7, in row
        // 3, column 1.
        order.removeOne(m_lightbarButton);
        // Kept out of every layout, it must not show up as a window of its own.
        m_lightbarButton->setParent(m_buttonGrid);
        // Hidden rather than deleted, because retranslate() still sets its text and
        // lightbarButton() still returns it.
        m_lightbarButton->hide();
    }
    // The rate-control button comes last so its page can be reached at all.
    for (int i = 0; i < order.size(); ++i)
        m_buttonGrid->gridLayout()->addWidget(order.at(i), i / 2, i % 2);

    ToolsServices& services = ToolsServices::instance();
    svCheckConnected(
        connect(&services, &ToolsServices::ioModuleProbeFinished, this, &ToolsViewConfiguration::updateSensorsButton));
    // The signals report later results only, so each update slot is also called once directly.
    // Without that a button would keep its initial state until the next probe.
    updateSensorsButton();
    svCheckConnected(connect(&services, &ToolsServices::cameraSelectorProbeFinished, this,
                             &ToolsViewConfiguration::updateVideoButton));
    updateVideoButton();
    svCheckConnected(connect(&services, &ToolsServices::autoSteerProbeFinished, this,
                             &ToolsViewConfiguration::updateAutoSteerButton));
    // The same probe drives two buttons, since auto steer and tilt both depend on the steering
    // module but accept different types of it.
    svCheckConnected(
        connect(&services, &ToolsServices::autoSteerProbeFinished, this, &ToolsViewConfiguration::updateTiltButton));
    updateAutoSteerButton();
    updateTiltButton();
    svCheckConnected(connect(&services, &ToolsServices::systemPressureSensorChanged, this,
                             &ToolsViewConfiguration::updateTipButton));
    updateTipButton();

    // Must follow the creation of all buttons, as it uses every one of them without a null check.
    retranslate();
    showTopPage();
}

QString ToolsViewConfiguration::parentTitle() const
{
    return tr("Config", "pathway text");
}

// Sets the menu header and all nine button texts, including that of a lightbar button kept out of
// the grid. The areas are not touched from here.
void ToolsViewConfiguration::retranslate()
{
    m_header->setContext(tr("Configuration", "menu header"));
    m_implementButton->setText(tr("Implement", "menu button"));
    m_autoSteerButton->setText(tr("Assisted/Auto Steering", "menu button"));
    m_tiltButton->setText(tr("Tilt Correction", "menu button"));
    m_lightbarButton->setText(tr("Lightbar", "menu button"));
    m_gpsButton->setText(tr("GPS", "menu button"));
    m_videoButton->setText(tr("Video", "menu button"));
    m_rateControlButton->setText(tr("Third-party Rate Control", "menu button"));
    m_tipButton->setText(tr("Droplet Size Monitor", "menu button"));
    m_sensorsButton->setText(tr("Sensors", "menu button"));
}

void ToolsViewConfiguration::showImplementPage()
{
    openArea(m_implement);
}

void ToolsViewConfiguration::showLightbarPage()
{
    openArea(m_lightbar);
}

void ToolsViewConfiguration::showAutoSteerPage()
{
    openArea(m_autoSteer);
}

void ToolsViewConfiguration::showTiltPage()
{
    openArea(m_tilt);
}

void ToolsViewConfiguration::showGpsPage()
{
    openArea(m_gps);
}

void ToolsViewConfiguration::showVideoPage()
{
    openArea(m_video);
}

// Switches the stack directly instead of going through openArea(), which the other show slots call
// with a ToolsViewBase.
void ToolsViewConfiguration::showRateControlPage()
{
    m_menuStack->setCurrentWidget(m_rateControl);
}

void ToolsViewConfiguration::showSensorsPage()
{
    openArea(m_sensors);
}

void ToolsViewConfiguration::showTipPage()
{
    openArea(m_tip);
}

// Needs a compatible module of type 1. A compatible module of type 2 leaves this button disabled
// but enables the tilt button.
void ToolsViewConfiguration::updateAutoSteerButton()
{
    const ToolsServices& services = ToolsServices::instance();
    m_autoSteerButton->setEnabled(services.autoSteerCompatible() && services.autoSteerModuleType() == 1);
}

// Accepts type 1 or 2, so whenever auto steer is enabled tilt is as well, but not the other way
// round.
void ToolsViewConfiguration::updateTiltButton()
{
    const ToolsServices& services = ToolsServices::instance();
    const int kind = services.autoSteerModuleType();
    m_tiltButton->setEnabled(services.autoSteerCompatible() && (kind == 1 || kind == 2));
}

// Either source is enough: without a selector, a signal at the console's own input still opens the
// page. Both are read again each time a selector probe finishes.
void ToolsViewConfiguration::updateVideoButton()
{
    const ToolsServices& services = ToolsServices::instance();
    m_videoButton->setEnabled(services.cameraSelectorFound() || services.consoleVideoSignal());
}

// A module that was found but is not compatible leaves the button disabled.
void ToolsViewConfiguration::updateSensorsButton()
{
    m_sensorsButton->setEnabled(ToolsServices::instance().ioModuleCompatible());
}

void ToolsViewConfiguration::updateTipButton()
{
    m_tipButton->setEnabled(ToolsServices::instance().haveSystemPressureSensor());
}

} // namespace ToolsViewWidgets
