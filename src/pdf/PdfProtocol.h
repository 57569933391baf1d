#pragma once

// How the program and the PDF engine's script (tallyvane-pdf.py) talk: the script loads its
// engine, then reads one request, a JSON object on one line on standard input, and answers
// with its exit code; "ERROR:" lines on standard error say why a PDF was not made. End of
// input instead of a request ends it quietly.

namespace tv::pdfprotocol {

// The request's keys: the rendered page, the PDF to write, the folders the page may use.
inline constexpr char pageKey[] = "page";
inline constexpr char outputKey[] = "output";
inline constexpr char allowKey[] = "allow";

// A line of standard error that starts so gives the reason the PDF was not made.
inline constexpr char errorPrefix[] = "ERROR:";

enum class Exit : int
{
    Written = 0,
    BadArguments = 2,
    NoEngine = 3, // WeasyPrint is not installed
    Failed = 4,
};

} // namespace tv::pdfprotocol
