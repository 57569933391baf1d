#pragma once

#include "platform/Installation.h"
#include "platform/WarmProcess.h"

namespace tv {

// What one PDF may use; the engine's process gets the memory and processor-time limits, the
// program ends it after the timeout.
struct PdfLimits
{
    long long memoryBytes = 2LL << 30;
    int cpuSeconds = 60;
    int timeoutMs = 60'000;
};

// A new engine process, started, with the limits set; it waits for its request.
QProcess *startPdfEngineProcess(const Installation &installation, const PdfLimits &limits,
                                QObject *parent);

// Keeps one engine process ready for the next PDF. Loading Python and WeasyPrint takes longer
// than laying out an invoice, so the process is started before its page is known: when a PDF
// command begins, and again after each PDF for the one that may follow.
class PdfEngine : public WarmProcess
{
    Q_OBJECT

public:
    explicit PdfEngine(const Installation &installation, QObject *parent = nullptr);

    // Starts a process with the default limits unless one waits already.
    void prepare();
    // The waiting process, when it still runs and has these limits; the caller owns it.
    QProcess *take(const PdfLimits &limits);

private:
    const Installation &m_installation;
};

} // namespace tv
