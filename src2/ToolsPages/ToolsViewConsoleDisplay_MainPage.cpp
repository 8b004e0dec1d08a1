/*
 * Lays out four display rows and carries their changes to the stored settings and the application.
 * Colour schemes travel as file names: styleSheetFiles lists the sheets for this display, the
 * combo holds them as item data, and changeStyleSheet loads the chosen one and stores its name.
 * The start-up path, initStyleSheet, ends in the same changeStyleSheet. Calibration is a chain of
 * popup answers that loops between startCalibration and handleOkayQueryResponse until OK is
 * touched.
 */
#include "ToolsPages/ToolsViewConsoleDisplay_MainPage.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CTouchScreenCalibration.h"
#include "Widgets/CWaitMessage.h"
#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/CStopwatch.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/SpinSetting.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/JobLock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>
#include <QTimer>

#include <iostream>
#include <memory>

namespace ToolsViewWidgets
{
namespace
{
// These ids link a help button to its text in showHelp and to its lookup in helpButton. They are
// not row numbers: calibration has id 2 but sits in grid row 3, below the screenshot row.
enum DisplayHelpTopics
{
    ColorSchemeHelp = 0,
    DisplayBrightnessHelp = 1,
    CalibrationHelp = 2,
    ScreenShotHelp = 3
};

// Codes for two separate questions, so values repeat. The yes/no question uses 0 for yes and 1 for
// no; the OK question uses 1 for OK and 0 for no answer in time. A handler must compare only with
// the codes of its own question.
enum Answers
{
    AnswerYes = 0,
    AnswerNo = 1,
    AnswerTimedOut = 0,
    AnswerOk = 1
};

// Returned by reference so that the setter can write through it; the static starts empty, which
// means no override.
QString& folderOverride()
{
    static QString folder;
    return folder;
}

QString displayTypeWord()
{
    return Geometry::displayTypeName(Geometry::displayType()).toLower();
}
} // namespace

ToolsViewConsoleDisplay_MainPage::ToolsViewConsoleDisplay_MainPage(QWidget* parent) : ToolsViewPageSettingGrid(parent)
{
    const auto helpSlot = &ToolsViewConsoleDisplay_MainPage::showHelp;
    const auto takeAction = qOverload<int>(&QuenmarkPushButton::takeAction);

    m_colorSchemeHelp = new SettingHelpButton(ColorSchemeHelp, QString(), nullptr);
    svCheckConnected(connect(m_colorSchemeHelp, takeAction, this, helpSlot));
    m_colorScheme = new SettingComboBox(nullptr);

    m_brightnessHelp = new SettingHelpButton(DisplayBrightnessHelp, QString(), nullptr);
    svCheckConnected(connect(m_brightnessHelp, takeAction, this, helpSlot));
    // The box is connected after it is made, so a value set while building it does not come back
    // through brightnessChanged.
    m_brightness = makeSpinBox(ConfigSettings::Console::lcdBrightness(), QString());
    svCheckConnected(
        connect(m_brightness, &QSpinBox::valueChanged, this, &ToolsViewConsoleDisplay_MainPage::brightnessChanged));

    m_calibrationHelp = new SettingHelpButton(CalibrationHelp, QString(), nullptr);
    svCheckConnected(connect(m_calibrationHelp, takeAction, this, helpSlot));
    m_start = new QuenmarkPushButton(nullptr);
    m_start->setMinimumSize(Quenmark::Common::iconSize());
    svCheckConnected(
        connect(m_start, takeAction, this, &ToolsViewConsoleDisplay_MainPage::startCalibrationButtonPressed));

    m_screenShotHelp = new SettingHelpButton(ScreenShotHelp, QString(), nullptr);
    svCheckConnected(connect(m_screenShotHelp, takeAction, this, helpSlot));
    m_screenShot = new SettingComboBox(nullptr);

    m_gridLayout->addWidget(m_colorSchemeHelp, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_colorScheme, 0, 2);
    m_gridLayout->addWidget(m_brightnessHelp, 1, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_brightness, 1, 2);
    m_gridLayout->addWidget(m_screenShotHelp, 2, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_screenShot, 2, 2);
    m_gridLayout->addWidget(m_calibrationHelp, 3, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_start, 3, 2);

    // Also fills the two combos, so it has to follow the creation of all the widgets.
    retranslate();
    // Restyling the whole application is left until the start-up has finished building it.
    QTimer::singleShot(0, this, &ToolsViewConsoleDisplay_MainPage::initStyleSheet);
}

QString ToolsViewConsoleDisplay_MainPage::title() const
{
    return tr("Display", "Pathway text");
}

// Gives null for an id outside DisplayHelpTopics, so callers with other ids must check.
SettingHelpButton* ToolsViewConsoleDisplay_MainPage::helpButton(int id) const
{
    switch (id)
    {
    case ColorSchemeHelp:
        return m_colorSchemeHelp;
    case DisplayBrightnessHelp:
        return m_brightnessHelp;
    case CalibrationHelp:
        return m_calibrationHelp;
    case ScreenShotHelp:
        return m_screenShotHelp;
    default:
        return nullptr;
    }
}

QString ToolsViewConsoleDisplay_MainPage::styleSheetDirectory()
{
    if (!folderOverride().isEmpty())
        return QDir(folderOverride()).absolutePath();
    return QDir(QCoreApplication::applicationDirPath()).absolutePath() + QDir::separator() + "stylesheets";
}

QStringList ToolsViewConsoleDisplay_MainPage::styleSheetFiles()
{
    // The display word is the last part of the name: if it were "wide", quenmark_a_wide.qss would
    // match and quenmark_a_narrow.qss would not. Sorting by name without regard to case fixes the
    // order that the style numbers and the start-up fallback depend on.
    const QString pattern = QStringLiteral("quenmark_*_%1.qss").arg(displayTypeWord());
    return QDir(styleSheetDirectory()).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void ToolsViewConsoleDisplay_MainPage::setStyleSheetFolderForTest(const QString& folder)
{
    folderOverride() = folder;
}

void ToolsViewConsoleDisplay_MainPage::retranslate()
{
    m_colorSchemeHelp->setText(tr("User Interface Color Scheme", "setting label"));
    m_brightnessHelp->setText(tr("LCD Brightness", "setting label"));
    m_calibrationHelp->setText(tr("Touch Screen Calibration", "setting label"));
    m_screenShotHelp->setText(tr("Screenshot", "setting label"));
    m_start->setText(tr("Start", "button"));
    // The option texts are translated too, so a change of language rebuilds the combos as well as
    // the labels.
    bool okay = populateColorSchemeCombo();
    okay = okay && populateScreenShotCombo();
    SV_ASSERT(okay);
}

void ToolsViewConsoleDisplay_MainPage::jobStateChanged(bool jobActive)
{
    // The colour scheme is the one control handed to the job lock; the other rows are not affected
    // by a job.
    JobLock::lockDuringJob(this, {m_colorScheme}, jobActive);
}

bool ToolsViewConsoleDisplay_MainPage::populateColorSchemeCombo()
{
    // The operator sees numbered styles, never the file names.
    QList<ChoiceItem> items;
    // The number comes from the position in the sorted list, so the third file is shown as "Style
    // 3". A new sheet that sorts earlier shifts the numbers, but the stored choice is a file name
    // and still means the same sheet.
    const QStringList files = styleSheetFiles();
    for (int i = 0; i < files.size(); ++i)
        items.append({tr("Style", "User Interface Color Scheme option") + QStringLiteral(" %L1").arg(i + 1), files[i]});
    return refillChoice(m_colorScheme, items, ConfigSettings::Console::styleSheetFilename()->value(), this,
                        &ToolsViewConsoleDisplay_MainPage::colorSchemeChanged);
}

bool ToolsViewConsoleDisplay_MainPage::populateScreenShotCombo()
{
    // Item data runs opposite to the stored flag: true selects data 0, Enabled. Choosing Disabled
    // gives data 1, and screenShotChanged stores 1 == 0, which is false. Both places must change
    // together.
    return refillChoice(m_screenShot,
                        {{tr("Enabled", "Screeshot Enabled option"), 0}, {tr("Disabled", "Screeshot Enabled option"), 1}},
                        ConfigSettings::Console::screenShotEnabled()->value() ? 0 : 1, this,
                        &ToolsViewConsoleDisplay_MainPage::screenShotChanged);
}

void ToolsViewConsoleDisplay_MainPage::colorSchemeChanged(int index)
{
    // A combo box reports -1 when nothing is selected; going on would store an empty file name.
    if (index < 0)
        return;
    // Restyling takes a while: the notice is drawn before it starts and goes when it is done.
    std::unique_ptr<CWaitMessage> wait;
    // Without the overlay manager the pointer stays null and the scheme changes with no notice.
    // Otherwise the notice lives until this method returns, after the restyling.
    if (COverlayManager::bIsInitialized())
    {
        wait = std::make_unique<CWaitMessage>(QString(), tr("Changing color scheme, please wait..."), false,
                                              CWaitMessage::SOUND_NONE);
        wait->bShow(COverlayManager::PRIORITY_AT_ONCE);
    }
    changeStyleSheet(m_colorScheme->itemData(index).toString());
}

void ToolsViewConsoleDisplay_MainPage::changeStyleSheet(const QString& fileName)
{
    CStopwatch stopwatch;
    const QString path = QDir(styleSheetDirectory()).absolutePath() + QDir::separator() + fileName;
    std::cout << "changeStyleSheet -> " << fileName.toLocal8Bit().constData() << std::endl;
    // If the file can't be opened, the application keeps the style it has. The bytes are read as
    // Latin-1, so a sheet must keep to that character set.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromLatin1(file.readAll()));
    // Stored even when unreadable, so the start-up choice is not made again and again.
    ConfigSettings::Console::styleSheetFilename()->setValue(fileName);
    std::cout << "changeStyleSheet took " << stopwatch.dElapsed() << "s" << std::endl;
}

void ToolsViewConsoleDisplay_MainPage::initStyleSheet()
{
    QString name = ConfigSettings::Console::styleSheetFilename()->value();
    const QString path = QDir(styleSheetDirectory()).absolutePath() + QDir::separator() + name;
    if (!QFileInfo::exists(path) || !path.contains(displayTypeWord(), Qt::CaseInsensitive))
    {
        // With no sheet for this display the stored name is kept and passed on as it is.
        const QStringList files = styleSheetFiles();
        if (!files.isEmpty())
            name = files.first();
    }
    changeStyleSheet(name);
    // The constructor filled the combo from the name stored then; the fallback may have stored
    // another one since.
    const bool okay = populateColorSchemeCombo();
    SV_ASSERT(okay);
}

void ToolsViewConsoleDisplay_MainPage::brightnessChanged(int value)
{
    ConfigSettings::Console::lcdBrightness()->setValue(value);
}

void ToolsViewConsoleDisplay_MainPage::screenShotChanged(int index)
{
    ConfigSettings::Console::screenShotEnabled()->setValue(m_screenShot->itemData(index).toInt() == 0);
}

void ToolsViewConsoleDisplay_MainPage::startCalibrationButtonPressed()
{
    const QString text = QStringLiteral("%1\n\n%2").arg(
        tr("Begin touch screen calibration?"),
        tr("During calibration, carefully touch each crosshair icon as it appears on the screen."));
    // The answer comes later through ResponseReceived, so calibration starts from the handler and
    // not from here.
    CPopupQuery* query =
        CPopupQuery::pclAskYesNo(QString(), text, AnswerYes, AnswerNo, CPopupQuery::SOUND_NONE, 0);
    svCheckConnected(connect(query, &CPopupQuery::ResponseReceived, this,
                             &ToolsViewConsoleDisplay_MainPage::handleYesNoQueryResponse));
}

void ToolsViewConsoleDisplay_MainPage::handleYesNoQueryResponse(CPopupQuery*, int response)
{
    if (response == AnswerYes)
        startCalibration();
}

void ToolsViewConsoleDisplay_MainPage::startCalibration()
{
    {
        // The inner block destroys the calibration dialog before the question below is put up.
        CTouchScreenCalibration dialog;
        dialog.exec();
    }
    // A calibration too poor to touch OK with is run again when the question times out.
    CPopupQuery* query = CPopupQuery::pclAskOk(
        QString(),
        tr("Press OK to complete calibration.\n\nThis message will timeout after 10 seconds if you are unable to "
           "close it and will restart the touch screen calibration process."),
        AnswerOk, CPopupQuery::SOUND_NONE, 0);
    // The 10 seconds are also written in the message above, so change both together. A timeout
    // answers 0, which is not AnswerOk, so handleOkayQueryResponse starts the calibration again,
    // and this repeats until OK is pressed.
    query->vSetAutomaticResponse(10.0f, AnswerTimedOut);
    svCheckConnected(connect(query, &CPopupQuery::ResponseReceived, this,
                             &ToolsViewConsoleDisplay_MainPage::handleOkayQueryResponse));
}

void ToolsViewConsoleDisplay_MainPage::handleOkayQueryResponse(CPopupQuery*, int response)
{
    if (response != AnswerOk)
        startCalibration();
}

void ToolsViewConsoleDisplay_MainPage::showHelp(int id)
{
    QString header;
    QString text;
    switch (id)
    {
    case DisplayBrightnessHelp:
        header = tr("LCD Brightness", "definition header");
        text = tr("The brightness of the console display.", "LCD Brightness definition");
        break;
    case CalibrationHelp:
        header = tr("Touch Screen Calibration", "definition header");
        text = tr("This allows the touch screen to be properly calibrated.", "Touch Screen Calibration definition");
        break;
    case ScreenShotHelp:
        header = tr("Screenshot", "definition header");
        text = tr("Screenshot mode can be enabled to allow captures of the screen to be saved to the USB drive.",
                  "Screenshot definition");
        break;
    // The colour scheme topic has no case of its own and is answered here, as is an unknown id.
    default:
        header = tr("User Interface Color Scheme", "definition header");
        text = tr("Choose the color scheme that is easiest to read.", "User Interface Color Scheme definition");
        break;
    }
    ToolsServices::instance().showInformation(header, text);
}

} // namespace ToolsViewWidgets
