// The applied-region layer: its passes by draw mask, what it cuts out of the store, the same
// coverage drawn through the GL renderer and the painter renderer, and the drawings it keeps.
#include "ShotDir.h"
#include "AppliedStoreSource.h"
#include "MapTestSupport.h"
#include "RecordingRenderer.h"
#include "MapView/CMVLayerAppliedRegion.h"
#include "MapView/CMVRendererGL.h"
#include "MapView/CMVRendererQt.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVTesselatorGL.h"
#include "MapView/CMVViewFRP.h"
#include "MapView/CMVViewRTP.h"
#include "MapView/EglHelper.h"
#include "AgData/AppliedPaths_DelayPolicy.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include <GLES2/gl2.h>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace LayerAppliedRegionTestFile {

using MapTest::CAppliedStoreSource;
using MapTest::CRecordingRenderer;
using MapView::CMVLayerAppliedRegion;
using Store = AppliedRegions::AppliedRegions;

namespace
{
const epsilonDoubleComparer kCmp(0.01);
// Where the job lies: the map origin is this point truncated to whole 100 m.
const double kFirstX = 653421.7;
const double kFirstY = 5123987.2;
const double kOriginX = 653400;
const double kOriginY = 5123900;

// A closed counter-clockwise rectangle, absolute metres.
std::unique_ptr<CompGeom::PMQT::Tree> rectangle(double x0, double y0, double x1, double y1)
{
    auto t = std::make_unique<CompGeom::PMQT::Tree>();
    const xy p[4] = {xy(x0, y0), xy(x1, y0), xy(x1, y1), xy(x0, y1)};
    for (int i = 0; i < 4; ++i)
        t->tryInsertLine(defaultDoubleComparer(), line(p[i], p[(i + 1) % 4]));
    return t;
}

std::unique_ptr<CompGeom::PMQT::Tree> triangle(const xy& a, const xy& b, const xy& c)
{
    auto t = std::make_unique<CompGeom::PMQT::Tree>();
    t->tryInsertLine(defaultDoubleComparer(), line(a, b));
    t->tryInsertLine(defaultDoubleComparer(), line(b, c));
    t->tryInsertLine(defaultDoubleComparer(), line(c, a));
    return t;
}

// Map coordinates of the job: two overlapping rectangles (40 x 30 and 30 x 30 m, 10 x 20 m in
// common) from the first point on, and a triangle of 150 m² beside them: 2050 m² covered.
const double kCovered = 1200 + 900 - 200 + 150;
void sprayJob(Store& store)
{
    const double x = kFirstX, y = kFirstY;
    store.addEpoch(rectangle(x, y, x + 40, y + 30));
    store.addEpoch(rectangle(x + 30, y + 10, x + 60, y + 40));
    store.addEpoch(triangle(xy(x + 3.3, y + 32.8), xy(x + 23.3, y + 32.8), xy(x + 3.3, y + 47.8)));
}
// The page rectangle round the job, relative to the origin: 80 x 60 m onto 320 x 240 pixels.
const float kSx = static_cast<float>(kFirstX - kOriginX - 10);
const float kSy = static_cast<float>(kFirstY - kOriginY - 10);
const float kSw = 80, kSh = 60;
const double kPixelsPerM2 = 16;

const std::array<float, 3> kFill = {0.15f, 0.25f, 1.0f};
const std::array<float, 3> kOverlap1 = {0.95f, 0.25f, 0.0f};
const std::array<float, 3> kOverlap2 = {0.45f, 0.1f, 0.0f};
const std::array<float, 3> kOutline = {0.0f, 0.0f, 0.5f};
const std::array<float, 3> kOverlapOutline1 = {0.7f, 0.0f, 0.0f};

QString shotDir()
{
    return TestShots::dir("MapView");
}

int coveredPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                ++n;
    return n;
}

// The layer in a scene with the map origin set, reading a three-level store.
class AppliedLayer : public ::testing::Test
{
protected:
    AppliedLayer()
    {
        auto owned = std::make_unique<CMVLayerAppliedRegion>(CMVLayerAppliedRegion::DefaultMask,
                                                             CMVLayerAppliedRegion::LayerId());
        layer = owned.get();
        scene.AddLayer(std::move(owned));
        scene.SetOrigin(std::trunc(kFirstX / 100) * 100, std::trunc(kFirstY / 100) * 100);
        layer->SetAppliedSource(&source);
    }
    // Pages for the recorder are large, so that the cut merges no points of the small test shapes.
    void drawPage(MapView::IMVBaseRenderer* renderer, int dw = 3200, int dh = 2400)
    {
        layer->Render(renderer, dw, dh, kSx, kSy, kSw, kSh);
    }
    bool hasColour(const std::array<float, 3>& c, bool lines) const
    {
        if (lines)
        {
            for (const auto& l : recorder.lines)
                if (l.colour == c)
                    return true;
            return false;
        }
        for (const auto& t : recorder.triangles)
            if (t.colour == c)
                return true;
        return false;
    }

    MapTest::App app;
    Store store{&kCmp, 3, false};
    CAppliedStoreSource source{store};
    MapView::CMVSceneEx scene;
    CMVLayerAppliedRegion* layer = nullptr;
    CRecordingRenderer recorder;
};
} // namespace

TEST_F(AppliedLayer, OriginAndIdentity)
{
    EXPECT_EQ(layer->GetOriginX(), kOriginX);
    EXPECT_EQ(layer->GetOriginY(), kOriginY);
    EXPECT_STREQ(layer->GetName(), "AppliedRegion");
    EXPECT_EQ(layer->GetId(), CMVLayerAppliedRegion::LayerId());
    EXPECT_EQ(__builtin_popcount(layer->GetId()), 1);

    // A new mask redraws the scene; the same one does not.
    MapView::CMVViewFRP view;
    scene.SetView(&view);
    scene.SetRenderer(&recorder);
    view.Update();
    scene.Render();
    EXPECT_FALSE(scene.IsDirty());
    layer->SetDrawMask(CMVLayerAppliedRegion::DefaultMask);
    EXPECT_FALSE(scene.IsDirty());
    layer->SetDrawMask(0x15);
    EXPECT_TRUE(scene.IsDirty());
    EXPECT_EQ(layer->GetDrawMask(), 0x15U);
    scene.SetView(nullptr);
}

TEST_F(AppliedLayer, FillsCoverTheStoreRelativeToTheOrigin)
{
    sprayJob(store);
    ASSERT_NEAR(store.appliedArea(0), kCovered, 0.01);
    drawPage(&recorder);
    // Main fill over the whole union; the overlap drawn on top in its own colour.
    double main = 0, overlap = 0;
    for (const auto& t : recorder.triangles)
    {
        EXPECT_TRUE(t.filled);
        (t.colour == kFill ? main : overlap) += t.Area();
        // Every vertex is near the origin, not in absolute metres.
        for (float v : t.v)
            EXPECT_LT(std::fabs(v), 200.0f);
    }
    EXPECT_NEAR(main, kCovered, 0.1);
    EXPECT_NEAR(overlap, 200, 0.1);
    EXPECT_TRUE(hasColour(kOverlap1, false));
    EXPECT_FALSE(hasColour(kOverlap2, false));
    EXPECT_TRUE(recorder.lines.empty());
    EXPECT_TRUE(recorder.filled);
}

TEST_F(AppliedLayer, DrawMaskSelectsThePasses)
{
    sprayJob(store);
    struct SCase
    {
        unsigned mask;
        bool fills, outlines, trianglesFilled;
    } const cases[] = {
        {0x00, false, false, true}, {0x15, false, true, true}, {0x3F, true, true, true},
        {0x6A, true, false, false}, {0x08, true, false, true}, {0x04, false, true, true},
    };
    for (const SCase& c : cases)
    {
        recorder.Clear();
        layer->SetDrawMask(c.mask);
        drawPage(&recorder);
        EXPECT_EQ(!recorder.triangles.empty(), c.fills) << std::hex << c.mask;
        EXPECT_EQ(!recorder.lines.empty(), c.outlines) << std::hex << c.mask;
        for (const auto& t : recorder.triangles)
            EXPECT_EQ(t.filled, c.trianglesFilled) << std::hex << c.mask;
        // The renderer is filled again for the following layers.
        EXPECT_TRUE(recorder.filled) << std::hex << c.mask;
        if (c.mask == 0x00)
        {
            EXPECT_TRUE(recorder.calls.empty());
        }
    }

    // Outlines: every line of both levels in the box, in their colours; the overlap's outline
    // comes after the main one.
    recorder.Clear();
    layer->SetDrawMask(0x15);
    drawPage(&recorder);
    EXPECT_TRUE(hasColour(kOutline, true));
    EXPECT_TRUE(hasColour(kOverlapOutline1, true));
    EXPECT_EQ(recorder.lines.back().colour, kOverlapOutline1);
    double perimeter = 0;
    for (const auto& l : recorder.lines)
        if (l.colour == kOutline)
            perimeter += std::hypot(l.v[2] - l.v[0], l.v[3] - l.v[1]);
    EXPECT_NEAR(perimeter, 2 * (60 + 40) + 15 + 20 + 25, 0.01);
}

TEST_F(AppliedLayer, OneLevelStoreHasNoOverlapPasses)
{
    Store single(&kCmp, 1, false);
    sprayJob(single);
    CAppliedStoreSource one(single);
    layer->SetAppliedSource(&one);
    layer->SetDrawMask(0x3F);
    drawPage(&recorder);
    EXPECT_FALSE(recorder.triangles.empty());
    for (const auto& t : recorder.triangles)
        EXPECT_EQ(t.colour, kFill);
    for (const auto& l : recorder.lines)
        EXPECT_EQ(l.colour, kOutline);
}

TEST_F(AppliedLayer, NothingToDraw)
{
    // An empty store, no store at all, and a page without a source rectangle.
    layer->SetDrawMask(0x3F);
    drawPage(&recorder);
    layer->SetAppliedSource(nullptr);
    drawPage(&recorder);
    layer->RenderWholeRegion(&recorder, 320, 240);
    EXPECT_TRUE(recorder.triangles.empty());
    EXPECT_TRUE(recorder.lines.empty());

    layer->SetAppliedSource(&source);
    sprayJob(store);
    testing::internal::CaptureStdout();
    layer->Render(&recorder, 320, 240, 0, 0, 0, 50);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "May not render as \"as applied\" region with an empty source rectangle.\n");
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(AppliedLayer, CoverageIsCutOneMetreOutsideTheBox)
{
    struct SCase
    {
        double gap;
        double area;
    } const cases[] = {{2.0, 0.0}, {0.5, 5.0}};
    for (const SCase& c : cases)
    {
        store.clearAll();
        // A 10 x 10 m patch starting the gap to the right of the page rectangle.
        const double x = kOriginX + kSx + kSw + c.gap;
        const double y = kOriginY + kSy + 20;
        store.addEpoch(rectangle(x, y, x + 10, y + 10));
        recorder.Clear();
        drawPage(&recorder);
        EXPECT_NEAR(recorder.Area(), c.area, 0.01) << c.gap;
    }
}

TEST_F(AppliedLayer, DeferredTreesAreDrawnUnderTheMainArea)
{
    // A level with nothing yet and two held-back epochs, the first without lines.
    class CSource : public MapView::IMVAppliedSource
    {
    public:
        unsigned LevelCount() const override { return 1; }
        const CompGeom::PolygonSetOps::UnionCollector& Level(unsigned) const override { return level; }
        const CompGeom::PMQT::Forest* Deferred() const override { return &forest; }
        CompGeom::PolygonSetOps::UnionCollector level{kCmp, 0, false};
        CompGeom::PMQT::Forest forest;
    } held;
    held.forest.push_back(std::make_unique<CompGeom::PMQT::Tree>());
    held.forest.push_back(rectangle(kFirstX, kFirstY, kFirstX + 12, kFirstY + 5));
    layer->SetAppliedSource(&held);
    layer->SetDrawMask(0x03);
    drawPage(&recorder);
    EXPECT_NEAR(recorder.Area(), 60, 0.01);
    ASSERT_FALSE(recorder.lines.empty());
    EXPECT_EQ(recorder.lines.size(), 4U);
    EXPECT_EQ(recorder.lines[0].colour, kOutline);

    // Through the store: a count delay holds the newest epochs back.
    AppliedPaths::CountBasedDelay delay(5);
    Store delayed(&delay, nullptr, &kCmp, 2, false);
    delayed.addDelayedEpoch(rectangle(kFirstX, kFirstY, kFirstX + 10, kFirstY + 10), xy(kFirstX, kFirstY));
    CAppliedStoreSource viaStore(delayed);
    ASSERT_TRUE(delayed.empty(0));
    layer->SetAppliedSource(&viaStore);
    layer->SetDrawMask(0x2A);
    recorder.Clear();
    drawPage(&recorder);
    EXPECT_NEAR(recorder.Area(), 100, 0.01);
}

TEST_F(AppliedLayer, WholeRegionSpansThePage)
{
    sprayJob(store);
    layer->RenderWholeRegion(&recorder, 3200, 2400);
    // The union's box is 60 x 47.8 m: the longer side spans the page, centred.
    ASSERT_EQ(recorder.world.size(), 16U);
    const float xs = 1.0f / 30.0f;
    EXPECT_NEAR(recorder.world[0], xs, 1e-6);
    EXPECT_NEAR(recorder.world[5], xs * 3200 / 2400, 1e-6);
    const double cx = kFirstX - kOriginX + 30;
    EXPECT_NEAR(recorder.world[12], -cx * xs, 1e-4);
    EXPECT_NEAR(recorder.Area(), kCovered + 200, 0.1);
}

TEST_F(AppliedLayer, PerspectiveViewCutsWithARadialPuncture)
{
    sprayJob(store);
    MapView::CMVViewRTP view;
    scene.SetView(&view);
    view.SetSize(320, 240);
    // Inside the job, heading north: the camera sees the ground from 15 m to 2 m behind the vehicle.
    scene.SetPosition(static_cast<float>(kFirstX - kOriginX + 20), static_cast<float>(kFirstY - kOriginY + 25));
    scene.SetVelocity(2, static_cast<float>(M_PI / 2));
    view.Update();
    layer->Render(&view, &recorder);
    EXPECT_EQ(recorder.projection, std::vector<float>(view.GetProjectionMatrix(), view.GetProjectionMatrix() + 16));
    // The visible ground lies inside the first rectangle: its fill is the visible box plus 1 m.
    const MapView::MVBox2f& b = view.GetVisibleAABB();
    double main = 0;
    for (const auto& t : recorder.triangles)
        main += t.colour == kFill ? t.Area() : 0.0;
    EXPECT_NEAR(main, (b.maxX - b.minX + 2) * (b.maxY - b.minY + 2), 0.5);
    scene.SetView(nullptr);
}

// The same page through GL ES 2 and through the painter: both cover the store's area at the
// page's 4 pixels per metre, and each other, within a few per cent.
TEST_F(AppliedLayer, GLAndPainterAgreeWithTheStore)
{
    sprayJob(store);
    const double expected = kCovered * kPixelsPerM2;

    ASSERT_TRUE(EglHelper::initPbuffer(EglHelper::R8G8B8A8D0, 320, 240));
    glViewport(0, 0, 320, 240);
    MapView::CMVRendererGL* gl = MapView::CMVRendererGL::Instance();
    ASSERT_TRUE(gl->Initialize());
    const float black[3] = {0, 0, 0};
    gl->Clear(black);
    drawPage(gl, 320, 240);
    gl->Finish();
    QImage glImage(320, 240, QImage::Format_RGBA8888);
    glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, glImage.bits());
    glImage = glImage.mirrored().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(gl->CheckForErrors(__FILE__, __LINE__));

    // Plan camera over the job, for people to look at.
    MapView::CMVViewFRP view;
    scene.SetView(&view);
    view.SetSize(320, 240);
    scene.SetExtents(kSx, kSy, kSx + kSw, kSy + kSh);
    view.SetCentre(kSx + kSw / 2, kSy + kSh / 2);
    // About 45 m either side of the centre: the whole job.
    view.SetZoomLevel(0.42f);
    view.Update();
    gl->Clear(black);
    layer->SetDrawMask(0x3F);
    layer->Render(&view, gl);
    gl->Finish();
    QImage planImage(320, 240, QImage::Format_RGBA8888);
    glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, planImage.bits());
    EXPECT_TRUE(planImage.mirrored().save(shotDir() + "/layer_applied_region.png"));
    scene.SetView(nullptr);
    layer->SetDrawMask(CMVLayerAppliedRegion::DefaultMask);
    gl->Release();
    EglHelper::releaseFrame();

    QImage qtImage(320, 240, QImage::Format_RGB32);
    qtImage.fill(Qt::black);
    {
        QPainter painter(&qtImage);
        MapView::CMVRendererQt* qt = MapView::CMVRendererQt::Instance();
        qt->PrepareForUpdate(&painter, 320, 240, 0, 0);
        drawPage(qt, 320, 240);
    }
    EXPECT_TRUE(glImage.save(shotDir() + "/layer_applied_region_page_gl.png"));
    EXPECT_TRUE(qtImage.save(shotDir() + "/layer_applied_region_page_qt.png"));

    const int glCovered = coveredPixels(glImage);
    const int qtCovered = coveredPixels(qtImage);
    EXPECT_NEAR(glCovered, expected, 0.03 * expected);
    EXPECT_NEAR(qtCovered, expected, 0.03 * expected);
    EXPECT_NEAR(glCovered, qtCovered, 0.03 * expected);

    // The first corner of the job lands at the same pixel in both: 10 m in from the page's
    // bottom-left corner, at 4 pixels per metre.
    const QRgb fill = qRgb(38, 64, 255);
    auto near = [](QRgb a, QRgb b)
    {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
               std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    EXPECT_TRUE(near(glImage.pixel(42, 197), fill));
    EXPECT_TRUE(near(qtImage.pixel(42, 197), fill));
    EXPECT_EQ(glImage.pixel(38, 201) & 0xFFFFFF, 0U);
    EXPECT_EQ(qtImage.pixel(38, 201) & 0xFFFFFF, 0U);
    // Inside the overlap: its colour in both.
    const QRgb over = qRgb(242, 64, 0);
    EXPECT_TRUE(near(glImage.pixel(40 + 35 * 4, 240 - (40 + 20 * 4)), over));
    EXPECT_TRUE(near(qtImage.pixel(40 + 35 * 4, 240 - (40 + 20 * 4)), over));
}

namespace
{
// The GL tesselator behind another type: a layer with it keeps nothing and draws as it cuts, every
// frame, so it shows what a kept drawing must match.
class CPlainTesselator : public MapView::IMVBaseTesselator
{
public:
    bool SetRenderer(MapView::IMVBaseRenderer* renderer) override { return m_inner->SetRenderer(renderer); }
    bool SetTolerance(float tolerance) override { return m_inner->SetTolerance(tolerance); }
    bool BeginShape() override { return m_inner->BeginShape(); }
    void EndShape() override { m_inner->EndShape(); }
    void SetXYVertexPointer(const float* vertices) override { m_inner->SetXYVertexPointer(vertices); }
    void AddContour(int first, int count) override { m_inner->AddContour(first, count); }
    void AddContour(const uint8_t* indices, int count) override { m_inner->AddContour(indices, count); }
    bool BeginContour() override { return m_inner->BeginContour(); }
    void AddToContour(float x, float y) override { m_inner->AddToContour(x, y); }
    void EndContour() override { m_inner->EndContour(); }

private:
    std::unique_ptr<MapView::CMVTesselatorGL> m_inner = MapView::CMVTesselatorGL::Create();
};

// The fixture's layer, which keeps its drawings, beside one that cuts every frame afresh and a
// plain one that cuts the visible box whole, on the same store and camera.
class KeptAppliedLayer : public AppliedLayer
{
protected:
    KeptAppliedLayer()
    {
        for (MapView::CMVSceneEx* s : {&plainScene, &freshScene})
        {
            auto owned = std::make_unique<CMVLayerAppliedRegion>(CMVLayerAppliedRegion::DefaultMask,
                                                                 CMVLayerAppliedRegion::LayerId());
            (s == &plainScene ? plain : fresh) = owned.get();
            s->AddLayer(std::move(owned));
            s->SetOrigin(std::trunc(kFirstX / 100) * 100, std::trunc(kFirstY / 100) * 100);
        }
        plain->SetTesselator(std::make_unique<CPlainTesselator>());
        for (CMVLayerAppliedRegion* l : {plain, fresh})
            l->SetAppliedSource(&source);
        // Large, so that the cut merges no corners of the small shapes.
        view.SetSize(3200, 2400);
        scene.SetView(&view);
        scene.SetExtents(kSx, kSy, kSx + kSw, kSy + kSh);
        view.SetCentre(kSx + kSw / 2, kSy + kSh / 2);
        view.SetZoomLevel(0.42f);
        // The plan view settles on its first update.
        view.Update();
    }
    ~KeptAppliedLayer() override { scene.SetView(nullptr); }

    // The kept and the fresh layer's frame through recorders; empty when they drew the same calls
    // and triangles.
    std::string differences(MapView::CMVBaseView& camera)
    {
        camera.Update();
        CRecordingRenderer kept, afresh;
        layer->Render(&camera, &kept);
        fresh->Reset();
        fresh->Render(&camera, &afresh);
        if (kept.calls != afresh.calls)
            return "calls differ";
        if (kept.triangles.size() != afresh.triangles.size())
            return "triangle counts differ";
        for (std::size_t i = 0; i < kept.triangles.size(); ++i)
            if (kept.triangles[i].v != afresh.triangles[i].v || kept.triangles[i].colour != afresh.triangles[i].colour)
                return "triangle " + std::to_string(i) + " differs";
        lastArea = kept.Area();
        return std::string();
    }
    void setOrigin(double x, double y)
    {
        for (MapView::CMVSceneEx* s : {&scene, &plainScene, &freshScene})
            s->SetOrigin(x, y);
    }
    void setDrawMask(unsigned mask)
    {
        for (CMVLayerAppliedRegion* l : {layer, plain, fresh})
            l->SetDrawMask(mask);
    }

    MapView::CMVSceneEx plainScene;
    MapView::CMVSceneEx freshScene;
    CMVLayerAppliedRegion* plain = nullptr;
    CMVLayerAppliedRegion* fresh = nullptr;
    MapView::CMVViewFRP view;
    double lastArea = 0;
};
} // namespace

// Whatever changed between two frames, store or camera, the kept drawing is the one a fresh cut
// makes; a repeated frame draws it again.
TEST_F(KeptAppliedLayer, KeptDrawingFollowsTheStoreAndTheCamera)
{
    sprayJob(store);
    const double x = kFirstX, y = kFirstY;
    struct SStep
    {
        const char* what;
        std::function<void()> change;
        double area; // drawn, m², every level; < 0: not checked
    } const steps[] = {
        {"first frame", [] {}, kCovered + 200},
        {"the same frame", [] {}, kCovered + 200},
        {"coverage added", [&] { store.addEpoch(rectangle(x - 10, y, x, y + 10)); }, kCovered + 300},
        {"an overlap added", [&] { store.addEpoch(rectangle(x - 10, y, x - 5, y + 10)); }, kCovered + 350},
        {"camera moved", [&] { view.SetCentre(kSx + kSw / 2 + 25, kSy + kSh / 2); }, -1},
        {"camera zoomed", [&] { view.SetZoomLevel(0.2f); }, -1},
        {"origin moved", [&] { setOrigin(kOriginX - 100, kOriginY); }, -1},
        {"store cleared", [&] { store.clearAll(); }, 0},
        {"sprayed again", [&] { sprayJob(store); }, -1},
        {"draw mask changed", [&] { setDrawMask(0x6A); }, -1},
    };
    for (const SStep& s : steps)
    {
        s.change();
        EXPECT_EQ(differences(view), "") << s.what;
        if (s.area >= 0)
        {
            EXPECT_NEAR(lastArea, s.area, 0.1) << s.what;
        }
    }

    // The driving view moves with the vehicle every fix.
    MapView::CMVViewRTP driving;
    scene.SetView(&driving);
    driving.SetSize(320, 240);
    for (int step = 0; step < 3; ++step)
    {
        scene.SetPosition(static_cast<float>(kFirstX - kOriginX + 20), static_cast<float>(kFirstY - kOriginY + 5 * step));
        scene.SetVelocity(2, static_cast<float>(M_PI / 2));
        EXPECT_EQ(differences(driving), "") << "driving view, step " << step;
    }
    scene.SetView(&view);
}

// A hole wider than a tile: the tiles inside it meet no line and are drawn from one look at the
// tree; filling the hole takes away lines only round them.
TEST_F(KeptAppliedLayer, TilesWithoutLinesFollowAHoleFilled)
{
    const double x = kFirstX, y = kFirstY;
    for (const auto& r : {std::array<double, 4>{0, 0, 10, 48}, {50, 0, 60, 48}, {0, 0, 60, 8}, {0, 40, 60, 48}})
        store.addEpoch(rectangle(x + r[0], y + r[1], x + r[2], y + r[3]));
    EXPECT_EQ(differences(view), "");
    // 60 x 48 less the 40 x 32 hole, and the four corners twice.
    EXPECT_NEAR(lastArea, 2880 - 1280 + 4 * 80, 0.1);
    const std::size_t cut = layer->TilesCut();
    EXPECT_EQ(differences(view), "");
    EXPECT_EQ(layer->TilesCut(), cut);

    store.addEpoch(rectangle(x + 9, y + 7, x + 51, y + 41));
    EXPECT_EQ(differences(view), "") << "hole filled";
    EXPECT_GT(lastArea, 2880 + 4 * 80);
    store.addEpoch(rectangle(x + 20, y + 20, x + 30, y + 30));
    EXPECT_EQ(differences(view), "") << "overlap inside the filled hole";
}

// Held-back epochs move up the delay queue fix by fix and leave it into the union.
TEST_F(KeptAppliedLayer, KeptEpochsFollowTheDelayQueue)
{
    AppliedPaths::CountBasedDelay delay(2);
    Store delayed(&delay, nullptr, &kCmp, 2, false);
    CAppliedStoreSource viaStore(delayed);
    for (CMVLayerAppliedRegion* l : {layer, plain, fresh})
        l->SetAppliedSource(&viaStore);
    for (int k = 0; k < 5; ++k)
    {
        const double x = kFirstX + 8 * k;
        delayed.addDelayedEpoch(rectangle(x, kFirstY, x + 10, kFirstY + 10), xy(x, kFirstY));
        EXPECT_EQ(differences(view), "") << "epoch " << k;
        // Every epoch so far shows, held back or united.
        EXPECT_GE(lastArea, 80.0 * k + 100 - 0.1) << "epoch " << k;
    }
    delayed.vReleaseDelayedEpochs();
    EXPECT_EQ(differences(view), "") << "released";
}

// The pixels of kept frames are those of frames cut afresh, and those of the visible box cut whole:
// tiles fill up to each other without a seam. A small addition cuts only the tiles it meets.
TEST_F(KeptAppliedLayer, KeptFramesDrawTheSamePixels)
{
    sprayJob(store);
    view.SetSize(320, 240);
    ASSERT_TRUE(EglHelper::initPbuffer(EglHelper::R8G8B8A8D0, 320, 240));
    glViewport(0, 0, 320, 240);
    MapView::CMVRendererGL* gl = MapView::CMVRendererGL::Instance();
    ASSERT_TRUE(gl->Initialize());
    const auto frame = [&](CMVLayerAppliedRegion* l)
    {
        const float black[3] = {0, 0, 0};
        view.Update();
        gl->Clear(black);
        if (l == fresh)
            l->Reset();
        l->Render(&view, gl);
        gl->Finish();
        QImage image(320, 240, QImage::Format_RGBA8888);
        glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        return image;
    };
    setDrawMask(0x3F);
    const QImage first = frame(layer);
    const std::size_t tiles = layer->TilesCut();
    // The shapes span several tiles each way.
    EXPECT_GE(tiles, 12u);
    EXPECT_GT(coveredPixels(first), 10000);
    EXPECT_TRUE(first == frame(layer));
    EXPECT_EQ(layer->TilesCut(), tiles);
    EXPECT_TRUE(first == frame(fresh));
    EXPECT_TRUE(first == frame(plain));

    const double x = kFirstX, y = kFirstY;
    struct SAddition
    {
        const char* what;
        double x0, y0, x1, y1;
    } const additions[] = {
        {"beside the coverage", x - 10, y, x, y + 10},
        {"a small overlap", x + 1, y + 1, x + 2, y + 2},
        {"a strip across tiles", x + 20, y + 2, x + 45, y + 4},
    };
    QImage before = first;
    for (const SAddition& a : additions)
    {
        const std::size_t cut = layer->TilesCut();
        store.addEpoch(rectangle(a.x0, a.y0, a.x1, a.y1));
        const QImage kept = frame(layer);
        EXPECT_FALSE(kept == before) << a.what;
        EXPECT_TRUE(kept == frame(fresh)) << a.what;
        EXPECT_TRUE(kept == frame(plain)) << a.what;
        // Level 0 and the overlap level: the tiles the addition met, not all of them.
        EXPECT_GT(layer->TilesCut(), cut) << a.what;
        EXPECT_LT(layer->TilesCut() - cut, tiles / 2) << a.what;
        before = kept;
    }
    // A pan and a zoom cut the coverage again: the same pixels as a fresh cut.
    struct SMove
    {
        const char* what;
        std::function<void()> move;
    } const moves[] = {
        {"panned", [&] { view.SetCentre(kSx + kSw / 2 + 7.3f, kSy + kSh / 2 - 4.1f); }},
        {"zoomed in", [&] { view.SetZoomLevel(0.25f); }},
        {"panned again", [&] { view.SetCentre(kSx + kSw / 2 - 11.7f, kSy + kSh / 2 + 3.2f); }},
    };
    for (const SMove& m : moves)
    {
        m.move();
        const QImage kept = frame(layer);
        EXPECT_FALSE(kept == before) << m.what;
        EXPECT_GT(coveredPixels(kept), 10000) << m.what;
        EXPECT_TRUE(kept == frame(fresh)) << m.what;
        before = kept;
    }
    EXPECT_FALSE(gl->CheckForErrors(__FILE__, __LINE__));
    gl->Release();
    EglHelper::releaseFrame();
}

}  // namespace LayerAppliedRegionTestFile
