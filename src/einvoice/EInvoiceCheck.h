#pragma once

#include "document/InvoiceFields.h"
#include "einvoice/EInvoice.h"

#include <QLocale>
#include <QStringList>

#include <optional>

namespace tv {

// The invoice's fields seen as an e-invoice: everything that keeps it from being a valid one,
// in plain sentences in the order of the pages, the figures computed from what can be read,
// and the invoice itself once nothing is wrong. Amounts are read with the locale's decimal
// separator and the dates by its formats; nothing is written back into the fields.
struct EInvoiceReview
{
    QStringList problems;
    EInvoiceFigures figures;
    std::optional<EInvoice> invoice;
};

EInvoiceReview reviewEInvoice(const InvoiceFields &fields, EInvoiceProfile profile,
                              const QLocale &locale = QLocale());

} // namespace tv
