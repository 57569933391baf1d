#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tv {

// A key that orders invoice numbers naturally by plain comparison: runs of digits by their
// value ("2026-9" before "2026-10", "R9" before "R24001"), other text ignoring case; numbers
// equal by that ("014", "14") by their text.
QString naturalSortKey(const QString &number);

// The number after the highest of numbers that ends in digits: its trailing digits plus one,
// keeping the prefix and the zero padding ("2026-014" gives "2026-015", "2026-099" gives
// "2026-100", "9" gives "10"). Highest is by naturalSortKey, the order the list sorts numbers
// in, so that a year in front counts first: after "2025-120" and "2026-003" comes "2026-004".
// Blanks around a number are ignored. Empty when no number ends in digits.
std::optional<QString> nextInvoiceNumber(const QStringList &numbers);

} // namespace tv
