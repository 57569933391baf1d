/*
 * Turns what a print dialog left in a QPrinter into CUPS job options, then either copies the PDF
 * to the chosen output file or submits it with cupsPrintFile. printChoicesOf reads the printer,
 * printJobFor builds the options from those choices, and submitPdf reports any failure as text.
 */
#include "print/PdfPrint.h"

#include <QFile>
#include <QPageRanges>
#include <QPrinter>

#include <cups/cups.h>

#include <vector>

namespace tv {
namespace {

QByteArray sidesOf(const PrintChoices &choices)
{
    switch (choices.duplex) {
    case QPrinter::DuplexNone:
        return "one-sided";
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    // Auto follows the orientation: landscape turns on the short edge, portrait on the long.
    case QPrinter::DuplexAuto:
        return choices.landscape ? "two-sided-short-edge" : "two-sided-long-edge";
    }
    return "one-sided";
}

QByteArray rangesOf(const QPageRanges &ranges)
{
    QByteArray text;
    // CUPS page-ranges text: ranges 1 to 3 and 5 give "1-3,5", a single page written without a
    // dash.
    for (const QPageRanges::Range &range : ranges.toRangeList()) {
        if (!text.isEmpty())
            text += ',';
        text += QByteArray::number(range.from);
        if (range.to != range.from)
            text += '-' + QByteArray::number(range.to);
    }
    return text;
}

} // namespace

PrintChoices printChoicesOf(const QPrinter &printer)
{
    PrintChoices choices;
    choices.printer = printer.printerName();
    choices.outputFile = printer.outputFileName();
    choices.copies = printer.copyCount();
    choices.collate = printer.collateCopies();
    choices.duplex = printer.duplex();
    choices.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // Pages stay empty unless the dialog chose a page range; empty means all pages.
    if (printer.printRange() == QPrinter::PageRange)
        choices.pages = printer.pageRanges();
    return choices;
}

PrintJob printJobFor(const PrintChoices &choices, const QString &title)
{
    PrintJob job;
    job.printer = choices.printer;
    job.outputFile = choices.outputFile;
    job.title = title;
    // The page's true size: the fold marks and the address window are measured in it.
    job.options = {{"print-scaling", "none"},
                   {"fit-to-page", "false"},
                   {"copies", QByteArray::number(qMax(1, choices.copies))},
                   {"sides", sidesOf(choices)}};
    // Collate is sent only with several copies; a copy count of zero or less went out as 1 above.
    if (choices.copies > 1)
        job.options.append(
            qMakePair(QByteArray("collate"), QByteArray(choices.collate ? "true" : "false")));
    if (!choices.pages.isEmpty())
        job.options.append(qMakePair(QByteArray("page-ranges"), rangesOf(choices.pages)));
    return job;
}

QString submitPdf(const QString &pdfPath, const PrintJob &job)
{
    if (!QFile::exists(pdfPath))
        return QStringLiteral("The PDF could not be read.");
    // An output file wins over the printer; an old file is removed first because QFile::copy does
    // not overwrite.
    if (!job.outputFile.isEmpty()) {
        QFile::remove(job.outputFile);
        if (!QFile::copy(pdfPath, job.outputFile))
            return QStringLiteral("The PDF could not be written to \"%1\".").arg(job.outputFile);
        return QString();
    }
    if (job.printer.isEmpty())
        return QStringLiteral("No printer was chosen.");

    int count = 0;
    cups_option_t *list = nullptr;
    // cupsAddOption grows the list and returns the new count; count and list travel together and
    // are freed together.
    for (const auto &option : job.options)
        count = cupsAddOption(option.first.constData(), option.second.constData(), count, &list);
    const QByteArray printer = job.printer.toUtf8();
    const QByteArray file = QFile::encodeName(pdfPath);
    const QByteArray title = job.title.toUtf8();
    const int id =
        cupsPrintFile(printer.constData(), file.constData(), title.constData(), count, list);
    cupsFreeOptions(count, list);
    // cupsPrintFile returns the job id, 0 on failure, with the reason in cupsLastErrorString.
    if (id == 0)
        return QStringLiteral("The print system refused the job: %1")
            .arg(QString::fromUtf8(cupsLastErrorString()));
    return QString();
}

} // namespace tv
