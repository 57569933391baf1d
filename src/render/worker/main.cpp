// tallyvane-render: renders one page, an invoice file through its style sheet (Show Invoice)
// or a received e-invoice through its view sheet (View E-Invoice), into an HTML page, in a
// process of its own with limits on memory and processor time, so that no invoice, received
// file or sheet can take the program down with it. Limits as arguments, the request on
// standard input, the answer as exit code and one line on stdout (RenderProtocol.h).

#include "render/RenderProtocol.h"
#include "render/worker/PageRenderer.h"
#include "render/worker/ViewRenderer.h"
#include "render/worker/WorkerExit.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <new>
#include <optional>
#include <sys/resource.h>
#include <variant>

namespace {

using tv::renderprotocol::Exit;

#if defined(__SANITIZE_ADDRESS__)
#define TALLYVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLYVANE_ASAN 1
#endif
#endif

bool setLimit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit{soft, hard};
    return ::setrlimit(resource, &limit) == 0;
}

// Before the worker touches its input. The processor time limit first warns with SIGXCPU,
// which exitOnCpuLimit() turns into an answer; a second later the kernel kills.
bool applyLimits(const tv::RenderLimits &limits)
{
    tv::exitOnCpuLimit();
    if (!setLimit(RLIMIT_CPU, rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds) + 1))
        return false;
#ifdef TALLYVANE_ASAN
    // AddressSanitizer reserves terabytes of address space for its shadow memory, so an
    // address-space limit would stop it at start. The sanitized worker counts the libraries'
    // allocations against the same budget instead; the normal build sets the real limit.
    tv::guardLibraryAllocations(limits.memoryBytes);
    return true;
#else
    tv::guardLibraryAllocations(0);
    return setLimit(RLIMIT_AS, rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes));
#endif
}

// One line: line breaks in a reason (a file name may hold them) become blanks.
void answer(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.replace('\n', ' ').replace('\r', ' ');
    bytes += '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The one request line on standard input, bounded: a request is a few paths.
QByteArray readRequest()
{
    constexpr std::size_t limit = 1 << 20;
    QByteArray line;
    char buffer[4096];
    while (line.size() < qsizetype(limit) && !line.contains('\n')) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        if (n == 0)
            break;
        line.append(buffer, qsizetype(n));
    }
    return line;
}

int run(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::optional<tv::RenderLimits> limits =
        tv::renderprotocol::readLimitArguments(arguments);
    if (!limits)
        return int(Exit::BadArguments);
    // The limits hold before the request is read.
    if (!applyLimits(*limits)) {
        answer(QStringLiteral("The renderer could not limit itself."));
        return int(Exit::Refused);
    }

    const QByteArray line = readRequest();
    if (line.trimmed().isEmpty())
        return int(Exit::NoRequest);
    const std::optional<tv::RenderRequest> request = tv::renderprotocol::readRequestLine(line);
    if (!request)
        return int(Exit::BadArguments);
    const tv::PageOutcome outcome =
        std::holds_alternative<tv::ViewRequest>(*request)
            ? tv::renderView(std::get<tv::ViewRequest>(*request), limits->pageBytes)
            : tv::renderPage(std::get<tv::PageRequest>(*request), limits->pageBytes);
    switch (outcome.status) {
    case tv::PageOutcome::Status::Written:
        return int(Exit::Rendered);
    case tv::PageOutcome::Status::PageTooLarge:
        tv::exitWorker(Exit::PageTooLarge);
    case tv::PageOutcome::Status::Refused:
        break;
    }
    answer(outcome.text);
    return int(Exit::Refused);
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        tv::exitWorker(Exit::OutOfMemory);
    } catch (...) {
        answer(QStringLiteral("The renderer met an unexpected error."));
        return int(Exit::Refused);
    }
}
