// The page header: the context elided at its start, and the back button that is there or not.
#include "ToolsPages/PageHeader.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QtElidedLabel.h"
#include "Widgets/QuenmarkPushButton.h"
#include "ShotDir.h"
#include "TestEnv.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// Each test runs once per display name, and start() has to come before make(), because no widget
// can be built until the QApplication exists. The headers are locals of the test bodies, so they
// are gone before the fixture destroys the application.
class Header : public testing::TestWithParam<const char*>
{
protected:
    void start()
    {
        // The display name is in the environment before the services and the application are
        // created, so anything that reads it during startup sees this run's value. The 1
        // overwrites what the previous parameter left there.
        setenv("SV_DISPLAY", GetParam(), 1);
        TestEnv::vFreshServices();
        app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    std::unique_ptr<PageHeader> make(bool back)
    {
        auto header = std::make_unique<PageHeader>(back);
        header->resize(Geometry::scaleSize(320, 30));
        header->show();
        return header;
    }
    static QuenmarkPushButton* backButton(PageHeader* h) { return h->findChild<QuenmarkPushButton*>(); }

    // QApplication keeps referring to argc and argv, so both must outlive it. Members are
    // destroyed in reverse order, so app, declared last, goes first.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QApplication> app;
};

TEST_P(Header, BackButtonEmitsGoBack)
{
    start();
    auto header = make(true);
    QuenmarkPushButton* back = backButton(header.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(back->icon().isNull());
    QSignalSpy goBack(header.get(), &PageHeader::goBack);
    back->click();
    back->click();
    EXPECT_EQ(goBack.count(), 2);
    // The button keeps the right edge whatever the context.
    header->setContext(QString());
    EXPECT_EQ(header->contextLabel()->text(), QString());
    // QRect::right() is left + width - 1, so the last pixel column of a 320 pixel wide header is
    // 319.
    EXPECT_EQ(back->geometry().right(), header->width() - 1);
}

TEST_P(Header, WithoutBackButtonNeverGoesBack)
{
    start();
    auto header = make(false);
    QuenmarkPushButton* back = backButton(header.get());
    // The button exists even in a header built without one; it is only hidden and disabled, so a
    // null check would not tell the two kinds apart.
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isVisible());
    EXPECT_FALSE(back->isEnabled());
    QSignalSpy goBack(header.get(), &PageHeader::goBack);
    back->click();
    EXPECT_EQ(goBack.count(), 0);
}

TEST_P(Header, LongContextKeepsItsEnd)
{
    start();
    auto header = make(true);
    const QString context = QString("Tools->Configuration->Implement->Sections->").repeated(4) + "Widths";
    header->setContext(context);
    const QString shown = header->contextLabel()->text();
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LT(shown.size(), context.size());
    // mid(1) drops the ellipsis; what remains must be an unbroken tail of the full text.
    EXPECT_TRUE(context.endsWith(shown.mid(1))) << shown.toStdString();

    // A short context after a long one shows that the elided text does not stick.
    header->setContext("Tools->GPS");
    EXPECT_EQ(header->contextLabel()->text(), "Tools->GPS");

    QImage image = header->grab().toImage();
    image.save(TestShots::dir("ToolsPages") + QString("/PageHeader_%1.png").arg(GetParam()));
    // The back arrow is green, at the right end.
    QuenmarkPushButton* back = backButton(header.get());
    const QColor arrow = image.pixelColor(back->geometry().center());
    EXPECT_GT(arrow.green(), 110);
    EXPECT_LT(arrow.red(), 90);
}

INSTANTIATE_TEST_SUITE_P(Displays, Header, testing::Values("qvga", "svga"));
} // namespace
