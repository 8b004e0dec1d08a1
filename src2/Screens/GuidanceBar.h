// The strip across the top of the guidance pages: the cross-track error or what to do next in the
// middle, an information box of the operator's choice on each side. It polls the model while
// shown instead of following its signals, so a busy fix rate costs it nothing.
#pragma once

#include "ConfigSettings/GuidanceBarInfoChoices.h"

#include <QWidget>

#include <memory>

class QLabel;
class QTimer;
class BackgroundWidget;
class QuenmarkPushButton;

namespace GuidanceBarWidgets
{
class GuidanceBarInfoChoiceWidget;
}

class GuidanceBar : public QWidget
{
    Q_OBJECT

public:
    explicit GuidanceBar(QWidget* parent);
    ~GuidanceBar() override;

    void setBarSize(int width, int height);
    void setBarSize(const QSize& size);

    QLabel* middleLabel() const { return m_middle; }
    QLabel* leftValueLabel() const { return m_leftValue; }
    QLabel* leftCaptionLabel() const { return m_leftCaption; }
    QLabel* rightValueLabel() const { return m_rightValue; }
    QLabel* rightCaptionLabel() const { return m_rightCaption; }
    BackgroundWidget* leftBox() const { return m_leftBox; }
    BackgroundWidget* rightBox() const { return m_rightBox; }
    QuenmarkPushButton* leftButton() const { return m_leftButton; }
    QuenmarkPushButton* rightButton() const { return m_rightButton; }
    GuidanceBarWidgets::GuidanceBarInfoChoiceWidget* chooser() const { return m_chooser.get(); }
    QTimer* refreshTimer() const { return m_refreshTimer; }
    GuidanceBarWidgets::InfoChoices leftChoice() const { return m_leftChoice; }
    GuidanceBarWidgets::InfoChoices rightChoice() const { return m_rightChoice; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void leftInfoPressed();
    void rightInfoPressed();
    void leftInfoPicked(int choice);
    void rightInfoPicked(int choice);
    void refresh();
    void adjustBarMiddleFontSize();

private:
    void buildBox(BackgroundWidget*& box, QLabel*& value, QLabel*& caption, QuenmarkPushButton*& button);
    void openChooser(void (GuidanceBar::*pickedSlot)(int));
    void refreshInfoBoxes();
    void refreshMiddle();
    void showLineGuidance();
    void showReturnToPoint();

    QLabel* m_middle = nullptr;
    BackgroundWidget* m_leftBox = nullptr;
    BackgroundWidget* m_rightBox = nullptr;
    QLabel* m_leftValue = nullptr;
    QLabel* m_leftCaption = nullptr;
    QuenmarkPushButton* m_leftButton = nullptr;
    QLabel* m_rightValue = nullptr;
    QLabel* m_rightCaption = nullptr;
    QuenmarkPushButton* m_rightButton = nullptr;
    GuidanceBarWidgets::InfoChoices m_leftChoice = GuidanceBarWidgets::Speed;
    GuidanceBarWidgets::InfoChoices m_rightChoice = GuidanceBarWidgets::AppliedArea;
    // A pop-up window of its own, so it has no parent; the bar keeps it for its lifetime.
    std::unique_ptr<GuidanceBarWidgets::GuidanceBarInfoChoiceWidget> m_chooser;
    QTimer* m_refreshTimer = nullptr;
};
