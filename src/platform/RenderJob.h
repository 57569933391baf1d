#pragma once

#include "InvoiceRenderer.h"

#include "ProcessJob.h"

#include <QElapsedTimer>

namespace tv {

// One rendering in the render worker process, without blocking the caller: start(), then
// finished() once, with the page or the reason why not. The worker's limits (memory,
// processor time, page size) are its own; the job ends it when it takes longer than the
// timeout, and on cancel().
class RenderJob : public ProcessJob
{
    Q_OBJECT

public:
    explicit RenderJob(RenderRequest request, QObject *parent = nullptr);
    ~RenderJob() override;

    void setLimits(const RenderLimits &limits) { m_limits = limits; }
    const RenderLimits &limits() const { return m_limits; }
    // Default: renderWorkerPath().
    void setWorkerPath(const QString &path) { m_workerPath = path; }

    // cancel() ends the worker; finished() reports the cancel.
    void start();
    // For callers that wait: returns once finished() has been emitted, with its result.
    RenderResult waitForFinished();

    static QString cancelledText();

signals:
    void finished(const tv::RenderResult &result);

private:
    void processFinished(int exitCode, QProcess::ExitStatus status) override;
    void processFailedToStart() override;
    void finish(const RenderResult &result);
    QStringList arguments() const;

    RenderRequest m_request;
    RenderLimits m_limits;
    QString m_workerPath;
    QElapsedTimer m_clock;
    RenderResult m_result;
};

} // namespace tv

Q_DECLARE_METATYPE(tv::RenderResult)
