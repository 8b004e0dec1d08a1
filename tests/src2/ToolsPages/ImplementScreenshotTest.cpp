// Every page of the implement area drawn at the smallest and the largest screen, in English and in
// German, with a section module present: the picture goes to the build folder, each caption must
// fit its control as it is drawn, whatever does not scroll must lie on the tab, and a page neither
// scrolls sideways nor shortens a choice.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "Common/ScreenMetrics.h"
#include "ShotDir.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewConfigImplement.h"
#include "ToolsPages/ToolsViewConfiguration.h"
#include "Widgets/LanguageManager.h"
#include "Widgets/SettingWidgets.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSet>

namespace ImplementScreenshotTestFile {

using namespace ToolsViewWidgets;

namespace
{
struct ShotCase
{
    const char* display;
    Geometry::DisplayTypes type;
    const char* language = nullptr; // the culture's language, when not the default
};

struct PageShot
{
    const char* name;
    int page;
    AppliedPaths::BoomType type;
};

const PageShot kPages[] = {
    {"main", ToolsViewConfigImplement::MainPage, AppliedPaths::StraightType},
    {"widths", ToolsViewConfigImplement::SectionWidthsPage, AppliedPaths::StraightType},
    {"straight", ToolsViewConfigImplement::StraightPage, AppliedPaths::StraightType},
    {"spreader", ToolsViewConfigImplement::SpreaderPage, AppliedPaths::SpreaderType},
    {"offsets", ToolsViewConfigImplement::SpreaderBacksetsPage, AppliedPaths::SpreaderType},
    {"lengths", ToolsViewConfigImplement::SpreaderLengthsPage, AppliedPaths::SpreaderType},
    {"starts", ToolsViewConfigImplement::SpreaderStartOffsetsPage, AppliedPaths::SpreaderType},
    {"stops", ToolsViewConfigImplement::SpreaderStopOffsetsPage, AppliedPaths::SpreaderType},
    {"staggered", ToolsViewConfigImplement::StaggeredPage, AppliedPaths::StaggeredType},
    {"staggeredOffsets", ToolsViewConfigImplement::StaggeredOffsetsPage, AppliedPaths::StaggeredType},
};

class ImplementScreens : public ToolsTest::Fixture, public ::testing::WithParamInterface<ShotCase>
{
protected:
    // Shown controls off the tab, captions wider than their control, rows wider than the page and
    // choices shortened to fit their box.
    static QStringList faults(QWidget* tab)
    {
        QStringList out;
        for (QWidget* w : tab->findChildren<QWidget*>())
        {
            if (!w->isVisible() || w->window() != tab)
                continue;
            QString caption;
            if (auto* h = qobject_cast<SettingHelpButton*>(w))
                caption = h->shownText();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                caption = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap())
                caption = l->text();
            if (caption.isEmpty() && !qobject_cast<QComboBox*>(w))
                continue;
            // Rows of a scrolling page may lie beyond the view; everything else must be on the tab.
            const QRect at(w->mapTo(tab, QPoint(0, 0)), w->size());
            bool scrolls = false;
            for (QWidget* up = w->parentWidget(); up && up != tab; up = up->parentWidget())
                scrolls = scrolls || qobject_cast<QAbstractScrollArea*>(up);
            if (!scrolls && !tab->rect().contains(at))
                out << QStringLiteral("'%1' outside").arg(caption);
            int widest = 0;
            for (const QString& line : caption.split('\n'))
                widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
            if (widest > w->width())
                out << QStringLiteral("'%1' clipped").arg(caption);
        }
        for (SettingComboBox* combo : tab->findChildren<SettingComboBox*>())
            if (combo->isVisible() && combo->shownText() != combo->currentText())
                out << QStringLiteral("'%1' shown as '%2'").arg(combo->currentText(), combo->shownText());
        // A row wider than the screen would have the operator scroll sideways to read it.
        for (QAbstractScrollArea* area : tab->findChildren<QAbstractScrollArea*>())
            if (area->isVisible() && area->horizontalScrollBar()->maximum() > 0)
                out << QStringLiteral("%1 scrolls sideways by %2 px")
                           .arg(area->metaObject()->className())
                           .arg(area->horizontalScrollBar()->maximum());
        return out;
    }

    // The console's shipped catalogues beside the "program", the language chosen by its setting.
    static void chooseLanguage(const char* language)
    {
        const QString folder = QString::fromStdString(TestEnv::root()) + "/langs";
        QDir().mkpath(folder);
        for (const QString& file : QDir(SV_CONSOLE_QM_DIR).entryList({"quenmark_*.qm"}, QDir::Files))
        {
            QFile::remove(folder + "/" + file);
            ASSERT_TRUE(QFile::copy(QString(SV_CONSOLE_QM_DIR) + "/" + file, folder + "/" + file));
        }
        QMLanguageManager::LanguageManager::setTranslationFolderForTest(folder);
        ConfigSettings::Culture::language()->setValue(QString::fromLatin1(language));
        ASSERT_EQ(QMLanguageManager::LanguageManager::instance()->currentLanguageFile(),
                  QStringLiteral("quenmark_%1.qm").arg(language));
    }
};
} // namespace

TEST_P(ImplementScreens, EveryPageFitsItsScreen)
{
    start(GetParam().type);
    if (GetParam().language != nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(chooseLanguage(GetParam().language));
    }
    // The console's own font size: the Latin alphabet spans 322 base pixels.
    QFont font = QApplication::font();
    font.setPixelSize(Geometry::scaleWidth(10));
    const int width = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    font.setPixelSize(font.pixelSize() * Geometry::scaleWidth(322) / width);
    QApplication::setFont(font);
    services.boomFound = true;
    services.boomOk = true;
    services.boomSections = 15;
    ToolsView tab(nullptr);
    tab.resize(Quenmark::Common::pageSize());
    tab.show();
    ToolsViewConfiguration* menu = tab.configurationMenu();
    for (const PageShot& shot : kPages)
    {
        ConfigSettings::BoomCommon::boomType()->setValue(shot.type);
        menu->showTopPage();
        emit menu->implementButton()->takeAction(0);
        if (shot.page != ToolsViewConfigImplement::MainPage)
        {
            ASSERT_TRUE(menu->implementArea()->showPage(shot.page)) << shot.name;
        }
        QApplication::processEvents();
        const QImage image = tab.grab().toImage();
        EXPECT_EQ(image.size(), Quenmark::Common::pageSize()) << shot.name;
        image.save(TestShots::dir("ToolsPages") +
                   QStringLiteral("/Tools_implement_%1_%2.png").arg(shot.name, GetParam().display));
        const QStringList found = faults(&tab);
        EXPECT_TRUE(found.isEmpty()) << shot.name << ": " << found.join("; ").toStdString();
        // Below the header the page shows more than a plain background.
        QSet<QRgb> colours;
        for (int y = image.height() / 4; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << shot.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, ImplementScreens,
                         ::testing::Values(ShotCase{"qvga", Geometry::QVGA},
                                           ShotCase{"svga", Geometry::SVGA}, ShotCase{"qvga_de", Geometry::QVGA, "de"},
                                           ShotCase{"svga_de", Geometry::SVGA, "de"}),
                         [](const auto& info) { return std::string(info.param.display); });

}  // namespace ImplementScreenshotTestFile
