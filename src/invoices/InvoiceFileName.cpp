/*
 * Decides from the name alone whether a data-folder file counts as an invoice.
 */
#include "invoices/InvoiceFileName.h"

#include "base/Texts.h"

namespace tv {

bool isInvoiceFileName(const QString &name)
{
    return !name.startsWith(u'.') && name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) &&
           name != Texts::templateFileName();
}

} // namespace tv
