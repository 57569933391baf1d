#pragma once

#include "document/EInvoiceData.h"
#include "document/FieldTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace tv {

// One line item with everything that belongs to it, which moves with it.
struct LineItem
{
    QString text;
    QString amount;
    LineDetails details;

    // Nothing a file would keep: a line without text, amount, unit price and description
    // is not written.
    bool isBlank() const
    {
        return text.isEmpty() && amount.isEmpty() && details.unitPrice.isEmpty() &&
               details.description.isEmpty();
    }
    bool isEmpty() const { return text.isEmpty() && amount.isEmpty() && details.isEmpty(); }
    bool operator==(const LineItem &other) const = default;
};

// The content of all 46 invoice fields, independent of any window.
// Line, text and choice fields hold text(); lines fields hold lines().
// A text field's line breaks are CR LF; a choice field holds the chosen entry's text.
// Beside the fields, the e-invoice data and the paid date that the file stores with them.
class InvoiceFields
{
public:
    QString text(int field) const { return m_values[field].text; }
    void setText(int field, const QString &text) { m_values[field].text = text; }
    QStringList lines(int field) const { return m_values[field].lines; }
    void setLines(int field, const QStringList &lines) { m_values[field].lines = lines; }

    QString text(Field field) const { return text(indexOf(field)); }
    void setText(Field field, const QString &value) { setText(indexOf(field), value); }
    QStringList lines(Field field) const { return lines(indexOf(field)); }
    void setLines(Field field, const QStringList &value) { setLines(indexOf(field), value); }

    // The line items from 1: the first five are the table's line fields, further ones are kept
    // beside them; each line's details are in the e-invoice data. Never fewer than five.
    int lineCount() const;
    LineItem lineItem(int item) const;
    void setLineItem(int item, const LineItem &line);
    std::vector<LineItem> lineItems() const;
    // Replaces every line; fewer than five leave the rest of the five empty.
    void setLineItems(const std::vector<LineItem> &lines);
    // An empty line before item (item may be lineCount() + 1); the line and the ones after it
    // move down.
    void insertLineItem(int item);
    void removeLineItem(int item);
    // The line moves to the place to, the ones between close up.
    void moveLineItem(int from, int to);

    const EInvoiceData &eInvoice() const { return m_eInvoice; }
    void setEInvoice(const EInvoiceData &data) { m_eInvoice = data; }

    // The day the invoice was paid, as stored: yyyy-MM-dd; empty while it is open.
    QString paidOn() const { return m_paidOn; }
    void setPaidOn(const QString &date) { m_paidOn = date; }
    // The day the invoice first left the program (exported, printed or sent): yyyy-MM-dd;
    // empty until then.
    QString issuedOn() const { return m_issuedOn; }
    void setIssuedOn(const QString &date) { m_issuedOn = date; }

    bool operator==(const InvoiceFields &other) const = default;

private:
    struct Value
    {
        QString text;
        QStringList lines;
        bool operator==(const Value &other) const = default;
    };
    struct LineText
    {
        QString text;
        QString amount;
        bool operator==(const LineText &other) const = default;
    };

    std::array<Value, FieldCount> m_values;
    // Lines 6 and on; never ends with an empty one, so that equal invoices compare equal.
    std::vector<LineText> m_moreLines;
    EInvoiceData m_eInvoice;
    QString m_paidOn;
    QString m_issuedOn;
};

// Values after a reset: everything empty, the invoice date set to today's date in the
// short date format of the default locale (four-digit year), choice fields set to the given first
// entries.
InvoiceFields resetInvoiceFields(const QString &firstSignature, const QString &firstStyle);

// Today's date as the reset and the "today" button write it: the default locale's short
// date format with a four-digit year.
QString todayText();

} // namespace tv
