/*
 * Runs a RenderJob or PdfJob to completion inside a nested QEventLoop, so the caller gets its
 * result at once while the windows keep painting. Each function connects the job's finished signal
 * to a lambda that stores the result, sets done and quits the loop. It then starts the job under a
 * busy cursor, with a BusyInput filter installed on the whole application. That filter eats
 * keyboard, mouse, wheel and shortcut events and turns Esc into the job's cancel. The PDF variant
 * adds a progress dialog that a single-shot timer shows if the job still runs after 300 ms.
 */
#include "BusyRender.h"

#include "PdfEngine.h"
#include "RenderJob.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTimer>

#include <functional>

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
    // Returning true discards these events before any widget sees them; every other type, such as
    // paint, timers and queued signals, passes on, so windows redraw and the job's finished still
    // reaches the loop.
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

RenderResult renderWhileBusy(const RenderRequest &request)
{
    RenderJob job(request);
    QEventLoop loop;
    RenderResult result;
    bool done = false;
    // done covers a job that emits finished inside start(): quit() on a loop not yet running does
    // nothing, so exec() would then wait forever.
    QObject::connect(&job, &RenderJob::finished, &loop, [&](const RenderResult &finished) {
        result = finished;
        done = true;
        loop.quit();
    });

    QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        // The inner scope destroys the filter when the loop ends, before the cursor is restored,
        // so input comes back together with the normal cursor.
        BusyInput input([&job] { job.cancel(); });
        job.start();
        // A worker that cannot start reports at once.
        if (!done)
            loop.exec();
    }
    QApplication::restoreOverrideCursor();
    return result;
}

PdfResult makePdfWhileBusy(const PdfRequest &request)
{
    PdfJob job(request);
    QEventLoop loop;
    PdfResult result;
    bool done = false;
    QObject::connect(&job, &PdfJob::finished, &loop, [&](const PdfResult &finished) {
        result = finished;
        done = true;
        loop.quit();
    });

    // The engine takes a second or more: after a moment the user is told what runs.
    QProgressDialog status(QStringLiteral("Making the PDF... (Esc cancels)"), QString(), 0, 0,
                           QApplication::activeWindow());
    status.setWindowTitle(QStringLiteral("Tallyvane"));
    status.setMinimumDuration(0);
    // reset() and hide() keep the dialog from showing itself, so only the timer below makes it
    // appear.
    status.reset();
    status.hide();
    QTimer showStatus;
    showStatus.setSingleShot(true);
    QObject::connect(&showStatus, &QTimer::timeout, &status, [&status] { status.show(); });

    QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        BusyInput input([&job] { job.cancel(); });
        job.start();
        if (!done) {
            // A job that finishes within 300 ms ends the loop before the timeout, so no status is
            // ever seen.
            showStatus.start(300);
            loop.exec();
        }
    }
    // The timer is stopped and the status hidden before returning, so neither outlasts the wait.
    showStatus.stop();
    status.hide();
    QApplication::restoreOverrideCursor();
    return result;
}

} // namespace tv
