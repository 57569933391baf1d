// tallyvane-render: renders one invoice file into an HTML page, in a process of its own with
// limits on memory and processor time, so that no invoice and no style sheet can take the
// program down with it. Inputs as arguments, answer as exit code and one line on stdout
// (RenderProtocol.h).

#include "PageRenderer.h"
#include "RenderProtocol.h"
#include "WorkerExit.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <new>
#include <sys/resource.h>

namespace {

using tv::renderprotocol::Exit;

#if defined(__SANITIZE_ADDRESS__)
#define TALLYVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLYVANE_ASAN 1
#endif
#endif

struct Limits
{
    long long memoryBytes = 1LL << 30;
    long long cpuSeconds = 20;
};

bool setLimit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit{soft, hard};
    return ::setrlimit(resource, &limit) == 0;
}

// Before the worker touches its input. The processor time limit first warns with SIGXCPU,
// which exitOnCpuLimit() turns into an answer; a second later the kernel kills.
bool applyLimits(const Limits &limits)
{
    tv::exitOnCpuLimit();
    if (!setLimit(RLIMIT_CPU, rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 1)))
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

bool readNumber(const char *text, long long *value)
{
    char *end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || number <= 0)
        return false;
    *value = number;
    return true;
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

int run(int argc, char **argv)
{
    namespace protocol = tv::renderprotocol;
    tv::PageRequest request;
    Limits limits;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            return int(Exit::BadArguments);
        const char *option = argv[i];
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (std::strcmp(option, protocol::invoiceOption) == 0)
            request.invoicePath = value;
        else if (std::strcmp(option, protocol::styleDirOption) == 0)
            request.styleDir = value;
        else if (std::strcmp(option, protocol::styleSheetOption) == 0)
            request.styleSheetName = value;
        else if (std::strcmp(option, protocol::outputDirOption) == 0)
            request.outputDir = value;
        else if (std::strcmp(option, protocol::signatureOption) == 0)
            request.signatureNames.append(value);
        else if (std::strcmp(option, protocol::decimalSeparatorOption) == 0) {
            if (value.size() != 1)
                return int(Exit::BadArguments);
            request.decimalSeparator = value.at(0);
        } else if (std::strcmp(option, protocol::memoryOption) == 0) {
            if (!readNumber(argv[i + 1], &limits.memoryBytes))
                return int(Exit::BadArguments);
        } else if (std::strcmp(option, protocol::cpuOption) == 0) {
            if (!readNumber(argv[i + 1], &limits.cpuSeconds))
                return int(Exit::BadArguments);
        } else if (std::strcmp(option, protocol::pageOption) == 0) {
            if (!readNumber(argv[i + 1], &request.pageLimit))
                return int(Exit::BadArguments);
        } else {
            return int(Exit::BadArguments);
        }
    }
    if (request.invoicePath.isEmpty() || request.styleDir.isEmpty() || request.outputDir.isEmpty())
        return int(Exit::BadArguments);
    if (!applyLimits(limits)) {
        answer(QStringLiteral("The renderer could not limit itself."));
        return int(Exit::Refused);
    }

    const tv::PageOutcome outcome = tv::renderPage(request);
    switch (outcome.status) {
    case tv::PageOutcome::Status::Written:
        answer(outcome.text);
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
