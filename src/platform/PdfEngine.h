#pragma once

#include "ProcessJob.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace tv {

// What one PDF may use; the engine's process gets the memory and processor-time limits, the
// program ends it after the timeout.
struct PdfLimits
{
    long long memoryBytes = 2LL << 30;
    int cpuSeconds = 60;
    int timeoutMs = 60'000;
};

// A rendered page and the private folder its PDF goes to. The page may use files inside
// allowedDirs and data: URLs; everything else is left out.
struct PdfRequest
{
    QString htmlPath;
    QString outputDir;
    QStringList allowedDirs;
};

struct PdfResult
{
    bool ok = false;
    QString pdfPath;        // the new PDF in outputDir, when ok; the caller moves or removes it
    QString error;          // a short English reason, when not ok
    bool cancelled = false; // the user stopped it; nothing to report
};

// Keeps one engine process ready for the next PDF. Loading Python and WeasyPrint takes longer
// than laying out an invoice, so the process is started before its page is known: when a PDF
// command begins, and again after each PDF for the one that may follow. The process waits for
// its one request on standard input and is ended after ten idle minutes, or with the engine.
class PdfEngine : public QObject
{
    Q_OBJECT

public:
    explicit PdfEngine(QObject *parent = nullptr);
    ~PdfEngine() override;

    // Starts a process unless one waits already.
    void prepare();
    // The waiting process, when it still runs and has these limits; the caller owns it.
    QProcess *take(const PdfLimits &limits);
    bool isWaiting() const;

    void setIdleTimeout(int ms) { m_idle.setInterval(ms); }

private:
    void end();

    QProcess *m_waiting = nullptr;
    PdfLimits m_limits;
    QTimer m_idle;
};

// Makes one PDF in the PDF engine's process without blocking the caller: start(), then
// finished() once. The engine only writes into the private folder, so a failure touches no
// file of the user's; the caller places the PDF.
class PdfJob : public ProcessJob
{
    Q_OBJECT

public:
    // With an engine, its waiting process does the work when it can.
    explicit PdfJob(PdfRequest request, PdfEngine *engine = nullptr, QObject *parent = nullptr);
    ~PdfJob() override;

    void setLimits(const PdfLimits &limits) { m_limits = limits; }
    const PdfLimits &limits() const { return m_limits; }

    // cancel() ends the engine; finished() reports the cancel.
    void start();

    static QString notInstalledText();

signals:
    void finished(const tv::PdfResult &result);

private:
    void processFinished(int exitCode, QProcess::ExitStatus status) override;
    void processFailedToStart() override;
    void finish(const PdfResult &result);

    PdfRequest m_request;
    PdfEngine *m_engine = nullptr;
    PdfLimits m_limits;
    QString m_outputPath;
};

// A new engine process, started, with the limits set; it waits for its request.
QProcess *startPdfEngineProcess(const PdfLimits &limits, QObject *parent);

// The engine's script: beside the program file, unless set; and the Python that runs it
// (Debian's, which has WeasyPrint). Setters are for tests.
QString pdfScriptPath();
void setPdfScriptPath(const QString &path);
QString pdfInterpreterPath();
void setPdfInterpreterPath(const QString &path);

} // namespace tv

Q_DECLARE_METATYPE(tv::PdfResult)
