/*
 * Shows a box per camera with its picture, a mirror and a flip check box, and stores each toggle
 * at once in the Cameras settings. A camera's index ties together its table row, widgets and
 * settings. The camera selector probe, reported through ToolsServices, decides how many boxes are
 * visible; the page only listens for the result.
 */
#include "ToolsPages/ToolsViewConfigVideo_MainPage.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{
namespace
{
// The toggled signal passes just the new state, not which camera it came from, so each camera
// brings its own pair of slots.
struct Camera
{
    const char* picture;
    void (ToolsViewConfigVideo_MainPage::*mirror)(bool);
    void (ToolsViewConfigVideo_MainPage::*flip)(bool);
};

QHBoxLayout* centred(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    return row;
}
} // namespace

ToolsViewConfigVideo_MainPage::ToolsViewConfigVideo_MainPage(QWidget* parent) : ToolsViewPageScrolling(parent)
{
    using P = ToolsViewConfigVideo_MainPage;
    // The order matters: the position in this table is the index used to read the camera's
    // settings.
    const Camera cameras[kCameras] = {
        {":/images/camera_a.svg", &P::mirrorCameraAToggled, &P::flipCameraAToggled},
        {":/images/camera_b.svg", &P::mirrorCameraBToggled, &P::flipCameraBToggled},
        {":/images/camera_c.svg", &P::mirrorCameraCToggled, &P::flipCameraCToggled},
        {":/images/camera_d.svg", &P::mirrorCameraDToggled, &P::flipCameraDToggled},
        {":/images/camera_e.svg", &P::mirrorCameraEToggled, &P::flipCameraEToggled},
        {":/images/camera_f.svg", &P::mirrorCameraFToggled, &P::flipCameraFToggled},
        {":/images/camera_g.svg", &P::mirrorCameraGToggled, &P::flipCameraGToggled},
        {":/images/camera_h.svg", &P::mirrorCameraHToggled, &P::flipCameraHToggled},
    };
    for (int i = 0; i < kCameras; ++i)
        m_cameras[i] = createCamera(i, cameras[i].picture, cameras[i].mirror, cameras[i].flip);

    auto* layout = new QVBoxLayout(m_contentWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Geometry::scaleHeight(2));
    // Two rows of four: cameras 0 to 3, then 4 to 7. These numbers are fixed, so a different
    // kCameras needs a new layout here.
    for (int first : {0, 4})
    {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Geometry::scaleWidth(2));
        row->addStretch();
        for (int i = first; i < first + 4; ++i)
            row->addWidget(m_cameras[i]);
        row->addStretch();
        layout->addLayout(row);
    }
    layout->addStretch();

    // The constructor hides no box itself; the number shown is set when this signal arrives.
    svCheckConnected(connect(&ToolsServices::instance(), &ToolsServices::cameraSelectorProbeFinished, this,
                             &ToolsViewConfigVideo_MainPage::cameraSelectorProbeFinished));
}

// Fills m_mirror and m_flip at the index as well as returning the finished box, which the caller
// keeps and places.
QGroupBox* ToolsViewConfigVideo_MainPage::createCamera(int index, const char* picture, ToggleSlot mirrorSlot,
                                                       ToggleSlot flipSlot)
{
    auto* image = new QLabel;
    image->setPixmap(ImageCache::pixmap(picture, Quenmark::Common::scaledSize20x20b()));

    const auto toggle = [](const char* icon, bool checked)
    {
        auto* box = new CustomCheckBox;
        box->setIcon(QIcon(ImageCache::pixmap(icon, Quenmark::Common::iconSize())));
        box->setIconSize(Quenmark::Common::iconSize());
        box->setChecked(checked);
        return box;
    };
    // Checked before they are connected: building the page writes nothing.
    m_mirror[index] = toggle(":/images/abc_reflect.svg", ConfigSettings::Cameras::mirrored(index)->value());
    m_flip[index] = toggle(":/images/abc_flip.svg", ConfigSettings::Cameras::flipped(index)->value());
    svCheckConnected(connect(m_mirror[index], &CustomCheckBox::toggled, this, mirrorSlot));
    svCheckConnected(connect(m_flip[index], &CustomCheckBox::toggled, this, flipSlot));

    auto* layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(centred(image));
    layout->addLayout(centred(m_mirror[index]));
    layout->addLayout(centred(m_flip[index]));
    auto* box = new QGroupBox;
    // Taking over the layout makes the box the parent of the picture and both check boxes, which
    // were created without one.
    box->setLayout(layout);
    return box;
}

QString ToolsViewConfigVideo_MainPage::title() const
{
    return tr("Video", "pathway text");
}

// The page body holds only pictures, and title() translates its text on each call, so nothing
// needs refreshing.
void ToolsViewConfigVideo_MainPage::retranslate() {}

void ToolsViewConfigVideo_MainPage::cameraSelectorProbeFinished(bool haveDevice, bool compatibleDevice)
{
    // Without a usable selector, only the first camera is offered.
    if (!haveDevice || !compatibleDevice)
    {
        showCameras(1);
        return;
    }
    const int inputs = ToolsServices::instance().cameraSelectorInputs();
    // Any other input count leaves the boxes as they are.
    if (inputs == 4 || inputs == 8)
        showCameras(inputs);
}

// Shows boxes 0 to count - 1: a count of 4 leaves just the first row. Hidden boxes keep their
// check marks and stored settings.
void ToolsViewConfigVideo_MainPage::showCameras(int count)
{
    for (int i = 0; i < kCameras; ++i)
        m_cameras[i]->setVisible(i < count);
}

// Runs for changes made after the page is built, so the confirmation sound does not play while the
// stored states are loaded.
void ToolsViewConfigVideo_MainPage::mirrorToggled(int index, bool state)
{
    ConfigSettings::Cameras::mirrored(index)->setValue(state);
    ToolsServices::instance().playConfirmation();
}

// Stored apart from mirroring, so a camera can have both on.
void ToolsViewConfigVideo_MainPage::flipToggled(int index, bool state)
{
    ConfigSettings::Cameras::flipped(index)->setValue(state);
    ToolsServices::instance().playConfirmation();
}

} // namespace ToolsViewWidgets
