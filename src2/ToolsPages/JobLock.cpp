/*
 * Disables a set of controls while a job is active and explains why when one is tapped. add()
 * registers a control and filters its events and those of its child widgets; setLocked() switches
 * them all. eventFilter() then sees mouse events before the disabled widget discards them, and
 * lockedControlOf() traces the touched widget back to its registered control.
 */
#include "ToolsPages/JobLock.h"

#include "ToolsPages/ToolsServices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace ToolsViewWidgets
{

JobLock::JobLock(QObject* parent) : QObject(parent) {}

void JobLock::add(QWidget* control)
{
    if (m_controls.contains(control))
        return;
    m_controls.append(control);
    control->installEventFilter(this);
    // The keypad or drop-down button on the control takes the tap where the finger lands on it.
    for (QWidget* inner : control->findChildren<QWidget*>())
        inner->installEventFilter(this);
    // A control added while the lock is on is disabled at once.
    control->setEnabled(!m_locked);
}

void JobLock::add(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        add(control);
}

void JobLock::setLocked(bool locked)
{
    m_locked = locked;
    for (const QPointer<QWidget>& control : m_controls)
        if (control)
            control->setEnabled(!locked);
}

JobLock* JobLock::lockDuringJob(QObject* owner, std::initializer_list<QWidget*> controls, bool jobActive)
{
    // Searching direct children only keeps a lock that belongs to a nested object from being taken
    // for the owner's.
    auto* lock = owner->findChild<JobLock*>(QString(), Qt::FindDirectChildrenOnly);
    if (lock == nullptr)
        lock = new JobLock(owner);
    lock->add(controls);
    lock->setLocked(jobActive);
    return lock;
}

QString JobLock::title()
{
    return tr("Job Running", "title of the message shown when a locked setting is touched");
}

QString JobLock::reason()
{
    return tr("This setting cannot be changed while a job is running.\nClose the job first.");
}

QWidget* JobLock::lockedControlOf(QObject* watched) const
{
    if (!m_locked)
        return nullptr;
    for (const QPointer<QWidget>& control : m_controls)
    {
        // A control that was enabled again by other means is passed over, and its taps go through
        // as usual.
        if (!control || control->isEnabled())
            continue;
        if (control == watched || control->isAncestorOf(qobject_cast<QWidget*>(watched)))
            return control;
    }
    return nullptr;
}

bool JobLock::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    QWidget* control = lockedControlOf(watched);
    if (control == nullptr)
        return QObject::eventFilter(watched, event);
    // Said once a tap, when the finger lifts on the control.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The cast holds because lockedControlOf() has matched the object as a registered widget or a
    // descendant of one.
    const auto* widget = static_cast<QWidget*>(watched);
    // Sliding the finger off before lifting it gives no message.
    if (type == QEvent::MouseButtonRelease && widget->rect().contains(mouse->position().toPoint()))
    {
        ToolsServices::instance().showInformation(title(), reason());
        emit explained(control);
    }
    // Press, double-click and release all stop here, whether or not a message was shown.
    return true;
}

} // namespace ToolsViewWidgets
