// tallyvane-render: renders one invoice file into an HTML page, in a process of its own with
// limits on memory and processor time, so that no invoice and no style sheet can take the
// program down with it. Limits as arguments, the request on standard input, the answer as exit
// code and one line on stdout (RenderProtocol.h).

#include "render/RenderProtocol.h"
#include "render/worker/PageRenderer.h"
#include "render/worker/ViewRenderer.h"
#include "render/worker/WorkerExit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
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

// The one request on standard input, bounded: a request is a few paths.
std::optional<QJsonObject> readRequest()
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
    if (line.trimmed().isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(line.left(line.indexOf('\n')));
    if (!document.isObject())
        return QJsonObject();
    return document.object();
}

// A received e-invoice's view; nothing when the request is not one that can be served.
std::optional<tv::ViewRequest> viewRequestOf(const QJsonObject &json, long long pageLimit)
{
    namespace protocol = tv::renderprotocol;
    const auto text = [&json](const char *key) {
        return json.value(QLatin1String(key)).toString();
    };
    tv::ViewRequest request;
    request.filePath = text(protocol::receivedKey);
    request.viewStyleDir = text(protocol::viewStyleDirKey);
    request.pagePath = text(protocol::pageKey);
    request.language = text(protocol::languageKey);
    request.dateOrder = text(protocol::dateOrderKey);
    request.pageLimit = pageLimit;
    const QString dateSeparator = text(protocol::dateSeparatorKey);
    const QString decimalSeparator = text(protocol::decimalSeparatorKey);
    const QString groupSeparator = text(protocol::groupSeparatorKey);
    const QStringList languages{QStringLiteral("de"), QStringLiteral("en")};
    const QStringList orders{QStringLiteral("dmy"), QStringLiteral("mdy"), QStringLiteral("ymd")};
    if (request.filePath.isEmpty() || request.viewStyleDir.isEmpty() ||
        request.pagePath.isEmpty() || !languages.contains(request.language) ||
        !orders.contains(request.dateOrder) || dateSeparator.size() != 1 ||
        decimalSeparator.size() != 1 || groupSeparator.size() != 1)
        return std::nullopt;
    request.dateSeparator = dateSeparator.at(0);
    request.decimalSeparator = decimalSeparator.at(0);
    request.groupSeparator = groupSeparator.at(0);
    return request;
}

std::optional<tv::PageRequest> pageRequestOf(const QJsonObject &json, long long pageLimit)
{
    namespace protocol = tv::renderprotocol;
    const auto text = [&json](const char *key) {
        return json.value(QLatin1String(key)).toString();
    };
    tv::PageRequest request;
    request.pageLimit = pageLimit;
    request.invoicePath = text(protocol::invoiceKey);
    request.styleDir = text(protocol::styleDirKey);
    request.styleSheetName = text(protocol::styleSheetKey);
    request.bundledStyleDir = text(protocol::bundledStyleDirKey);
    request.bundledSignatureDir = text(protocol::bundledSignatureDirKey);
    request.pagePath = text(protocol::pageKey);
    for (const QJsonValue &name : json.value(QLatin1String(protocol::signaturesKey)).toArray())
        request.signatureNames.append(name.toString());
    const QString separator = text(protocol::decimalSeparatorKey);
    if (separator.size() != 1 || request.invoicePath.isEmpty() || request.styleDir.isEmpty() ||
        request.pagePath.isEmpty())
        return std::nullopt;
    request.decimalSeparator = separator.at(0);
    return request;
}

int run(int argc, char **argv)
{
    namespace protocol = tv::renderprotocol;
    Limits limits;
    long long pageLimit = tv::PageRequest().pageLimit;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            return int(Exit::BadArguments);
        const char *option = argv[i];
        long long *target = nullptr;
        if (std::strcmp(option, protocol::memoryOption) == 0)
            target = &limits.memoryBytes;
        else if (std::strcmp(option, protocol::cpuOption) == 0)
            target = &limits.cpuSeconds;
        else if (std::strcmp(option, protocol::pageOption) == 0)
            target = &pageLimit;
        if (target == nullptr || !readNumber(argv[i + 1], target))
            return int(Exit::BadArguments);
    }
    // The limits hold before the request is read.
    if (!applyLimits(limits)) {
        answer(QStringLiteral("The renderer could not limit itself."));
        return int(Exit::Refused);
    }

    const std::optional<QJsonObject> json = readRequest();
    if (!json)
        return int(Exit::NoRequest);
    tv::PageOutcome outcome;
    if (json->contains(QLatin1String(protocol::receivedKey))) {
        const std::optional<tv::ViewRequest> request = viewRequestOf(*json, pageLimit);
        if (!request)
            return int(Exit::BadArguments);
        outcome = tv::renderView(*request);
    } else {
        const std::optional<tv::PageRequest> request = pageRequestOf(*json, pageLimit);
        if (!request)
            return int(Exit::BadArguments);
        outcome = tv::renderPage(*request);
    }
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
