#include "invoices/InvoiceCsv.h"

#include "document/Cents.h"
#include "invoices/InvoiceState.h"

#include <QStringList>

namespace tv {
namespace {

QString field(const QString &value)
{
    const bool quoted = value.contains(u',') || value.contains(u'"') || value.contains(u'\r') ||
                        value.contains(u'\n');
    if (!quoted)
        return value;
    QString escaped = value;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString dateField(const QDate &date, const QString &written)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : written;
}

QString row(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &value : fields)
        quoted.append(field(value));
    return quoted.join(u',') + QStringLiteral("\r\n");
}

} // namespace

QByteArray invoicesCsv(const std::vector<InvoiceSummary> &summaries, const QDate &day)
{
    QString text =
        row({QStringLiteral("File"), QStringLiteral("Number"), QStringLiteral("Date"),
             QStringLiteral("Customer"), QStringLiteral("Purpose"), QStringLiteral("Total"),
             QStringLiteral("Currency"), QStringLiteral("Status"), QStringLiteral("Paid on")});
    for (const InvoiceSummary &s : summaries) {
        const QString status = stateText(invoiceState(s, day), s);
        if (!s.readable()) {
            text += row({s.fileName, {}, {}, {}, {}, {}, {}, status, {}});
            continue;
        }
        text += row({s.fileName, s.number, dateField(s.date, s.dateText), s.customer, s.purpose,
                     s.totalCents ? centsText(*s.totalCents) : s.totalText,
                     s.currency.isEmpty() ? s.currencyText : s.currency, status,
                     dateField(s.paidOn, s.paidOnText)});
    }
    return text.toUtf8();
}

} // namespace tv
