// The line, grid and overlay layers in one scene under the two map controls: the plan control
// hides the perspective-only layers, the perspective control the scaling grid, and both show the
// field's lines. The ids the controls name must be the ones the layers took.
#include "MapTestSupport.h"
#include "MapView/CMVControlFRP.h"
#include "MapView/CMVControlRTP.h"
#include "MapView/CMVLayerABPoints.h"
#include "MapView/CMVLayerBoundary.h"
#include "MapView/CMVLayerCompass.h"
#include "MapView/CMVLayerFadingGrid.h"
#include "MapView/CMVLayerGuideline.h"
#include "MapView/CMVLayerHorizon.h"
#include "MapView/CMVLayerScalingGrid.h"
#include "MapView/CMVSceneEx.h"

#include <gtest/gtest.h>

#include <memory>

namespace LayerVisibilityTestFile {

using namespace MapView;

// Builds one scene of seven layers, activates two controls on it in turn and looks up by name
// which layers are visible after each step. Both controls hold the same scene, so the layers'
// visibility is shared state and the second activation starts from what the first one left. The
// ids are checked for common bits before either control exists.
TEST(LayerVisibility, EachControlShowsItsLayers)
{
    // Declared first so that it is destroyed last, after the controls, buffers and scene.
    MapTest::App app;
    CMVSceneEx scene;
    scene.AddLayer(std::make_unique<CMVLayerHorizon>(CMVLayerHorizon::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerScalingGrid>(CMVLayerScalingGrid::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerFadingGrid>(CMVLayerFadingGrid::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerBoundary>(CMVLayerBoundary::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerGuideline>(CMVLayerGuideline::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerABPoints>(CMVLayerABPoints::LayerId()));
    scene.AddLayer(std::make_unique<CMVLayerCompass>(CMVLayerCompass::LayerId()));
    uint32_t all = 0;
    for (int i = 0; i < scene.GetLayerCount(); ++i)
    {
        // Ids are treated as bit masks. With 1 and 2 collected, all is 3; a further 4 gives 0 and
        // passes, while a second 2 gives 2 and fails.
        EXPECT_EQ(all & scene.GetLayer(i)->GetId(), 0U) << scene.GetLayer(i)->GetName();
        all |= scene.GetLayer(i)->GetId();
    }

    const auto shown = [&scene](const char* name)
    {
        for (int i = 0; i < scene.GetLayerCount(); ++i)
            if (std::string(scene.GetLayer(i)->GetName()) == name)
                return scene.GetLayer(i)->IsVisible();
        // A misspelt or missing name must fail here, since the false returned below would satisfy
        // the EXPECT_FALSE checks.
        ADD_FAILURE() << name;
        return false;
    };
    MapTest::CCountingBuffer planBuffer, perspectiveBuffer;
    CMVControlFRP plan(&scene, &planBuffer, false);
    CMVControlRTP perspective(&scene, &perspectiveBuffer, false);

    plan.Activate();
    for (const char* name : {"Boundary", "Guideline", "ABPoints", "ScalingGrid"})
        EXPECT_TRUE(shown(name)) << "plan " << name;
    for (const char* name : {"Compass", "FadingGrid", "Horizon"})
        EXPECT_FALSE(shown(name)) << "plan " << name;

    // The plan control is not deactivated first, so ScalingGrid, visible until now, has to be
    // hidden by this switch.
    perspective.Activate();
    for (const char* name : {"Boundary", "Guideline", "ABPoints", "Compass", "FadingGrid", "Horizon"})
        EXPECT_TRUE(shown(name)) << "perspective " << name;
    EXPECT_FALSE(shown("ScalingGrid"));
    perspective.Deactivate();
}

}  // namespace LayerVisibilityTestFile
