#include "BusyRender.h"

#include "RenderJob.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>

namespace tv {
namespace {

// Swallows the user's input while it lives; Esc cancels the job instead.
class BusyInput : public QObject
{
public:
    explicit BusyInput(RenderJob &job) : m_job(job) { qApp->installEventFilter(this); }
    ~BusyInput() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                m_job.cancel();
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
    RenderJob &m_job;
};

} // namespace

RenderResult renderWhileBusy(const RenderRequest &request)
{
    RenderJob job(request);
    QEventLoop loop;
    RenderResult result;
    bool done = false;
    QObject::connect(&job, &RenderJob::finished, &loop, [&](const RenderResult &finished) {
        result = finished;
        done = true;
        loop.quit();
    });

    QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        BusyInput input(job);
        job.start();
        // A worker that cannot start reports at once.
        if (!done)
            loop.exec();
    }
    QApplication::restoreOverrideCursor();
    return result;
}

} // namespace tv
