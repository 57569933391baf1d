#include "print/PdfPrint.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

namespace tv {

QString printPdfFile(const QString &pdfPath, QPrinter &printer)
{
    QPdfDocument document;
    if (document.load(pdfPath) != QPdfDocument::Error::None || document.pageCount() < 1)
        return QStringLiteral("The PDF could not be read.");
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("The printer could not be started.");
    const int dpi = printer.resolution();
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0 && !printer.newPage())
            return QStringLiteral("The printer did not take the next page.");
        const QSizeF points = document.pagePointSize(page);
        const QSize pixels((points * dpi / 72.0).toSize());
        QPdfDocumentRenderOptions options;
        QImage image = document.render(page, pixels, options);
        if (image.isNull())
            return QStringLiteral("A page of the PDF could not be drawn.");
        // Transparent parts print as paper, not as black.
        QImage paper(image.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, image);
        const QRect target = painter.viewport();
        painter.drawImage(
            QRect(target.topLeft(), paper.size().scaled(target.size(), Qt::KeepAspectRatio)),
            paper);
    }
    painter.end();
    return QString();
}

} // namespace tv
