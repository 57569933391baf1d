#pragma once

#include "platform/JobResult.h"

#include <QObject>
#include <QProcess>
#include <QTimer>

namespace tv {

// A job in a child process (the render worker, the PDF engine): the process, a wall clock
// that ends it, cancelling, and finishing once. The base tells a cancel, a timeout, a crash
// and a failed start apart; a job reads only what a normal exit means (readResult).
class ProcessJob : public QObject
{
    Q_OBJECT

public:
    // A process still running is killed, and waited for.
    ~ProcessJob() override;

    // Starts the work; finished() follows once, also when the start fails (then at once).
    virtual void start() = 0;
    // Ends the process; finished() reports the cancel.
    void cancel();
    bool isRunning() const;

signals:
    void finished(const tv::JobResult &result);

protected:
    explicit ProcessJob(QObject *parent);

    // Takes process over (this job becomes its parent) and starts the wall clock. A process
    // that already failed to start is reported at once.
    void watch(QProcess *process, int timeoutMs);
    QProcess *process() const { return m_process; }
    bool isDone() const { return m_done; }
    // Reports result unless the job has finished already.
    void finish(const JobResult &result);

    // The sentences for the ends the base tells apart.
    virtual QString cancelledText() const = 0;
    virtual QString timedOutText() const = 0;
    virtual QString crashedText() const = 0;
    virtual JobResult notStarted() const = 0;
    // What a normal exit with this code means.
    virtual JobResult readResult(int exitCode) = 0;
    // Runs once, just before finished() is emitted.
    virtual void finishing(const JobResult &) {}

private:
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void timeOut();

    QProcess *m_process = nullptr;
    QTimer m_timer;
    bool m_cancelled = false;
    bool m_timedOut = false;
    bool m_done = false;
};

// "30 seconds", "1 second", "700 milliseconds": a time limit in a message.
QString durationText(int ms);

} // namespace tv
