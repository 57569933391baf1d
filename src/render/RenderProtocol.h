#pragma once

// How the program and its render worker talk. The worker is started with its limits as
// arguments and sets them at once; then it reads one request, a JSON object on one line on
// standard input, renders one page and ends. End of input instead of a request ends it
// quietly, so the program can start it before it knows the page. It answers with its exit
// code and, when it refuses, one line on standard output: the reason for the user. Both sides
// write and read the arguments and the request with the functions below.

#include "render/ViewLocale.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tv {

// What a rendering may use. The worker limits its own memory and processor time and stops a
// page that grows past pageBytes; the program ends it after timeoutMs, which the worker never
// hears of.
struct RenderLimits
{
    long long memoryBytes = 1LL << 30;
    int cpuSeconds = 20;
    int timeoutMs = 30'000;
    long long pageBytes = 50'000'000;
};

// An invoice's page (Show Invoice, and the page a PDF is made from): the saved invoice file
// through a style sheet of styleDir, with the files of the signature list.
struct PageRequest
{
    QString invoicePath;
    QString styleDir;
    QString pagePath;                           // chosen by the program (pagePathIn())
    QStringList signatureNames = QStringList(); // the files of the signature list
    QString styleSheetName = QString(); // a name in styleDir; empty: the one the invoice names
    // The installed program's folders, for names that styleDir and the invoice's
    // "../Signatures/" do not have; empty for a program folder workspace.
    QString bundledStyleDir = QString();
    QString bundledSignatureDir = QString();
    QChar decimalSeparator = u'.'; // the program's, for the total of the payment code

    bool operator==(const PageRequest &) const = default;
};

// View E-Invoice: a received file (XML or PDF) through a sheet of the program's view sheet
// folder, with dates and numbers as locale writes them.
struct ViewRequest
{
    QString receivedPath;
    QString viewStyleDir;
    QString pagePath; // chosen by the program (pagePathIn())
    ViewLocale locale = ViewLocale();

    bool operator==(const ViewRequest &) const = default;
};

using RenderRequest = std::variant<PageRequest, ViewRequest>;

namespace renderprotocol {

enum class Exit : int
{
    Rendered = 0,     // the page is written where the request said
    Refused = 1,      // the line is the reason, for the user
    OutOfMemory = 2,  // the memory limit was reached
    PageTooLarge = 3, // the page would exceed its limit
    CpuTime = 4,      // the processor time limit was reached
    BadArguments = 5, // the limits or the request could not be read
    NoRequest = 6,    // the input ended before a request came
};

// The worker's arguments: each limit's option followed by its value.
QStringList limitArguments(const RenderLimits &limits);
// The limits the arguments set, the others at their defaults; none when an option is unknown,
// lacks its value or its value is not a whole number above 0.
std::optional<RenderLimits> readLimitArguments(const QStringList &arguments);

// The request as the worker reads it: compact JSON ending in a line break.
QByteArray requestLine(const RenderRequest &request);
// The request of the first line, whose line break may be missing; none when it is no JSON
// object, or a path or setting the request needs is missing or not one the worker can use.
std::optional<RenderRequest> readRequestLine(const QByteArray &line);

} // namespace renderprotocol
} // namespace tv
