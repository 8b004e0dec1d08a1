// A push button with an id, reported with every signal, and its own press handling for touch use:
// a finger that slides too far off the button cancels the press, and the later release does nothing.
#pragma once

#include <QIcon>
#include <QPushButton>
#include <QSize>
#include <QString>

class QMouseEvent;

class CIdPushButton : public QPushButton
{
    Q_OBJECT

public:
    CIdPushButton(int id, QWidget* parent);
    explicit CIdPushButton(QWidget* parent = nullptr);
    CIdPushButton(int id, const QString& text, QWidget* parent);
    CIdPushButton(const char* iconPath, const QSize& iconSize, QWidget* parent);
    CIdPushButton(int id, const char* iconPath, const QSize& iconSize, QWidget* parent);

    int iId() const { return m_iId; }
    void vSetId(int id) { m_iId = id; }
    void vSetIcon(const QIcon& icon, const QSize& size);
    void vSetIcon(const char* path, const QSize& size);

    // Extra distance around the button within which a sliding finger keeps the press.
    virtual int iCancelMargin();

signals:
    void Pressed(int id);
    void Released(int id);
    void Released();
    void Cancelled(int id);
    void Toggled(int id, bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void OnPressed();
    void OnReleased();

private:
    void vInit();

    int m_iId = 0;
    bool m_bPressed = false;
};
