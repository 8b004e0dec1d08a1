// The controls of a page that must not change while a job records. Locked, they are disabled and
// so drawn grey, the keypad or drop-down button inside each with them; a disabled control would
// take a tap without a word, so a tap on one tells the operator to close the job first.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

namespace ToolsViewWidgets
{
class JobLock : public QObject
{
    Q_OBJECT

public:
    explicit JobLock(QObject* parent);

    // A control and the buttons it holds; it follows the lock from now on (once, however often added).
    void add(QWidget* control);
    void add(std::initializer_list<QWidget*> controls);
    void setLocked(bool locked);
    bool locked() const { return m_locked; }

    static QString title();
    static QString reason();

    // The owner's lock (made on first use) takes the controls and follows the job state.
    static JobLock* lockDuringJob(QObject* owner, std::initializer_list<QWidget*> controls, bool jobActive);

signals:
    // A tap on a locked control, told to the operator.
    void explained(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* lockedControlOf(QObject* watched) const;

    QList<QPointer<QWidget>> m_controls;
    bool m_locked = false;
};
} // namespace ToolsViewWidgets
