// The walk's picture checks find what they look for: on a small window that holds one fault of
// each kind, and on its mended twin.
#include "WalkChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
class WalkChecks : public ::testing::Test
{
protected:
    WalkChecks()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }

    int m_argc = 1;
    char m_arg0[16] = "test_WalkChecks";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QApplication> m_app;
};

QLabel* label(QWidget* parent, const QString& text, QColor fg, QColor bg, QRect at)
{
    auto* l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, fg);
    p.setColor(QPalette::Window, bg);
    l->setPalette(p);
    l->setAutoFillBackground(true);
    l->setGeometry(at);
    return l;
}
} // namespace

TEST_F(WalkChecks, FindsEachFaultAndPassesItsMend)
{
    QWidget window;
    window.resize(200, 150);
    auto* page = new QWidget(&window);
    page->setGeometry(0, 0, 200, 120); // the tab bar below it
    // White on light grey, then black on the same grey.
    QLabel* faint = label(page, "Axis", Qt::white, QColor(211, 211, 211), QRect(5, 5, 60, 20));
    // A caption twice as wide as its button, and one elided as it should be.
    auto* cut = new QPushButton("Remaining Volume Remaining", page);
    cut->setGeometry(5, 30, 60, 24);
    // A radio button pushed under the tab bar.
    auto* low = new QRadioButton("Off", page);
    low->setGeometry(5, 110, 80, 24);
    window.show();
    QApplication::processEvents();

    QStringList found = Walk::faults(&window, Walk::picture(&window), page);
    const QString all = found.join('\n');
    EXPECT_TRUE(all.contains("QLabel 'Axis' faint")) << all.toStdString();
    EXPECT_TRUE(all.contains("QPushButton 'Remaining Volume Remaining' clipped")) << all.toStdString();
    EXPECT_TRUE(all.contains("QRadioButton 'Off' cut off by the tab bar")) << all.toStdString();
    EXPECT_EQ(found.size(), 3) << all.toStdString();

    QPalette p = faint->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    faint->setPalette(p);
    cut->setText(cut->fontMetrics().elidedText(cut->text(), Qt::ElideRight, 40));
    low->move(5, 80);
    QApplication::processEvents();
    found = Walk::faults(&window, Walk::picture(&window), page);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// A shaded face has one colour per row: dense black strokes outnumber each shade, yet read well.
// Text the colour of its whole face is still found.
TEST_F(WalkChecks, DenseTextOnAShadedFaceIsNotFaint)
{
    QWidget window;
    window.resize(200, 150);
    QLabel* dense = label(&window, "IIIIIIIIIIII", Qt::black, Qt::white, QRect(5, 5, 120, 28));
    dense->setStyleSheet("QLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f0f0f0, "
                         "stop:1 #c0c0c0); color: black; font: bold 22px; }");
    window.show();
    QApplication::processEvents();
    QStringList found = Walk::faults(&window, Walk::picture(&window), &window);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();

    dense->setStyleSheet("QLabel { background: black; color: black; font: bold 22px; }");
    QPalette p = dense->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    dense->setPalette(p);
    QApplication::processEvents();
    found = Walk::faults(&window, Walk::picture(&window), &window);
    EXPECT_TRUE(found.join('\n').contains("faint")) << found.join('\n').toStdString();
}

TEST_F(WalkChecks, ContrastFollowsTheUsualFormula)
{
    EXPECT_NEAR(Walk::contrast(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(Walk::contrast(qRgb(255, 255, 255), qRgb(211, 211, 211)), 1.497, 0.001);
    EXPECT_NEAR(Walk::contrast(qRgb(118, 118, 118), qRgb(255, 255, 255)), 4.54, 0.01);
}

TEST_F(WalkChecks, CountsOnlyThePixelsThatDifferInsideTheRectangle)
{
    QImage a(10, 10, QImage::Format_RGB32);
    a.fill(Qt::white);
    QImage b = a;
    b.setPixel(2, 2, qRgb(0, 0, 0));
    b.setPixel(8, 8, qRgb(0, 0, 0));
    EXPECT_EQ(Walk::differingPixels(a, b, QRect(0, 0, 5, 5)), 1);
    EXPECT_EQ(Walk::differingPixels(a, b, QRect(0, 0, 10, 10)), 2);
    EXPECT_EQ(Walk::differingPixels(a, a, a.rect()), 0);
}

TEST_F(WalkChecks, SmallTargetsAreButtonsUnderARowOfButtons)
{
    QWidget window;
    window.resize(200, 150);
    auto* caption = new QPushButton("Overlap", &window);
    caption->setGeometry(5, 5, 80, 20);
    auto* icon = new QPushButton(&window);
    icon->setObjectName("btnPanUp");
    icon->setGeometry(5, 40, 30, 18);
    // Hidden or disabled buttons are no targets; a radio button counts outside the rate dashboard,
    // the one page whose presets are excepted.
    auto* hidden = new QPushButton("Hidden", &window);
    hidden->setGeometry(100, 5, 80, 10);
    auto* off = new QPushButton("Off", &window);
    off->setGeometry(100, 40, 80, 10);
    off->setEnabled(false);
    auto* preset = new QRadioButton("2,000", &window);
    preset->setGeometry(100, 80, 80, 18);
    window.show();
    hidden->hide();
    QApplication::processEvents();

    QStringList found = Walk::smallTargets(&window, 30);
    const QString all = found.join('\n');
    EXPECT_TRUE(all.contains("QPushButton 'Overlap' 20 px high, under 30")) << all.toStdString();
    EXPECT_TRUE(all.contains("QPushButton 'btnPanUp' 18 px high, under 30")) << all.toStdString();
    EXPECT_TRUE(all.contains("QRadioButton '2,000' 18 px high, under 30")) << all.toStdString();
    EXPECT_EQ(found.size(), 3) << all.toStdString();

    caption->resize(80, 30);
    icon->resize(30, 31);
    preset->resize(80, 30);
    found = Walk::smallTargets(&window, 30);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// A row of a page squeezed lower than its text shows the middle of its letters only.
TEST_F(WalkChecks, FindsALabelLowerThanItsText)
{
    QWidget window;
    window.resize(200, 150);
    QLabel* row = label(&window, "Total Coverage:", Qt::black, Qt::white, QRect(5, 5, 150, 20));
    row->resize(150, row->fontMetrics().height() - 4);
    QLabel* two = label(&window, "Saved data\nto USB drive", Qt::black, Qt::white, QRect(5, 40, 150, 20));
    two->resize(150, two->fontMetrics().height() + 2);
    window.show();
    QApplication::processEvents();

    QStringList found = Walk::faults(&window, Walk::picture(&window), &window);
    const QString all = found.join('\n');
    EXPECT_TRUE(all.contains("QLabel 'Total Coverage:' cut top and bottom")) << all.toStdString();
    EXPECT_TRUE(all.contains("cut top and bottom (" + QString::number(2 * two->fontMetrics().height())))
        << all.toStdString();
    EXPECT_EQ(found.size(), 2) << all.toStdString();

    row->resize(150, row->fontMetrics().height());
    two->resize(150, 2 * two->fontMetrics().height());
    QApplication::processEvents();
    found = Walk::faults(&window, Walk::picture(&window), &window);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}
