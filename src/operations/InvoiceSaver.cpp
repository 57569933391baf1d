#include "InvoiceSaver.h"

#include "FileErrno.h"
#include "InvoiceXml.h"
#include "MessageDialog.h"
#include "SystemError.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace tv {
namespace {

// The error number of the first failing step, 0 when the file was written. QSaveFile writes
// a temporary file beside the target and renames it over the target only on success.
int writeWhole(const QString &path, const QByteArray &bytes)
{
    // A NUL character (a pasted name may hold one) would cut the name short where the file is
    // linked into place, writing a file of another name; Qt's own file calls refuse such a
    // name with EINVAL.
    if (path.contains(QChar(0)))
        return EINVAL;
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int captured = errno;
        return fileErrno(captured, file.error(), QFileInfo(path).isDir());
    }
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int error = fileErrno(errno, file.error());
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit())
        return fileErrno(errno, file.error());
    return 0;
}

} // namespace

void saveInvoice(const InvoiceFields &fields, const QString &path, bool isTemplate)
{
    const int error = writeWhole(path, writeInvoice(fields, isTemplate));
    if (error != 0) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("The following error occured during the save process:\r\n%1")
                        .arg(SystemErrorText(error)));
    }
}

} // namespace tv
