#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace tv {

// Printing lives in a module of its own, tallyvane-print, loaded at the first Print: Qt's
// print support and PDF libraries then cost the program's start nothing.
//
// The module's entry: shows the print dialog for the PDF (or asks question instead, when
// given, as tests do), then prints every page. error gets an empty text when printed or when
// the user cancelled, else the reason why not; printed is set when every page went to the
// printer. (A C entry returns no C++ type.)
using PrintPdfEntry = void (*)(const QString &pdfPath, const QString &documentName, QWidget *parent,
                               int helpContext, const std::function<bool(QPrinter &)> *question,
                               QString *error, bool *printed);
inline constexpr char printPdfEntryName[] = "tallyvanePrintPdf";

} // namespace tv
