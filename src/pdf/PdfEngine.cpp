#include "pdf/PdfEngine.h"

#include <sys/resource.h>

namespace tv {
namespace {

// A waiting engine serves a job only when it is the same script with the same limits.
QString keyOf(const Installation &installation, const PdfLimits &limits)
{
    return QStringLiteral("%1/%2 %3 %4")
        .arg(limits.memoryBytes)
        .arg(limits.cpuSeconds)
        .arg(installation.python, installation.pdfScript);
}

} // namespace

QProcess *startPdfEngineProcess(const Installation &installation, const PdfLimits &limits,
                                QObject *parent)
{
    auto *process = new QProcess(parent);
    const rlim_t memory = rlim_t(limits.memoryBytes);
    const rlim_t cpu = rlim_t(limits.cpuSeconds);
    // Runs in the child between fork and exec: only system calls.
    process->setChildProcessModifier([memory, cpu] {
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
    process->start(installation.python, {installation.pdfScript});
    return process;
}

PdfEngine::PdfEngine(const Installation &installation, QObject *parent)
    : WarmProcess(parent), m_installation(installation)
{
}

void PdfEngine::prepare()
{
    const PdfLimits limits;
    prepareProcess(keyOf(m_installation, limits), [this, limits](QObject *parent) {
        return startPdfEngineProcess(m_installation, limits, parent);
    });
}

QProcess *PdfEngine::take(const PdfLimits &limits)
{
    return takeProcess(keyOf(m_installation, limits));
}

} // namespace tv
