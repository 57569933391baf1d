#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace tv {

// The string value of an XPath on a CII file, by xmllint; "ram:Name" steps match by local
// name, so the expressions need no namespace declarations.
inline QString ciiXPath(const QString &file, QString expression)
{
    static const QRegularExpression step(QStringLiteral("\\b(rsm|ram|udt):(\\w+)"));
    expression.replace(step, QStringLiteral("*[local-name()='\\2']"));
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--xpath"), "string(" + expression + ")", file});
    if (!xmllint.waitForFinished(60000) || xmllint.exitCode() != 0)
        return QStringLiteral("<xmllint failed: %1>")
            .arg(QString::fromUtf8(xmllint.readAllStandardError()));
    return QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed();
}

} // namespace tv
