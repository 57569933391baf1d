/*
 * Runs one page rendering in a separate worker process and turns how that process ended, plus the
 * first line it printed, into a JobResult. RenderEngine keeps one worker started with default
 * limits under a key built from those limits and the worker program. RenderJob takes that worker
 * only when its own limits give the same key, and otherwise starts a fresh one. start() hands the
 * worker to watch() with the timeout, writes the request as a single line and closes the worker's
 * input. readResult and the text overrides supply the message for each way the worker can end.
 */
#include "render/RenderJob.h"

#include "render/RenderProtocol.h"

#include <QDir>
#include <QFileInfo>

namespace tv {
namespace {

using renderprotocol::Exit;

// Only a count of exactly 1 takes the singular: (1, "second", "seconds") gives "1 second", and 0
// gives "0 seconds".
QString amountOf(long long count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// Uses the largest binary unit that divides the amount exactly: 2147483648 gives "2 GiB",
// 524288000 gives "500 MiB", 1000 gives "1000 bytes", and 0 gives "0 GiB".
QString memoryText(long long bytes)
{
    if (bytes % (1LL << 30) == 0)
        return QStringLiteral("%1 GiB").arg(bytes >> 30);
    if (bytes % (1LL << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    return amountOf(bytes, "byte", "bytes");
}

// Decimal megabytes, shown only when exact: 5000000 gives "5 MB", 1500000 gives "1500000 bytes".
QString pageText(long long bytes)
{
    if (bytes % 1'000'000 == 0)
        return QStringLiteral("%1 MB").arg(bytes / 1'000'000);
    return amountOf(bytes, "byte", "bytes");
}

// A waiting worker serves a job only when it is the same program with the same limits.
QString keyOf(const Installation &installation, const RenderLimits &limits)
{
    // For example, 1 GiB, 10 s and 5 MB give "1073741824/10/5000000 " followed by the program
    // path, so any change to a limit or to the program makes a waiting worker unusable.
    return QStringLiteral("%1/%2/%3 %4")
        .arg(limits.memoryBytes)
        .arg(limits.cpuSeconds)
        .arg(limits.pageBytes)
        .arg(installation.renderWorker);
}

} // namespace

QString pagePathIn(const QString &outputDir, const QString &sourcePath)
{
    // An empty result makes RenderJob::start() fail without starting a worker.
    if (outputDir.isEmpty())
        return QString();
    // completeBaseName drops only the last suffix, so "a.b.xml" becomes "a.b.html".
    return QDir(outputDir).absoluteFilePath(QFileInfo(sourcePath).completeBaseName() +
                                            QStringLiteral(".html"));
}

QProcess *startRenderWorker(const Installation &installation, const RenderLimits &limits,
                            QObject *parent)
{
    // The parent owns the process. Standard output stays readable by the caller, and readResult
    // reads the answer from it.
    auto *worker = new QProcess(parent);
    // The worker's own complaints (a sanitizer's report, say) go where the program's go.
    worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The limits travel as command-line option pairs, which the worker reads back with
    // readLimitArguments. The request itself comes later, on standard input.
    worker->start(installation.renderWorker, renderprotocol::limitArguments(limits));
    return worker;
}

RenderEngine::RenderEngine(const Installation &installation, QObject *parent)
    : WarmProcess(parent), m_installation(installation)
{
}

void RenderEngine::prepare()
{
    const RenderLimits limits;
    // The worker is started with default-constructed limits, so only jobs that keep the default
    // limits can take it.
    prepareProcess(keyOf(m_installation, limits), [this, limits](QObject *parent) {
        return startRenderWorker(m_installation, limits, parent);
    });
}

QProcess *RenderEngine::take(const RenderLimits &limits)
{
    // The key is rebuilt from the caller's limits, so a job with non-default limits never matches
    // the waiting worker.
    return takeProcess(keyOf(m_installation, limits));
}

// m_installation is a reference, so the Installation must outlive the job.
RenderJob::RenderJob(RenderRequest request, const Installation &installation, RenderEngine *engine,
                     QObject *parent)
    : ProcessJob(parent), m_request(std::move(request)), m_installation(installation),
      m_engine(engine)
{
}

RenderJob::~RenderJob() = default;

const QString &RenderJob::pagePath() const
{
    // Both request kinds carry a pagePath. The returned reference points into m_request and lives
    // as long as the job.
    return std::visit([](const auto &request) -> const QString & { return request.pagePath; },
                      m_request);
}

void RenderJob::start()
{
    // A second call does nothing once a worker is watched or a result exists.
    if (process() != nullptr || isDone())
        return;
    if (pagePath().isEmpty())
        return finish(
            JobResult::failed(QStringLiteral("There is no folder for the rendered invoice.")));
    // With no engine, or no matching worker, a fresh worker is started and owned by this job.
    QProcess *worker = m_engine != nullptr ? m_engine->take(m_limits) : nullptr;
    if (worker == nullptr)
        worker = startRenderWorker(m_installation, m_limits, this);
    watch(worker, m_limits.timeoutMs);
    // watch() can end the job at once, and in that case nothing is sent.
    if (isDone())
        return;
    worker->write(renderprotocol::requestLine(m_request));
    // Closing the write channel gives the worker end of input right after its single request line.
    worker->closeWriteChannel();
}

QString RenderJob::cancelledText() const
{
    return QStringLiteral("Rendering was cancelled.");
}

QString RenderJob::timedOutText() const
{
    return QStringLiteral("%1 took longer than %2.").arg(actor(), durationText(m_limits.timeoutMs));
}

QString RenderJob::actor() const
{
    // The received file or its view sheet: the user cannot tell, nor change either.
    return viewing() ? QStringLiteral("Viewing the e-invoice") : QStringLiteral("The style sheet");
}

QString RenderJob::crashedText() const
{
    return QStringLiteral("The renderer stopped unexpectedly.");
}

JobResult RenderJob::notStarted() const
{
    // Reported as NotInstalled. When there is no process, the reason is left empty.
    return JobResult::failed(QStringLiteral("The renderer \"%1\" could not be started: %2.")
                                 .arg(QFileInfo(m_installation.renderWorker).fileName(),
                                      process() != nullptr ? process()->errorString() : QString()),
                             JobStatus::NotInstalled);
}

JobResult RenderJob::readResult(int exitCode)
{
    // One line; anything after it is not the worker's answer.
    QByteArray answer = process()->read(64 * 1024);
    const qsizetype end = answer.indexOf('\n');
    if (end >= 0)
        answer.truncate(end);
    const QString line = QString::fromUtf8(answer);

    // Exit codes outside the listed cases reach the crash result at the end.
    switch (Exit(exitCode)) {
    case Exit::Rendered:
        // A Rendered exit counts only if the page file really exists.
        if (QFileInfo(pagePath()).isFile())
            return JobResult::done(pagePath());
        break;
    case Exit::Refused:
        // A refusal with no message falls through and is reported as a crash.
        if (!line.isEmpty())
            return JobResult::failed(line);
        break;
    case Exit::OutOfMemory:
        return JobResult::failed(QStringLiteral("%1 used more than %2 of memory.")
                                     .arg(actor(), memoryText(m_limits.memoryBytes)));
    case Exit::CpuTime:
        return JobResult::failed(
            QStringLiteral("%1 used more than %2 of processor time.")
                .arg(actor(), amountOf(m_limits.cpuSeconds, "second", "seconds")));
    case Exit::PageTooLarge:
        return JobResult::failed(
            QStringLiteral("The page would be larger than %1.").arg(pageText(m_limits.pageBytes)));
    case Exit::BadArguments:
    case Exit::NoRequest:
        break;
    }
    return JobResult::failed(crashedText(), JobStatus::Crashed);
}

} // namespace tv
