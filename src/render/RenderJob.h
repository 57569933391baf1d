#pragma once

#include "platform/Installation.h"
#include "platform/ProcessJob.h"
#include "platform/WarmProcess.h"
#include "render/RenderProtocol.h"

#include <QString>

namespace tv {

// Where a rendering's page goes: outputDir/<the source file's base name>.html; empty when
// there is no output folder.
QString pagePathIn(const QString &outputDir, const QString &sourcePath);

// A new render worker, started with the limits set; it waits for its request.
QProcess *startRenderWorker(const Installation &installation, const RenderLimits &limits,
                            QObject *parent);

// Keeps one render worker ready for the next page: started after each page, so that the
// next one (Show Invoice, View E-Invoice, or the page a PDF is made from) does not wait for
// the worker to start and load.
class RenderEngine : public WarmProcess
{
    Q_OBJECT

public:
    explicit RenderEngine(const Installation &installation, QObject *parent = nullptr);

    // Starts a worker with the default limits unless one waits already.
    void prepare();
    // The waiting worker, when it still runs and has these limits; the caller owns it.
    QProcess *take(const RenderLimits &limits);

private:
    const Installation &m_installation;
};

// One rendering in the render worker process, without blocking the caller: start(), then
// finished() once, with the page's path as its value. For an invoice's page (a PageRequest)
// the worker reads the saved invoice file the way Open reads it, takes the style sheet the
// file names from styleDir and nowhere else, and writes the page where the request says; the
// invoice file is only read. The Signature reaches the style sheet only when it is
// "../Signatures/" and one of signatureNames. For View E-Invoice (a ViewRequest) it reads the
// received file and shows it through its view sheet.
class RenderJob : public ProcessJob
{
    Q_OBJECT

public:
    // With an engine, its waiting worker does the work when it can.
    RenderJob(RenderRequest request, const Installation &installation,
              RenderEngine *engine = nullptr, QObject *parent = nullptr);
    ~RenderJob() override;

    void setLimits(const RenderLimits &limits) { m_limits = limits; }
    const RenderLimits &limits() const { return m_limits; }

    void start() override;
    // Where the page goes: the request's, never read back from the worker.
    const QString &pagePath() const;

private:
    bool viewing() const { return std::holds_alternative<ViewRequest>(m_request); }
    // Who went over a limit, for the sentence.
    QString actor() const;
    QString cancelledText() const override;
    QString timedOutText() const override;
    QString crashedText() const override;
    JobResult notStarted() const override;
    JobResult readResult(int exitCode) override;

    RenderRequest m_request;
    const Installation &m_installation;
    RenderEngine *m_engine = nullptr;
    RenderLimits m_limits;
};

} // namespace tv
