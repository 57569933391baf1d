#pragma once

#include <QList>
#include <QPageRanges>
#include <QPair>
#include <QPrinter>
#include <QString>

namespace tv {

// What the print dialog chose, in the print system's terms. The PDF goes to the printer as it
// is, at its own size: never fitted, never drawn by the program.
struct PrintJob
{
    QString printer;    // the print system's queue
    QString outputFile; // "Print to File": the PDF is copied there instead
    QString title;
    QList<QPair<QByteArray, QByteArray>> options; // name and value, as CUPS takes them
};

// What the print dialog left in the printer.
struct PrintChoices
{
    QString printer;
    QString outputFile;
    int copies = 1;
    bool collate = false;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    bool landscape = false;
    QPageRanges pages; // empty: all
};

PrintChoices printChoicesOf(const QPrinter &printer);
PrintJob printJobFor(const PrintChoices &choices, const QString &title);

// Hands the PDF file to the print system (CUPS), or copies it for "Print to File". An empty
// text when done, else the reason why not. Nothing of the PDF is read but its bytes.
QString submitPdf(const QString &pdfPath, const PrintJob &job);

} // namespace tv
