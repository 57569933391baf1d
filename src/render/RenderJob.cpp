#include "render/RenderJob.h"

#include "render/RenderProtocol.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tv {
namespace {

using renderprotocol::Exit;

QString amountOf(long long count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString memoryText(long long bytes)
{
    if (bytes % (1LL << 30) == 0)
        return QStringLiteral("%1 GiB").arg(bytes >> 30);
    if (bytes % (1LL << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    return amountOf(bytes, "byte", "bytes");
}

QString pageText(long long bytes)
{
    if (bytes % 1'000'000 == 0)
        return QStringLiteral("%1 MB").arg(bytes / 1'000'000);
    return amountOf(bytes, "byte", "bytes");
}

// A waiting worker serves a job only when it is the same program with the same limits.
QString keyOf(const Installation &installation, const RenderLimits &limits)
{
    return QStringLiteral("%1/%2/%3 %4")
        .arg(limits.memoryBytes)
        .arg(limits.cpuSeconds)
        .arg(limits.pageBytes)
        .arg(installation.renderWorker);
}

} // namespace

QProcess *startRenderWorker(const Installation &installation, const RenderLimits &limits,
                            QObject *parent)
{
    namespace protocol = renderprotocol;
    auto *worker = new QProcess(parent);
    // The worker's own complaints (a sanitizer's report, say) go where the program's go.
    worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker->start(installation.renderWorker,
                  {QLatin1String(protocol::memoryOption), QString::number(limits.memoryBytes),
                   QLatin1String(protocol::cpuOption), QString::number(limits.cpuSeconds),
                   QLatin1String(protocol::pageOption), QString::number(limits.pageBytes)});
    return worker;
}

RenderEngine::RenderEngine(const Installation &installation, QObject *parent)
    : WarmProcess(parent), m_installation(installation)
{
}

void RenderEngine::prepare()
{
    const RenderLimits limits;
    prepareProcess(keyOf(m_installation, limits), [this, limits](QObject *parent) {
        return startRenderWorker(m_installation, limits, parent);
    });
}

QProcess *RenderEngine::take(const RenderLimits &limits)
{
    return takeProcess(keyOf(m_installation, limits));
}

RenderJob::RenderJob(RenderRequest request, const Installation &installation, RenderEngine *engine,
                     QObject *parent)
    : ProcessJob(parent), m_request(std::move(request)), m_installation(installation),
      m_engine(engine)
{
}

RenderJob::~RenderJob() = default;

QString RenderJob::pagePath() const
{
    const QString &source = viewing() ? m_request.receivedPath : m_request.invoicePath;
    return QDir(m_request.outputDir)
        .absoluteFilePath(QFileInfo(source).completeBaseName() + QStringLiteral(".html"));
}

void RenderJob::start()
{
    if (process() != nullptr || isDone())
        return;
    if (m_request.outputDir.isEmpty())
        return finish(
            JobResult::failed(QStringLiteral("There is no folder for the rendered invoice.")));
    QProcess *worker = m_engine != nullptr ? m_engine->take(m_limits) : nullptr;
    if (worker == nullptr)
        worker = startRenderWorker(m_installation, m_limits, this);
    watch(worker, m_limits.timeoutMs);
    if (isDone())
        return;

    namespace protocol = renderprotocol;
    QJsonObject request;
    if (viewing()) {
        const ViewLocale &locale = m_request.viewLocale;
        request = QJsonObject{
            {QLatin1String(protocol::receivedKey), m_request.receivedPath},
            {QLatin1String(protocol::viewStyleDirKey), m_request.viewStyleDir},
            {QLatin1String(protocol::pageKey), pagePath()},
            {QLatin1String(protocol::languageKey), locale.language},
            {QLatin1String(protocol::dateOrderKey), locale.dateOrder},
            {QLatin1String(protocol::dateSeparatorKey), QString(locale.dateSeparator)},
            {QLatin1String(protocol::decimalSeparatorKey), QString(locale.decimalSeparator)},
            {QLatin1String(protocol::groupSeparatorKey), QString(locale.groupSeparator)}};
    } else {
        request = QJsonObject{
            {QLatin1String(protocol::invoiceKey), m_request.invoicePath},
            {QLatin1String(protocol::styleDirKey), m_request.styleDir},
            {QLatin1String(protocol::pageKey), pagePath()},
            {QLatin1String(protocol::signaturesKey),
             QJsonArray::fromStringList(m_request.signatureNames)},
            {QLatin1String(protocol::decimalSeparatorKey), QString(m_request.decimalSeparator)}};
        if (!m_request.styleSheetName.isEmpty())
            request.insert(QLatin1String(protocol::styleSheetKey), m_request.styleSheetName);
        if (!m_request.bundledStyleDir.isEmpty())
            request.insert(QLatin1String(protocol::bundledStyleDirKey), m_request.bundledStyleDir);
        if (!m_request.bundledSignatureDir.isEmpty())
            request.insert(QLatin1String(protocol::bundledSignatureDirKey),
                           m_request.bundledSignatureDir);
    }
    worker->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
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

    switch (Exit(exitCode)) {
    case Exit::Rendered:
        if (QFileInfo(pagePath()).isFile())
            return JobResult::done(pagePath());
        break;
    case Exit::Refused:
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
