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

// Where the figures a test compares stand in a CII invoice.
namespace cii {

inline const QString grand =
    QStringLiteral("//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:GrandTotalAmount");
inline const QString due =
    QStringLiteral("//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:DuePayableAmount");
inline const QString taxTotal =
    QStringLiteral("//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:TaxTotalAmount");
inline const QString basisTotal =
    QStringLiteral("//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:TaxBasisTotalAmount");
inline const QString issueDate = QStringLiteral("//rsm:ExchangedDocument/ram:IssueDateTime");
inline const QString iban = QStringLiteral("//ram:PayeePartyCreditorFinancialAccount/ram:IBANID");

// The VAT of one rate in the breakdown.
inline QString vatAt(const QString &rate)
{
    return QStringLiteral("//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax"
                          "[ram:RateApplicablePercent='%1']/ram:CalculatedAmount")
        .arg(rate);
}

} // namespace cii

} // namespace tv
