#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <libxml/parser.h>
#include <libxml/xpath.h>

namespace tv {

// The string value of an XPath on a CII file, evaluated with libxml2 in this process (a test
// asks dozens of them); "ram:Name" steps match by local name, so the expressions need no
// namespace declarations.
inline QString ciiXPath(const QString &file, QString expression)
{
    static const QRegularExpression step(QStringLiteral("\\b(rsm|ram|udt|qdt):(\\w+)"));
    expression.replace(step, QStringLiteral("*[local-name()='\\2']"));
    xmlDocPtr document = xmlReadFile(QFile::encodeName(file).constData(), nullptr, XML_PARSE_NONET);
    if (!document)
        return QStringLiteral("<not an XML file: %1>").arg(file);
    xmlXPathContextPtr context = xmlXPathNewContext(document);
    const QByteArray query = "string(" + expression.toUtf8() + ")";
    xmlXPathObjectPtr result =
        context
            ? xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(query.constData()), context)
            : nullptr;
    QString value = QStringLiteral("<XPath failed: %1>").arg(expression);
    if (result && result->type == XPATH_STRING)
        value = QString::fromUtf8(reinterpret_cast<const char *>(result->stringval)).trimmed();
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    xmlFreeDoc(document);
    return value;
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
