/*
 * Encodes and decodes the two messages between the program and the render worker: the limits as
 * command-line option pairs, and a request as one line of compact JSON. limitArguments is undone
 * by readLimitArguments, and requestLine by readRequestLine. A JSON object that has the received
 * key is decoded as a ViewRequest, and any other object as a PageRequest. Decoding returns nullopt
 * for missing required paths, separators that are not exactly one character, unknown view
 * languages or date orders, and option values outside their range.
 */
#include "render/RenderProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace tv::renderprotocol {
namespace {

// These option names are written by limitArguments and matched by readLimitArguments, so both
// sides change together.
const QString memoryOption = QStringLiteral("--memory-bytes");
const QString cpuOption = QStringLiteral("--cpu-seconds");
const QString pageOption = QStringLiteral("--page-bytes");

// An invoice page's keys. The optional ones are left out when empty.
const QString invoiceKey = QStringLiteral("invoice");
const QString styleDirKey = QStringLiteral("styles");
const QString signaturesKey = QStringLiteral("signatures");
// A missing optional key reads back as an empty string, so leaving it out when empty keeps the
// round trip exact.
const QString styleSheetKey = QStringLiteral("styleSheet");                 // optional
const QString bundledStyleDirKey = QStringLiteral("bundledStyles");         // optional
const QString bundledSignatureDirKey = QStringLiteral("bundledSignatures"); // optional
// View E-Invoice's; a request with this key is one.
const QString receivedKey = QStringLiteral("received");
const QString viewStyleDirKey = QStringLiteral("viewStyles");
// Accepted values are only "de" and "en", checked in viewRequestFromJson.
const QString languageKey = QStringLiteral("lang");
const QString dateOrderKey = QStringLiteral("dateOrder");
const QString dateSeparatorKey = QStringLiteral("dateSeparator");
const QString groupSeparatorKey = QStringLiteral("groupSeparator");
// Both kinds'.
const QString pageKey = QStringLiteral("page");
const QString decimalSeparatorKey = QStringLiteral("decimalSeparator");

// A setting of one character; false, and nothing set, unless the key holds one.
bool readCharacter(const QJsonObject &json, const QString &key, QChar *setting)
{
    // A missing key or a non-string value reads as empty and is rejected, and so is "ab". Only
    // one-character strings such as "," pass.
    const QString text = json.value(key).toString();
    if (text.size() != 1)
        return false;
    *setting = text.at(0);
    return true;
}

QJsonObject toJson(const PageRequest &request)
{
    // Each separator is written as a one-character string, the form readCharacter requires.
    QJsonObject json{{invoiceKey, request.invoicePath},
                     {styleDirKey, request.styleDir},
                     {pageKey, request.pagePath},
                     {signaturesKey, QJsonArray::fromStringList(request.signatureNames)},
                     {decimalSeparatorKey, QString(request.decimalSeparator)}};
    if (!request.styleSheetName.isEmpty())
        json.insert(styleSheetKey, request.styleSheetName);
    if (!request.bundledStyleDir.isEmpty())
        json.insert(bundledStyleDirKey, request.bundledStyleDir);
    if (!request.bundledSignatureDir.isEmpty())
        json.insert(bundledSignatureDirKey, request.bundledSignatureDir);
    return json;
}

QJsonObject toJson(const ViewRequest &request)
{
    const ViewLocale &locale = request.locale;
    // Every key is always written, because viewRequestFromJson requires each of them.
    return QJsonObject{{receivedKey, request.receivedPath},
                       {viewStyleDirKey, request.viewStyleDir},
                       {pageKey, request.pagePath},
                       {languageKey, locale.language},
                       {dateOrderKey, locale.dateOrder},
                       {dateSeparatorKey, QString(locale.dateSeparator)},
                       {decimalSeparatorKey, QString(locale.decimalSeparator)},
                       {groupSeparatorKey, QString(locale.groupSeparator)}};
}

std::optional<PageRequest> pageRequestFromJson(const QJsonObject &json)
{
    PageRequest request;
    request.invoicePath = json.value(invoiceKey).toString();
    request.styleDir = json.value(styleDirKey).toString();
    request.pagePath = json.value(pageKey).toString();
    // A missing array gives no names. A non-string entry becomes an empty name.
    for (const QJsonValue &name : json.value(signaturesKey).toArray())
        request.signatureNames.append(name.toString());
    request.styleSheetName = json.value(styleSheetKey).toString();
    request.bundledStyleDir = json.value(bundledStyleDirKey).toString();
    request.bundledSignatureDir = json.value(bundledSignatureDirKey).toString();
    // Only the invoice, style folder, page path and decimal separator are required. The optional
    // fields may stay empty.
    if (request.invoicePath.isEmpty() || request.styleDir.isEmpty() || request.pagePath.isEmpty() ||
        !readCharacter(json, decimalSeparatorKey, &request.decimalSeparator))
        return std::nullopt;
    return request;
}

std::optional<ViewRequest> viewRequestFromJson(const QJsonObject &json)
{
    ViewRequest request;
    request.receivedPath = json.value(receivedKey).toString();
    request.viewStyleDir = json.value(viewStyleDirKey).toString();
    request.pagePath = json.value(pageKey).toString();
    ViewLocale &locale = request.locale;
    locale.language = json.value(languageKey).toString();
    locale.dateOrder = json.value(dateOrderKey).toString();
    // The view sheets know these and no others.
    const QStringList languages{QStringLiteral("de"), QStringLiteral("en")};
    const QStringList orders{QStringLiteral("dmy"), QStringLiteral("mdy"), QStringLiteral("ymd")};
    // Any single failing check rejects the whole request. For example, language "fr" or date order
    // "dym" gives nullopt.
    if (request.receivedPath.isEmpty() || request.viewStyleDir.isEmpty() ||
        request.pagePath.isEmpty() || !languages.contains(locale.language) ||
        !orders.contains(locale.dateOrder) ||
        !readCharacter(json, dateSeparatorKey, &locale.dateSeparator) ||
        !readCharacter(json, decimalSeparatorKey, &locale.decimalSeparator) ||
        !readCharacter(json, groupSeparatorKey, &locale.groupSeparator))
        return std::nullopt;
    return request;
}

// A whole number from 1 to most; none otherwise.
std::optional<long long> positive(const QString &text, long long most)
{
    // "0", "-5", "abc" and values above most all give nullopt. "10" with most set to the int
    // maximum gives 10.
    bool ok = false;
    const long long number = text.toLongLong(&ok);
    if (!ok || number <= 0 || number > most)
        return std::nullopt;
    return number;
}

} // namespace

QStringList limitArguments(const RenderLimits &limits)
{
    // Written as memory, cpu, page. The reader accepts the pairs in any order.
    return {memoryOption, QString::number(limits.memoryBytes),
            cpuOption,    QString::number(limits.cpuSeconds),
            pageOption,   QString::number(limits.pageBytes)};
}

std::optional<RenderLimits> readLimitArguments(const QStringList &arguments)
{
    RenderLimits limits;
    // Arguments are read as option/value pairs. An odd count, an unknown option or a bad value
    // rejects everything, and a repeated option keeps its last value. An empty list gives the
    // default limits.
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return std::nullopt;
        const QString &option = arguments.at(i);
        // The CPU value is capped at the int maximum, so the int cast below cannot overflow.
        const std::optional<long long> number = positive(
            arguments.at(i + 1), option == cpuOption ? std::numeric_limits<int>::max()
                                                     : std::numeric_limits<long long>::max());
        if (!number)
            return std::nullopt;
        if (option == memoryOption)
            limits.memoryBytes = *number;
        else if (option == cpuOption)
            limits.cpuSeconds = int(*number);
        else if (option == pageOption)
            limits.pageBytes = *number;
        else
            return std::nullopt;
    }
    return limits;
}

QByteArray requestLine(const RenderRequest &request)
{
    const QJsonObject json = std::visit([](const auto &kind) { return toJson(kind); }, request);
    // Compact output escapes line breaks inside strings, so the added '\n' is the only one and
    // ends the request.
    return QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<RenderRequest> readRequestLine(const QByteArray &line)
{
    // The input may end without the line break.
    const qsizetype end = line.indexOf('\n');
    // The line break itself is not part of the JSON. Invalid JSON, or JSON that is not an object
    // such as an array, is rejected.
    const QJsonDocument document = QJsonDocument::fromJson(end < 0 ? line : line.first(end));
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    // The mere presence of the received key picks the view kind, so a request with "received" set
    // to an empty string fails as a view and is not retried as a page.
    if (json.contains(receivedKey)) {
        if (std::optional<ViewRequest> request = viewRequestFromJson(json))
            return RenderRequest(std::move(*request));
        return std::nullopt;
    }
    if (std::optional<PageRequest> request = pageRequestFromJson(json))
        return RenderRequest(std::move(*request));
    return std::nullopt;
}

} // namespace tv::renderprotocol
