// The console as an operator walks through it, on each of the five screens: the real main window
// on the offscreen platform with the console's controllers, the simulated board, the modules on
// the virtual bus, a WiFi supplicant and a serial rate controller. Taps on the real buttons visit
// every tab, every tools area and every page, and open each kind of pop-up. Each picture is saved
// under screenshots/OperatorWalk/<screen>/ in the build folder and must show every control whole,
// inside the window and above the tab bar, every caption whole or elided, every text readable, and
// no page through a pop-up. The smallest and largest screens are walked again in German, where
// every text the console looks up must come from the shipped catalogue.
#include "ConsoleStack.h"
#include "Startup.h"
#include "WalkChecks.h"

#include "Common/OperatorPort.h"
#include "Common/ScreenMetrics.h"
#include "Common/ScreenScaling.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "ConfigSettings/RateSettings.h"
#include "Controllers/KV9100Settings.h"
#include "LibSVFamily/SvGps.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelPosition.h"
#include "Model/RateControlModel.h"
#include "Platform/PowerDown.h"
#include "Platform/WLanControl.h"
#include "Platform/WpaCtrl.h"
#include "QuietPowerSystem.h"
#include "Screens/GuiArbitrator.h"
#include "Screens/GuidanceBar.h"
#include "Screens/JobView_Single.h"
#include "Screens/MainWindow.h"
#include "ShotDir.h"
#include "TestEnv.h"
#include "Tools/HostPaths.h"
#include "ToolsPages/AccessPointsModel.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewBase.h"
#include "ToolsPages/ToolsViewButtonBar.h"
#include "ToolsPages/ToolsViewConfiguration.h"
#include "ToolsPages/ToolsViewConsoleWifi_Status.h"
#include "ToolsPages/ToolsViewMenuBase.h"
#include "ToolsPages/ToolsViewPageNew.h"
#include "Widgets/BackgroundWidget.h"
#include "Widgets/COverlayInterface.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CWaitMessage.h"
#include "Widgets/CalculatorWidget.h"
#include "Widgets/ConsoleStyle.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/LanguageManager.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Widgets/SettingWidgets.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimIoModule.h"
#include "simmodules/SimSectionModule.h"
#include "simmodules/SimSteeringController.h"
#include "simserial/SimRateController.h"
#include "simservices/TestSupplicant.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <QtGui/qtestsupport_gui.h>
#include <QTranslator>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace OperatorWalkTestFile {

namespace PD = LibPlatform::PowerDown;
namespace WL = LibPlatform::WLan;
using namespace ToolsViewWidgets;

namespace
{
struct Screen
{
    const char* name;
    Geometry::DisplayTypes type;
    QSize size;
    const char* display = nullptr;  // SV_DISPLAY, when not the name
    const char* language = nullptr; // Culture/language, when not the default
};

// Every screen class of the display table, the wide one (480x272) among them.
const Screen kAllScreens[] = {{"qvga", Geometry::QVGA, {320, 240}},
                              {"hsvga", Geometry::HSVGA, {400, 300}},
                              {"hvga", Geometry::HVGA, {480, 272}},
                              {"vga", Geometry::VGA, {640, 480}},
                              {"svga", Geometry::SVGA, {800, 600}}};
const Screen kSmallestAndLargest[] = {kAllScreens[0], kAllScreens[4]};
// The bar's figures over the map: the two ends and the wide screen, the lowest for its width.
const Screen kFigureScreens[] = {kAllScreens[0], kAllScreens[2], kAllScreens[4]};
const Screen kGerman[] = {{"qvga_de", Geometry::QVGA, {320, 240}, "qvga", "de"},
                          {"svga_de", Geometry::SVGA, {800, 600}, "svga", "de"}};

std::string screenName(const ::testing::TestParamInfo<Screen>& info)
{
    return info.param.name;
}

using TestEnv::CQuietSystem;

// Placed in front of the language's own translator, it records each lookup of the console's that
// the catalogue cannot answer: a text the operator would see in English. Qt's own contexts (QLineEdit,
// QPlatformTheme ...) are not the console's.
class CMissedTexts : public QTranslator
{
public:
    explicit CMissedTexts(const QString& catalogue) { m_bLoaded = m_catalogue.load(catalogue); }
    bool bLoaded() const { return m_bLoaded; }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        const QString found = m_catalogue.translate(context, source, disambiguation, n);
        const QString name = QString::fromLatin1(context);
        const bool qtOwn =
            name.size() > 1 && name.at(0) == 'Q' && name.at(1).isUpper() && !name.contains("::") && name != "QObject";
        if (found.isEmpty() && !qtOwn && source != nullptr && *source != 0)
            m_missed.insert(QStringLiteral("%1: \"%2\"%3")
                                .arg(name, QString::fromUtf8(source),
                                     disambiguation ? QStringLiteral(" (%1)").arg(disambiguation) : QString()));
        return found;
    }
    QStringList missed() const { return QStringList(m_missed.begin(), m_missed.end()); }

private:
    QTranslator m_catalogue;
    bool m_bLoaded = false;
    mutable std::set<QString> m_missed;
};

std::vector<std::string> driveSentences(const char* kind, size_t most)
{
    std::ifstream in(TestEnv::strBesideSource(__FILE__, "../../../data/drives/field.nmea"));
    std::vector<std::string> out;
    std::string line;
    while (out.size() < most && std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 6 && line.compare(3, 3, kind) == 0)
            out.push_back(line);
    }
    return out;
}

// The first shown and enabled widget of the kind in a widget, that matches when a test is given.
template <class W> W* shownChild(QWidget* in, const std::function<bool(W*)>& match = {})
{
    for (W* w : in->findChildren<W*>())
        if (w->isVisible() && w->isEnabled() && (!match || match(w)))
            return w;
    return nullptr;
}

bool hasChoices(QComboBox* combo)
{
    return combo->count() > 0;
}

// The screen and the platform, chosen before anything reads them.
struct ScreenEnvironment
{
    explicit ScreenEnvironment(const char* display)
    {
        setenv("SV_DISPLAY", display, 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The board's event loop, Qt's own: after a busy spell it runs the timers that came due
        // before the input that came meanwhile.
        setenv("QT_NO_GLIB", "1", 1);
        TestEnv::vFreshServices();
    }
};

class OperatorWalk : public ::testing::TestWithParam<Screen>
{
protected:
    OperatorWalk() { PD::setSystem(&m_system); }
    ~OperatorWalk() override
    {
        m_window.reset();
        PD::setSystem(nullptr);
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_rateController.bOk());
        // A network in reach and joined, for the WiFi pages.
        std::filesystem::create_directories(::strWpaLocalFolder());
        m_supplicant = std::make_unique<SimServices::CTestSupplicant>(WL::strControlDirectory());
        m_supplicant->vReply("SCAN_RESULTS", "header\n"
                                             "00:00:00:00:00:01\t2412\t-40\t[WPA2-PSK-CCMP][ESS]\tField Office\n"
                                             "00:00:00:00:00:02\t2437\t-70\t[WEP][ESS]\tMachine Shed\n");
        m_supplicant->vReply("BSS 00:00:00:00:00:01", "flags=[WPA2-PSK-CCMP][ESS]\nqual=30\nnoise=0\n");
        m_supplicant->vReply("BSS 00:00:00:00:00:02", "flags=[WEP][ESS]\nqual=12\nnoise=0\n");
        m_supplicant->vReply("STATUS", "bssid=00:00:00:00:00:01\nssid=Field Office\nwpa_state=COMPLETED\n");

        ASSERT_TRUE(Startup::initializePlatform());
        // The map is drawn (through Mesa) only where the walk looks at it: it costs time.
        QMArgumentParser::parser()->parse(drawsTheMap() ? QStringList{"quenmark"} : QStringList{"quenmark", "--no-ogl"});
        Startup::applyMapOptions();
        if (GetParam().language != nullptr)
            ConfigSettings::Culture::language()->setValue(GetParam().language);
        Startup::setUpLook(m_app);
        if (GetParam().language != nullptr)
        {
            ASSERT_EQ(QMLanguageManager::LanguageManager::instance()->currentLanguageFile(),
                      QStringLiteral("quenmark_%1.qm").arg(GetParam().language));
            m_missedTexts =
                std::make_unique<CMissedTexts>(QMLanguageManager::LanguageManager::translationFolder() + "/" +
                                               QMLanguageManager::LanguageManager::instance()->currentLanguageFile());
            ASSERT_TRUE(m_missedTexts->bLoaded());
            QCoreApplication::installTranslator(m_missedTexts.get());
        }
        // A steady text cursor: two pictures of the same pop-up must match.
        QApplication::setCursorFlashTime(0);
        // The serial rate controller's protocol, and a video signal and a CAN rate module for the
        // pages they bring.
        ConfigSettings::RateCtrl::communicationProtocol()->setValue(RateControl::KV9100);
        ConfigSettings::RateCtrl::enable()->setValue(true);
        GuiArbitrator::setDevicePresence({[] { return true; }, {}, [] { return true; }});

        m_controllers = std::make_unique<Startup::CConsoleControllers>();
        Startup::createHardwareSingletons();
        Startup::createProviders();
        m_window = std::make_unique<MainWindow>(nullptr, false);
        m_window->show();
        pump();
        ASSERT_EQ(screen()->size(), GetParam().size);
        m_gui = m_window->mainView();
        ASSERT_NE(m_gui, nullptr);
        m_tools = qobject_cast<ToolsView*>(m_gui->page(GuiArbitrator::ToolsPage));
        ASSERT_NE(m_tools, nullptr);
    }

    virtual bool drawsTheMap() const { return false; }

    void TearDown() override
    {
        if (m_missedTexts)
        {
            const QStringList missed = m_missedTexts->missed();
            EXPECT_TRUE(missed.isEmpty()) << GetParam().name << ": " << missed.size()
                                          << " texts shown untranslated:\n  " << missed.join("\n  ").toStdString();
        }
    }

    // The event loop for a moment, with the serial rate controller answering.
    void pump(int rounds = 3)
    {
        for (int i = 0; i < rounds; ++i)
        {
            m_rateController.vService();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    void tap(QWidget* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << button->metaObject()->className();
        ASSERT_TRUE(button->isEnabled()) << button->metaObject()->className();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump();
    }

    void tapTab(GuiArbitrator::TabPages which)
    {
        QTabWidget* tabs = m_gui->tabWidget();
        const int index = tabs->indexOf(m_gui->page(which));
        ASSERT_GE(index, 0) << which;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(index).center());
        pump();
        ASSERT_EQ(tabs->currentIndex(), index);
    }

    // Fixes from the field drive, until the console has read them all.
    void feedFixes()
    {
        const int fd = SVFamily::GPS::iGetFd();
        ASSERT_GE(fd, 0);
        std::vector<std::string> lines = driveSentences("ZDA", 1);
        for (const std::string& gga : driveSentences("GGA", 20))
            lines.push_back(gga);
        for (const std::string& line : lines)
            inject(fd, line);
        pump();
    }

    // One sentence from the receiver, read by the console before the call returns.
    void inject(int fd, const std::string& line)
    {
        ASSERT_TRUE(m_board.bInjectNmea(line));
        ASSERT_TRUE(TestEnv::bEventually(
            [&]
            {
                pump(1);
                pollfd p{fd, POLLIN, 0};
                return ::poll(&p, 1, 0) == 0;
            }));
    }

    // The first page of the tab set: the job page without a job, the home page with one.
    void tapFirstTab()
    {
        for (GuiArbitrator::TabPages page :
             {GuiArbitrator::HomePage, GuiArbitrator::JobMultiPage, GuiArbitrator::JobSinglePage})
            if (m_gui->tabWidget()->indexOf(m_gui->page(page)) >= 0)
                return tapTab(page);
        FAIL() << "no job or home page";
    }

    // A job running from the single-job page: the map, video and rate-control tabs come with it.
    void startJob()
    {
        auto* single = m_window->findChild<JobView_Single*>();
        ASSERT_NE(single, nullptr);
        tapTab(GuiArbitrator::JobSinglePage);
        tap(single->newJobButton());
        closeOverlays();
    }

    static void closeOverlays()
    {
        COverlayManager* manager = COverlayManager::pclGetInstance();
        for (int i = 0; i < 20 && (manager->pclGetCurrent() != nullptr || manager->bHasPendingOverlays()); ++i)
        {
            if (manager->pclGetCurrent() != nullptr)
                manager->vForceClose(manager->pclGetCurrent());
            else
                manager->vForceClose(manager->pending().first());
            QCoreApplication::processEvents();
        }
    }

    // The picture saved, and what is wrong in it.
    QImage shoot(const QString& name, QWidget* page, QWidget* only = nullptr)
    {
        // A page's picture shows the page: the console's own news (a GPS quality change) goes.
        if (only == nullptr)
            closeOverlays();
        pump();
        // News that came while the events ran (a fix's quality lost while the page was walked).
        if (only == nullptr)
            closeOverlays();
        const QImage image = Walk::picture(screen());
        const QString folder = TestShots::dir(QStringLiteral("OperatorWalk/%1").arg(GetParam().name));
        EXPECT_TRUE(image.save(folder + "/" + name + ".png")) << name.toStdString();
        // Every control at least a row of buttons high: a finger's target.
        const QStringList found = Walk::faults(screen(), image, page, only) +
                                  Walk::smallTargets(screen(), Quenmark::Common::iconSize().height(), only);
        EXPECT_TRUE(found.isEmpty()) << GetParam().name << " " << name.toStdString() << ":\n  "
                                     << found.join("\n  ").toStdString();
        return image;
    }

    // What the operator sees: the window's content, without the desktop skin around it.
    QWidget* screen() const { return m_window->getContentWidget(); }
    QWidget* currentPage() const { return m_gui->tabWidget()->currentWidget(); }

    // A rectangle of w in the screen's coordinates.
    QRect onScreen(const QWidget* w, const QRect& r) const { return QRect(w->mapTo(screen(), r.topLeft()), r.size()); }

    // Every tab whole on the screen, without scroll arrows, and as tall as a row of buttons: each
    // page is one tap away.
    void expectTabsInReach(const QString& where)
    {
        QTabBar* bar = m_gui->tabWidget()->tabBar();
        for (QAbstractButton* arrow : bar->findChildren<QAbstractButton*>())
            EXPECT_FALSE(arrow->isVisible()) << GetParam().name << " " << where.toStdString()
                                             << ": scroll arrows on the tab bar";
        for (int i = 0; i < bar->count(); ++i)
        {
            const QRect tab = onScreen(bar, bar->tabRect(i));
            EXPECT_TRUE(screen()->rect().contains(tab))
                << GetParam().name << " " << where.toStdString() << ": tab " << i << " of " << bar->count() << " at "
                << tab.x() << "," << tab.y() << " " << tab.width() << "x" << tab.height();
            EXPECT_GE(tab.height(), ConsoleStyle::touchRowHeight()) << where.toStdString() << ": tab " << i;
            EXPECT_GE(tab.width(), ConsoleStyle::touchRowHeight()) << where.toStdString() << ": tab " << i;
        }
    }

    // The guidance bar's texts lie whole above whatever else the page shows there: the map, the
    // video picture, the dashboard's frame.
    void expectBarTextsClear(const QString& where)
    {
        GuidanceBar* bar = m_gui->guidanceBar();
        if (!bar->isVisible())
            return;
        const QWidget* boxes[] = {bar->leftBox(), bar->rightBox()};
        const QLabel* labels[] = {bar->leftValueLabel(), bar->leftCaptionLabel(), bar->rightValueLabel(),
                                  bar->rightCaptionLabel()};
        for (const QWidget* box : boxes)
            EXPECT_EQ(onScreen(box, box->rect()).top(), 0) << where.toStdString();
        QList<QWidget*> below;
        for (QWidget* w : currentPage()->findChildren<QWidget*>())
            if (w->isVisible() && w->parentWidget() == currentPage())
                below << w;
        for (const QLabel* label : labels)
        {
            // The text as drawn: its lines' height, placed by the label's alignment.
            const QRect drawn = QStyle::alignedRect(
                label->layoutDirection(), label->alignment(),
                QSize(label->width(), label->fontMetrics().height() * std::max<int>(1, label->text().count('\n') + 1)),
                label->contentsRect());
            const QRect text = onScreen(label, drawn);
            EXPECT_TRUE(onScreen(label->parentWidget(), label->parentWidget()->rect()).contains(text))
                << GetParam().name << " " << where.toStdString() << ": '" << label->text().toStdString()
                << "' cut off by its box";
            for (QWidget* w : below)
            {
                const QRect r = onScreen(w, w->rect());
                EXPECT_FALSE(r.intersects(text))
                    << GetParam().name << " " << where.toStdString() << ": '" << label->text().toStdString() << "' at "
                    << text.y() << ".." << text.bottom() << " meets " << w->metaObject()->className() << " at "
                    << r.y();
            }
        }
    }

    // The combo box and every row of its drop-down list are at least as tall as a row of buttons,
    // and the list fits the screen.
    void expectDropDownRowsTouchable(QComboBox* combo, const QString& name)
    {
        EXPECT_GE(combo->height(), ConsoleStyle::touchRowHeight())
            << GetParam().name << " " << name.toStdString() << ": the box is " << combo->height() << " px high";
        combo->showPopup();
        pump();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(view->isVisible()) << name.toStdString();
        int rows = 0;
        for (int i = 0; i < combo->count(); ++i)
        {
            const QRect row = view->visualRect(combo->model()->index(i, combo->modelColumn(), combo->rootModelIndex()));
            if (row.isEmpty())
                continue;
            ++rows;
            EXPECT_GE(row.height(), ConsoleStyle::touchRowHeight())
                << GetParam().name << " " << name.toStdString() << ": row " << i << " '"
                << combo->itemText(i).toStdString() << "' is " << row.height() << " px high";
        }
        EXPECT_GT(rows, 0) << name.toStdString();
        // Qt keeps a list inside the platform's screen, which is the console's on the board but
        // larger here, so only the list's size is the console's to keep.
        const QSize list = view->window()->size();
        EXPECT_TRUE(list.width() <= screen()->width() && list.height() <= screen()->height())
            << GetParam().name << " " << name.toStdString() << ": drop-down list of " << list.width() << "x"
            << list.height();
        const QImage image = Walk::picture(screen());
        image.save(TestShots::dir(QStringLiteral("OperatorWalk/%1").arg(GetParam().name)) + "/" + name + ".png");
        combo->hidePopup();
        pump();
    }

    // One tools category: its menu, then each of its areas and every page of each.
    void walkCategory(int category, const char* label)
    {
        tapTab(GuiArbitrator::ToolsPage);
        tap(m_tools->buttonBar()->buttonGroup()->button(category));
        auto* menu = qobject_cast<ToolsViewMenuBase*>(m_tools->menuStack()->currentWidget());
        ASSERT_NE(menu, nullptr);
        menu->showTopPage();
        pump();
        shoot(QStringLiteral("tools_%1").arg(label), currentPage());
        // A menu shows all its areas at once: none half hidden at the bottom.
        EXPECT_EQ(menu->buttonGrid()->scrollArea()->verticalScrollBar()->maximum(), 0) << label;
        QList<QuenmarkPushButton*> areaButtons;
        for (QuenmarkPushButton* b : menu->buttonGrid()->findChildren<QuenmarkPushButton*>())
        {
            if (b->isVisible() && b->isEnabled())
                areaButtons << b;
            else if (b->isVisible())
                std::printf("%s: area '%s' not available here\n", GetParam().name, qPrintable(b->text()));
        }
        ASSERT_FALSE(areaButtons.isEmpty()) << label;
        for (QuenmarkPushButton* button : areaButtons)
        {
            menu->showTopPage();
            pump();
            tap(button);
            closeOverlays();
            auto* area = qobject_cast<ToolsViewBase*>(menu->menuStack()->currentWidget());
            if (area == nullptr)
            {
                // The button opened something other than an area (a page of its own, a pop-up
                // window).
                const QString name =
                    QStringLiteral("tools_%1_%2").arg(label, button->text().simplified().replace(' ', '_'));
                shoot(name, currentPage());
                if (auto* combo = shownChild<QComboBox>(menu->menuStack()->currentWidget(), hasChoices))
                    expectDropDownRowsTouchable(combo, name + "_dropdown");
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top != m_window.get() && top->isVisible())
                        top->hide();
                continue;
            }
            walkArea(area, label);
        }
        menu->showTopPage();
        pump();
    }

    void walkArea(ToolsViewBase* area, const char* label)
    {
        std::set<int> seen;
        const QString areaName = QString::fromLatin1(area->metaObject()->className()).section("::", -1);
        for (int id = 0; id < 40 && static_cast<int>(seen.size()) < area->pageCount(); ++id)
        {
            area->resetStack(ToolsViewBase::JumpToFirstPage);
            pump(1);
            if (id != 0 && !area->showPage(id))
            {
                closeOverlays();
                continue;
            }
            closeOverlays();
            if (!seen.insert(area->currentIndex()).second)
                continue;
            const QString pageName =
                QString::fromLatin1(area->getPage(area->currentIndex())->metaObject()->className()).section("::", -1);
            m_visited << areaName + "/" + pageName;
            // The WiFi page lists the networks in reach once its refresh has asked the supplicant.
            if (auto* wifi = qobject_cast<ToolsViewConsoleWifi_Status*>(area->getPage(area->currentIndex())))
            {
                EXPECT_TRUE(TestEnv::bEventually(
                    [&]
                    {
                        pump(1);
                        return wifi->model()->rowCount() == 2;
                    }));
            }
            shoot(QStringLiteral("tools_%1_%2").arg(label, pageName), currentPage());
            if (auto* combo = shownChild<QComboBox>(area->getPage(area->currentIndex()), hasChoices))
                expectDropDownRowsTouchable(combo, QStringLiteral("tools_%1_%2_dropdown").arg(label, pageName));
        }
        std::printf("%s %s: %zu of %d pages shown\n", GetParam().name, qPrintable(areaName), seen.size(),
                    area->pageCount());
        area->resetStack(ToolsViewBase::JumpToFirstPage);
    }

    ScreenEnvironment m_environment{GetParam().display ? GetParam().display : GetParam().name};
    CQuietSystem m_system;
    BoardSim::CSimBoard m_board;
    SimModules::CSimSectionModule m_sections{m_board.folder(), 180};
    SimModules::CSimSteeringController m_steering{m_board.folder()};
    SimModules::CSimIoModule m_io{m_board.folder()};
    SimSerial::SimRateController m_rateController{HostPaths::device("/dev/ttyspi0")};
    std::unique_ptr<SimServices::CTestSupplicant> m_supplicant;
    int m_argc = 1;
    char m_arg0[20] = "test_OperatorWalk";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication m_app{m_argc, m_argv};
    std::unique_ptr<CMissedTexts> m_missedTexts; // goes before the application
    std::unique_ptr<Startup::CConsoleControllers> m_controllers;
    std::unique_ptr<MainWindow> m_window;
    GuiArbitrator* m_gui = nullptr;
    ToolsView* m_tools = nullptr;
    QStringList m_visited;
};

class OverlayWalk : public OperatorWalk
{
protected:
    // A tools page opened by taps on the tools tab, its category and area; pages passed on the way
    // may have warned of something: only the pop-up asked for shows.
    ToolsViewPageNew* openPage(const char* pageClass, int category);
};

const char* tabName(int page)
{
    static const char* const names[] = {"job_single",     "job_multi",        "home",           "tools",
                                        "perspective",    "field_review",     "guidance_video", "normal_video",
                                        "rate_dashboard", "rate_prescription"};
    return names[page];
}
} // namespace

TEST_P(OperatorWalk, EveryTabFitsTheScreenWithAndWithoutAJob)
{
    std::set<int> shown;
    const auto walkTabs = [&](const char* suffix)
    {
        for (int page = 0; page < GuiArbitrator::PageCount; ++page)
        {
            if (page == GuiArbitrator::ToolsPage ||
                m_gui->tabWidget()->indexOf(m_gui->page(static_cast<GuiArbitrator::TabPages>(page))) < 0)
                continue;
            tapTab(static_cast<GuiArbitrator::TabPages>(page));
            shoot(QStringLiteral("%1%2").arg(tabName(page), suffix), currentPage());
            expectTabsInReach(QStringLiteral("%1%2").arg(tabName(page), suffix));
            expectBarTextsClear(QStringLiteral("%1%2").arg(tabName(page), suffix));
            shown.insert(page);
            // The side panels the page offers beside it.
            const std::pair<QuenmarkPushButton*, const char*> panels[] = {{m_gui->showGuidanceButton(), "guidance"},
                                                                          {m_gui->showCameraButton(), "camera"},
                                                                          {m_gui->showPanButton(), "pan"}};
            for (const auto& [button, panel] : panels)
            {
                if (!button->isVisible() || !button->isEnabled())
                    continue;
                tap(button);
                shoot(QStringLiteral("%1%2_%3_panel").arg(tabName(page), suffix, panel), currentPage());
                if (m_gui->hideButton()->isVisible())
                    tap(m_gui->hideButton());
            }
        }
    };
    feedFixes();
    // The multi-job page first, then the single-job one, where the job starts.
    ConfigSettings::Console::multiJobMode()->setValue(true);
    pump();
    walkTabs("");
    ConfigSettings::Console::multiJobMode()->setValue(false);
    pump();
    walkTabs("");
    // The serial rate controller's protocol starts a while after the console (at once here), before
    // the job; the controller's readings then reach the dashboard.
    LibPlatformHardware::kv9100Provider()->enableTPRC(true);
    startJob();
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            pump(1);
            return RateControlModel::model().activeRate(0) == 12.345;
        }));
    walkTabs("_job");
    // The home page's nine rows, the job's names among them, as the multi-job mode shows them.
    ConfigSettings::Console::multiJobMode()->setValue(true);
    pump();
    tapTab(GuiArbitrator::HomePage);
    shoot(QStringLiteral("home_job_nine_rows"), currentPage());
    ConfigSettings::Console::multiJobMode()->setValue(false);
    pump();
    // Every tab the console has appeared at least once.
    for (int page = 0; page < GuiArbitrator::PageCount; ++page)
    {
        if (page != GuiArbitrator::ToolsPage)
        {
            EXPECT_TRUE(shown.count(page)) << tabName(page);
        }
    }
}

TEST_P(OperatorWalk, ConfigurationAreasFitTheScreen)
{
    // The modules on the bus answer the console's probes once it has a position; the pressure
    // sensor, which nothing here simulates, is reported to the model directly.
    feedFixes();
    RateControlModel::model().setHaveSystemPressureSensor(true);
    ToolsViewConfiguration* menu = m_tools->configurationMenu();
    const bool found = TestEnv::bEventually(
        [&]
        {
            pump(1);
            return menu->sensorsButton()->isEnabled() && menu->autoSteerButton()->isEnabled();
        },
        std::chrono::seconds(15));
    std::printf("modules %s\n", found ? "found" : "not all found");
    walkCategory(0, "configuration");
}

TEST_P(OperatorWalk, DataManagementAreasFitTheScreen)
{
    walkCategory(1, "data");
}

TEST_P(OperatorWalk, ConsoleAreasFitTheScreen)
{
    walkCategory(2, "console");
}

TEST_P(OperatorWalk, ExtrasAreasFitTheScreen)
{
    walkCategory(3, "extras");
}

INSTANTIATE_TEST_SUITE_P(Screens, OperatorWalk, ::testing::ValuesIn(kAllScreens), screenName);
INSTANTIATE_TEST_SUITE_P(German, OperatorWalk, ::testing::ValuesIn(kGerman), screenName);

namespace
{
// The page under the pop-ups: lines of dark text over the whole window, so that any see-through
// part of a pop-up shows it.
QLabel* textPage(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines
            << QStringLiteral("Field %1 sprayed 12.5 ha at 95 L/ha WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW").arg(i);
    label->setText(lines.join('\n'));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setGeometry(parent->rect());
    label->hide();
    return label;
}

} // namespace

// The tools page of the given class, opened with taps on its category and area buttons.
static ToolsViewPageNew* openToolsPage(ToolsView* tools, int category, const char* pageClass,
                                       const std::function<void(QWidget*)>& tap)
{
    tap(tools->buttonBar()->buttonGroup()->button(category));
    auto* menu = qobject_cast<ToolsViewMenuBase*>(tools->menuStack()->currentWidget());
    if (menu == nullptr)
        return nullptr;
    const QList<QuenmarkPushButton*> buttons = menu->buttonGrid()->findChildren<QuenmarkPushButton*>();
    for (QuenmarkPushButton* button : buttons)
    {
        menu->showTopPage();
        QCoreApplication::processEvents();
        if (!button->isVisible() || !button->isEnabled())
            continue;
        tap(button);
        auto* area = qobject_cast<ToolsViewBase*>(menu->menuStack()->currentWidget());
        if (area == nullptr)
            continue;
        for (int id = 0; id < 40; ++id)
        {
            area->resetStack(ToolsViewBase::JumpToFirstPage);
            if (id != 0 && !area->showPage(id))
                continue;
            QCoreApplication::processEvents();
            ToolsViewPageNew* page = area->getPage(area->currentIndex());
            if (page->inherits(pageClass))
                return page;
        }
    }
    return nullptr;
}

namespace
{
ToolsViewPageNew* OverlayWalk::openPage(const char* pageClass, int category)
{
    tapTab(GuiArbitrator::ToolsPage);
    ToolsViewPageNew* page = openToolsPage(m_tools, category, pageClass, [this](QWidget* w) { tap(w); });
    EXPECT_NE(page, nullptr) << pageClass;
    closeOverlays();
    return page;
}
} // namespace

TEST_P(OverlayWalk, EveryPopUpHidesThePageAndFitsTheScreen)
{
    // The nozzle tip area, where the agreement shows, needs a pressure sensor.
    RateControlModel::model().setHaveSystemPressureSensor(true);
    tapFirstTab();
    COverlayManager* manager = COverlayManager::pclGetInstance();
    QLabel* text = textPage(m_window->getContentWidget());
    std::unique_ptr<CWaitMessage> wait;
    const auto open = [this](const char* pageClass, int category) { return openPage(pageClass, category); };
    // The pop-up window on show, else the overlay on show.
    const auto shown = [&]() -> QWidget*
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != m_window.get() && top->isVisible() && !top->inherits("QSplashScreen"))
                return top;
        return manager->pclGetCurrent();
    };

    struct Kind
    {
        const char* name;
        const char* overlayClass;
        std::function<void()> open;
    };
    const Kind kinds[] = {
        // As the job manager tells a report's outcome: no title of its own, so the same message
        // shows here at the height the operator sees it.
        {"message", "CPopupMessage",
         []
         {
             Operator::port().tell({Operator::Kind::Information, std::nullopt,
                                    QCoreApplication::translate("QMJobManager::JobManager", "Saved data to USB drive."),
                                    9.0F, 3.0F, 21.0F});
         }},
        {"question", "CPopupQuery",
         []
         {
             CPopupQuery::pclAskYesNo(
                 QCoreApplication::translate("GuidanceButtonPanel", "Would you like to name this guideline?"), 0, 1,
                 CPopupQuery::SOUND_NONE, 0);
         }},
        {"help", "CPopupMessage",
         [&]
         {
             if (ToolsViewPageNew* page = open("ToolsViewWidgets::ToolsViewConsoleSound_MainPage", 2))
                 tap(shownChild<QuenmarkPushButton>(page, [](QuenmarkPushButton* b)
                                                    { return b->inherits("SettingHelpButton"); }));
         }},
        {"licence", "CPopupQuery",
         [&]
         {
             ConfigSettings::TipInfo::dsmEulaAccepted()->setValue(false);
             if (ToolsViewPageNew* page = open("ToolsViewWidgets::ToolsViewConfigTip_Presets", 0))
             {
                 QComboBox* combo = shownChild<QComboBox>(page, [](QComboBox* c)
                                                          { return c->findData(true) >= 0 && c->count() == 2; });
                 ASSERT_NE(combo, nullptr);
                 // The operator picks "Enabled" from the drop-down.
                 combo->setCurrentIndex(combo->findData(true));
                 emit combo->activated(combo->currentIndex());
             }
         }},
        {"wait", "CWaitMessage",
         [&]
         {
             wait = std::make_unique<CWaitMessage>(
                 QCoreApplication::translate("Quenmark::Common", "Reports"),
                 QCoreApplication::translate("QMJobManager::JobManager", "Saving job data, please wait."), false,
                 CWaitMessage::SOUND_NONE);
             wait->bShow(0);
         }},
        {"keypad", "NumericKeypadWidget",
         [&]
         {
             if (ToolsViewPageNew* page = open("ToolsViewWidgets::ToolsViewConfigLightbar_MainPage", 0))
                 tap(shownChild<QWidget>(page, [](QWidget* w) { return w->inherits("SettingLabel"); }));
         }},
        {"keyboard", "KeyboardWidget",
         [&]
         {
             if (ToolsViewPageNew* page = open("ToolsViewWidgets::ToolsViewManageJob_Data", 1))
                 tap(shownChild<QuenmarkPushButton>(
                     page,
                     [](QuenmarkPushButton* b) {
                         return b->text() == QCoreApplication::translate("ToolsViewWidgets::ToolsViewManageJob_Data",
                                                                         "New", "button");
                     }));
         }},
        {"calculator", "CalculatorWidget",
         [&]
         {
             if (ToolsViewPageNew* page = open("ToolsViewWidgets::ToolsViewMiscExtras_MainPage", 3))
                 tap(shownChild<QuenmarkPushButton>(page,
                                                    [](QuenmarkPushButton* b)
                                                    {
                                                        return b->text() ==
                                                               QCoreApplication::translate(
                                                                   "ToolsViewWidgets::ToolsViewMiscExtras_MainPage",
                                                                   "Calculator", "button");
                                                    }));
         }},
    };

    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        kind.open();
        pump();
        QWidget* overlay = shown();
        ASSERT_NE(overlay, nullptr) << kind.name << " did not open";
        ASSERT_TRUE(overlay->inherits(kind.overlayClass)) << kind.name << ": " << overlay->metaObject()->className();
        // Over the text page, then over the page alone: inside the pop-up both pictures match.
        text->show();
        if (manager->pclGetBackPlane() != nullptr)
            text->stackUnder(manager->pclGetBackPlane());
        text->setGeometry(m_window->getContentWidget()->rect());
        const QImage over = shoot(QStringLiteral("overlay_%1").arg(kind.name), nullptr, overlay);
        text->hide();
        pump();
        const QImage plain = Walk::picture(screen());
        const QRect rect(overlay->mapToGlobal(QPoint(0, 0)) - screen()->mapToGlobal(QPoint(0, 0)), overlay->size());
        EXPECT_EQ(Walk::differingPixels(over, plain, rect), 0)
            << kind.name << ": the page shows through the pop-up at " << rect.x() << "," << rect.y() << " "
            << rect.width() << "x" << rect.height();

        wait.reset();
        closeOverlays();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != m_window.get() && top->isVisible())
                top->hide();
        pump();
        tapFirstTab();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OverlayWalk, ::testing::ValuesIn(kSmallestAndLargest), screenName);
INSTANTIATE_TEST_SUITE_P(German, OverlayWalk, ::testing::ValuesIn(kGerman), screenName);

namespace
{
// The key of a pop-up whose caption is text: the operator finds it by what it says.
QAbstractButton* keyOf(QWidget* popup, const QString& text)
{
    for (QAbstractButton* b : popup->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && b->text() == text)
            return b;
    return nullptr;
}
} // namespace

// What the operator taps is what the entry holds: each tap a finger's press and release 0.12 s
// apart, on a console busy for 0.6 s between them, so that every timer that came due meanwhile
// runs before the release is read, as on the board.
TEST_P(OverlayWalk, TapsOnTheKeysTypeWhatWasTapped)
{
    RateControlModel::model().setHaveSystemPressureSensor(true);
    // A finger on the glass: a reader thread queues the press, and the release 0.12 s later, to the
    // window system while the GUI thread is busy from 0.05 s to 0.65 s, past the repeat delay.
    const auto fingerTap = [this](QAbstractButton* key)
    {
        ASSERT_NE(key, nullptr);
        QWidget* top = key->window();
        QWindow* window = top->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPointF local = key->mapTo(top, QPointF(key->rect().center()));
        const QPointF global = top->mapToGlobal(local);
        static int stamp = 100000;
        stamp += 2000;
        QEventLoop loop;
        std::thread finger(
            [&]
            {
                using namespace std::chrono;
                const auto t0 = steady_clock::now();
                qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                                    Qt::NoModifier, stamp);
                std::this_thread::sleep_until(t0 + milliseconds(50));
                QMetaObject::invokeMethod(
                    &loop, [] { TestEnv::vBusyFor(milliseconds(600)); }, Qt::QueuedConnection);
                std::this_thread::sleep_until(t0 + milliseconds(120));
                qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                                    Qt::NoModifier, stamp + 120);
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
        loop.exec();
        finger.join();
        pump();
    };
    const auto typeOn = [&](QWidget* popup, const QStringList& keys)
    {
        for (const QString& k : keys)
        {
            SCOPED_TRACE(k.toStdString());
            fingerTap(keyOf(popup, k));
        }
    };
    const auto open = [this](const char* pageClass, int category) { return openPage(pageClass, category); };
    const auto popupOf = [&](const char* cls) -> QWidget*
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->inherits(cls))
                return top;
        return nullptr;
    };
    const auto closePopups = [&]
    {
        closeOverlays();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != m_window.get() && top->isVisible())
                top->hide();
        pump();
        tapFirstTab();
    };

    // The keyboard: a new job's name.
    if (ToolsViewPageNew* page = open("ToolsViewWidgets::ToolsViewManageJob_Data", 1))
        tap(shownChild<QuenmarkPushButton>(
            page,
            [](QuenmarkPushButton* b)
            {
                return b->text() ==
                       QCoreApplication::translate("ToolsViewWidgets::ToolsViewManageJob_Data", "New", "button");
            }));
    auto* keyboard = qobject_cast<KeyboardWidget*>(popupOf("KeyboardWidget"));
    ASSERT_NE(keyboard, nullptr);
    keyboard->lineEdit()->clear();
    typeOn(keyboard, {"h", "a", "r", "v", "e", "s", "t", "1", "2", "3"});
    EXPECT_EQ(keyboard->lineEdit()->text().toStdString(), "harvest123");
    shoot("typed_keyboard", nullptr, keyboard);
    closePopups();

    // The keypad: a setting's number.
    if (ToolsViewPageNew* page = open("ToolsViewWidgets::ToolsViewConfigLightbar_MainPage", 0))
        tap(shownChild<QWidget>(page, [](QWidget* w) { return w->inherits("SettingLabel"); }));
    auto* keypad = qobject_cast<NumericKeypadWidget*>(popupOf("NumericKeypadWidget"));
    ASSERT_NE(keypad, nullptr);
    keypad->lineEdit()->clear();
    typeOn(keypad, {"1", "2", "5"});
    EXPECT_EQ(keypad->lineEdit()->text().toStdString(), "125");
    shoot("typed_keypad", nullptr, keypad);
    closePopups();

    // The calculator: a sum.
    if (ToolsViewPageNew* page = open("ToolsViewWidgets::ToolsViewMiscExtras_MainPage", 3))
        tap(shownChild<QuenmarkPushButton>(
            page,
            [](QuenmarkPushButton* b)
            {
                const char* const context = "ToolsViewWidgets::ToolsViewMiscExtras_MainPage";
                return b->text() == QCoreApplication::translate(context, "Calculator", "button");
            }));
    auto* calculator = qobject_cast<CalculatorWidget*>(popupOf("CalculatorWidget"));
    ASSERT_NE(calculator, nullptr);
    typeOn(calculator, {"1", "2", "+", "3", "="});
    EXPECT_EQ(calculator->display()->text().toStdString(), "15");
    shoot("typed_calculator", nullptr, calculator);
    closePopups();
}

class FigureWalk : public OperatorWalk
{
protected:
    bool drawsTheMap() const override { return true; }

    // Fixes of the field drive from the given one on, each read by the console before the next.
    void driveOn(size_t from, size_t count)
    {
        const int fd = SVFamily::GPS::iGetFd();
        ASSERT_GE(fd, 0);
        const std::vector<std::string> ggas = driveSentences("GGA", from + count);
        for (size_t i = from; i < ggas.size(); ++i)
            inject(fd, ggas[i]);
        pump();
    }

    GuidanceBar* shownBar() const
    {
        for (GuidanceBar* bar : m_window->findChildren<GuidanceBar*>())
            if (bar->isVisible())
                return bar;
        return nullptr;
    }

    // Share of the picture's pixels in the map's fill colour of applied ground.
    static double appliedShare(const QImage& image)
    {
        long hits = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QRgb c = image.pixel(x, y);
                hits += std::abs(qRed(c) - 38) <= 12 && std::abs(qGreen(c) - 64) <= 12 && std::abs(qBlue(c) - 255) <= 12;
            }
        return image.isNull() ? 0.0 : static_cast<double>(hits) / (double(image.width()) * image.height());
    }

    // A figure as the screen shows it, read in the console's language.
    static double number(const QString& text)
    {
        bool ok = false;
        const double value = QLocale().toDouble(text.trimmed(), &ok);
        EXPECT_TRUE(ok) << "not a number: '" << text.toStdString() << "'";
        return value;
    }
};

// The map pages with a job under way: the picture shows the drive, and the bar's figures are the
// console's speed and applied area in the operator's units, both ways round.
TEST_P(FigureWalk, MapPagesShowTheDriveInTheOperatorsUnits)
{
    feedFixes();
    ConfigSettings::Console::multiJobMode()->setValue(false);
    ConfigSettings::Culture::metric()->setValue(false);
    pump();
    startJob();
    // Automatic sections, as the operator sets them on the guidance panel.
    FieldApplicationModel::model().boomPart().setPvaMode(FieldApplicationModel::Auto);
    // The drive goes on while the console finds the section module on the bus, the module reports
    // its sections on and their valves have travelled open (in the console's time); then on a
    // while with the sections open.
    size_t next = 20;
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            driveOn(next++, 1);
            return FieldApplicationModel::model().coveragePart().totalAppliedArea() > 0.0;
        }))
        << "the drive applied nothing";
    driveOn(next, 50);
    next += 50;

    struct Units
    {
        bool metric;
        const char* speed;
        const char* area;
        double perMs;
        double perM2;
    };
    const Units both[] = {{false, "mph", "ac", 2.2369363, 1.0 / 4046.8564224}, {true, "km/h", "ha", 3.6, 1e-4}};
    for (const Units& u : both)
    {
        SCOPED_TRACE(u.area);
        ConfigSettings::Culture::metric()->setValue(u.metric);
        pump();
        for (GuiArbitrator::TabPages page : {GuiArbitrator::PerspectivePage, GuiArbitrator::FieldReviewPage})
        {
            if (m_gui->tabWidget()->indexOf(m_gui->page(page)) < 0)
                continue;
            tapTab(page);
            // Fixes at the receiver's pace, ten a second, until the bar's refresh shows their
            // figures and the map's next frame the applied ground (in its fill colour 38, 64, 255).
            GuidanceBar* bar = shownBar();
            ASSERT_NE(bar, nullptr) << tabName(page);
            const QRect map(currentPage()->mapTo(screen(), QPoint(0, 0)), currentPage()->size());
            double speed = 0.0;
            double area = 0.0;
            const auto shows = [&]
            {
                // The next fix when the receiver gives it, the console's events served meanwhile.
                const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
                driveOn(next++, 1);
                while (std::chrono::steady_clock::now() < due)
                    pump(1);
                speed = std::fabs(FieldApplicationModel::model().positionPart().dGetSpeed()) * u.perMs;
                area = FieldApplicationModel::model().coveragePart().totalAppliedArea() * u.perM2;
                bool ok = false;
                const double shownSpeed = QLocale().toDouble(bar->leftValueLabel()->text(), &ok);
                const double shownArea = QLocale().toDouble(bar->rightValueLabel()->text(), &ok);
                return ok && bar->leftCaptionLabel()->text() == u.speed && bar->rightCaptionLabel()->text() == u.area &&
                       std::fabs(shownSpeed - speed) <= 0.5 + 0.05 * speed &&
                       std::fabs(shownArea - area) <= 0.06 + 0.01 * area &&
                       (page != GuiArbitrator::PerspectivePage ||
                        appliedShare(Walk::picture(screen()).copy(map)) > 0.001);
            };
            EXPECT_TRUE(TestEnv::bEventually(shows, std::chrono::seconds(5)));
            shoot(QStringLiteral("drive_%1_%2").arg(tabName(page), u.area), currentPage());
            EXPECT_EQ(bar->leftCaptionLabel()->text().toStdString(), u.speed);
            EXPECT_EQ(bar->rightCaptionLabel()->text().toStdString(), u.area);
            EXPECT_NEAR(number(bar->leftValueLabel()->text()), speed, 0.5 + 0.05 * speed);
            EXPECT_NEAR(number(bar->rightValueLabel()->text()), area, 0.06 + 0.01 * area);
            // The view behind the vehicle shows the ground it has just applied.
            if (page == GuiArbitrator::PerspectivePage)
            {
                EXPECT_GT(appliedShare(Walk::picture(screen()).copy(map)), 0.001) << "no applied ground on the map";
            }
        }
    }

    // The rate dashboard's applied area follows the unit: the same ground in acres, then hectares.
    if (m_gui->tabWidget()->indexOf(m_gui->page(GuiArbitrator::RateControlDashPage)) >= 0)
    {
        // The page's figures at its next refresh after the switch. The guidance bar above it stayed
        // up through the switch and redraws on its own beat: the picture waits for that too.
        const auto dashArea = [&](bool metric) -> std::pair<double, QString>
        {
            ConfigSettings::Culture::metric()->setValue(metric);
            pump();
            tapTab(GuiArbitrator::RateControlDashPage);
            const QString unit = metric ? QStringLiteral("ha") : QStringLiteral("ac");
            const QString speedUnit = metric ? QStringLiteral("km/h") : QStringLiteral("mph");
            QString shown;
            const bool redrawn = TestEnv::bEventually(
                [&]
                {
                    pump(1);
                    shown.clear();
                    for (QAbstractButton* b : currentPage()->findChildren<QAbstractButton*>())
                    {
                        // The controller's own count on the first line, the job's on the second.
                        // The job's is compared: the controller's count comes on the simulated
                        // module's own beat, and on a busy machine it may arrive between the two
                        // readings.
                        const QStringList lines = b->text().split('\n');
                        if (b->isVisible() && lines.size() == 2 && (lines[0].endsWith(" ha") || lines[0].endsWith(" ac")) &&
                            lines[1].endsWith(lines[0].section(' ', -1)))
                            shown = lines[1];
                    }
                    const GuidanceBar* bar = shownBar();
                    return shown.endsWith(" " + unit) &&
                           (bar == nullptr || (bar->leftCaptionLabel()->text() == speedUnit &&
                                               bar->rightCaptionLabel()->text() == unit));
                },
                std::chrono::seconds(5));
            EXPECT_TRUE(redrawn) << "the dashboard or the bar above it not in " << unit.toStdString();
            shoot(QStringLiteral("drive_rate_dashboard_%1").arg(unit), currentPage());
            if (shown.isEmpty())
            {
                ADD_FAILURE() << "no applied area on the rate dashboard";
                return {0.0, QString()};
            }
            return {number(shown.section(' ', -2, -2)), shown.section(' ', -1)};
        };
        const auto [acres, acUnit] = dashArea(false);
        const auto [hectares, haUnit] = dashArea(true);
        EXPECT_EQ(acUnit.toStdString(), "ac");
        EXPECT_EQ(haUnit.toStdString(), "ha");
        EXPECT_GT(hectares, 0.0) << "the job's area after the drive";
        EXPECT_NEAR(hectares, acres * 0.40468564224, 0.011 + 0.01 * hectares);
    }
}

// In German every page speaks German: a text the operator can read is not left in English, and
// none is cut on the small screen or the large one.
TEST_P(FigureWalk, GermanPagesAreGermanAndWhole)
{
    feedFixes();
    ConfigSettings::Console::multiJobMode()->setValue(false);
    pump();
    startJob();
    // Words that read the same in both languages.
    const QSet<QString> same = {"GPS", "OK", "Video", "ha", "ac", "km/h", "mph", "Job", "Start", "Stop", "Name",
                                "Status", "Info", "Ok", "Demo", "WiFi", "USB", "Service", "Version"};
    // Every text the operator can read on the tabs and their pages, by the widget that shows it.
    const auto shownTexts = [&]
    {
        QMap<QString, QString> texts;
        for (int i = 0; i < m_gui->tabWidget()->count(); ++i)
            texts.insert(QStringLiteral("tab %1").arg(i), m_gui->tabWidget()->tabText(i));
        for (int page = 0; page < GuiArbitrator::PageCount; ++page)
        {
            QWidget* shown = m_gui->page(static_cast<GuiArbitrator::TabPages>(page));
            if (page == GuiArbitrator::ToolsPage || m_gui->tabWidget()->indexOf(shown) < 0)
                continue;
            tapTab(static_cast<GuiArbitrator::TabPages>(page));
            int n = 0;
            for (QWidget* w : shown->findChildren<QWidget*>())
            {
                QString text;
                if (auto* b = qobject_cast<QAbstractButton*>(w))
                    text = b->text();
                else if (auto* l = qobject_cast<QLabel*>(w))
                    text = l->text();
                if (w->isVisible() && !text.isEmpty())
                    texts.insert(QStringLiteral("%1 %2 %3").arg(tabName(page)).arg(n).arg(w->metaObject()->className()),
                                 text);
                ++n;
            }
        }
        return texts;
    };
    const QMap<QString, QString> english = shownTexts();
    // As the culture page switches: through the language manager, which installs the catalogue.
    QMLanguageManager::LanguageManager* languages = QMLanguageManager::LanguageManager::instance();
    for (int i = 0; i < languages->languageCount(); ++i)
        if (languages->languageFile(i) == "quenmark_de.qm")
            languages->selectLanguage(i);
    ASSERT_EQ(languages->currentLanguageFile(), "quenmark_de.qm");
    pump();
    const QMap<QString, QString> german = shownTexts();
    const QRegularExpression word(QStringLiteral("[A-Za-z]{3}"));
    // Rate units read the same in both languages: a figure with one is not an English word.
    const QRegularExpression rateUnit(QStringLiteral("gal/ac|lb/ac|L/ha|kg/ha"));
    for (auto it = english.cbegin(); it != english.cend(); ++it)
    {
        const QString text = it.value().simplified().remove('&').remove(rateUnit);
        if (text.isEmpty() || same.contains(text) || !text.contains(word) || !german.contains(it.key()))
            continue;
        EXPECT_NE(german.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
    }
    for (int page = 0; page < GuiArbitrator::PageCount; ++page)
    {
        if (page == GuiArbitrator::ToolsPage ||
            m_gui->tabWidget()->indexOf(m_gui->page(static_cast<GuiArbitrator::TabPages>(page))) < 0)
            continue;
        tapTab(static_cast<GuiArbitrator::TabPages>(page));
        shoot(QStringLiteral("de_%1").arg(tabName(page)), currentPage());
    }
    for (int category = 0; category < 4; ++category)
    {
        tapTab(GuiArbitrator::ToolsPage);
        tap(m_tools->buttonBar()->buttonGroup()->button(category));
        shoot(QStringLiteral("de_tools_%1").arg(category), currentPage());
    }
    ConfigSettings::Culture::language()->setValue(QStringLiteral("en"));
    pump();
}

INSTANTIATE_TEST_SUITE_P(Screens, FigureWalk, ::testing::ValuesIn(kFigureScreens), screenName);

}  // namespace OperatorWalkTestFile
