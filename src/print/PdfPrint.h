#pragma once

#include <QString>

class QPrinter;

namespace tv {

// Prints every page of a PDF file on the printer, each drawn at the printer's resolution on
// a white page. An empty text when printed, else the reason why not.
QString printPdfFile(const QString &pdfPath, QPrinter &printer);

} // namespace tv
