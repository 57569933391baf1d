#pragma once

#include <QString>

class QComboBox;

namespace tv {

// The units a small business invoices most, as UN/ECE Recommendation 20 codes, offered in a
// list whose entries carry the code as their data ("" for no unit).
void fillUnits(QComboBox *box);
// Selects the entry of the stored code; a code the list does not know is added, so that it
// is kept as it was read.
void selectCode(QComboBox *box, const QString &code);
QString codeOf(const QComboBox *box);

} // namespace tv
