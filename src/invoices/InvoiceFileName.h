#pragma once

#include <QString>

namespace tv {

// Whether a file of the data folder by this name is one of the business's invoices: its
// extension is ".xml" in any letter case (Save keeps the case typed), it is not hidden (no
// leading dot, as the load dialog shows them) and it is not the template, "Default.xml" to
// the letter ("default.xml" is an ordinary invoice, as Save tells them apart). The name
// alone; whether it is a regular file is the caller's to see.
bool isInvoiceFileName(const QString &name);

} // namespace tv
