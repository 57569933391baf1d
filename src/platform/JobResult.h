#pragma once

#include <QMetaType>
#include <QString>

namespace tv {

// How a job in a child process ended.
enum class JobStatus
{
    Done,
    Cancelled,    // the user stopped it; nothing to report
    TimedOut,     // the wall clock ran out and the process was ended
    Crashed,      // the process ended by a signal or said nothing it should
    NotInstalled, // what the job needs is not on this machine
    Failed,       // the job ran and said why it could not do it
};

// What every job hands back: its status, a short English reason unless it is done or
// cancelled, and its product (a page's or a PDF's path) when done.
struct JobResult
{
    JobStatus status = JobStatus::Failed;
    QString error;
    QString value;

    bool ok() const { return status == JobStatus::Done; }

    static JobResult done(const QString &value) { return {JobStatus::Done, QString(), value}; }
    static JobResult failed(const QString &error, JobStatus status = JobStatus::Failed)
    {
        return {status, error, QString()};
    }
};

} // namespace tv

Q_DECLARE_METATYPE(tv::JobResult)
