/*
 * Follows an image through ImageCache: a source is rendered or scaled into a box, kept in memory
 * and, for SVG, written as a PNG whose name comes from the path and the box. The tests tell the
 * stages apart by changing the file or clearing the memory between two requests, and they check
 * that failures leave nothing behind. The last test covers the shortened text of QtElidedLabel.
 */
#include "GuiTestApp.h"
#include "Widgets/ImageCache.h"
#include "Widgets/QtElidedLabel.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmapCache>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{
QString cacheDir() { return QString::fromStdString(TestEnv::installRoot()) + "/quenmark/imagecache"; }

// Writes a one-colour SVG of the given size below the test root and returns its path. The name may
// contain folders, which are created first.
QString writeSvg(const QString& name, int w, int h)
{
    const QString path = QString::fromStdString(TestEnv::root()) + "/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                    "<rect width=\"%1\" height=\"%2\" fill=\"#00ff00\"/></svg>")
                .arg(w)
                .arg(h)
                .toUtf8());
    // The file object is destroyed on return, which flushes and closes it, so the caller can read
    // the whole SVG.
    return path;
}

TEST(ImageCache, ResourceSvgIsRenderedOnceAndKeptAsPng)
{
    GuiTestApp app;
    // In the name ':' becomes '-', '/' becomes '_', the .svg is dropped and the box is added in
    // brackets.
    const QString file = cacheDir() + "/-_images_keyboard[20x20].png";
    EXPECT_EQ(ImageCache::cacheFileName(":/images/keyboard.svg", QSize(20, 20)), file);

    const QPixmap first = ImageCache::pixmap(":/images/keyboard.svg", QSize(20, 20));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(20, 20));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + "~"));
    EXPECT_EQ(QImage(file).size(), QSize(20, 20));

    // A marker in the cache file shows where later answers come from.
    QImage marker(20, 20, QImage::Format_ARGB32);
    marker.fill(Qt::red);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(marker.save(file, "PNG"));

    const QPixmap again = ImageCache::pixmap(":/images/keyboard.svg", QSize(20, 20));
    // Equal cache keys mean that both pixmaps share the same contents; a pixmap loaded from the
    // red file would have its own key.
    EXPECT_EQ(again.cacheKey(), first.cacheKey()); // from memory, not rendered again

    QPixmapCache::clear(); // as after a restart
    const QPixmap loaded = ImageCache::pixmap(":/images/keyboard.svg", QSize(20, 20));
    EXPECT_EQ(loaded.toImage().pixelColor(10, 10), QColor(Qt::red)); // loaded from the file
}

TEST(ImageCache, SizesGiveTheirOwnFilesAndKeepTheAspect)
{
    GuiTestApp app;
    const QString wide = writeSvg("wide.svg", 80, 40);
    const QPixmap small = ImageCache::pixmap(wide, QSize(20, 20));
    const QPixmap big = ImageCache::pixmap(wide.toUtf8().constData(), QSize(60, 60));
    // The smaller factor wins: 20/80 against 20/40 gives 1/4, so 80 x 40 becomes 20 x 10. For the
    // box of 60 it is 3/4.
    EXPECT_EQ(small.size(), QSize(20, 10));
    EXPECT_EQ(big.size(), QSize(60, 30));
    // The name carries the requested box, not the resulting size: the 20 x 10 picture is filed
    // under 20x20.
    EXPECT_TRUE(QFile::exists(ImageCache::cacheFileName(wide, QSize(20, 20))));
    EXPECT_TRUE(QFile::exists(ImageCache::cacheFileName(wide, QSize(60, 60))));
    EXPECT_EQ(QDir(cacheDir()).entryList(QDir::Files).size(), 2);
}

TEST(ImageCache, EverySvgInTheNameIsRemoved)
{
    GuiTestApp app;
    const QString path = writeSvg("icons.svg/Arrow.SVG", 10, 10);
    EXPECT_EQ(ImageCache::cacheFileName("/a/icons.svg/b.svg", QSize(5, 6)), cacheDir() + "/_a_icons_b[5x6].png");
    // Upper-case SVG is still rendered as SVG; only the lower-case text leaves the name.
    EXPECT_FALSE(ImageCache::pixmap(path, QSize(16, 16)).isNull());
    // Only the end is compared because the path starts with the test root. The folder lost its
    // .svg, while the upper-case ending stayed.
    EXPECT_TRUE(ImageCache::cacheFileName(path, QSize(16, 16)).endsWith("_icons_Arrow.SVG[16x16].png"));
}

TEST(ImageCache, BitmapsAreScaledIntoTheBox)
{
    GuiTestApp app;
    const QString path = QString::fromStdString(TestEnv::root()) + "/photo.png";
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path));
    EXPECT_EQ(ImageCache::pixmap(path, QSize(20, 20)).size(), QSize(20, 5));
}

TEST(ImageCache, UnreadableImagesGiveNullAndNoFile)
{
    GuiTestApp app;
    EXPECT_TRUE(ImageCache::pixmap(QString(), QSize(20, 20)).isNull());
    EXPECT_TRUE(ImageCache::pixmap(":/images/none.svg", QSize(20, 20)).isNull());
    EXPECT_TRUE(ImageCache::pixmap("/no/such/file.png", QSize(20, 20)).isNull());
    EXPECT_TRUE(ImageCache::renderSvg(":/images/keyboard.png", QSize(20, 20)).isNull());
    // A failed request must not leave a file, or a later one could take it for a finished picture.
    EXPECT_TRUE(QDir(cacheDir()).entryList(QDir::Files).isEmpty());
}

TEST(ImageCache, UnloadableCacheFileIsRenderedAgain)
{
    GuiTestApp app;
    const QString file = ImageCache::cacheFileName(":/images/keyboard.svg", QSize(24, 24));
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a png");
    // Closing flushes the bad bytes to disk, so the request below really meets an unreadable cache
    // file.
    broken.close();
    EXPECT_EQ(ImageCache::pixmap(":/images/keyboard.svg", QSize(24, 24)).size(), QSize(24, 24));
    EXPECT_FALSE(QImage(file).isNull());
}

TEST(QtElidedLabel, LongTitleEndsWithAnEllipsisAndStaysShort)
{
    GuiTestApp app;
    QWidget page;
    page.setFixedWidth(120);
    auto* layout = new QVBoxLayout(&page);
    auto* label = new QtElidedLabel(Qt::ElideRight, &page);
    layout->addWidget(label);
    // Shown before the text is set, so the layout has given the label its real width to shorten
    // against.
    page.show();
    const QString title = "Implement configuration and calibration of all sections";
    label->setElidedText(title);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    const QString shortened = label->text();

    page.hide();
    page.setFixedWidth(800);
    page.show(); // fitted again, but the full text was not kept
    EXPECT_EQ(label->text(), shortened);

    // A text that fits is kept as it is, without an ellipsis.
    label->setElidedText("Job");
    EXPECT_EQ(label->text(), "Job");
}
} // namespace
