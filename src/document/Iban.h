#pragma once

#include <QString>

namespace tv {

// The IBAN as it is stored and sent: blanks of any kind removed (a copied IBAN often brings
// no-break spaces along), ASCII letters in upper case. Every other character is kept as it
// is, so that isValidIban() refuses it rather than a look-alike passing as a letter.
QString normalIban(const QString &text);

// Whether the text, normalised, is an IBAN (ISO 13616): a country of the IBAN registry, the
// length that country's IBANs have, two check digits and then ASCII letters and digits, and
// the check digits hold (mod 97 is 1).
bool isValidIban(const QString &text);

} // namespace tv
