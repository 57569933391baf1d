#pragma once

#include "render/worker/PageRenderer.h"

#include <QChar>
#include <QString>

namespace tv {

// What View E-Invoice asks of the render worker: a received file and how the user reads
// dates and numbers.
struct ViewRequest
{
    QString filePath;     // the received file, XML or PDF
    QString viewStyleDir; // the program's ViewStyles/: cii.xsl, ubl.xsl and what they share
    QString pagePath;
    QString language = QStringLiteral("en");   // "de" or "en"
    QString dateOrder = QStringLiteral("ymd"); // "dmy", "mdy" or "ymd"
    QChar dateSeparator = u'-';
    QChar decimalSeparator = u'.';
    QChar groupSeparator = u',';
    long long pageLimit = 50'000'000;
};

// Renders a received e-invoice into the page at pagePath through the view sheet of its
// syntax: cii.xsl for CII, ubl.xsl for a UBL invoice or credit note. The file is read as
// readViewSource() reads it; the sheet may read files of viewStyleDir and nothing else, gets
// the request's settings and the file's names as string parameters (lang, dateOrder,
// dateSeparator, decimalSeparator, groupSeparator, fileName, embeddedName), and the page gets
// the content security policy of Show Invoice's pages.
//
// Meant for the render worker alone: running out of memory ends the process (WorkerExit.h).
PageOutcome renderView(const ViewRequest &request);

} // namespace tv
