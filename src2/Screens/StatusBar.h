// Status icons beside the map; a touch opens the matching detail cell. Read-only: the bar never
// changes the model or the settings.
#pragma once

#include "Guidance/EGuidePattern.h"
#include "Hardware/CantrelProtocol.h"
#include "Model/FieldModelTypes.h"
#include "Nozzle/TipInfoCommon.h"
#include "Widgets/BackgroundWidget.h"

#include <QString>

#include <array>
#include <memory>

class QHideEvent;
class QResizeEvent;
class QStackedWidget;
class QTimer;
class QuenmarkPushButton;

namespace StatusBarWidgets
{
class AutoSteerStatusInfoWidget;
class BoundaryStatusInfoWidget;
class DropSizeInfoWidget;
class GpsStatusInfoWidget;
class GuidePatternStatusInfoWidget;
class PvaStatusInfoWidget;
} // namespace StatusBarWidgets

class StatusBar : public BackgroundWidget
{
    Q_OBJECT

public:
    // The buttons in their rows, top to bottom.
    enum Buttons
    {
        GpsButton = 0,
        PatternButton,
        BoundaryButton,
        SteeringButton,
        TiltButton,
        PvaButton,
        DropSizeButton,
        ButtonCount
    };

    explicit StatusBar(QWidget* parent = nullptr);
    ~StatusBar() override;

    virtual void setSize(const QSize& size);
    // The height of each shown cell: a row of buttons, or a share of a column too short for that.
    int rowHeight() const;

    QuenmarkPushButton* button(Buttons which) const { return m_buttons[which]; }
    // The image the button shows now; empty for no icon.
    QString iconPath(Buttons which) const { return m_iconPaths[which]; }
    // The pop-up panel; it has no parent, so the bar owns it.
    QStackedWidget* panel() const { return m_panel.get(); }
    QTimer* refreshTimer() const { return m_refreshTimer; }

    StatusBarWidgets::GpsStatusInfoWidget* gpsCell() const { return m_gpsCell; }
    StatusBarWidgets::GuidePatternStatusInfoWidget* patternCell() const { return m_patternCell; }
    StatusBarWidgets::BoundaryStatusInfoWidget* boundaryCell() const { return m_boundaryCell; }
    StatusBarWidgets::AutoSteerStatusInfoWidget* steeringCell() const { return m_steeringCell; }
    StatusBarWidgets::PvaStatusInfoWidget* pvaCell() const { return m_pvaCell; }
    StatusBarWidgets::DropSizeInfoWidget* dropSizeCell() const { return m_dropSizeCell; }

public slots:
    void gpsQualityChanged(int quality);
    void guidancePatternChanged(Guidance::EGuidePattern pattern);
    void insideBoundedRegionChanged(bool inside);
    void validBoundedRegionChanged(bool validRegion);
    void autoSteerStatusChanged(CantrelProtocol::ULStatusMask status);
    void pvaModeChanged(FieldApplicationModel::PvaMode mode);
    void dropSizeChanged(TipInfoCommon::DropSize dropSize);
    void updateDropSizeIcon();
    void gpsButtonPressed();
    void guidePatternButtonPressed();
    void boundaryButtonPressed();
    void autoSteerButtonPressed();
    void tiltButtonPressed();
    void pvaButtonPressed();
    void dropSizeButtonPressed();
    void refreshInfoWidget();
    void pvaProbeFinished(bool haveDevice, bool compatibleDevice);
    void autoSteerProbeFinished(bool haveDevice, bool compatibleDevice);
    void updateTiltIcon();

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int shownButtons() const;
    void placeButtons();
    void showButton(Buttons which, bool shown);
    void setIcon(Buttons which, const QString& path);
    void openCell(QWidget* cell);

    std::array<QuenmarkPushButton*, ButtonCount> m_buttons{}; // owned by the layout
    std::array<QString, ButtonCount> m_iconPaths;
    std::unique_ptr<QStackedWidget> m_panel; // a top-level pop-up
    // The cells belong to the panel.
    StatusBarWidgets::GpsStatusInfoWidget* m_gpsCell = nullptr;
    StatusBarWidgets::GuidePatternStatusInfoWidget* m_patternCell = nullptr;
    StatusBarWidgets::BoundaryStatusInfoWidget* m_boundaryCell = nullptr;
    StatusBarWidgets::AutoSteerStatusInfoWidget* m_steeringCell = nullptr;
    StatusBarWidgets::PvaStatusInfoWidget* m_pvaCell = nullptr;
    StatusBarWidgets::DropSizeInfoWidget* m_dropSizeCell = nullptr;
    QTimer* m_refreshTimer = nullptr; // child of the bar
};
