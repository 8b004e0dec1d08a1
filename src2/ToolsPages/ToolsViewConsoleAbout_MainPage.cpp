/*
 * Shows the console's identity and the modules found, and saves the module list to a USB drive.
 * retranslate() builds both texts from the current settings and the module state; it runs at
 * construction and again whenever the application shows the page. modulesText() composes the list
 * from one block per module that answers, and both the label and saveInfo() use it. Saving queries
 * the modules afresh, so the file can differ from what the page still shows. The save button
 * follows the USB watcher.
 */
#include "ToolsPages/ToolsViewConsoleAbout_MainPage.h"

#include "Common/UsbFolders.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "HardwareQt/ModuleInfo.h"
#include "HardwareQt/VaxmorModuleInterface.h"
#include "Common/ConsoleVariant.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"
#include "ToolsPages/ToolsServices.h"
#include "VoRev/SuiteVersions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <unistd.h>

namespace ToolsViewWidgets
{
namespace
{
// Ends lines in the labels and in the saved file alike.
const char* const CRLF = "\r\n";

// Maps each byte to the character of the same code. Because it goes through c_str(), text after an
// embedded zero byte is dropped.
QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.c_str());
}

// The leading line break sets a blank line between one block and the next. Both values go into a
// single arg() call, so a percent sign in a module's name is not mistaken for a placeholder.
QString heading(const ModuleInfo* info)
{
    return QStringLiteral("\r\n(%1) %2\r\n").arg(latin1(info->name()), latin1(info->description()));
}
} // namespace

// The watcher receives the USB path once, here, and keeps it for the life of the page.
ToolsViewConsoleAbout_MainPage::ToolsViewConsoleAbout_MainPage(QWidget* parent)
    : ToolsViewPageScrolling(parent), m_usbWatcher(Quenmark::Common::usbPath().toLocal8Bit().toStdString())
{
    m_consoleLabel = new QLabel(nullptr);
    // Plain text keeps the label from reading angle brackets in a text as markup; the module label
    // needs this for names that come from devices.
    m_consoleLabel->setTextFormat(Qt::PlainText);
    m_imageLabel = new QLabel(nullptr);
    m_imageLabel->setPixmap(
        ImageCache::pixmap(":/images/qrcode.png", QSize(Geometry::scaleWidth(105), Geometry::scaleHeight(105))));
    m_moduleLabel = new QLabel(nullptr);
    m_moduleLabel->setTextFormat(Qt::PlainText);

    m_save = new QuenmarkPushButton(nullptr);
    m_save->setMinimumSize(Quenmark::Common::iconSize());
    // Sets the starting state, because the signal connected below only reports changes after this
    // point.
    m_save->setEnabled(m_usbWatcher.bIsPresent());
    svCheckConnected(connect(m_save, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConsoleAbout_MainPage::saveInfo));
    svCheckConnected(connect(&m_usbWatcher, &CThumbDriveWatcher::Changed, m_save, &QWidget::setEnabled));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_save);
    buttonRow->addStretch(1);
    // Created on the content widget, so the labels and the button, made without a parent, become
    // its children as they are added.
    auto* column = new QVBoxLayout(m_contentWidget);
    column->addWidget(m_consoleLabel);
    column->addWidget(m_imageLabel);
    column->addWidget(m_moduleLabel);
    column->addLayout(buttonRow);
    // The labels do not wrap their lines, so a long module description has to be reachable by
    // scrolling sideways.
    setHorizontalScrollEnabled(true);

    retranslate();
}

QString ToolsViewConsoleAbout_MainPage::title() const
{
    return tr("About", "pathway text");
}

void ToolsViewConsoleAbout_MainPage::showEvent(QShowEvent* event)
{
    ToolsViewPageScrolling::showEvent(event);
    // A spontaneous event comes from the window system, for example when a window is restored.
    // Only a show by the application counts as opening the page and rebuilds the texts.
    if (!event->spontaneous())
        retranslate();
}

void ToolsViewConsoleAbout_MainPage::retranslate()
{
    QString console;
    if (ConfigSettings::Misc::demoModeEnabled()->value())
        console += QCoreApplication::translate("QObject", "Demonstration Mode!") + CRLF;
    console += Quenmark::Common::productDescription() + CRLF;
    // A tagged build shows its tag with a "v" in front; any other build shows fixed text that is
    // not translated.
    if (SuiteVersions::bIsTaggedBuild())
        console += QStringLiteral("v") + QString::fromStdString(SuiteVersions::strGetVersionTag());
    else
        console += QStringLiteral("Development version");
    m_consoleLabel->setText(console);
    m_moduleLabel->setText(modulesText());
    m_save->setText(tr("Save", "button"));
}

// The first record supplies the heading and the application version, the second only the protocol
// version. Primary and secondary parts are joined with nothing between them, so "3" and "b" give
// "v3b"; a separator has to be part of the secondary text.
QString ToolsViewConsoleAbout_MainPage::moduleVersionText(const ModuleInfo* first, const ModuleInfo* second,
                                                          bool compatible)
{
    QString text = heading(first);
    text += QStringLiteral("  %1: v%2%3, %4: v%5%6")
                .arg(QCoreApplication::translate("QObject", "App", "Abbreviation for Software Application"),
                     latin1(first->primaryVersion()), latin1(first->secondaryVersion()),
                     QCoreApplication::translate("QObject", "Pro", "Abbreviation for Software Protocol"),
                     latin1(second->primaryVersion()), latin1(second->secondaryVersion()));
    if (!compatible)
        text += QStringLiteral(", ") + QCoreApplication::translate("QObject", "Incompatible Device!");
    return text + CRLF;
}

QString ToolsViewConsoleAbout_MainPage::modulesText()
{
    QString text;
    // Entries may be null, so each one is tested before it is asked for a device.
    const ToolsServices::AboutModules modules = ToolsServices::instance().aboutModules();
    // The boom section module reports one record and no protocol version.
    if (modules.sections && modules.sections->haveDevice(false, -1))
    {
        const ModuleInfo* info = modules.sections->moduleInfo();
        text += heading(info);
        text += QStringLiteral("  %1: v%2%3")
                    .arg(QCoreApplication::translate("QObject", "App", "Abbreviation for Software Application"),
                         latin1(info->primaryVersion()), latin1(info->secondaryVersion()));
        text += CRLF;
    }
    // The order of this list is the order of the blocks on the page and in the file.
    for (VaxmorModuleInterface* module : {modules.steering, modules.gyro, modules.videoSelector, modules.io})
    {
        if (module && module->haveDevice(false, -1))
            text += moduleVersionText(module->moduleInfo(), module->secondModuleInfo(),
                                      module->deviceCompatible(false, -1));
    }
    return text;
}

// Writes a new file, checks every stage and reports exactly one result, success or failure. The
// console text is not part of the file, only the module list and the time.
void ToolsViewConsoleAbout_MainPage::saveInfo()
{
    const QString path = Quenmark::Common::uniqueUsbFilePath("about", ".txt");
    QFile file(path);
    // Opened without the text flag, so the line breaks go out exactly as they stand in the
    // content.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
        ToolsServices::instance().showError(tr("Failed to save version information."));
        return;
    }
    // Whole seconds only, turned into local time, so the file shows the time of the zone chosen
    // for the console.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(SvClock::wallNow().tv_sec);
    const QByteArray content =
        modulesText().toLatin1() + CRLF + now.toString(Qt::ISODate).toLatin1();
    // A drive that fills up or goes away mid-write must not be reported as saved.
    const bool written = file.write(content) == content.size() && file.flush();
    // Closing can still meet a write error, so the error state is read after it and not before.
    // The sync that follows asks the system to write its buffers to the drive before any message
    // appears.
    file.close();
    const bool closed = file.error() == QFileDevice::NoError;
    ::sync();
    // Removes an incomplete file, so that no cut-off list stays behind under a valid name.
    if (!written || !closed)
        QFile::remove(path);
    // The file must also still be found under its path, which catches a drive that was pulled
    // after the last write.
    if (written && closed && QFile::exists(path))
        ToolsServices::instance().showTimedInformation(QString(), tr("Saved version information to USB drive."));
    else
        ToolsServices::instance().showError(tr("Failed to save version information."));
}

} // namespace ToolsViewWidgets
