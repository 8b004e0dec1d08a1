// The tools tab on the console's own services: the job manager's state and the rate-control
// model's sensor report reach the pages without a test standing in for them.
#include "../Widgets/SoundTestRig.h"

#include "Jobs/JobManager.h"
#include "Model/RateControlModel.h"
#include "Widgets/COverlayManager.h"
#include "Common/ScreenScaling.h"
#include "TestEnv.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewConfigRateControl.h"
#include "ToolsPages/ToolsViewConfiguration.h"
#include "boardsim/SimBoard.h"

#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace ConsoleServicesTestFile {

using namespace ToolsViewWidgets;

TEST(ConsoleServices, JobStateAndSensorReportReachThePages)
{
    SoundTestRig rig;
    BoardSim::CSimBoard board; // the providers' CAN bus, with no module on it
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TestEnv::vFreshServices();
    int argc = 1;
    char arg0[] = "test_ToolsPages";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    auto tab = std::make_unique<ToolsView>(nullptr);
    ToolsViewConfiguration* menu = tab->configurationMenu();
    EXPECT_FALSE(menu->tipButton()->isEnabled());
    EXPECT_FALSE(menu->autoSteerButton()->isEnabled()); // no steering controller on this desk

    RateControlModel::model().setHaveSystemPressureSensor(true);
    EXPECT_TRUE(menu->tipButton()->isEnabled());

    emit QMJM::manager().jobStateChanged(true);
    EXPECT_FALSE(menu->rateControlPage()->enableCombo()->isEnabled());
    emit QMJM::manager().jobStateChanged(false);
    EXPECT_TRUE(menu->rateControlPage()->enableCombo()->isEnabled());
    tab.reset();
}

}  // namespace ConsoleServicesTestFile
