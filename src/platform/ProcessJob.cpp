#include "ProcessJob.h"

namespace tv {

ProcessJob::ProcessJob(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ProcessJob::timeOut);
}

ProcessJob::~ProcessJob()
{
    if (m_process != nullptr) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

void ProcessJob::watch(QProcess *process, int timeoutMs)
{
    m_process = process;
    m_process->setParent(this);
    connect(m_process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) {
                if (!m_done)
                    processFinished(exitCode, status);
            });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && !m_done)
            processFailedToStart();
    });
    m_timer.start(timeoutMs);
}

void ProcessJob::cancel()
{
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

bool ProcessJob::markDone()
{
    if (m_done)
        return false;
    m_done = true;
    m_timer.stop();
    return true;
}

QString durationText(int ms)
{
    const bool whole = ms % 1000 == 0;
    const int count = whole ? ms / 1000 : ms;
    const char *unit =
        whole ? (count == 1 ? "second" : "seconds") : (count == 1 ? "millisecond" : "milliseconds");
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(unit));
}

} // namespace tv
