// Top-level window. Pop-up keypads place themselves on the content widget rather than the window,
// because on a desktop the window is larger than the screen (the skin surrounds it).
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <memory>

class CThumbDriveWatcher;
class GuiArbitrator;
class QuenmarkPushButton;

class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // Event-loop exit codes: power the console off, and a hang-up was caught.
    static constexpr int kExitPowerOff = 567;
    static constexpr int kExitHangUp = 568;

    explicit MainWindow(QWidget* parent = nullptr);
    // onConsoleHardware: the board's own answer normally; tests choose the desktop form.
    MainWindow(QWidget* parent, bool onConsoleHardware);
    ~MainWindow() override;

    QWidget* getContentWidget() const { return m_pContent; }
    GuiArbitrator* mainView() const { return m_pMainView; }
    QuenmarkPushButton* screenShotButton() const { return m_pScreenShot; }
    // The room kept for the screenshot button beside the tabs, while the button is shown.
    QWidget* screenShotRoom() const { return m_pScreenShotRoom; }
    bool dragging() const { return m_bDragging; }
    bool hasSkin() const { return !m_skin.isNull(); }

signals:
    void powerDevice(bool bPowerOn);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void powerOffDevice();
    void handlePowerDown(int stage);
    void handleHup();
    void takeScreenShot();
    void keepScreenShotRoom(bool kept);

private:
    void loadSkin();
    void placeScreenShotButton();
    // Under the overlays' back plane the button looks and acts like the page beneath it.
    void followBackPlane(bool planeShown);

    const bool m_bTarget;
    bool m_bDragging = false;
    QPixmap m_skin;
    QPoint m_lastPos;
    GuiArbitrator* m_pMainView = nullptr;
    QWidget* m_pContent = nullptr;
    QuenmarkPushButton* m_pScreenShot = nullptr;
    QWidget* m_pScreenShotRoom = nullptr;
    QWidget* m_pBackPlane = nullptr;
    std::unique_ptr<CThumbDriveWatcher> m_pThumbDrive;
};
