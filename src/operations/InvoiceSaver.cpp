#include "operations/InvoiceSaver.h"

#include "document/InvoiceXml.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemError.h"

namespace tv {

int saveInvoice(const InvoiceFields &fields, const QString &path, bool isTemplate)
{
    const QByteArray bytes = writeInvoice(fields, isTemplate);
    if (bytes.isEmpty())
        return UnwritableCharacter;
    return replaceFile(path, bytes);
}

QString saveFailedText(int error)
{
    const QString reason =
        error == UnwritableCharacter
            ? QStringLiteral("A field holds a character that an invoice file cannot hold, such "
                             "as a control character.")
            : SystemErrorText(error);
    return QStringLiteral("The following error occured during the save process:\r\n%1").arg(reason);
}

} // namespace tv
