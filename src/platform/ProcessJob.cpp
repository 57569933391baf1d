/*
 * Base class for jobs in a child process. watch takes over a started process, connects its
 * finished and errorOccurred signals, and starts a single-shot wall-clock timer. cancel and
 * timeOut only set a flag and kill the process; its end then arrives in processFinished, which
 * turns the flags, a crash, or readResult into one JobResult. finish sets m_done first so that
 * every later path returns early, then stops the timer, calls finishing and emits finished.
 */
#include "platform/ProcessJob.h"

namespace tv {

ProcessJob::ProcessJob(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ProcessJob::timeOut);
}

ProcessJob::~ProcessJob()
{
    if (m_process != nullptr) {
        // Disconnecting before the kill keeps the killed process's finished signal from reaching a
        // job that is being destroyed.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

void ProcessJob::watch(QProcess *process, int timeoutMs)
{
    m_process = process;
    m_process->setParent(this);
    connect(m_process, &QProcess::finished, this, &ProcessJob::processFinished);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(notStarted());
    });
    // A process that failed before watch was called has already emitted errorOccurred, so its
    // state is checked here instead.
    if (m_process->state() == QProcess::NotRunning && m_process->error() == QProcess::FailedToStart)
        return finish(notStarted());
    m_timer.start(timeoutMs);
}

void ProcessJob::processFinished(int exitCode, QProcess::ExitStatus status)
{
    // A finished signal after a failed start or an earlier finish is ignored.
    if (m_done)
        return;
    if (m_cancelled)
        return finish(JobResult::failed(cancelledText(), JobStatus::Cancelled));
    if (m_timedOut)
        return finish(JobResult::failed(timedOutText(), JobStatus::TimedOut));
    if (status != QProcess::NormalExit)
        return finish(JobResult::failed(crashedText(), JobStatus::Crashed));
    finish(readResult(exitCode));
}

void ProcessJob::cancel()
{
    // Does nothing before watch or after the job has finished.
    if (!isRunning())
        return;
    m_cancelled = true;
    m_process->kill();
}

bool ProcessJob::isRunning() const
{
    return m_process != nullptr && !m_done;
}

void ProcessJob::timeOut()
{
    if (!isRunning())
        return;
    m_timedOut = true;
    // The answer comes with the process's end.
    m_process->kill();
}

void ProcessJob::finish(const JobResult &result)
{
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    finishing(result);
    emit finished(result);
}

QString durationText(int ms)
{
    // 30000 gives "30 seconds", 1000 gives "1 second", and 1500 gives "1500 milliseconds".
    const bool whole = ms % 1000 == 0;
    const int count = whole ? ms / 1000 : ms;
    const char *unit =
        whole ? (count == 1 ? "second" : "seconds") : (count == 1 ? "millisecond" : "milliseconds");
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(unit));
}

} // namespace tv
