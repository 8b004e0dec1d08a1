/*
 * Turns the operator's information choice into the two texts of a box, feeds those texts with
 * readings taken from the models, and builds the pop-up list where the choice is made. The choice
 * value ties these together: it is the id of a list button, it goes out with buttonPressed, and
 * infoTexts takes the same value to pick the formatter. The pop-up's width depends on its scroll
 * range, so construction, showing and a change of the pressure sensor each have to keep an order
 * of texts first, then layout, then size.
 */
#include "Screens/GuidanceBarWidgets.h"

#include "Jobs/JobManager.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Model/RateControlModel.h"
#include "Controllers/SystemPressureProvider.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/InfoFormat.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>

using FieldApplicationModel::coveragePart;
using FieldApplicationModel::guidancePart;
using FieldApplicationModel::positionPart;

namespace GuidanceBarWidgets
{

InfoTexts infoTexts(InfoChoices choice)
{
    switch (choice)
    {
    case Speed:
        return {InfoFormat::speedText(), InfoFormat::speedUnitText()};
    case AppliedArea:
        return {InfoFormat::appliedAreaText(), InfoFormat::areaUnitText()};
    case ApplicationTime:
        return {InfoFormat::durationText(), QString()};
    case Time:
        return {InfoFormat::currentTimeText(), QString()};
    case SwathNumber:
        return {InfoFormat::swathText(), QString()};
    case Heading:
        return {InfoFormat::headingText(), InfoFormat::headingUnitText()};
    case ActualRate:
        // Both rates share one unit text, so the A: in front is what tells the actual rate from
        // the target rate, which gets T: instead.
        return {QString("A:%L1").arg(InfoFormat::activeRateText()), InfoFormat::rateUnitText()};
    case TargetRate:
        return {QString("T:%L1").arg(InfoFormat::targetRateText()), InfoFormat::rateUnitText()};
    case SystemPressure:
        return {InfoFormat::pressureText(), InfoFormat::pressureUnitText()};
    case DropSize:
        return {InfoFormat::dropSizeText(), QString()};
    }
    // A value that matches no case, such as a number cast to the enum, ends here and gives two
    // empty texts.
    return {};
}

// The getters keep nothing between calls: each asks its source anew, so a changed reading shows
// the next time a text is built.
double ModelInfoSources::speed() const { return positionPart().dGetSpeed(); }
double ModelInfoSources::totalAppliedArea() const { return coveragePart().totalAppliedArea(); }
double ModelInfoSources::totalOverlapArea() const { return coveragePart().totalOverlapArea(); }
double ModelInfoSources::singleAppliedArea() const { return coveragePart().singleAppliedArea(); }
unsigned long long ModelInfoSources::accumAppliedTime() const { return QMJM::manager().currentAccumAppliedTime(); }
bool ModelInfoSources::haveSwathNumber() const { return guidancePart().haveSwathNumber(); }
int ModelInfoSources::swathNumber() const { return guidancePart().swathNumber(); }
// Having a heading counts as having moved.
bool ModelInfoSources::haveMoved() const { return positionPart().haveHeading(); }
double ModelInfoSources::bearing() const { return positionPart().dGetBearing(); }
double ModelInfoSources::targetRate(int channel) const { return RateControlModel::model().targetRate(channel); }
double ModelInfoSources::activeRate(int channel) const { return RateControlModel::model().activeRate(channel); }
bool ModelInfoSources::haveSystemPressureSensor() const
{
    return RateControlModel::model().haveSystemPressureSensor();
}
bool ModelInfoSources::systemPressureSensorConnected() const
{
    return RateControlModel::model().isSystemPressureSensorConnected();
}
// The provider holds the noise around zero at zero.
double ModelInfoSources::systemPressure() const { return Quenmark::Common::systemPressureProvider()->last(); }
int ModelInfoSources::dropSize() const { return RateControlModel::model().dropSize(); }

namespace
{
// List order; the rates have no button of their own.
constexpr InfoChoices kListed[] = {Speed, Heading, AppliedArea, ApplicationTime, Time, SwathNumber, SystemPressure,
                                   DropSize};
} // namespace

// Builds the buttons in kListed order inside a scroll area. Visibility of the two sensor-dependent
// buttons is set here once and from then on by haveSystemPressureSensorChanged.
GuidanceBarInfoChoiceWidget::GuidanceBarInfoChoiceWidget(QWidget* parent) : BackgroundWidget(parent)
{
    setContentsMargins(Quenmark::Common::defaultMargins());
    // A pop-up closes when a touch lands outside it.
    setWindowFlags(Qt::Popup);
    setProperty("hasBackground", true);
    setProperty("hasHighlightedBorder", true);
    setStyleSheet("border-radius: 0px;");
    // Caps the pop-up a little below the screen size; a list too long for that is scrolled.
    setMaximumSize(Geometry::screenWidth() - Geometry::scaleWidth(10),
                   Geometry::screenHeight() - Geometry::scaleHeight(10));

    const bool pressure = RateControlModel::model().haveSystemPressureSensor();
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Geometry::scale(5));
    for (InfoChoices choice : kListed)
    {
        // The choice itself is the button id, which button() searches for. The button has no
        // parent yet; it gets m_inner as parent when the column becomes that widget's layout.
        auto* button = new QuenmarkPushButton(choice, nullptr);
        button->setMinimumSize(Quenmark::Common::iconSize());
        if (choice == SystemPressure || choice == DropSize)
            button->setVisible(pressure);
        column->addWidget(button);
        m_buttons.append(button);
    }

    m_inner = new QWidget;
    m_inner->setContentsMargins(Quenmark::Common::defaultMargins());
    m_inner->setLayout(column);
    m_scrollArea = new SettingScrollArea;
    m_scrollArea->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(m_inner);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Quenmark::Common::defaultMargins());
    row->addWidget(m_scrollArea);

    // Signal joined to signal: the id a button reports leaves the pop-up unchanged as
    // buttonPressed.
    for (QuenmarkPushButton* button : m_buttons)
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &GuidanceBarInfoChoiceWidget::buttonPressed));
    svCheckConnected(connect(&RateControlModel::model(), &RateControlModel::Model::haveSystemPressureSensorChanged,
                             this, &GuidanceBarInfoChoiceWidget::haveSystemPressureSensorChanged));

    // The buttons were made without texts, so they get them before updateScrollbar shows the
    // window to measure it.
    retranslate();
    updateScrollbar();
}

// Returns null for a choice that has no button, for example ActualRate or TargetRate.
QuenmarkPushButton* GuidanceBarInfoChoiceWidget::button(InfoChoices choice) const
{
    for (QuenmarkPushButton* b : m_buttons)
        if (b->iId() == choice)
            return b;
    return nullptr;
}

// Every choice named here must also stand in kListed, because the result of button() is used
// without a null check.
void GuidanceBarInfoChoiceWidget::retranslate()
{
    button(Speed)->setText(tr("Speed", "button"));
    button(AppliedArea)->setText(tr("Total Applied Area", "button"));
    button(ApplicationTime)->setText(tr("Application Time", "button"));
    button(Time)->setText(tr("Time", "button"));
    button(SwathNumber)->setText(tr("Swath Number", "button"));
    button(Heading)->setText(tr("Heading", "button"));
    button(SystemPressure)->setText(tr("System Pressure", "button"));
    button(DropSize)->setText(tr("Droplet Size", "button"));
    // The inner widget is sized first, since sizeHint works out the pop-up's width from it.
    m_inner->adjustSize();
    adjustSize();
}

// Keeps the base class's height and replaces the width. With an inner width of 200 and side
// margins of 5 each, it is 200 + 4 * (5 + 5) = 240, plus the scroll bar's own width when there is
// something to scroll.
QSize GuidanceBarInfoChoiceWidget::sizeHint() const
{
    QSize hint = BackgroundWidget::sizeHint();
    const QMargins m = Quenmark::Common::defaultMargins();
    int width = m_inner->sizeHint().width() + 4 * (m.left() + m.right());
    // Equal ends of the range mean the whole list fits.
    if (m_scrollArea->verticalScrollBar()->minimum() != m_scrollArea->verticalScrollBar()->maximum())
        width += m_scrollArea->verticalScrollBar()->sizeHint().width();
    hint.setWidth(width);
    return hint;
}

// A plain QWidget subclass has to draw PE_Widget itself for its style sheet border and background
// to appear.
void GuidanceBarInfoChoiceWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Reads the scroll range left by the last layout, then refreshes texts and sizes, and resizes last
// because sizeHint depends on both.
void GuidanceBarInfoChoiceWidget::showEvent(QShowEvent* event)
{
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // Only a list longer than the pop-up needs the bar.
    m_scrollArea->setVerticalScrollBarPolicy(bar->minimum() != bar->maximum() ? Qt::ScrollBarAlwaysOn
                                                                              : Qt::ScrollBarAlwaysOff);
    retranslate();
    resize(sizeHint());
    BackgroundWidget::showEvent(event);
}

void GuidanceBarInfoChoiceWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    BackgroundWidget::changeEvent(event);
}

// The droplet size follows the same flag as the pressure, so the two buttons come and go together.
void GuidanceBarInfoChoiceWidget::haveSystemPressureSensorChanged(bool haveSensor)
{
    button(SystemPressure)->setVisible(haveSensor);
    button(DropSize)->setVisible(haveSensor);
    updateScrollbar();
}

void GuidanceBarInfoChoiceWidget::updateScrollbar()
{
    // Showing lays the list out, so the scroll range is measured afresh.
    show();
    // The pop-up ends hidden whatever it was before, so a sensor change while the list is open
    // closes it.
    hide();
}

} // namespace GuidanceBarWidgets
