#include "InvoiceSaver.h"

#include "InvoiceXml.h"
#include "MessageDialog.h"
#include "ReplaceFile.h"
#include "SystemError.h"

namespace tv {

bool saveInvoice(const InvoiceFields &fields, const QString &path, bool isTemplate)
{
    const int error = replaceFile(path, writeInvoice(fields, isTemplate));
    if (error == 0)
        return true;
    showMessage(MessageKind::Warning,
                QStringLiteral("The following error occured during the save process:\r\n%1")
                    .arg(SystemErrorText(error)));
    return false;
}

} // namespace tv
