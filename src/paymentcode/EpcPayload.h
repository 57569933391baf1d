#pragma once

#include "document/InvoiceFields.h"

#include <QChar>
#include <QString>

#include <optional>

namespace tv {

// The text of the payment QR code (EPC "SEPA credit transfer", version 002, UTF-8) for the
// invoice, lines joined by LF. None when the issuer's IBAN is not valid (isValidIban(), the
// e-invoice check's rule), the currency is not euro ("EUR" or "€", case and blanks ignored),
// the total is not an amount of whole cents from 0.01 to 999999999.99 read with the given
// decimal separator, or the issuer's first name line is empty. Callers pass
// localeDecimalSeparator(), read at the moment of use. The name keeps 70 characters, the remittance
// (kind and number) 140, and the whole text at most 331 bytes of UTF-8: past that the remittance is
// cut first, then the name, each after a whole character.
std::optional<QString> epcPayload(const InvoiceFields &fields, QChar decimalSeparator);

} // namespace tv
