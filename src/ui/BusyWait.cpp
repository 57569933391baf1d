/*
 * Waits for a ProcessJob through waitForJob while the whole application's input is swallowed under
 * a busy cursor, with Esc turned into job.cancel(). Only a PDF wait builds a progress dialog: it
 * stays hidden until a single-shot timer, started from waitForJob's callback, fires 300 ms later.
 * Other waits show just the busy cursor.
 */
#include "ui/BusyWait.h"

#include "base/Texts.h"
#include "platform/ProcessJob.h"
#include "platform/WaitForJob.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTimer>

#include <functional>
#include <optional>

namespace tv {
namespace {

// Swallows the user's input while it lives; Esc cancels the job instead.
class BusyInput : public QObject
{
public:
    explicit BusyInput(std::function<void()> cancel) : m_cancel(std::move(cancel))
    {
        qApp->installEventFilter(this);
    }
    ~BusyInput() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                m_cancel();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void()> m_cancel;
};

} // namespace

JobResult waitWhileBusy(ProcessJob &job, CommandWindow::Wait wait)
{
    // A PDF takes a second or more: after a moment the user is told what runs. A page comes
    // at once and needs no status.
    std::optional<QProgressDialog> status;
    QTimer showStatus;
    if (wait == CommandWindow::Wait::Pdf) {
        // The optional leaves the dialog unbuilt for other waits; the timer's lambda captures the
        // optional by reference and is connected only after emplace, so it never touches an empty
        // one.
        status.emplace(QStringLiteral("Making the PDF... (Esc cancels)"), QString(), 0, 0,
                       QApplication::activeWindow());
        status->setWindowTitle(Texts::applicationTitle());
        status->setMinimumDuration(0);
        status->reset();
        status->hide();
        showStatus.setSingleShot(true);
        QObject::connect(&showStatus, &QTimer::timeout, &*status, [&status] { status->show(); });
    }

    QApplication::setOverrideCursor(Qt::BusyCursor);
    JobResult result;
    {
        BusyInput input([&job] { job.cancel(); });
        // The callback starts the 300 ms timer only when a status exists, so a non-PDF wait never
        // shows a dialog.
        result = waitForJob(job, [&] {
            if (status)
                showStatus.start(300);
        });
    }
    // The filter is already gone here, since the inner scope ended; the cursor, the timer and the
    // status are then undone.
    QApplication::restoreOverrideCursor();
    showStatus.stop();
    if (status)
        status->hide();
    return result;
}

} // namespace tv
