// The side panel of guidance buttons beside the maps. It decides nothing: the guidance and
// boundary arbitrators say which buttons are shown and enabled and carry out the presses; the
// panel asks them once a second and after each press, and touches a widget only when the answer
// changed.
#pragma once

#include "Guidance/EGuidePattern.h"

#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QStackedLayout;
class QTimer;
class CPopupQuery;
class KeyboardWidget;
class NumericKeypadWidget;
class QuenmarkPushButton;

class GuidanceButtonPanel : public QWidget
{
    Q_OBJECT

public:
    // Main page button ids; the layout order differs.
    enum MainButtons
    {
        ZoomIn = 0,
        ZoomOut = 1,
        GuidePattern = 2,
        MarkA = 3,
        MarkB = 4,
        CancelMarkAB = 5,
        MarkAAzimuth = 6,
        NextAB = 7,
        NextCurvedAB = 8,
        NextCircle = 9,
        APlus = 10,
        MarkExtBoundary = 11,
        CancelExtBoundary = 12,
        FinishExtBoundary = 13,
        DeleteBoundaries = 14,
        MarkIntBoundary = 15,
        CancelIntBoundary = 16,
        FinishIntBoundary = 17,
        MarkR2P = 18,
        DeleteR2P = 19,
        GuideToPoint = 20,
        CancelGuideToPoint = 21,
        PvaModeHold = 22,
        PvaModeManual = 23,
        CurvedLookAhead = 24,
        MainButtonCount = 25
    };

    // Pattern page button ids.
    enum PatternButtons
    {
        PatternBack = 0,
        PatternNone = 1,
        PatternStraightAB = 2,
        PatternCurvedAB = 3,
        PatternCircle = 4,
        PatternFreeform = 5,
        PatternNextRow = 6,
        PatternButtonCount = 7
    };

    enum Pages
    {
        MainPage = 0,
        PatternPage = 1
    };

    // Whether a section module answers; empty asks the section provider. Tests set their own.
    static void setSectionModuleProbe(std::function<bool()> probe);

    explicit GuidanceButtonPanel(QWidget* parent);
    ~GuidanceButtonPanel() override;

    void setZoomButtonsVisible(bool visible) { m_zoomButtonsVisible = visible; }
    bool zoomButtonsVisible() const { return m_zoomButtonsVisible; }

    QuenmarkPushButton* mainButton(int id) const;
    QuenmarkPushButton* patternButton(int id) const;
    int currentPage() const;
    KeyboardWidget* keyboard() const { return m_keyboard.get(); }
    NumericKeypadWidget* azimuthKeypad() const { return m_azimuthKeypad.get(); }
    QTimer* refreshTimer() const { return m_refreshTimer; }

signals:
    void zoomInPressed();
    void zoomOutPressed();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void refreshButtons();
    void handleMainButtonPressed(int id);
    void handleGuidePatternButtonPressed(int id);
    void handlePvaModePressed();
    void handlePvaModeReleased();
    void handlePvaModeCancelled();
    void queryNameGuideline();
    void handleNameGuidelineResponse(CPopupQuery* query, int response);
    void commitGuidelineName(const QString& name);
    void toggleCurvedLookAhead();
    void guidancePatternChanged(Guidance::EGuidePattern pattern);
    void handleJobBeingStopped();

private:
    void createMainButtonWidget();
    void createGuidePatternButtons();
    void updateButtonStates();
    void showPage(int page);
    void showPreviousPage();
    void markAAzimuth();
    static bool noSectionModule();

    QStackedLayout* m_pages = nullptr;
    int m_previousPage = MainPage;
    QWidget* m_mainPage = nullptr;
    QButtonGroup* m_mainGroup = nullptr;
    QWidget* m_patternPage = nullptr;
    QButtonGroup* m_patternGroup = nullptr;
    unsigned m_visibleMask = 0;
    bool m_visibleApplied = false;
    unsigned m_disabledMask = 0;
    bool m_disabledApplied = false;
    QTimer* m_refreshTimer = nullptr;
    bool m_zoomButtonsVisible = false;
    // A top-level window of its own; the panel keeps it for every naming.
    std::unique_ptr<KeyboardWidget> m_keyboard;
    QuenmarkPushButton* m_markBButton = nullptr;
    std::unique_ptr<NumericKeypadWidget> m_azimuthKeypad;
};
