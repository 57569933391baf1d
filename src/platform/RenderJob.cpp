/*
 * Runs the render worker with options built from the request and limits, and turns its exit code
 * and first output line into a RenderResult. start sets up the channels, starts the clock and
 * calls ProcessJob::watch before starting the process. waitForFinished drives the same job
 * synchronously against that clock. processFinished checks cancel, timeout and crash before
 * mapping the worker's exit codes to messages. finish keeps the result in m_result so
 * waitForFinished can return it.
 */
#include "RenderJob.h"

#include "RenderProtocol.h"

#include <QFileInfo>

namespace tv {
namespace {

using renderprotocol::Exit;

// Singular only for exactly 1: 1 gives "1 second", while 0 and 2 take the plural.
QString amountOf(long long count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// Binary units are used only when the value divides exactly: 2147483648 gives "2 GiB", 3145728
// gives "3 MiB", and 1500 gives "1500 bytes".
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
    // Decimal megabytes: 5000000 gives "5 MB", and 5000001 falls through to bytes.
    if (bytes % 1'000'000 == 0)
        return QStringLiteral("%1 MB").arg(bytes / 1'000'000);
    return amountOf(bytes, "byte", "bytes");
}

RenderResult failure(const QString &error)
{
    RenderResult result;
    result.error = error;
    return result;
}

} // namespace

RenderJob::RenderJob(RenderRequest request, QObject *parent)
    : ProcessJob(parent), m_request(std::move(request)), m_workerPath(renderWorkerPath())
{
}

RenderJob::~RenderJob() = default;

QString RenderJob::cancelledText()
{
    return QStringLiteral("Rendering was cancelled.");
}

// Options go as name-value pairs. The style sheet is added only when it is named, each signature
// gets its own option, and the decimal separator always comes last.
QStringList RenderJob::arguments() const
{
    namespace protocol = renderprotocol;
    QStringList arguments{
        QLatin1String(protocol::invoiceOption),   m_request.invoicePath,
        QLatin1String(protocol::styleDirOption),  m_request.styleDir,
        QLatin1String(protocol::outputDirOption), m_request.outputDir,
        QLatin1String(protocol::memoryOption),    QString::number(m_limits.memoryBytes),
        QLatin1String(protocol::cpuOption),       QString::number(m_limits.cpuSeconds),
        QLatin1String(protocol::pageOption),      QString::number(m_limits.pageBytes)};
    if (!m_request.styleSheetName.isEmpty())
        arguments << QLatin1String(protocol::styleSheetOption) << m_request.styleSheetName;
    for (const QString &name : m_request.signatureNames)
        arguments << QLatin1String(protocol::signatureOption) << name;
    arguments << QLatin1String(protocol::decimalSeparatorOption)
              << QString(m_request.decimalSeparator);
    return arguments;
}

void RenderJob::start()
{
    if (process() != nullptr || isDone())
        return;
    auto *worker = new QProcess(this);
    // The worker's own complaints (a sanitizer's report, say) go where the program's go.
    worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Standard input comes from the null device, so the worker reads end of input at once.
    worker->setStandardInputFile(QProcess::nullDevice());
    m_clock.start();
    // watch comes before start, so the signals are connected before the process can fail or
    // finish.
    watch(worker, m_limits.timeoutMs);
    worker->start(m_workerPath, arguments());
}

RenderResult RenderJob::waitForFinished()
{
    if (process() == nullptr && !isDone())
        start();
    while (!isDone()) {
        // The remaining wall-clock time, floored at 0. With a 60000 ms timeout and 45000 ms gone,
        // it waits up to 15000 ms.
        const qint64 left = qMax<qint64>(0, m_limits.timeoutMs - m_clock.elapsed());
        if (!process()->waitForFinished(int(left)) && !isDone()) {
            if (process()->state() == QProcess::NotRunning) {
                // Never started; errorOccurred has been handled, or comes with this.
                if (!isDone())
                    finish(failure(QStringLiteral("The renderer could not be started: %1.")
                                       .arg(process()->errorString())));
            } else if (m_clock.elapsed() >= m_limits.timeoutMs) {
                // timeOut kills the worker, and the unlimited wait lets finished arrive, so
                // processFinished reports the timeout.
                timeOut();
                process()->waitForFinished(-1);
            }
        }
    }
    return m_result;
}

void RenderJob::processFailedToStart()
{
    finish(failure(QStringLiteral("The renderer \"%1\" could not be started: %2.")
                       .arg(QFileInfo(m_workerPath).fileName(), process()->errorString())));
}

void RenderJob::processFinished(int exitCode, QProcess::ExitStatus status)
{
    if (wasCancelled()) {
        RenderResult result = failure(cancelledText());
        result.cancelled = true;
        return finish(result);
    }
    if (timedOut())
        return finish(failure(QStringLiteral("The style sheet took longer than %1.")
                                  .arg(durationText(m_limits.timeoutMs))));
    if (status != QProcess::NormalExit)
        return finish(failure(QStringLiteral("The renderer stopped unexpectedly.")));

    // One line; anything after it is not the worker's answer.
    QByteArray answer = process()->read(64 * 1024);
    const qsizetype end = answer.indexOf('\n');
    if (end >= 0)
        answer.truncate(end);
    const QString line = QString::fromUtf8(answer);

    // Rendered and Refused need a non-empty line. Without one they fall through to the generic
    // message, as do BadArguments and any code the switch does not list.
    switch (Exit(exitCode)) {
    case Exit::Rendered:
        if (!line.isEmpty()) {
            RenderResult result;
            result.ok = true;
            result.htmlPath = line;
            return finish(result);
        }
        break;
    case Exit::Refused:
        if (!line.isEmpty())
            return finish(failure(line));
        break;
    case Exit::OutOfMemory:
        return finish(failure(QStringLiteral("The style sheet used more than %1 of memory.")
                                  .arg(memoryText(m_limits.memoryBytes))));
    case Exit::CpuTime:
        return finish(failure(QStringLiteral("The style sheet used more than %1 of processor time.")
                                  .arg(amountOf(m_limits.cpuSeconds, "second", "seconds"))));
    case Exit::PageTooLarge:
        return finish(failure(
            QStringLiteral("The page would be larger than %1.").arg(pageText(m_limits.pageBytes))));
    case Exit::BadArguments:
        break;
    }
    finish(failure(QStringLiteral("The renderer stopped unexpectedly.")));
}

void RenderJob::finish(const RenderResult &result)
{
    if (!markDone())
        return;
    // Stored so that waitForFinished returns the same result that is emitted.
    m_result = result;
    emit finished(m_result);
}

} // namespace tv
