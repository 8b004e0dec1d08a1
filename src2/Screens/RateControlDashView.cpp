#include "Screens/RateControlDashView.h"

#include "Model/RateControlModel.h"
#include "Controllers/SystemPressureProvider.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/ActualTargetRateDialGauge.h"
#include "Widgets/BackgroundWidget.h"
#include "Common/ScreenScaling.h"
#include "Widgets/InfoFormat.h"
#include "Widgets/QtBasicDialGauge.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "Tools/UnitConversion.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kRefreshMs = 500;
constexpr int kRateGaugeMax = 10000;
constexpr int kVolumeGaugeMax = 357;
constexpr int kFontPixels = 19;
// Shown where the console has no reading.
const char* const kNoValue = "--";

RateControlModel::Model& rates()
{
    return RateControlModel::model();
}

// The pressure as the display shows it everywhere (noise near zero held at 0); nothing without a
// connected sensor.
QString pressureText()
{
    if (!rates().haveSystemPressureSensor() || !rates().isSystemPressureSensorConnected())
        return kNoValue;
    const bool metric = InfoFormat::isMetric();
    const double factor = UnitConversion::Pressure::cvtFactor(
        UnitConversion::Pressure::Bars, metric ? UnitConversion::Pressure::Bars : UnitConversion::Pressure::Psi);
    const double shown = std::fabs(Quenmark::Common::systemPressureProvider()->last() * factor);
    return QString("%L1 %2").arg(shown, 0, 'f', metric ? 1 : 0).arg(InfoFormat::pressureUnitText());
}

// A dial takes only values on it; anything else (including a reading too large for an int) is
// handed over as -1, which the dial ignores.
int dialValue(double value)
{
    return value >= 0 && value <= kRateGaugeMax ? static_cast<int>(value) : -1;
}

// The page's text size: 19 pixels, but never larger than the console's own text, which the
// application scales with the screen; on the smaller screens 19 pixels would push the gauges and
// presets off the page.
int fontPixels()
{
    const QFont app = QApplication::font();
    const int appPixels = app.pixelSize() > 0 ? app.pixelSize() : QFontInfo(app).pixelSize();
    return std::min(kFontPixels, std::max(1, appPixels));
}

// The style's margins are fixed pixels: with the smaller text, scaled ones keep the panels and
// presets inside their row.
void tighten(QLayout* layout, const QFont& font)
{
    if (font.pixelSize() >= kFontPixels)
        return;
    layout->setContentsMargins(Geometry::scale(2), Geometry::scale(2), Geometry::scale(2), Geometry::scale(2));
    layout->setSpacing(Geometry::scale(1));
}

QWidget* gaugePanel(QLabel* title, QWidget* gauge, QLabel* bottom, const QFont& font)
{
    auto* panel = new BackgroundWidget;
    panel->setProperty("hasBorder", true);
    auto* grid = new QGridLayout(panel);
    tighten(grid, font);
    title->setFont(font);
    gauge->setFixedSize(Geometry::scaleSize(40, 40));
    grid->addWidget(title, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(gauge, 1, 0, Qt::AlignCenter);
    grid->addWidget(bottom, 2, 0, Qt::AlignHCenter | Qt::AlignBottom);
    return panel;
}

QuenmarkPushButton* displayButton(QWidget* parent, QButtonGroup* group, const QFont& font)
{
    auto* button = new QuenmarkPushButton(parent);
    button->setStyleSheet("background: none;");
    button->setFont(font);
    // Room for the caption and the value, and never less than a row of buttons; the gauges' row
    // takes what is left.
    button->setMinimumHeight(
        std::max(2 * QFontMetrics(font).lineSpacing() + Geometry::scale(6), Quenmark::Common::iconSize().height()));
    group->addButton(button);
    return button;
}
} // namespace

RateControlDashView::RateControlDashView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(Quenmark::Common::baseScreenSize());
    move(0, 0);

    QFont font;
    font.setPixelSize(fontPixels());

    auto* frame = new QFrame(this);
    m_frame = frame;
    frame->setFixedSize(Quenmark::Common::screenWidth() - Geometry::scaleWidth(25),
                        Quenmark::Common::screenHeight() - Geometry::scaleHeight(50) - Geometry::scaleHeight(34));
    frame->move(Geometry::scaleWidth(25), Geometry::scaleHeight(50));
    auto* rows = new QVBoxLayout(frame);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(Geometry::scale(2));

    auto* displays = new QButtonGroup(this);
    auto* row1 = new QHBoxLayout;
    m_actualButton = displayButton(frame, displays, font);
    m_targetButton = displayButton(frame, displays, font);
    row1->addWidget(m_actualButton);
    row1->addWidget(m_targetButton);
    auto* row2 = new QHBoxLayout;
    m_pressureButton = displayButton(frame, displays, font);
    m_areaButton = displayButton(frame, displays, font);
    row2->addWidget(m_pressureButton);
    row2->addWidget(m_areaButton);

    m_rateGauge = new ActualTargetRateDialGauge;
    m_rateGauge->setRange(0, kRateGaugeMax);
    m_rateLabel = new QLabel;
    m_rateLabel->setFont(font);
    m_rateTitle = new QLabel;
    QWidget* ratePanel = gaugePanel(m_rateTitle, m_rateGauge, m_rateLabel, font);

    // Nothing measures the tank, so the panel shows no reading rather than a made-up one.
    m_volumeGauge = new QtBasicDialGauge;
    m_volumeGauge->setRange(0, kVolumeGaugeMax);
    QSizePolicy keepSpace = m_volumeGauge->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    m_volumeGauge->setSizePolicy(keepSpace);
    m_volumeGauge->hide();
    m_volumeLabel = new QLabel(kNoValue);
    m_volumeLabel->setFont(font);
    m_volumeTitle = new QLabel;
    QWidget* volumePanel = gaugePanel(m_volumeTitle, m_volumeGauge, m_volumeLabel, font);

    // 112 x 172 pixels suit the 19-pixel text; with smaller text the box shrinks alike, and the row
    // may take some of its height so the four presets stay on the page.
    auto* presetBox = new QGroupBox;
    m_presetBox = presetBox;
    const double presetScale = static_cast<double>(font.pixelSize()) / kFontPixels;
    m_presetBoxWidth = static_cast<int>(std::lround(112 * presetScale));
    presetBox->setFixedWidth(m_presetBoxWidth);
    presetBox->setMaximumHeight(static_cast<int>(std::lround(172 * presetScale)));
    presetBox->setMinimumHeight(presetScale < 1.0 ? 0 : 172);
    presetBox->setFont(font);
    auto* presetColumn = new QVBoxLayout(presetBox);
    tighten(presetColumn, font);
    m_presetGroup = new QButtonGroup(this);
    m_presetGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i)
    {
        m_radios[i] = new QRadioButton(presetBox);
        m_radios[i]->setFont(font);
        m_presetGroup->addButton(m_radios[i], i);
        presetColumn->addWidget(m_radios[i]);
    }
    setRadioTexts();
    setCaptions();
    m_radios[0]->setChecked(true);

    auto* row3 = new QHBoxLayout;
    row3->addWidget(ratePanel, 5);
    row3->addWidget(volumePanel, 5, Qt::AlignCenter);
    row3->addWidget(presetBox);

    rows->addLayout(row1);
    rows->addLayout(row2);
    rows->addLayout(row3, 1);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(kRefreshMs);

    svCheckConnected(connect(m_presetGroup, &QButtonGroup::idClicked, this, &RateControlDashView::presetChanged));
    svCheckConnected(connect(m_refreshTimer, &QTimer::timeout, this, &RateControlDashView::refreshInfo));
}

void RateControlDashView::setRadioTexts()
{
    m_radios[0]->setText(tr("Off"));
    // Each preset reads as the target it sets, in the unit the rates are shown in.
    for (int i = 0; i < 3; ++i)
        m_radios[i + 1]->setText(tr("%L1").arg(std::round(InfoFormat::shownRate(kPresets[i])), 0, 'f', 0));
    // Litres make longer figures than gallons: the box widens rather than cut a preset.
    int widest = 0;
    for (const QRadioButton* radio : m_radios)
        widest = std::max(widest, radio->sizeHint().width());
    const QMargins frame = m_presetBox->contentsMargins();
    const QMargins inner = m_presetBox->layout()->contentsMargins();
    m_presetBox->setFixedWidth(
        std::max(m_presetBoxWidth, widest + frame.left() + frame.right() + inner.left() + inner.right()));
}

// Set again on every refresh, like the buttons' texts, so a new language shows at the next one.
void RateControlDashView::setCaptions()
{
    m_rateTitle->setText(tr("Actual/Target Rate"));
    m_volumeTitle->setText(tr("Remaining Volume"));
}

void RateControlDashView::refreshInfo()
{
    // A rate reads in the console's unit, as on the other pages.
    const QString actual = InfoFormat::rateText(rates().activeRate(0));
    const QString target = InfoFormat::rateText(rates().targetRate(0));
    const QString rateUnit = InfoFormat::rateUnitText();
    m_actualButton->setText(tr("Actual Rate\n%1 %2").arg(actual, rateUnit));
    m_targetButton->setText(tr("Target Rate\n%1 %2").arg(target, rateUnit));
    m_pressureButton->setText(tr("Pressure\n%1").arg(pressureText()));

    // Two areas: the controller's own count since its trip was reset, and the job's, which the
    // guidance bar shows too; each is named, so the bar's figure is not taken for the controller's.
    // The controller counts hectares; the figure is converted to the unit it is shown in.
    const double squareMetres = static_cast<double>(static_cast<float>(rates().tripHectares())) * 10000.0;
    const QString areaUnit = InfoFormat::areaUnitText();
    m_areaButton->setText(tr("Rate Controller: %1 %2\nJob: %3 %2")
                              .arg(InfoFormat::areaText(squareMetres, InfoFormat::isMetric()), areaUnit,
                                   InfoFormat::appliedAreaText()));

    setRadioTexts();
    setCaptions();
    int checked = 0;
    for (int i = 0; i < 3; ++i)
        if (m_presetValue == kPresets[i])
            checked = i + 1;
    m_radios[checked]->setChecked(true);

    // The needles show the model, whoever set its target; a value off the dial leaves a needle put.
    // The dial carries no figures, so it keeps the controller's unit in any unit setting.
    m_rateGauge->setActualValue(dialValue(rates().activeRate(0)));
    m_rateGauge->setTargetValue(dialValue(rates().targetRate(0)));
    m_rateLabel->setText(QString("%1/%2 %3").arg(actual, target, rateUnit));
}

void RateControlDashView::presetChanged(int preset)
{
    SV_ASSERT(0 <= preset && preset <= 3);
    m_presetValue = preset == 0 ? 0 : kPresets[preset - 1];
    rates().setTargetRate(0, m_presetValue);
    refreshInfo();
}

void RateControlDashView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // The tab bar may stand taller than the 34 base pixels kept for it: the frame ends above it.
    if (parentWidget() != nullptr)
    {
        const int room = parentWidget()->height() - m_frame->y();
        const int prescribed = Quenmark::Common::screenHeight() - Geometry::scaleHeight(50) - Geometry::scaleHeight(34);
        m_frame->setFixedHeight(std::clamp(room, 0, prescribed));
    }
    refreshInfo();
    m_refreshTimer->start();
}

void RateControlDashView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_refreshTimer->stop();
}
