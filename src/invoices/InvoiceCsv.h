#pragma once

#include "invoices/InvoiceSummary.h"

#include <QByteArray>
#include <QDate>

#include <vector>

namespace tv {

// The rows as Export CSV writes them: UTF-8 without a byte order mark, the header
// File,Number,Date,Customer,Purpose,Total,Currency,Status,Paid on, lines ending in CR LF,
// fields quoted by RFC 4180 where they hold a comma, a quote or a line break. Dates as
// yyyy-MM-dd where they can be read, else as written; totals with a point and two decimals,
// else as written; the currency's ISO code where known; the status on day. A file that cannot
// be read has its name and its reason as status. Texts lose their control characters but tab,
// CR and LF, and one that starts with "=", "+", "-", "@", a tab or a CR gets an apostrophe
// before it, so that a spreadsheet shows it instead of running it as a formula; a total read
// as an amount stays a number.
QByteArray invoicesCsv(const std::vector<InvoiceSummary> &summaries, const QDate &day);

} // namespace tv
