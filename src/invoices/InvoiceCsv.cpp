#include "invoices/InvoiceCsv.h"

#include "document/Cents.h"
#include "invoices/InvoiceState.h"

#include <QStringList>

namespace tv {
namespace {

QString quoted(const QString &value)
{
    const bool quote = value.contains(u',') || value.contains(u'"') || value.contains(u'\r') ||
                       value.contains(u'\n');
    if (!quote)
        return value;
    QString escaped = value;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// A text as a cell a spreadsheet shows as text: without control characters (tab and line
// breaks stay), and with an apostrophe before a first character that would make the cell a
// formula, which the spreadsheet would run.
QString textCell(const QString &value)
{
    QString text;
    text.reserve(value.size() + 1);
    for (const QChar c : value) {
        if (c.category() != QChar::Other_Control || c == u'\t' || c == u'\r' || c == u'\n')
            text.append(c);
    }
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStart.contains(text.front()))
        text.prepend(u'\'');
    return quoted(text);
}

QString dateField(const QDate &date, const QString &written)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : written;
}

// The cells joined; a cell is the text as written unless it is already made one.
QString row(const QStringList &cells)
{
    return cells.join(u',') + QStringLiteral("\r\n");
}

QStringList textCells(const QStringList &values)
{
    QStringList cells;
    for (const QString &value : values)
        cells.append(textCell(value));
    return cells;
}

} // namespace

QByteArray invoicesCsv(const std::vector<InvoiceSummary> &summaries, const QDate &day)
{
    QString text = row(textCells(
        {QStringLiteral("File"), QStringLiteral("Number"), QStringLiteral("Date"),
         QStringLiteral("Customer"), QStringLiteral("Purpose"), QStringLiteral("Total"),
         QStringLiteral("Currency"), QStringLiteral("Status"), QStringLiteral("Paid on")}));
    for (const InvoiceSummary &s : summaries) {
        const QString status = stateText(invoiceState(s, day), s);
        if (!s.readable()) {
            text += row(textCells({s.fileName, {}, {}, {}, {}, {}, {}, status, {}}));
            continue;
        }
        QStringList cells =
            textCells({s.fileName, s.number, dateField(s.date, s.dateText), s.customer, s.purpose,
                       s.totalText, s.currency.isEmpty() ? s.currencyText : s.currency, status,
                       dateField(s.paidOn, s.paidOnText)});
        // An amount is a number, a minus sign and all; only a total that is none is text.
        if (s.totalCents)
            cells[5] = centsText(*s.totalCents);
        text += row(cells);
    }
    return text.toUtf8();
}

} // namespace tv
