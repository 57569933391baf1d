#pragma once

#include <QtGlobal>

// How the program and the PDF engine's script (tallyvane-pdf.py) talk: the script loads its
// engine, then reads one request, a JSON object on one line on standard input, and answers
// with its exit code; "ERROR:" lines on standard error say why a PDF was not made. End of
// input instead of a request ends it quietly.
//
// An e-invoice's request adds the XML, a file the program writes into its private folder,
// and the Factur-X conformance level; the PDF is then PDF/A-3b with the XML embedded.

namespace tv::pdfprotocol {

// The request's keys: the rendered page, the PDF to write, the folders the page may use.
inline constexpr char pageKey[] = "page";
inline constexpr char outputKey[] = "output";
inline constexpr char allowKey[] = "allow";
// An e-invoice's: its XML file and the Factur-X conformance level ("EN 16931").
inline constexpr char xmlKey[] = "xml";
inline constexpr char levelKey[] = "level";

// The largest XML either side passes on; a CII invoice of a few lines is some 10 KB.
inline constexpr qsizetype maxXmlBytes = 1'000'000;

// A line of standard error that starts so gives the reason the PDF was not made.
inline constexpr char errorPrefix[] = "ERROR:";

enum class Exit : int
{
    Written = 0,
    BadArguments = 2,
    NoEngine = 3, // WeasyPrint is not installed
    Failed = 4,
    NoEmbedder = 5, // an e-invoice was asked for and pikepdf is not installed
};

} // namespace tv::pdfprotocol
