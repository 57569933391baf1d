#pragma once

// How the program and its render worker talk. The worker is started with its limits as
// arguments and sets them at once; then it reads one request, a JSON object on one line on
// standard input, renders one page and ends. End of input instead of a request ends it
// quietly, so the program can start it before it knows the page. It answers with its exit
// code and, when it refuses, one line on standard output: the reason for the user.

namespace tv::renderprotocol {

// Arguments, each followed by its value.
inline constexpr char memoryOption[] = "--memory-bytes";
inline constexpr char cpuOption[] = "--cpu-seconds";
inline constexpr char pageOption[] = "--page-bytes";

// The request's keys.
inline constexpr char invoiceKey[] = "invoice"; // the saved invoice file
inline constexpr char styleDirKey[] = "styles"; // the style folder
// The installed program's own style and signature folders, looked in after the user's when
// a name is not there; absent: none.
inline constexpr char bundledStyleDirKey[] = "bundledStyles";
inline constexpr char bundledSignatureDirKey[] = "bundledSignatures";
inline constexpr char styleSheetKey[] = "styleSheet"; // a name in it; absent: the invoice's
inline constexpr char pageKey[] = "page";             // where the page goes, chosen by the program
inline constexpr char signaturesKey[] = "signatures"; // the files of the signature list
inline constexpr char decimalSeparatorKey[] = "decimalSeparator"; // for the total

// View E-Invoice: a received file in place of the invoice, shown by a sheet of the program's
// view sheet folder with the user's way of writing dates and numbers; decimalSeparatorKey
// and pageKey as above.
inline constexpr char receivedKey[] = "received";             // the file, XML or PDF
inline constexpr char viewStyleDirKey[] = "viewStyles";       // the view sheet folder
inline constexpr char languageKey[] = "lang";                 // "de" or "en"
inline constexpr char dateOrderKey[] = "dateOrder";           // "dmy", "mdy" or "ymd"
inline constexpr char dateSeparatorKey[] = "dateSeparator";   // one character
inline constexpr char groupSeparatorKey[] = "groupSeparator"; // one character

enum class Exit : int
{
    Rendered = 0,     // the page is written where the request said
    Refused = 1,      // the line is the reason, for the user
    OutOfMemory = 2,  // the memory limit was reached
    PageTooLarge = 3, // the page would exceed its limit
    CpuTime = 4,      // the processor time limit was reached
    BadArguments = 5,
    NoRequest = 6, // the input ended before a request came
};

} // namespace tv::renderprotocol
