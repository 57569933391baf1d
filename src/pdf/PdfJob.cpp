/*
 * Makes one PDF with the engine process. start() checks the folder and picks a fresh output name.
 * For an e-invoice it writes the XML beside that name. It then takes a waiting process from
 * PdfEngine or starts one, and sends it a single JSON line before closing its input. The
 * ProcessJob overrides handle the rest: readResult turns the exit code and the error lines into a
 * JobResult, and finishing removes the files. Standard error is gathered into a bounded head and
 * tail by keepErrorOutput.
 */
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

// Eight hex digits from the global generator, drawn again until no file of that name exists.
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

// The engine's part file, written before it becomes the PDF (an e-invoice's).
QString partOf(const QString &pdfPath)
{
    return pdfPath + QStringLiteral(".part");
}

// The XML beside the PDF it goes into, in the same private folder; a new file, never one
// found there.
bool writeXml(const QString &path, const QByteArray &xml)
{
    // NewOnly makes the open fail when the file already exists; a short write or a failed flush
    // also gives false.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(xml) == xml.size() &&
           file.flush();
}

} // namespace

QString facturXLevelName(FacturXLevel level)
{
    // Each level maps to the spelling the request and the metadata use; a value outside the enum
    // gives an empty string.
    switch (level) {
    case FacturXLevel::Minimum:
        return QStringLiteral("MINIMUM");
    case FacturXLevel::BasicWl:
        return QStringLiteral("BASIC WL");
    case FacturXLevel::Basic:
        return QStringLiteral("BASIC");
    case FacturXLevel::En16931:
        return QStringLiteral("EN 16931");
    case FacturXLevel::Extended:
        return QStringLiteral("EXTENDED");
    }
    return QString();
}

PdfJob::PdfJob(PdfRequest request, const Installation &installation, PdfEngine *engine,
               QObject *parent)
    : ProcessJob(parent), m_request(std::move(request)), m_installation(installation),
      m_engine(engine)
{
}

PdfJob::~PdfJob()
{
    // A job dropped while its engine runs: the engine ends first, then nothing of it stays.
    if (QProcess *engine = process(); engine != nullptr && !isDone()) {
        // Disconnecting first keeps the dying process's signals from reaching this job. Waiting
        // without a limit ensures it writes nothing after the files are removed.
        engine->disconnect(this);
        engine->kill();
        engine->waitForFinished(-1);
        removeFiles(false);
    }
}

void PdfJob::start()
{
    // A second start() while the engine runs, or after the job has finished, does nothing.
    if (process() != nullptr || isDone())
        return;
    if (m_request.outputDir.isEmpty() || !QFileInfo(m_request.outputDir).isDir())
        return finish(JobResult::failed(QStringLiteral("There is no folder for the PDF.")));
    // The name is chosen before the XML is written, so that the XML can share its stem.
    m_outputPath = uniquePdfName(m_request.outputDir);
    if (m_request.eInvoice) {
        const QByteArray &xml = m_request.eInvoice->xml;
        // With maxXmlBytes at 1'000'000 the message says 1 MB.
        if (xml.size() > pdfprotocol::maxXmlBytes)
            return finish(
                JobResult::failed(QStringLiteral("The e-invoice's XML is larger than %1 MB.")
                                      .arg(pdfprotocol::maxXmlBytes / 1'000'000)));
        // chopped(4) drops ".pdf": invoice-0a1b2c3d.pdf becomes invoice-0a1b2c3d.xml.
        m_xmlPath = m_outputPath.chopped(4) + QStringLiteral(".xml");
        if (!writeXml(m_xmlPath, xml)) {
            // Any partial file goes, and the cleared path stops removeFiles from touching that
            // name again.
            QFile::remove(m_xmlPath);
            m_xmlPath.clear();
            return finish(
                JobResult::failed(QStringLiteral("The e-invoice's XML could not be handed over.")));
        }
    }

    // The waiting process is used only when its key matches these limits and script; otherwise a
    // new one is started with the job as its parent.
    QProcess *engine = m_engine != nullptr ? m_engine->take(m_limits) : nullptr;
    if (engine == nullptr)
        engine = startPdfEngineProcess(m_installation, m_limits, this);
    watch(engine, m_limits.timeoutMs);
    // watch() may end the job at once, and then no request is written.
    if (isDone())
        return;
    // Read as it arrives, so that the kept head and tail see all of it.
    connect(engine, &QProcess::readyReadStandardError, this, &PdfJob::keepErrorOutput);

    namespace protocol = pdfprotocol;
    QJsonArray allowed;
    for (const QString &folder : m_request.allowedDirs)
        allowed.append(folder);
    QJsonObject job{{QLatin1String(protocol::pageKey), m_request.htmlPath},
                    {QLatin1String(protocol::outputKey), m_outputPath},
                    {QLatin1String(protocol::allowKey), allowed}};
    if (m_request.eInvoice) {
        job.insert(QLatin1String(protocol::xmlKey), m_xmlPath);
        job.insert(QLatin1String(protocol::levelKey), facturXLevelName(m_request.eInvoice->level));
    }
    // One compact line ending in a newline, as the engine expects; closing the channel then gives
    // it end of input.
    engine->write(QJsonDocument(job).toJson(QJsonDocument::Compact) + '\n');
    engine->closeWriteChannel();
}

QString PdfJob::cancelledText() const
{
    return QStringLiteral("Making the PDF was cancelled.");
}

QString PdfJob::timedOutText() const
{
    return QStringLiteral("The PDF engine took longer than %1.")
        .arg(durationText(m_limits.timeoutMs));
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
    // Exit codes are checked before the error lines, so a missing WeasyPrint or pikepdf always
    // reads as NotInstalled.
    if (exitCode == int(Exit::NoEngine))
        return notStarted();
    if (exitCode == int(Exit::NoEmbedder))
        return JobResult::failed(
            QStringLiteral("The e-invoice PDF needs pikepdf, which is not installed."),
            JobStatus::NotInstalled);

    // Drains whatever arrived after the last readyRead signal.
    keepErrorOutput();
    // WeasyPrint ends well even when an image is missing; its error lines say otherwise.
    const QList<QByteArray> lines = (m_errorHead + '\n' + m_errorTail).split('\n');
    const QByteArray prefix(pdfprotocol::errorPrefix);
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix))
            return JobResult::failed(QString::fromUtf8(line.mid(prefix.size()).trimmed()));
    }
    // Exit 0 alone is not enough: the PDF must also exist as a file.
    if (exitCode != int(Exit::Written) || !QFileInfo(m_outputPath).isFile())
        return JobResult::failed(crashedText(), JobStatus::Crashed);
    return JobResult::done(m_outputPath);
}

void PdfJob::keepErrorOutput()
{
    const QByteArray chunk = process()->readAllStandardError();
    // The head fills first, up to 64 KiB, and the rest goes to the tail, which keeps only its last
    // 64 KiB. For example, a head of 60 KiB and a chunk of 10 KiB send 4 KiB to the head and 6 KiB
    // to the tail.
    const qsizetype toHead = qMin(chunk.size(), KeptErrorBytes - m_errorHead.size());
    m_errorHead += chunk.left(toHead);
    m_errorTail += chunk.mid(toHead);
    if (m_errorTail.size() > KeptErrorBytes)
        m_errorTail = m_errorTail.right(KeptErrorBytes);
}

void PdfJob::finishing(const JobResult &result)
{
    // The XML always goes; the PDF stays only on success.
    removeFiles(result.ok());
}

void PdfJob::removeFiles(bool keepPdf)
{
    // The engine has read the XML or never will.
    if (!m_xmlPath.isEmpty())
        QFile::remove(m_xmlPath);
    // No half-written PDF stays behind in the private folder.
    if (!keepPdf && !m_outputPath.isEmpty()) {
        // The part file goes too, since the engine may have stopped before turning it into the
        // PDF.
        QFile::remove(m_outputPath);
        QFile::remove(partOf(m_outputPath));
    }
}

} // namespace tv
