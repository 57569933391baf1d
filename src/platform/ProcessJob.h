#pragma once

#include <QObject>
#include <QProcess>
#include <QTimer>

namespace tv {

// What the program's jobs in a child process share (RenderJob, PdfJob): the process, a wall
// clock that ends it, cancelling, and finishing once. A job hands its started process to
// watch(); it hears of the process's end through processFinished() and of a failed start
// through processFailedToStart(), and calls markDone() once when it has its result.
class ProcessJob : public QObject
{
    Q_OBJECT

public:
    // A process still running is killed, and waited for.
    ~ProcessJob() override;

    // Ends the process; the job's result tells of the cancel.
    void cancel();
    bool isRunning() const;

protected:
    explicit ProcessJob(QObject *parent);

    // Takes process over (this job becomes its parent) and starts the wall clock.
    void watch(QProcess *process, int timeoutMs);
    QProcess *process() const { return m_process; }
    bool wasCancelled() const { return m_cancelled; }
    bool timedOut() const { return m_timedOut; }
    bool isDone() const { return m_done; }
    // True the first time only; stops the wall clock.
    bool markDone();
    // Kills the process as if the wall clock had run out.
    void timeOut();

    virtual void processFinished(int exitCode, QProcess::ExitStatus status) = 0;
    virtual void processFailedToStart() = 0;

private:
    QProcess *m_process = nullptr;
    QTimer m_timer;
    bool m_cancelled = false;
    bool m_timedOut = false;
    bool m_done = false;
};

// "30 seconds", "1 second", "700 milliseconds": a time limit in a message.
QString durationText(int ms);

} // namespace tv
