#include "pdf/PdfJob.h"

#include "pdf/PdfProtocol.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace tv {
namespace {

QString uniquePdfName(const QString &folder)
{
    QString name;
    do {
        name = QStringLiteral("%1/invoice-%2.pdf")
                   .arg(folder)
                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (QFileInfo::exists(name));
    return name;
}

// How much of the engine's standard error is kept at its start and at its end.
constexpr qsizetype KeptErrorBytes = 64 * 1024;

QString notInstalledText()
{
    return QStringLiteral("PDF export needs WeasyPrint, which is not installed.");
}

} // namespace

PdfJob::PdfJob(PdfRequest request, const Installation &installation, PdfEngine *engine,
               QObject *parent)
    : ProcessJob(parent), m_request(std::move(request)), m_installation(installation),
      m_engine(engine)
{
}

PdfJob::~PdfJob() = default;

void PdfJob::start()
{
    if (process() != nullptr || isDone())
        return;
    if (m_request.outputDir.isEmpty() || !QFileInfo(m_request.outputDir).isDir())
        return finish(JobResult::failed(QStringLiteral("There is no folder for the PDF.")));
    m_outputPath = uniquePdfName(m_request.outputDir);

    QProcess *engine = m_engine != nullptr ? m_engine->take(m_limits) : nullptr;
    if (engine == nullptr)
        engine = startPdfEngineProcess(m_installation, m_limits, this);
    watch(engine, m_limits.timeoutMs);
    if (isDone())
        return;
    connect(engine, &QProcess::readyReadStandardError, this, &PdfJob::keepErrorOutput);

    namespace protocol = pdfprotocol;
    QJsonArray allowed;
    for (const QString &folder : m_request.allowedDirs)
        allowed.append(folder);
    const QJsonObject job{{QLatin1String(protocol::pageKey), m_request.htmlPath},
                          {QLatin1String(protocol::outputKey), m_outputPath},
                          {QLatin1String(protocol::allowKey), allowed}};
    engine->write(QJsonDocument(job).toJson(QJsonDocument::Compact) + '\n');
    engine->closeWriteChannel();
}

QString PdfJob::cancelledText() const
{
    return QStringLiteral("Making the PDF was cancelled.");
}

QString PdfJob::timedOutText() const
{
    return QStringLiteral("The PDF engine took longer than %1.").arg(durationText(m_limits.timeoutMs));
}

QString PdfJob::crashedText() const
{
    return QStringLiteral("The PDF engine stopped unexpectedly.");
}

JobResult PdfJob::notStarted() const
{
    // Without the Python that carries it there is no engine either.
    return JobResult::failed(notInstalledText(), JobStatus::NotInstalled);
}

JobResult PdfJob::readResult(int exitCode)
{
    using pdfprotocol::Exit;
    if (exitCode == int(Exit::NoEngine))
        return notStarted();

    keepErrorOutput();
    // WeasyPrint ends well even when an image is missing; its error lines say otherwise.
    const QList<QByteArray> lines = (m_errorHead + '\n' + m_errorTail).split('\n');
    const QByteArray prefix(pdfprotocol::errorPrefix);
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix))
            return JobResult::failed(QString::fromUtf8(line.mid(prefix.size()).trimmed()));
    }
    if (exitCode != int(Exit::Written) || !QFileInfo(m_outputPath).isFile())
        return JobResult::failed(crashedText(), JobStatus::Crashed);
    return JobResult::done(m_outputPath);
}

void PdfJob::keepErrorOutput()
{
    const QByteArray chunk = process()->readAllStandardError();
    const qsizetype toHead = qMin(chunk.size(), KeptErrorBytes - m_errorHead.size());
    m_errorHead += chunk.left(toHead);
    m_errorTail += chunk.mid(toHead);
    if (m_errorTail.size() > KeptErrorBytes)
        m_errorTail = m_errorTail.right(KeptErrorBytes);
}

void PdfJob::finishing(const JobResult &result)
{
    // No half-written PDF stays behind in the private folder.
    if (!result.ok() && !m_outputPath.isEmpty())
        QFile::remove(m_outputPath);
}

} // namespace tv
