// The configuration menu: the console's module and guidance areas. Buttons of areas whose module
// or signal is missing are disabled, and follow every later probe result.
#pragma once

#include "ToolsPages/ToolsViewBase.h"
#include "ToolsPages/ToolsViewMenuBase.h"

namespace ToolsViewWidgets
{
// A forward declaration is enough, as this header only stores and returns a pointer to it.
class ToolsViewConfigRateControl;

// Inherits twice: the menu base is the widget with the header, the button grid and the page stack,
// and the interface is what the areas receive as their parent.
class ToolsViewConfiguration : public ToolsViewMenuBase, public ToolsViewBaseParentInterface
{
    Q_OBJECT

public:
    explicit ToolsViewConfiguration(QWidget* parent);
    QString parentTitle() const override;

    // The button getters never return null once the constructor is done. The lightbar button
    // exists even in the variant that does not place it, where it is merely hidden.
    ToolsViewMenuButton* implementButton() const { return m_implementButton; }
    ToolsViewMenuButton* autoSteerButton() const { return m_autoSteerButton; }
    ToolsViewMenuButton* tiltButton() const { return m_tiltButton; }
    ToolsViewMenuButton* lightbarButton() const { return m_lightbarButton; }
    ToolsViewMenuButton* gpsButton() const { return m_gpsButton; }
    ToolsViewMenuButton* videoButton() const { return m_videoButton; }
    ToolsViewMenuButton* rateControlButton() const { return m_rateControlButton; }
    ToolsViewMenuButton* tipButton() const { return m_tipButton; }
    ToolsViewMenuButton* sensorsButton() const { return m_sensorsButton; }

    // Areas are returned as their common base, which is also all the menu needs for goBack and
    // openArea().
    ToolsViewBase* implementArea() const { return m_implement; }
    ToolsViewBase* lightbarArea() const { return m_lightbar; }
    ToolsViewBase* autoSteerArea() const { return m_autoSteer; }
    ToolsViewBase* tiltArea() const { return m_tilt; }
    ToolsViewBase* gpsArea() const { return m_gps; }
    ToolsViewBase* videoArea() const { return m_video; }
    // Has its own type because this page is not handled as a ToolsViewBase: it is opened and
    // connected separately.
    ToolsViewConfigRateControl* rateControlPage() const { return m_rateControl; }
    ToolsViewBase* sensorsArea() const { return m_sensors; }
    ToolsViewBase* tipArea() const { return m_tip; }

protected slots:
    void retranslate() override;

private slots:
    void showImplementPage();
    void showLightbarPage();
    void showAutoSteerPage();
    void showTiltPage();
    void showGpsPage();
    void showVideoPage();
    void showRateControlPage();
    void showSensorsPage();
    void showTipPage();
    // The update slots take no arguments and read the current state from ToolsServices. That lets
    // the constructor call them directly and lets them serve signals whatever these carry.
    void updateAutoSteerButton();
    void updateTiltButton();
    void updateVideoButton();
    void updateSensorsButton();
    void updateTipButton();

private:
    // None of these pointers has an initialiser. The constructor must assign them all before it
    // calls retranslate() or an update slot, which use them unchecked.
    ToolsViewMenuButton* m_implementButton;
    ToolsViewMenuButton* m_autoSteerButton;
    ToolsViewMenuButton* m_tiltButton;
    ToolsViewMenuButton* m_lightbarButton;
    ToolsViewMenuButton* m_gpsButton;
    ToolsViewMenuButton* m_videoButton;
    ToolsViewMenuButton* m_rateControlButton;
    ToolsViewMenuButton* m_tipButton;
    ToolsViewMenuButton* m_sensorsButton;
    ToolsViewBase* m_implement;
    ToolsViewBase* m_lightbar;
    ToolsViewBase* m_autoSteer;
    ToolsViewBase* m_tilt;
    ToolsViewBase* m_gps;
    ToolsViewBase* m_video;
    ToolsViewConfigRateControl* m_rateControl;
    ToolsViewBase* m_sensors;
    ToolsViewBase* m_tip;
};
} // namespace ToolsViewWidgets
