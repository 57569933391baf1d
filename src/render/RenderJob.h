#pragma once

#include "platform/Installation.h"
#include "platform/ProcessJob.h"
#include "platform/WarmProcess.h"
#include "render/ViewLocale.h"

#include <QString>
#include <QStringList>

namespace tv {

// What a rendering may use. The worker limits its own memory and processor time; the program
// ends it after the timeout.
struct RenderLimits
{
    long long memoryBytes = 1LL << 30;
    int cpuSeconds = 20;
    int timeoutMs = 30'000;
    long long pageBytes = 50'000'000;
};

// One Show Invoice: the saved invoice file, the style folder, where the page goes and the
// files of the signature list.
struct RenderRequest
{
    QString invoicePath;
    QString styleDir;
    QString outputDir;
    QStringList signatureNames;
    QString styleSheetName; // a name in styleDir; empty: the one the invoice names
    // The installed program's folders, for names that styleDir and the invoice's
    // "../Signatures/" do not have; empty for a program folder workspace.
    QString bundledStyleDir = QString();
    QString bundledSignatureDir = QString();
    QChar decimalSeparator = u'.'; // the program's, for the total of the payment code
    // View E-Invoice: a received file (XML or PDF) in place of invoicePath, shown through a
    // sheet of viewStyleDir as viewLocale writes dates and numbers; the page is named after
    // it. styleDir and the signatures play no part.
    QString receivedPath = QString();
    QString viewStyleDir = QString();
    ViewLocale viewLocale = ViewLocale();
};

// A new render worker, started with the limits set; it waits for its request.
QProcess *startRenderWorker(const Installation &installation, const RenderLimits &limits,
                            QObject *parent);

// Keeps one render worker ready for the next page: started after each page, so that the
// next Show Invoice does not wait for the worker to start and load.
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
// finished() once, with the page's path as its value. For View E-Invoice (receivedPath set)
// the worker reads the received file and shows it through its view sheet. Else it reads the
// saved invoice file
// the way Open reads it, takes the style sheet the file names from styleDir and nowhere else,
// and writes outputDir/<invoice base name>.html; the invoice file is only read. The Signature
// reaches the style sheet only when it is "../Signatures/" and one of signatureNames.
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
    // Where the page goes: chosen here, never read back from the worker.
    QString pagePath() const;

private:
    bool viewing() const { return !m_request.receivedPath.isEmpty(); }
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
