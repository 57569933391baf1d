#include "pdf/PdfEngine.h"

#include <sys/resource.h>

namespace tv {
namespace {

QString keyOf(const PdfLimits &limits)
{
    return QStringLiteral("%1/%2").arg(limits.memoryBytes).arg(limits.cpuSeconds);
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
    prepareProcess(keyOf(limits), [this, limits](QObject *parent) {
        return startPdfEngineProcess(m_installation, limits, parent);
    });
}

QProcess *PdfEngine::take(const PdfLimits &limits)
{
    return takeProcess(keyOf(limits));
}

} // namespace tv
