#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace tv {

// The program's side of printing: loads the print module at the first Print and hands it the
// PDF. An empty text when printed or cancelled, else the reason why not; printed, when given,
// tells whether it was printed. question, when set, stands in for the print dialog (tests).
QString printPdfWithModule(const QString &modulePath, const QString &pdfPath,
                           const QString &documentName, QWidget *parent, int helpContext,
                           const std::function<bool(QPrinter &)> &question = {},
                           bool *printed = nullptr);

} // namespace tv
