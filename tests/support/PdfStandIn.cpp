#include "support/PdfStandIn.h"

#include "platform/Installation.h"

#include <QFile>

namespace tv {

bool useStandInPdfEngine(Installation &installation, const QString &path, const QByteArray &body,
                         const QByteArray &beforeRequest)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The request is one line of JSON; the test folders' paths hold no quotes.
    file.write(
        beforeRequest +
        "IFS= read -r request\n"
        "out=$(printf '%s\\n' \"$request\" | sed -n 's/.*\"output\":\"\\([^\"]*\\)\".*/\\1/p')\n" +
        body);
    if (!file.flush())
        return false;
    file.close();
    installation.python = QStringLiteral("/bin/sh");
    installation.pdfScript = path;
    return true;
}

} // namespace tv
