// The guidance bar's information boxes: the pop-up list the operator picks a value from, and the
// value and caption texts of each choice.
#pragma once

#include "ConfigSettings/GuidanceBarInfoChoices.h"
#include "Widgets/BackgroundWidget.h"
#include "Widgets/InfoFormat.h"

#include <QList>
#include <QString>

class QuenmarkPushButton;
class SettingScrollArea;

namespace GuidanceBarWidgets
{

// The two texts of one box: the value on top, its unit or caption below.
struct InfoTexts
{
    QString value;
    QString caption;
};
InfoTexts infoTexts(InfoChoices choice);

// The live values behind the information texts: the field application model, the rate-control
// model, the pressure provider and the current job. The main view installs one for the console.
class ModelInfoSources : public InfoFormat::Sources
{
public:
    double speed() const override;
    double totalAppliedArea() const override;
    double totalOverlapArea() const override;
    double singleAppliedArea() const override;
    unsigned long long accumAppliedTime() const override;
    bool haveSwathNumber() const override;
    int swathNumber() const override;
    bool haveMoved() const override;
    double bearing() const override;
    double targetRate(int channel) const override;
    double activeRate(int channel) const override;
    bool haveSystemPressureSensor() const override;
    bool systemPressureSensorConnected() const override;
    double systemPressure() const override;
    int dropSize() const override;
};

class GuidanceBarInfoChoiceWidget : public BackgroundWidget
{
    Q_OBJECT

public:
    explicit GuidanceBarInfoChoiceWidget(QWidget* parent = nullptr);

    void retranslate();
    QSize sizeHint() const override;

    // The choice buttons in list order; each carries its InfoChoices value as id.
    const QList<QuenmarkPushButton*>& buttons() const { return m_buttons; }
    QuenmarkPushButton* button(InfoChoices choice) const;
    SettingScrollArea* scrollArea() const { return m_scrollArea; }

signals:
    void buttonPressed(int choice);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void haveSystemPressureSensorChanged(bool haveSensor);
    void updateScrollbar();

private:
    QList<QuenmarkPushButton*> m_buttons;
    QWidget* m_inner = nullptr;
    SettingScrollArea* m_scrollArea = nullptr;
};

} // namespace GuidanceBarWidgets
