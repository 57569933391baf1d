#include "operations/InvoiceSaver.h"

#include "document/InvoiceXml.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemError.h"

namespace tv {

int saveInvoice(const InvoiceFields &fields, const QString &path, bool isTemplate)
{
    return replaceFile(path, writeInvoice(fields, isTemplate));
}

QString saveFailedText(int errorNumber)
{
    return QStringLiteral("The following error occured during the save process:\r\n%1")
        .arg(SystemErrorText(errorNumber));
}

} // namespace tv
