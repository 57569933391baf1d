#include "RenderJob.h"

#include "RenderProtocol.h"

#include <QFileInfo>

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

QString durationText(int ms)
{
    if (ms % 1000 == 0)
        return amountOf(ms / 1000, "second", "seconds");
    return amountOf(ms, "millisecond", "milliseconds");
}

RenderResult failure(const QString &error)
{
    RenderResult result;
    result.error = error;
    return result;
}

} // namespace

RenderJob::RenderJob(RenderRequest request, QObject *parent)
    : QObject(parent), m_request(std::move(request)), m_workerPath(renderWorkerPath())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RenderJob::onTimeout);
}

RenderJob::~RenderJob()
{
    if (m_process != nullptr) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

QString RenderJob::cancelledText()
{
    return QStringLiteral("Rendering was cancelled.");
}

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
    if (m_process != nullptr || m_done)
        return;
    m_process = new QProcess(this);
    // The worker's own complaints (a sanitizer's report, say) go where the program's go.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::finished, this, &RenderJob::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, &RenderJob::onError);
    m_clock.start();
    m_timer.start(m_limits.timeoutMs);
    m_process->start(m_workerPath, arguments());
}

void RenderJob::cancel()
{
    if (!isRunning())
        return;
    m_cancelled = true;
    m_process->kill();
}

bool RenderJob::isRunning() const
{
    return m_process != nullptr && !m_done;
}

RenderResult RenderJob::waitForFinished()
{
    if (m_process == nullptr && !m_done)
        start();
    while (!m_done) {
        const qint64 left = qMax<qint64>(0, m_limits.timeoutMs - m_clock.elapsed());
        if (!m_process->waitForFinished(int(left)) && !m_done) {
            if (m_process->state() == QProcess::NotRunning) {
                // Never started; errorOccurred has been handled, or comes with this.
                if (!m_done)
                    finish(failure(QStringLiteral("The renderer could not be started: %1.")
                                       .arg(m_process->errorString())));
            } else if (m_clock.elapsed() >= m_limits.timeoutMs) {
                onTimeout();
                m_process->waitForFinished(-1);
            }
        }
    }
    return m_result;
}

void RenderJob::onTimeout()
{
    if (!isRunning())
        return;
    m_timedOut = true;
    // The answer comes with finished(), once the worker is gone.
    m_process->kill();
}

void RenderJob::onError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart || m_done)
        return;
    finish(failure(QStringLiteral("The renderer \"%1\" could not be started: %2.")
                       .arg(QFileInfo(m_workerPath).fileName(), m_process->errorString())));
}

void RenderJob::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (m_done)
        return;
    if (m_cancelled) {
        RenderResult result = failure(cancelledText());
        result.cancelled = true;
        return finish(result);
    }
    if (m_timedOut)
        return finish(failure(QStringLiteral("The style sheet took longer than %1.")
                                  .arg(durationText(m_limits.timeoutMs))));
    if (status != QProcess::NormalExit)
        return finish(failure(QStringLiteral("The renderer stopped unexpectedly.")));

    // One line; anything after it is not the worker's answer.
    QByteArray answer = m_process->read(64 * 1024);
    const qsizetype end = answer.indexOf('\n');
    if (end >= 0)
        answer.truncate(end);
    const QString line = QString::fromUtf8(answer);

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
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    m_result = result;
    emit finished(m_result);
}

} // namespace tv
