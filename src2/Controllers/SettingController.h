// Keeps the running console in step with the settings: pushes the guidance values and brings the
// GPS source, GPS requirements, nozzle tip and backlight in line at start-up, then answers every
// change of a boom, guidance, steering, GPS, camera, tip or brightness setting at once.
#pragma once

#include <QObject>
#include <QString>

#include <utility>

class FieldModelTarget;

class SettingController : public QObject
{
    Q_OBJECT

public:
    // The model's section limit; the catalogue holds more section settings than are watched.
    static constexpr int kMaxSections = 15;
    static constexpr double kZeroWidth = 0.0001;
    static constexpr int kCameras = 8;

    // model: where the controller writes; defaults to the console's field application model.
    explicit SettingController(FieldModelTarget* model = nullptr);

    // The lowest backlight level for a board and display type.
    static int minimumBrightness(int boardType, int displayType);
    // (leading zero-width sections, run of wider sections after them) among the first n.
    static std::pair<int, int> countLeadingSections(int n);
    static double signedMagnitude(bool behind, double value);

private slots:
    void setupBoom();
    void handleGpsPortChanged();
    void handleGpsRequirementChanged();
    void updatePrnConfig(bool);
    void restoreVideoSettings();
    void currentTipChanged(const QString& modelName);
    void handleLookAhead();
    void setupSpreaderBoom(bool deviceDetected, int numSections, int maxSections);
    void delayOnChanged();
    void delayOffChanged();
    void overlapModeChanged();

private:
    template <class Arg, class Setting, class Receiver, class Slot>
    void watch(Setting* setting, Receiver* receiver, Slot slot);
    void connectBoomSettings();
    void connectGuidanceSettings();
    void connectSteeringSettings();
    void connectGpsSettings();
    void connectCameraSettings();
    void setupStraightBoom(bool deviceDetected, int numSections, int maxSections);
    void setupStaggeredBoom(bool deviceDetected, int numSections, int maxSections);
    void updateGpsRequirements();
    static int minimumBrightness();

    FieldModelTarget& m_model;
};
