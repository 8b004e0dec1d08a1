// The implement page on the console's own services: four dynamic section driver modules on the
// simulated bus drive sixty sections, of which the page offers fifteen.
#include "../Widgets/SoundTestRig.h"
#include "TestEnv.h"

#include "ConfigSettings/ImplementSettings.h"
#include "HardwareQt/PvaProvider.h"
#include "Widgets/COverlayManager.h"
#include "Common/ScreenScaling.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewConfigImplement.h"
#include "ToolsPages/ToolsViewConfigImplement_Standard.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimSectionModule.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace ImplementModuleTestFile {

using namespace ToolsViewWidgets;

// Builds the implement area on live services, waits for its main page to fill the sections combo
// from the simulated modules, then picks a count the page has to turn down. Lifetimes carry the
// set-up: rig, board and modules exist before the services start, and the application outlives the
// window and the area. The settings are written before the area is built, so the page starts from
// three sections.
TEST(ImplementModule, SixtySectionsOfferFifteen)
{
    SoundTestRig rig;
    BoardSim::CSimBoard board;
    std::vector<std::unique_ptr<SimModules::CSimSectionModule>> modules;
    for (uint8_t address : {182, 183, 184, 185})
        modules.push_back(std::make_unique<SimModules::CSimSectionModule>(board.folder(), address));
    // Qt picks its platform plugin when the QApplication is constructed, so this has to come first
    // for a run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TestEnv::vFreshServices();
    int argc = 1;
    char arg0[] = "test_ToolsPages";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    QWidget window;
    COverlayManager::vInitialize(&window);
    ConfigSettings::BoomCommon::boomSections()->setValue(3);
    for (int i = 0; i < 3; ++i)
        ConfigSettings::BoomCommon::sectionWidth(i)->setValue(0.4f);

    auto area = std::make_unique<ToolsViewConfigImplement>(nullptr, nullptr);
    auto* main = dynamic_cast<ToolsViewConfigImplement_Standard*>(area->getPage(0));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(TestEnv::bEventually(
        [&]
        {
            // No exec() loop runs here, so each poll has to deliver the pending events itself.
            QCoreApplication::processEvents();
            return main->sectionsCombo()->count() > 0;
        }));
    EXPECT_EQ(VaxmorModules::pvaProvider()->activeProviderSections(), 60);
    EXPECT_EQ(main->sectionsCombo()->count(), 15);
    EXPECT_EQ(main->sectionsCombo()->itemText(14), "15");
    EXPECT_FALSE(main->sectionsCombo()->isHidden());

    // Two sections of 0.4 m are narrower than any guidance width.
    main->sectionsCombo()->setCurrentIndex(1);
    // Index 1 is the entry "2", worth 0.8 m, so the setting stays at 3 and the combo steps back to
    // match.
    EXPECT_EQ(ConfigSettings::BoomCommon::boomSections()->value(), 3);
    EXPECT_EQ(main->sectionsCombo()->currentText(), "3");
    // The area goes before the overlay manager, and both go before the window and the application
    // leave scope.
    area.reset();
    COverlayManager::vDestroy();
}

}  // namespace ImplementModuleTestFile
