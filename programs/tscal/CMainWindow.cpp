/*
 * Leads the user through a touch screen calibration in one full-screen window. The constructor
 * builds the page and starts a timer; its timeout runs vStartCalibration, which blocks in the
 * calibration dialog, then changes the text, shows OK and starts the timer again. From there
 * either OK ends the event loop through vExit, or the next timeout repeats the calibration, so a
 * user who cannot hit the button after a bad one is not stuck.
 */
#include "CMainWindow.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/COverlayTimer.h"
#include "Widgets/CTouchScreenCalibration.h"
#include "Widgets/ImageCache.h"
#include "Tools/SvAssert.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace
{
// Serves both waits, the one before the first calibration and the one for OK; both texts on the
// screen name the same 10 seconds.
constexpr int kWaitMs = 10000;
// The OK button is connected once for the life of the program, however often it is shown.
bool s_bOkayConnected = false;
} // namespace

CMainWindow::CMainWindow(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    m_pclContent = new QWidget(this);
    m_pclContent->setContentsMargins(0, 0, 0, 0);
    vCreateUi();

    if (m_pclContent->objectName().isEmpty())
        m_pclContent->setObjectName(QStringLiteral("CTSCalibration"));
    m_pclContent->resize(640, 480);
    m_pclContent->setWindowTitle(QCoreApplication::translate("CTSCalibration", "Form"));
    QMetaObject::connectSlotsByName(m_pclContent);

    setCursor(Qt::BlankCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pclContent);
    // The window's own cursor setting covers only this window and its children. The override holds
    // for the whole application, so the calibration dialog has no visible cursor either.
    QApplication::setOverrideCursor(Qt::BlankCursor);
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void CMainWindow::vCreateUi()
{
    m_pclLabel = new QLabel(tr("Touch Screen Calibration\n\nPlease press once at each of the marks shown in the next "
                               "screen.  The calibration will start automatically in 10 seconds."),
                            m_pclContent);
    m_pclLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pclLabel->setWordWrap(true);

    // On the process clock, so a test can move time on instead of waiting.
    m_pclTimer = new COverlayTimer(this);
    svCheckConnected(connect(m_pclTimer, &COverlayTimer::timeout, this, &CMainWindow::vStartCalibration));
    m_pclTimer->vStart(kWaitMs);

    // The rows are made without a parent; addLayout below hands them to the column, which belongs
    // to the content widget.
    auto* row1 = new QHBoxLayout;
    row1->addStretch(1);
    row1->addWidget(m_pclLabel);
    row1->addStretch(1);

    m_pclOkButton = new QPushButton(m_pclContent);
    const QSize iconSize(50, 50);
    m_pclOkButton->setIcon(QIcon(ImageCache::renderSvg(QStringLiteral(":/images/okay.svg"), iconSize)));
    m_pclOkButton->setIconSize(iconSize);
    m_pclOkButton->setFocusPolicy(Qt::NoFocus);
    // Stays hidden until a calibration has been run, since before that a press might not land on
    // it.
    m_pclOkButton->hide();

    auto* row2 = new QHBoxLayout;
    row2->addStretch(3);
    row2->addWidget(m_pclOkButton);
    row2->addStretch(3);

    auto* column = new QVBoxLayout(m_pclContent);
    column->addStretch(1);
    column->addLayout(row1);
    column->addStretch(1);
    column->addLayout(row2);
}

void CMainWindow::vStartCalibration()
{
    // Clears the pointer calibration, grabs the mouse and returns once all five marks were pressed;
    // the dialog hands the point pairs to the pointer calibration itself.
    auto dialog = std::make_unique<CTouchScreenCalibration>();
    dialog->exec();

    m_pclLabel->setText(tr("Calibration completed!\n\nPlease press OK to finish the calibration and exit.  If you "
                           "are unable to press the OK button, this message will timeout in 10 seconds and restart "
                           "the calibration process."));
    m_pclOkButton->show();
    if (!s_bOkayConnected)
    {
        svCheckConnected(connect(m_pclOkButton, &QPushButton::released, this, &CMainWindow::vExit));
        s_bOkayConnected = true;
    }
    // Started only after the dialog has closed, so the time spent pressing the marks does not
    // count against the wait for OK.
    m_pclTimer->vStart(kWaitMs);
}

void CMainWindow::vExit()
{
    // Ends the event loop with 0, which becomes the program's exit code.
    QCoreApplication::exit(0);
}
