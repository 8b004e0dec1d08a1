/*
 * Lays out one status cell and keeps it in step with four sources: the metric setting, the tip
 * model, the pressure provider and the pressure alarm. The constructor connects a slot to each
 * source and then calls that slot once with the present state, since a change signal says nothing
 * about the value already there. Unit and tip changes go straight into the widgets. Pressure and
 * alarm changes are merely stored in m_pressure and m_alarmActive, and refresh() puts them on
 * screen together with the model's droplet class.
 */
#include "Screens/StatusBarWidgetsDropSize.h"

#include "ConfigSettings/CultureSettings.h"
#include "Model/RateControlModel.h"
#include "Controllers/SystemPressureProvider.h"
#include "Controllers/SystemPressureViewer.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Widgets/InfoFormat.h"
#include "Widgets/QtDropSizeGraphic.h"
#include "Widgets/QtDropSizeWidget.h"
#include "Common/ScreenMetrics.h"
#include "Screens/StatusBarWidgets.h"
#include "Tools/SvAssert.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace StatusBarWidgets
{

// The widgets are created without a parent and get one when their layout is joined to this cell. A
// new widget must therefore be added to one of the layouts too, or it would not be shown in the
// cell or deleted with it.
DropSizeInfoWidget::DropSizeInfoWidget(QWidget* parent)
    : BackgroundWidget(parent), m_name(new QLabel), m_description(new QLabel), m_graphicColumn(new QWidget),
      m_picture(new QLabel), m_class(new QLabel), m_graphic(new QtDropSizeGraphic), m_pressureColumn(new QWidget),
      m_pressureValue(new QLabel), m_pressureUnit(new QLabel), m_chart(new QtDropSizeWidget)
{
    const QMargins margins = Quenmark::Common::defaultMargins();

    m_name->setAlignment(Qt::AlignCenter);
    m_description->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_name->font();
    // A QFont holds its size either in pixels or in points and reports -1 for the other, so the
    // one in use is scaled. In pixels the cast drops the fraction: 15 gives 18.75 and then 18.
    if (titleFont.pixelSize() > 0)
        titleFont.setPixelSize(static_cast<int>(titleFont.pixelSize() * 1.25));
    else
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    m_name->setFont(titleFont);
    m_description->setFont(titleFont);

    auto* titleRow = new QHBoxLayout;
    // The stretches 2, 1 and 2 share out the spare width in fifths: of 100 spare pixels, 40 go to
    // either side and 20 between description and name.
    titleRow->addStretch(2);
    titleRow->addWidget(m_description);
    titleRow->addStretch(1);
    titleRow->addWidget(m_name);
    titleRow->addStretch(2);

    m_graphic->setStartingDropIconSize(Geometry::scaleWidth(12));
    m_graphic->setDropIconSizeIncrement(Geometry::scaleWidth(2));
    m_class->setAlignment(Qt::AlignHCenter);
    auto* graphicLayout = new QVBoxLayout(m_graphicColumn);
    graphicLayout->setSpacing(0);
    graphicLayout->setContentsMargins(margins);
    graphicLayout->addStretch(1);
    graphicLayout->addWidget(m_graphic, 1);
    graphicLayout->addWidget(m_class, 1);
    graphicLayout->addStretch(1);
    m_graphicColumn->setContentsMargins(margins);

    m_pressureValue->setAlignment(Qt::AlignHCenter);
    m_pressureUnit->setAlignment(Qt::AlignHCenter);
    QFont valueFont = m_pressureValue->font();
    // The same choice between pixels and points as for the title font: 15 pixels give 37.5 and
    // then 37. The unit label keeps its ordinary size.
    if (valueFont.pixelSize() > 0)
        valueFont.setPixelSize(static_cast<int>(valueFont.pixelSize() * 2.5));
    else
        valueFont.setPointSizeF(valueFont.pointSizeF() * 2.5);
    m_pressureValue->setFont(valueFont);
    auto* pressureLayout = new QVBoxLayout(m_pressureColumn);
    pressureLayout->setAlignment(Qt::AlignCenter);
    pressureLayout->addWidget(m_pressureValue);
    pressureLayout->addWidget(m_pressureUnit);

    auto* middleRow = new QHBoxLayout;
    middleRow->setContentsMargins(margins);
    middleRow->addStretch(1);
    middleRow->addWidget(m_graphicColumn);
    middleRow->addStretch(1);
    middleRow->addWidget(m_picture);
    middleRow->addStretch(1);
    middleRow->addWidget(m_pressureColumn);
    middleRow->addStretch(1);

    m_chart->enableSpeedBar(false);
    m_chart->setPressureIncrement(QtDropSizeWidget::UnitsUs, 20.0);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    // Stretches of 1, 1 and 100 hand nearly all the spare height to the chart, while the two rows
    // stay close to the height they need.
    content->addLayout(titleRow, 1);
    content->addLayout(middleRow, 1);
    content->addWidget(m_chart, 100);

    // The common frame of the cells, with this content in place of the labels.
    QVBoxLayout* inner = buildCellFrame(this, true);
    inner->addLayout(content);

    ConfigSettings::SettingsValueBool* metric = ConfigSettings::Culture::metric();
    svCheckConnected(
        connect(metric, &ConfigSettings::SettingsValueBool::changed, this, &DropSizeInfoWidget::unitsChanged));
    unitsChanged(metric->value());

    svCheckConnected(connect(&RateControlModel::model(), &RateControlModel::Model::tipChanged, this,
                             &DropSizeInfoWidget::tipChanged));
    // The slot takes no argument and reads the tip from the model, so a direct call does the same
    // work as the signal.
    tipChanged();

    Quenmark::Common::SystemPressureProvider* pressure = Quenmark::Common::systemPressureProvider();
    svCheckConnected(connect(pressure, &Quenmark::Common::SystemPressureProvider::systemPressureChanged, this,
                             &DropSizeInfoWidget::pressureChanged));
    pressureChanged(pressure->last());

    SystemPressure::SystemPressureViewer* alarm = SystemPressure::systemPressureViewer();
    svCheckConnected(connect(alarm, &SystemPressure::SystemPressureViewer::alarmActiveChanged, this,
                             &DropSizeInfoWidget::alarmActiveChanged));
    // An alarm that is already active is stored here, so the first refresh() draws the pressure in
    // red.
    alarmActiveChanged(alarm->alarmActive());
}

// Classes 1 to 8 have translated words; any other number, such as 9, gets the name kept for
// NoDropSize. The second argument of tr() tells translators what a bare word like "Fine"
// describes.
QString DropSizeInfoWidget::dropSizeWord(int dropClass)
{
    switch (dropClass)
    {
    case 1:
        return QObject::tr("Extremely Fine", "description of droplet size");
    case 2:
        return QObject::tr("Very Fine", "description of droplet size");
    case 3:
        return QObject::tr("Fine", "description of droplet size");
    case 4:
        return QObject::tr("Medium", "description of droplet size");
    case 5:
        return QObject::tr("Coarse", "description of droplet size");
    case 6:
        return QObject::tr("Very Coarse", "description of droplet size");
    case 7:
        return QObject::tr("Extremely Coarse", "description of droplet size");
    case 8:
        return QObject::tr("Ultra Coarse", "description of droplet size");
    default:
        return QString::fromLatin1(TipInfoCommon::dropSizeName(TipInfoCommon::NoDropSize));
    }
}

void DropSizeInfoWidget::refresh()
{
    // A hidden cell skips the drawing work. Nothing is lost, because the slots go on storing
    // pressure and alarm state and the next refresh() on a visible cell uses the latest.
    if (!isVisible())
        return;
    m_chart->setPressure(m_pressure);
    // The chart is given the stored m_pressure, but the number and its unit come ready formatted
    // from InfoFormat, which this class hands no value.
    m_pressureValue->setText(InfoFormat::pressureText());
    m_pressureUnit->setText(InfoFormat::pressureUnitText());
    // The colour is set on the column so that both labels inside it inherit it; the empty sheet
    // takes the red away again.
    m_pressureColumn->setStyleSheet(m_alarmActive ? QStringLiteral("color: red;") : QString());
    m_pressureColumn->style()->unpolish(m_pressureColumn);
    m_pressureColumn->style()->polish(m_pressureColumn);
    // The class is read once, so the graphic and the word below it agree.
    const TipInfoCommon::DropSize dropSize = RateControlModel::model().dropSize();
    m_graphic->setDropSize(dropSize);
    m_class->setText(dropSizeWord(dropSize));
}

void DropSizeInfoWidget::unitsChanged(bool metric)
{
    // Only the chart needs telling: the pressure text and its unit are fetched anew on each
    // refresh().
    m_chart->setUnits(metric ? QtDropSizeWidget::UnitsMetric : QtDropSizeWidget::UnitsUs);
}

void DropSizeInfoWidget::tipChanged()
{
    const VaxmorTipTable::VaxmorTipInfo& tip = RateControlModel::model().tipInfo();
    m_chart->setTip(tip.stTip);
    m_graphic->setTip(tip.stTip);
    // An identifier of 0 or a null name counts as having no tip, and both title labels then show
    // dashes. The chart and the graphic have been given the record in either case.
    if (tip.stTip.uIdentifier != 0 && tip.stTip.pacName != nullptr)
    {
        m_name->setText(QString::fromLatin1(tip.stTip.pacName));
        m_description->setText(QtDropSizeWidget::tipDescriptionText(tip.iSeries));
    }
    else
    {
        m_name->setText(QStringLiteral("--"));
        m_description->setText(QStringLiteral("--"));
    }
    // A tip without a picture of its own leaves the last one up.
    const QString picture =
        QStringLiteral(":/images/%1.svg").arg(QString::fromLatin1(tip.pacText != nullptr ? tip.pacText : ""));
    // The null test comes first because a null pacText was turned into an empty string above,
    // which makes the path ":/images/.svg". The ":/" prefix names a Qt resource, and
    // QFile::exists() can look those up.
    if (tip.pacText != nullptr && QFile::exists(picture))
        m_picture->setPixmap(ImageCache::pixmap(picture, Geometry::scaleSize(30, 50)));
}

void DropSizeInfoWidget::pressureChanged(double pressure)
{
    // Stored without drawing: if several values arrive between two refreshes, the last one is
    // shown.
    m_pressure = pressure;
}

void DropSizeInfoWidget::alarmActiveChanged(bool active)
{
    m_alarmActive = active;
}

} // namespace StatusBarWidgets
