// What the operator sees of the overlays with no colour-scheme style sheet installed: each kind is
// drawn over a page full of text, light and dark, at the smallest and the largest screen, and the
// pixels inside it must not change with the page, its texts must stand out from their panel, and
// it must lie whole on the screen. The pictures are kept in the build folder.
#include "OverlayFixture.h"
#include "WidgetTestKit.h"

#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CSplashScreenOverlay.h"
#include "Widgets/CWaitMessage.h"
#include "Widgets/CalculatorWidget.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Widgets/OverlayLook.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"

#include <QDir>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <functional>
#include <map>

namespace
{
// The console's font for the screen class, as its start-up sets it.
void vUseConsoleFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(Geometry::scaleWidth(10));
    const int width = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    font.setPixelSize(static_cast<int>(font.pixelSize() * double(Geometry::scaleWidth(322)) / width));
    QApplication::setFont(font);
}

// A page that is nothing but rows of text, the way the home page's rows lie behind a question.
class TextPage : public QWidget
{
public:
    explicit TextPage(QWidget* parent) : QWidget(parent) {}

    QColor background = Qt::white;
    QColor ink = Qt::black;
    bool withText = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), background);
        if (!withText)
            return;
        painter.setPen(ink);
        const int line = fontMetrics().height();
        for (int y = 0, row = 0; y < height(); y += line, ++row)
            painter.drawText(0, y + fontMetrics().ascent(),
                             QString("Client Farm Field %1 Must have valid GPS signal ").arg(row).repeated(4));
    }
};

// The colour most pixels of the area have: a panel's fill.
QColor commonColour(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
        {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// The strongest contrast any pixel of the area has against the area's common colour: the core of
// the glyphs for an area holding text.
double dInkContrast(const QImage& image, const QRect& area)
{
    const QColor fill = commonColour(image, area);
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, OverlayLook::dContrastRatio(image.pixelColor(x, y), fill));
    return best;
}

// Where the two pictures differ inside the area, for a message; empty when they agree.
QString strDifference(const QImage& a, const QImage& b, const QRect& area)
{
    int count = 0;
    QPoint first;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
            {
                if (count++ == 0)
                    first = QPoint(x, y);
            }
    if (count == 0)
        return QString();
    return QString("%1 pixels differ, the first at (%2, %3)").arg(count).arg(first.x()).arg(first.y());
}

void vSave(const QImage& image, const QString& name)
{
    const QString dir = QStringLiteral(SV_WIDGETS_SHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(image.save(QString("%1/look_%2.png").arg(dir, name)));
}

TEST(ContrastRatio, KnownPairs)
{
    struct Case
    {
        QColor a;
        QColor b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {Qt::red, Qt::white, 4.0},
        {QColor(0xef, 0xef, 0xef), Qt::white, 1.14},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(OverlayLook::dContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
}

TEST(ContrastRatio, ReadableColourFallsBackToText)
{
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    QWidget light;
    QPalette palette = light.palette();
    palette.setColor(QPalette::Window, QColor(0xe0, 0xe0, 0xe0));
    palette.setColor(QPalette::WindowText, Qt::black);
    light.setPalette(palette);
    EXPECT_EQ(OverlayLook::readableOn(&light, Qt::white), QColor(Qt::black));
    EXPECT_EQ(OverlayLook::readableOn(&light, Qt::darkBlue), QColor(Qt::darkBlue));
    palette.setColor(QPalette::Window, Qt::black);
    light.setPalette(palette);
    EXPECT_EQ(OverlayLook::readableOn(&light, Qt::white), QColor(Qt::white));
    // A highlight that melts into the panel gives way to the text colour for the frame.
    palette.setColor(QPalette::Highlight, QColor(20, 20, 20));
    light.setPalette(palette);
    EXPECT_EQ(OverlayLook::frameColour(&light), QColor(Qt::black));
}

struct OverlayCase
{
    const char* name;
    // Shows the overlay and returns it.
    std::function<COverlayInterface*()> show;
};

const char* const LONG_TEXT =
    "By touching Accept you agree to the terms of use of the nozzle tip catalogue: the flow rates and "
    "drop-size classes are the makers' published figures for water at 20 degrees and may differ for "
    "other liquids. Check the tips on the boom before spraying. The figures may not be copied or sold. "
    "Touching Decline leaves the tip list unchanged.";

const OverlayCase kOverlays[] = {
    {"warning",
     [] { return CPopupMessage::pclShowWarning("Tank level low: 50 l left in the main tank.", 9, 3, 21, 0); }},
    {"question",
     []
     {
         return CPopupQuery::pclAskYesNoCancel("Job", "Do you want to automatically generate the job name?", 1, 2, 3,
                                               CPopupQuery::SOUND_NONE, 0);
     }},
    {"help",
     []
     {
         return CPopupQuery::pclAskOk("Help",
                                      "Receiver programming: only support technicians should use this feature. "
                                      "Use at your own risk!",
                                      0, CPopupQuery::SOUND_NONE, 0);
     }},
    {"licence",
     []
     {
         auto* query = new CPopupQuery("Tip catalogue", LONG_TEXT, QPixmap(), CPopupQuery::SOUND_NONE);
         query->vSetButtonCount(2);
         query->vSetButtonText(0, "Accept");
         query->vSetButtonText(1, "Decline");
         query->vSetTextScrollable(true);
         query->pclGetForm()->setMinimumWidth(Quenmark::Common::baseScreenSize().width());
         query->bShow(0);
         return query;
     }},
    {"wait",
     []
     {
         auto* wait = new CWaitMessage("Saving job", "Please wait...", false, CWaitMessage::SOUND_NONE);
         wait->bShow(0);
         return wait;
     }},
    {"startup",
     []
     {
         auto* wait = new CWaitMessage(QString(), "Reading external job data", true, CWaitMessage::SOUND_NONE);
         wait->bShow(0);
         return wait;
     }},
    {"splash",
     []
     {
         // Long enough to outlast a slow run.
         CSplashScreenOverlay::vShowSplashNow("Velkanor console", 600);
         return COverlayManager::pclGetInstance()->pclGetCurrent();
     }},
};

struct LookCase
{
    Geometry::DisplayTypes type;
    const char* screen;
    const OverlayCase* overlay;
};

std::vector<LookCase> lookCases()
{
    std::vector<LookCase> out;
    for (const auto& [type, screen] : {std::pair{Geometry::QVGA, "qvga"}, std::pair{Geometry::SVGA, "svga"}})
        for (const OverlayCase& overlay : kOverlays)
            out.push_back({type, screen, &overlay});
    return out;
}

class OverlayLookOverPage : public OverlayTest::Fixture, public testing::WithParamInterface<LookCase>
{
protected:
    void SetUp() override
    {
        vStart(GetParam().type);
        vUseConsoleFont();
        page = new TextPage(window.get());
        page->setGeometry(window->rect());
        page->show();
        page->lower();
    }

    QImage grab()
    {
        OverlayTest::vPasses();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The overlay's rectangle in window coordinates.
    QRect overlayRect(COverlayInterface* overlay) const
    {
        return QRect(overlay->mapTo(window.get(), QPoint(0, 0)), overlay->size());
    }

    TextPage* page = nullptr;
};

TEST_P(OverlayLookOverPage, OpaqueFramedAndReadable)
{
    const LookCase& c = GetParam();
    QPointer<COverlayInterface> overlay = c.overlay->show();
    ASSERT_TRUE(overlay);
    ASSERT_EQ(manager->pclGetCurrent(), overlay.data());
    OverlayTest::vPasses();
    const QRect area = overlayRect(overlay);
    // Whole on the screen.
    EXPECT_TRUE(window->rect().contains(area))
        << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();

    struct PageLook
    {
        const char* name;
        QColor background;
        QColor ink;
    };
    // The dark one is the receiver terminal: white text on black.
    for (const PageLook& look : {PageLook{"light", Qt::white, Qt::black}, PageLook{"dark", Qt::black, Qt::white}})
    {
        SCOPED_TRACE(look.name);
        page->background = look.background;
        page->ink = look.ink;
        page->withText = true;
        page->update();
        const QImage withText = grab();
        vSave(withText, QString("%1_%2_%3").arg(c.overlay->name, c.screen, look.name));
        page->withText = false;
        page->update();
        const QImage plain = grab();
        EXPECT_EQ(strDifference(withText, plain, area).toStdString(), "") << "the page shows through";

        // Every text of the overlay stands out from what lies behind it.
        for (QLabel* label : overlay->findChildren<QLabel*>())
        {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QRect r = QRect(label->mapTo(window.get(), QPoint(0, 0)), label->size()).intersected(area);
            EXPECT_GE(dInkContrast(withText, r), 3.0) << label->text().left(30).toStdString();
        }
        for (QuenmarkPushButton* button : overlay->findChildren<QuenmarkPushButton*>())
        {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            const QRect r = QRect(button->mapTo(window.get(), QPoint(0, 0)), button->size()).intersected(area);
            EXPECT_GE(dInkContrast(withText, r), 3.0) << button->text().toStdString();
        }
    }

    if (QString(c.overlay->name) == "splash")
        return; // a full-window picture: its text has a panel of its own
    // The frame: the outermost pixels differ clearly from the panel's fill.
    const QImage image = grab();
    const QColor fill = commonColour(image, area);
    const int w = OverlayLook::iFrameWidth();
    for (const QPoint p : {QPoint(area.left(), area.center().y()), QPoint(area.right(), area.center().y()),
                           QPoint(area.center().x(), area.top()), QPoint(area.center().x(), area.bottom()),
                           QPoint(area.left() + w - 1, area.top() + area.height() / 3)})
        EXPECT_GE(OverlayLook::dContrastRatio(image.pixelColor(p), fill), 3.0) << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(Kinds, OverlayLookOverPage, testing::ValuesIn(lookCases()),
                         [](const testing::TestParamInfo<LookCase>& info)
                         { return std::string(info.param.overlay->name) + "_" + info.param.screen; });

// The back plane shades the page around a message without hiding it, and shows the splash picture
// whole behind a modal one.
class OverlayBackPlane : public OverlayTest::Fixture
{
};

TEST_F(OverlayBackPlane, ShadesThePageAndHidesItBehindTheSplash)
{
    vStart(Geometry::QVGA);
    auto* page = new TextPage(window.get());
    page->setGeometry(window->rect());
    page->withText = false;
    page->show();
    page->lower();
    auto grab = [this]
    {
        OverlayTest::vPasses();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QColor bare = grab().pixelColor(2, 2);
    CPopupMessage::pclShowPlain("Title", "Text", 0, 0, -1, 0);
    const QColor shaded = grab().pixelColor(2, 2);
    EXPECT_LT(shaded.lightness(), bare.lightness());
    EXPECT_GT(shaded.lightness(), 0);

    CWaitMessage wait(QString(), "Starting", true, CWaitMessage::SOUND_NONE);
    wait.bShow(COverlayManager::PRIORITY_AT_ONCE);
    page->withText = true;
    page->update();
    const QImage withText = grab();
    page->withText = false;
    page->update();
    EXPECT_EQ(strDifference(withText, grab(), window->rect()).toStdString(), "");
}

// A colour scheme chosen on the display page paints over the built-in look.
TEST_F(OverlayBackPlane, AnInstalledStyleSheetOverridesTheLook)
{
    vStart(Geometry::QVGA);
    qApp->setStyleSheet("*[hasHighlightedBorder=\"true\"] { background: rgb(0, 0, 128); border: 3px solid yellow; }"
                        "QLabel { color: white; }");
    CPopupMessage* message = CPopupMessage::pclShowPlain("Scheme", "Painted by the sheet", 0, 0, -1, 0);
    OverlayTest::vPasses();
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(message->mapTo(window.get(), QPoint(0, 0)), message->size());
    EXPECT_EQ(commonColour(image, area), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(area.left() + 1, area.center().y()), QColor(Qt::yellow));
    QLabel* text = message->pclGetForm()->textLabel();
    EXPECT_GE(dInkContrast(image, QRect(text->mapTo(window.get(), QPoint(0, 0)), text->size())), 3.0);
    vSave(image, "sheet_override_qvga");
}

// The keypad, keyboard and calculator: separate windows, sized by the pages to the page area, that
// must fit the screen with every key readable and paint their own opaque, framed panel.
struct PopupCase
{
    Geometry::DisplayTypes type;
    const char* screen;
    const char* kind;
};

class InputPopupLook : public OverlayTest::Fixture, public testing::WithParamInterface<PopupCase>
{
protected:
    void SetUp() override
    {
        vStart(GetParam().type);
        vUseConsoleFont();
    }
};

TEST_P(InputPopupLook, FitsTheScreenOpaqueAndFramed)
{
    const PopupCase& c = GetParam();
    std::unique_ptr<QWidget> popup;
    const std::string kind = c.kind;
    if (kind == "keypad")
    {
        auto keypad = std::make_unique<NumericKeypadWidget>("Working Width (m)", true);
        keypad->setRange(0, 40, "m");
        keypad->resize(Quenmark::Common::pageSizeWithSideBar());
        popup = std::move(keypad);
    }
    else if (kind == "keyboard")
    {
        auto keyboard = std::make_unique<KeyboardWidget>("New Job Name", true);
        keyboard->resize(Quenmark::Common::pageSizeWithNarrowBar());
        popup = std::move(keyboard);
    }
    else
    {
        popup = std::make_unique<CalculatorWidget>("Calculator", false, true);
        popup->resize(Quenmark::Common::pageSizeWithNarrowBar());
    }
    const QSize asked = popup->size();
    popup->show();
    OverlayTest::vPasses();
    const QRect screen(0, 0, Geometry::screenWidth(), Geometry::screenHeight());
    EXPECT_TRUE(screen.contains(popup->geometry()))
        << popup->x() << "," << popup->y() << " " << popup->width() << "x" << popup->height();
    // It keeps to the page area it was given rather than growing over the bars beside it.
    EXPECT_LE(popup->width(), asked.width());
    EXPECT_LE(popup->height(), asked.height());

    // Every key shows its whole caption.
    for (QuenmarkPushButton* key : popup->findChildren<QuenmarkPushButton*>())
    {
        if (!key->isVisible() || key->text().isEmpty())
            continue;
        const QSize text = key->fontMetrics().size(Qt::TextShowMnemonic, key->text());
        EXPECT_GE(key->width(), text.width()) << key->text().toStdString();
        EXPECT_GE(key->height(), text.height()) << key->text().toStdString();
    }

    // Drawn with no window background over two different pages, the pictures agree.
    auto render = [&](const QColor& behind)
    {
        QImage image(popup->size(), QImage::Format_RGB32);
        image.fill(behind);
        {
            QPainter painter(&image);
            painter.setPen(behind == QColor(Qt::white) ? Qt::black : Qt::white);
            for (int y = 0; y < image.height(); y += 8)
                painter.drawText(0, y, QString("Client Farm Field ").repeated(6));
        }
        popup->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage overWhite = render(Qt::white);
    const QImage overBlack = render(Qt::black);
    vSave(overWhite, QString("%1_%2").arg(c.kind, c.screen));
    EXPECT_EQ(strDifference(overWhite, overBlack, overWhite.rect()).toStdString(), "") << "the page shows through";
    const QColor fill = commonColour(overWhite, overWhite.rect());
    EXPECT_GE(OverlayLook::dContrastRatio(overWhite.pixelColor(0, overWhite.height() / 2), fill), 3.0);
    EXPECT_GE(OverlayLook::dContrastRatio(overWhite.pixelColor(overWhite.width() / 2, 0), fill), 3.0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, InputPopupLook,
    testing::Values(PopupCase{Geometry::QVGA, "qvga", "keypad"}, PopupCase{Geometry::QVGA, "qvga", "keyboard"},
                    PopupCase{Geometry::QVGA, "qvga", "calculator"}, PopupCase{Geometry::HSVGA, "hsvga", "keyboard"},
                    PopupCase{Geometry::VGA, "vga", "keyboard"}, PopupCase{Geometry::SVGA, "svga", "keypad"},
                    PopupCase{Geometry::SVGA, "svga", "keyboard"}, PopupCase{Geometry::SVGA, "svga", "calculator"}),
    [](const testing::TestParamInfo<PopupCase>& info)
    { return std::string(info.param.kind) + "_" + info.param.screen; });
} // namespace
