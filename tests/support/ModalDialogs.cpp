/*
 * Watches every Show event in the application through an event filter. Each time a modal dialog is
 * shown by the program, its object name is recorded and it takes the next queued action. The
 * action runs from a zero-delay timer, so it runs inside the dialog's exec loop, and act then
 * checks that the dialog has closed. A fault is counted, the dialog rejected and the running test
 * failed.
 */
#include "support/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace tv {

ModalDialogs::ModalDialogs()
{
    qApp->installEventFilter(this);
}

ModalDialogs::~ModalDialogs()
{
    qApp->removeEventFilter(this);
}

void ModalDialogs::queue(Action action)
{
    m_actions.enqueue(std::move(action));
}

bool ModalDialogs::eventFilter(QObject *watched, QEvent *event)
{
    // Shows that come from the window system are spontaneous; only shows the program makes are
    // matched.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog != nullptr && dialog->isModal()) {
            m_shown.append(dialog->objectName());
            // An empty queue gives an empty Action, which act reports as a fault.
            const Action action = m_actions.isEmpty() ? Action() : m_actions.dequeue();
            // Runs once the dialog's own event loop has started.
            QPointer<QDialog> guard(dialog);
            // The guard drops the action when the dialog is deleted before the timer fires.
            QTimer::singleShot(0, this, [this, guard, action] {
                if (guard)
                    act(guard, action);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ModalDialogs::act(QDialog *dialog, const Action &action)
{
    if (!action) {
        fail(dialog, "a modal dialog came up with no action queued");
        return;
    }
    QPointer<QDialog> guard(dialog);
    action(dialog);
    // Checked through a guard because the action may delete the dialog.
    if (guard && guard->isVisible())
        fail(guard, "the action left the modal dialog open");
}

void ModalDialogs::fail(QDialog *dialog, const char *what)
{
    ++m_faults;
    const QByteArray message = QByteArray(what) + ": " + dialog->objectName().toUtf8();
    // Rejecting ends the dialog's exec, so the command under test can return before the failure is
    // recorded.
    dialog->reject();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
}

} // namespace tv
