#pragma once

#include "document/InvoiceFields.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace tv {

// A line's amount from its quantity (a number with a point, a sign allowed) and its unit price
// (an amount text with the locale decimal separator, up to six decimals): the product rounded
// to the cent, halves away from zero. Nothing when either is empty or no number, or the amount
// would have more than 13 digits before the separator.
std::optional<qint64> lineAmountCents(const QString &quantity, const QString &unitPrice,
                                      QChar separator);

// A unit price in the form e-invoices write it, with a point and its decimals as typed
// ("40.00", "0.335"); nothing when it is no price by the rule above.
std::optional<QString> unitPriceText(const QString &unitPrice, QChar separator);

// The amount text a line shows when its amount is computed ("1234.50" with the separator);
// nothing when the line has no quantity and unit price to compute it from.
std::optional<QString> computedLineAmount(const LineDetails &details, QChar separator);

// The caption of a new VAT line: "VAT 19 %", "VAT 5.5 %"; German "USt. 19 %", "USt. 5,5 %".
QString vatLineCaption(qint64 rate, bool german);

// When an item line has a VAT rate, VAT follows the items: one VAT line per rate the items use,
// after the items and in the order of the rates, its amount the VAT of that rate's items.
// A VAT line (one whose VatFor is a rate) keeps its text; a rate no item uses loses its line;
// a new one gets vatLineCaption(). Every other line is an item and keeps its place among the
// items; an item's amount that is no amount counts as 0. Without any rated item nothing
// changes. Returns whether anything changed.
bool followVatLines(InvoiceFields &fields, QChar separator, bool german);
// The same on lines as a window holds them; tracked, when given, is a line's index before and
// its index after (a line that went away: the place after the last line).
bool followVatLines(std::vector<LineItem> &lines, QChar separator, bool german,
                    int *tracked = nullptr);

// Whether a style sheet's name names a German one ("Standard-Deutsch.xsl").
bool isGermanStyle(const QString &styleSheet);

// What the printed page says beside the VAT lines: the items' sum ("Net amount") and the
// base of each VAT line as "|19:1234.00|7:100.00|", keyed by the VAT line's rate as written,
// the amounts written with the separator. Both empty when the invoice has no VAT line or an
// item's amount is no amount.
struct VatLineBases
{
    QString net;
    QString bases;
};
VatLineBases vatLineBases(const InvoiceFields &fields, QChar separator);

// Each line's amount in cents by its place in the file, as "|1:248000|2:-5000|3:0|" (an empty
// amount counts 0), for the printed page's sums across page breaks. Empty when any line's
// amount is no amount: a sum of some lines would be a wrong figure.
QString lineCentsByPlace(const InvoiceFields &fields, QChar separator);

// Every line's amount summed as the total's Space key does it.
QString linesTotal(const InvoiceFields &fields, QChar separator);

// The total after an edit of the lines: it follows them while it is empty or equal to their
// sum before the edit; a total the user typed otherwise stays.
QString followedTotal(const QString &total, const QString &sumBefore, const QString &sumAfter);

// A set total that is not the sum of the lines, as the output commands ask about it.
struct TotalMismatch
{
    QString total;
    QString linesSum;
};
std::optional<TotalMismatch> totalMismatch(const InvoiceFields &fields, QChar separator);

} // namespace tv
