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
// Empty when a text holds a character XML cannot carry: the XML would be malformed.
QByteArray writeCii(const EInvoice &invoice, EInvoiceProfile profile);
// Why writeCii() wrote nothing, as a sentence for the user.
QString unwritableCiiText();

// The e-invoice of the fields as CII XML, written only when the check passes; otherwise
// nothing, with the check's sentences in problems, or unwritableCiiText() when the check
// passed but the XML could not be written.
std::optional<QByteArray> eInvoiceXml(const InvoiceFields &fields, EInvoiceProfile profile,
                                      QStringList *problems, const QLocale &locale = QLocale());

} // namespace tv
