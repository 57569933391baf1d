#pragma once

#include "invoices/InvoiceSummary.h"

#include <QHash>
#include <QString>

#include <vector>

namespace tv {

// Which invoice numbers a cancellation names, and by which number: cancelled number (trimmed)
// to the number of its first cancellation by file name (the file's name when it has none).
QHash<QString, QString> cancellingNumbers(const std::vector<InvoiceSummary> &summaries);

// Sets each summary's cancelledBy from cancelling.
void markCancelled(std::vector<InvoiceSummary> &summaries,
                   const QHash<QString, QString> &cancelling);

} // namespace tv
