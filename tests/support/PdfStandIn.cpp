#include "PdfStandIn.h"

#include "PdfEngine.h"

#include <QFile>

namespace tv {

bool useStandInPdfEngine(const QString &path, const QByteArray &body,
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
    setPdfInterpreterPath(QStringLiteral("/bin/sh"));
    setPdfScriptPath(path);
    return true;
}

void useRealPdfEngine()
{
    setPdfInterpreterPath(QString());
    setPdfScriptPath(QString());
}

} // namespace tv
