#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace tv {

// The "Paid on" field takes the dates the invoice date field takes; the file stores
// yyyy-MM-dd.

// What the file stores for the field's text: yyyy-MM-dd for a date the invoice date field
// accepts in locale, empty for a blank field, else the text as typed, which saving refuses
// (paidOnProblem()) rather than store it.
QString storedPaidOn(const QString &fieldText, const QLocale &locale = QLocale());

// How the field shows a stored paid date: the locale's short date with a four-digit year, as
// the today button writes the invoice date; a stored text that is no yyyy-MM-dd as it is.
QString shownPaidOn(const QString &stored, const QLocale &locale = QLocale());

// The warning for a stored paid date that is not yyyy-MM-dd; nothing when it is one or empty.
std::optional<QString> paidOnProblem(const QString &stored, const QLocale &locale = QLocale());

} // namespace tv
