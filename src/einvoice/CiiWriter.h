#pragma once

#include "document/InvoiceFields.h"
#include "einvoice/EInvoice.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>

#include <optional>

namespace tv {

// The guideline IDs (BT-24) of the two profiles.
QString guidelineId(EInvoiceProfile profile);

// The invoice as UN/CEFACT Cross Industry Invoice D16B, UTF-8, for the profile's guideline.
QByteArray writeCii(const EInvoice &invoice, EInvoiceProfile profile);

// The e-invoice of the fields as CII XML, written only when the check passes; otherwise
// nothing, with the check's sentences in problems.
std::optional<QByteArray> eInvoiceXml(const InvoiceFields &fields, EInvoiceProfile profile,
                                      QStringList *problems, const QLocale &locale = QLocale());

} // namespace tv
