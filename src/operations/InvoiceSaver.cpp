/*
 * Writes invoice fields to a file after keeping its earlier bytes as a version, and turns the
 * resulting codes into the user's warning text.
 */
#include "operations/InvoiceSaver.h"

#include "document/Clock.h"
#include "document/InvoiceXml.h"
#include "operations/InvoiceVersions.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemError.h"

namespace tv {

int saveInvoice(const InvoiceFields &fields, const QString &path, bool isTemplate,
                int *versionError)
{
    const QByteArray bytes = writeInvoice(fields, isTemplate);
    // An empty serialisation is taken as a field the format cannot hold; nothing on disk has been
    // touched yet.
    if (bytes.isEmpty())
        return UnwritableCharacter;
    QString kept;
    // Templates are replaced without keeping a version.
    if (!isTemplate) {
        const int error = keepVersion(path, bytes, Clock::currentDateTime(), &kept);
        if (error != 0) {
            if (versionError)
                *versionError = error;
            return VersionNotKept;
        }
    }
    const int error = replaceFile(path, bytes);
    // The file as it is needs no copy beside it.
    if (error != 0 && !kept.isEmpty())
        dropVersion(path, kept);
    return error;
}

QString saveFailedText(int error, int versionError)
{
    // Here error is the negative code, not a system error number, so the text uses the errno
    // passed in versionError.
    if (error == VersionNotKept)
        return QStringLiteral("The invoice was not saved: its earlier version could not be kept "
                              "in the folder \".versions\", and the file stays as it was:\r\n%1")
            .arg(SystemErrorText(versionError));
    // UnwritableCharacter is negative and no errno, so it must be caught before SystemErrorText.
    const QString reason =
        error == UnwritableCharacter
            ? QStringLiteral("A field holds a character that an invoice file cannot hold, such "
                             "as a control character.")
            : SystemErrorText(error);
    return QStringLiteral("The following error occured during the save process:\r\n%1").arg(reason);
}

} // namespace tv
