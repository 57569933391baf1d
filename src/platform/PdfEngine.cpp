/*
 * Starts the Python PDF engine as a child process under memory and processor-time rlimits, keeps
 * one such process waiting in PdfEngine, and makes one PDF per PdfJob. PdfEngine::prepare starts a
 * process and arms the idle timer. take hands that process to a job only when its limits match,
 * and otherwise ends it, so the job starts a fresh one. PdfJob::start picks a free output name,
 * hands the process to ProcessJob::watch with the timeout, writes one JSON request line and closes
 * standard input. processFinished maps cancel, timeout, crash, exit code 3 and "ERROR:" lines to
 * failures, and finish removes the output file on any failure.
 */
#include "PdfEngine.h"

#include "ProgramFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <sys/resource.h>

namespace tv {
namespace {

// The script's own exit codes.
constexpr int ExitNoEngine = 3;

// A function-local static, built on first use and shared by pdfScriptPath and setPdfScriptPath.
ProgramFile &scriptFile()
{
    static ProgramFile file{QStringLiteral("tallyvane-pdf.py")};
    return file;
}

// Empty means no override, and pdfInterpreterPath then returns the fixed interpreter path.
QString &interpreterOverride()
{
    static QString path;
    return path;
}

PdfResult failure(const QString &error)
{
    PdfResult result;
    result.error = error;
    return result;
}

// Repeats until no file of that name exists. The random 32-bit value becomes 8 zero-padded hex
// digits, so 0x1a2b gives "invoice-00001a2b.pdf".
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

} // namespace

QString pdfScriptPath()
{
    return scriptFile().path();
}

void setPdfScriptPath(const QString &path)
{
    scriptFile().setPath(path);
}

QString pdfInterpreterPath()
{
    // Debian's Python: the one WeasyPrint is installed for, whatever else is on the PATH.
    return interpreterOverride().isEmpty() ? QStringLiteral("/usr/bin/python3")
                                           : interpreterOverride();
}

void setPdfInterpreterPath(const QString &path)
{
    interpreterOverride() = path;
}

// The process is started before returning, so a start failure shows in its state, not as a null
// pointer.
QProcess *startPdfEngineProcess(const PdfLimits &limits, QObject *parent)
{
    auto *process = new QProcess(parent);
    // With the defaults this is 2LL << 30 = 2147483648 bytes of address space and 60 seconds of
    // processor time.
    const rlim_t memory = rlim_t(limits.memoryBytes);
    const rlim_t cpu = rlim_t(limits.cpuSeconds);
    // Runs in the child between fork and exec: only system calls.
    process->setChildProcessModifier([memory, cpu] {
        // Soft and hard limits are set to the same value, so the child cannot raise either one.
        const struct rlimit memoryLimit
        {
            memory, memory
        };
        const struct rlimit cpuLimit
        {
            cpu, cpu
        };
        ::setrlimit(RLIMIT_AS, &memoryLimit);
        ::setrlimit(RLIMIT_CPU, &cpuLimit);
    });
    process->start(pdfInterpreterPath(), {pdfScriptPath()});
    return process;
}

PdfEngine::PdfEngine(QObject *parent) : QObject(parent)
{
    m_idle.setSingleShot(true);
    // 10 * 60 * 1000 = 600000 ms; setIdleTimeout can change it.
    m_idle.setInterval(10 * 60 * 1000);
    connect(&m_idle, &QTimer::timeout, this, &PdfEngine::end);
}

PdfEngine::~PdfEngine()
{
    end();
}

void PdfEngine::prepare()
{
    // A process that is still running is kept. One that has exited or never started is replaced.
    // Either way the idle timer restarts from now.
    if (!isWaiting()) {
        end();
        // The waiting process always gets the default limits, so only a job with default memory
        // and processor-time limits can take it.
        m_limits = PdfLimits();
        m_waiting = startPdfEngineProcess(m_limits, this);
    }
    m_idle.start();
}

bool PdfEngine::isWaiting() const
{
    // A process that failed to start or has died counts as not waiting.
    return m_waiting != nullptr && m_waiting->state() != QProcess::NotRunning;
}

QProcess *PdfEngine::take(const PdfLimits &limits)
{
    // timeoutMs is not compared, because the job applies it itself through watch.
    const bool usable = isWaiting() && limits.memoryBytes == m_limits.memoryBytes &&
                        limits.cpuSeconds == m_limits.cpuSeconds;
    if (!usable) {
        // A dead or mismatched process is ended rather than kept, so the next prepare starts a new
        // one.
        end();
        return nullptr;
    }
    m_idle.stop();
    QProcess *process = m_waiting;
    m_waiting = nullptr;
    // Detached so that watch can make the job its parent; ownership passes to the caller.
    process->setParent(nullptr);
    return process;
}

void PdfEngine::end()
{
    m_idle.stop();
    if (m_waiting == nullptr)
        return;
    // Nothing is lost: the process has no request yet.
    m_waiting->kill();
    // Waits with no limit after the kill, so the process has ended before it is deleted.
    m_waiting->waitForFinished(-1);
    delete m_waiting;
    m_waiting = nullptr;
}

PdfJob::PdfJob(PdfRequest request, PdfEngine *engine, QObject *parent)
    : ProcessJob(parent), m_request(std::move(request)), m_engine(engine)
{
}

PdfJob::~PdfJob() = default;

QString PdfJob::notInstalledText()
{
    return QStringLiteral("PDF export needs WeasyPrint, which is not installed.");
}

void PdfJob::start()
{
    // Acts only once: after watch, or once the job has finished, later calls do nothing.
    if (process() != nullptr || isDone())
        return;
    // Finishes at once, before a name is chosen or a process is taken.
    if (m_request.outputDir.isEmpty() || !QFileInfo(m_request.outputDir).isDir())
        return finish(failure(QStringLiteral("There is no folder for the PDF.")));
    m_outputPath = uniquePdfName(m_request.outputDir);

    // Uses the job's limits, so a job with non-default limits makes take end the waiting process.
    QProcess *engine = m_engine != nullptr ? m_engine->take(m_limits) : nullptr;
    if (engine == nullptr)
        engine = startPdfEngineProcess(m_limits, this);
    watch(engine, m_limits.timeoutMs);
    // A new process that could not start has said so before it was watched.
    if (engine->state() == QProcess::NotRunning)
        return processFailedToStart();

    QJsonArray allowed;
    for (const QString &folder : m_request.allowedDirs)
        allowed.append(folder);
    const QJsonObject job{{QStringLiteral("page"), m_request.htmlPath},
                          {QStringLiteral("output"), m_outputPath},
                          {QStringLiteral("allow"), allowed}};
    // One compact JSON object ending in a newline, with the keys page, output and allow. Closing
    // the write channel gives the script end of input.
    engine->write(QJsonDocument(job).toJson(QJsonDocument::Compact) + '\n');
    engine->closeWriteChannel();
}

void PdfJob::processFailedToStart()
{
    // Without the Python that carries it there is no engine either.
    finish(failure(notInstalledText()));
}

void PdfJob::processFinished(int exitCode, QProcess::ExitStatus status)
{
    // Cancel and timeout are checked before the exit status, because both kill the process, which
    // would otherwise read as a crash.
    if (wasCancelled()) {
        PdfResult result = failure(QStringLiteral("Making the PDF was cancelled."));
        result.cancelled = true;
        return finish(result);
    }
    if (timedOut())
        return finish(failure(QStringLiteral("The PDF engine took longer than %1.")
                                  .arg(durationText(m_limits.timeoutMs))));
    if (status != QProcess::NormalExit)
        return finish(failure(QStringLiteral("The PDF engine stopped unexpectedly.")));
    // Exit code 3 is reported with the same text as a Python that would not start.
    if (exitCode == ExitNoEngine)
        return finish(failure(notInstalledText()));

    // WeasyPrint ends well even when an image is missing; its error lines say otherwise.
    const QList<QByteArray> lines = process()->readAllStandardError().split('\n');
    for (const QByteArray &line : lines) {
        // The first such line wins, and mid(6) drops the prefix: "ERROR: no image" gives "no
        // image".
        if (line.startsWith("ERROR:"))
            return finish(failure(QString::fromUtf8(line.mid(6).trimmed())));
    }
    // Success needs both exit code 0 and an output file that exists.
    if (exitCode != 0 || !QFileInfo(m_outputPath).isFile())
        return finish(failure(QStringLiteral("The PDF engine stopped unexpectedly.")));
    PdfResult result;
    result.ok = true;
    result.pdfPath = m_outputPath;
    finish(result);
}

void PdfJob::finish(const PdfResult &result)
{
    // Only the first call gets past markDone, so finished is emitted at most once.
    if (!markDone())
        return;
    // No half-written PDF stays behind in the private folder.
    if (!result.ok && !m_outputPath.isEmpty())
        QFile::remove(m_outputPath);
    emit finished(result);
}

} // namespace tv
