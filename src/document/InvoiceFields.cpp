/*
 * Gives InvoiceFields one numbered view of line items over three stores. The first is the five
 * line rows of the field table. The second is the extra lines kept beside them. The third is the
 * per-line details in the e-invoice data. Every reordering reads all lines into a vector, changes
 * it and writes it back through setLineItems, so text, amount and details move together. Also
 * builds the values a reset starts from.
 */
#include "document/InvoiceFields.h"

#include "document/Clock.h"
#include "document/DateFormat.h"

#include <QLocale>

#include <algorithm>

namespace tv {
namespace {

// Finds the row of item 1 to 5's text (amount false) or amount (true) by scanning the table. Any
// other item gives -1, which the callers never pass on, because they only use items 1 to 5.
int lineField(int item, bool amount)
{
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].lineItem == item && table[i].amount == amount)
            return i;
    }
    return -1;
}

} // namespace

int InvoiceFields::lineCount() const
{
    return std::max(
        {LineItemCount, LineItemCount + int(m_moreLines.size()), m_eInvoice.lineCount()});
}

LineItem InvoiceFields::lineItem(int item) const
{
    LineItem line;
    if (item >= 1 && item <= LineItemCount) {
        line.text = text(lineField(item, false));
        line.amount = text(lineField(item, true));
    } else if (item > LineItemCount && std::size_t(item - LineItemCount) <= m_moreLines.size()) {
        const LineText &more = m_moreLines[std::size_t(item - LineItemCount - 1)];
        line.text = more.text;
        line.amount = more.amount;
    }
    line.details = m_eInvoice.line(item);
    return line;
}

void InvoiceFields::setLineItem(int item, const LineItem &line)
{
    if (item < 1)
        return;
    if (item <= LineItemCount) {
        setText(lineField(item, false), line.text);
        setText(lineField(item, true), line.amount);
    } else {
        const std::size_t index = std::size_t(item - LineItemCount - 1);
        // The vector grows only for a line with text or an amount, so setting an empty line past
        // the end adds nothing.
        if (index >= m_moreLines.size() && (!line.text.isEmpty() || !line.amount.isEmpty()))
            m_moreLines.resize(index + 1);
        if (index < m_moreLines.size())
            m_moreLines[index] = {line.text, line.amount};
        while (!m_moreLines.empty() && m_moreLines.back() == LineText{})
            m_moreLines.pop_back();
    }
    m_eInvoice.setLine(item, line.details);
}

std::vector<LineItem> InvoiceFields::lineItems() const
{
    std::vector<LineItem> lines;
    const int count = lineCount();
    lines.reserve(std::size_t(count));
    for (int item = 1; item <= count; ++item)
        lines.push_back(lineItem(item));
    return lines;
}

void InvoiceFields::setLineItems(const std::vector<LineItem> &lines)
{
    // The count covers the old lines as well, so lines beyond the new list are written empty.
    const int count = std::max(lineCount(), int(lines.size()));
    // Going from the highest item down, the first extra line with content resizes the vector once
    // to its final length.
    for (int item = count; item >= 1; --item)
        setLineItem(item,
                    std::size_t(item) <= lines.size() ? lines[std::size_t(item) - 1] : LineItem{});
}

void InvoiceFields::insertLineItem(int item)
{
    std::vector<LineItem> lines = lineItems();
    // item may be one past the last line, which appends an empty line.
    if (item < 1 || std::size_t(item) > lines.size() + 1)
        return;
    lines.insert(lines.begin() + (item - 1), LineItem{});
    setLineItems(lines);
}

void InvoiceFields::removeLineItem(int item)
{
    std::vector<LineItem> lines = lineItems();
    if (item < 1 || std::size_t(item) > lines.size())
        return;
    lines.erase(lines.begin() + (item - 1));
    setLineItems(lines);
}

void InvoiceFields::moveLineItem(int from, int to)
{
    std::vector<LineItem> lines = lineItems();
    const int count = int(lines.size());
    // Moving a line onto its own place, or using an item out of range, changes nothing.
    if (from < 1 || from > count || to < 1 || to > count || from == to)
        return;
    LineItem moved = lines[std::size_t(from - 1)];
    lines.erase(lines.begin() + (from - 1));
    lines.insert(lines.begin() + (to - 1), moved);
    setLineItems(lines);
}

QString todayText()
{
    // A default-constructed QLocale, so the date follows the application's default locale.
    const QLocale locale;
    return locale.toString(Clock::currentDate(), shortDateFormat(locale));
}

InvoiceFields resetInvoiceFields(const QString &firstSignature, const QString &firstStyle)
{
    InvoiceFields fields;
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        switch (table[i].reset) {
        case FieldReset::Empty:
            break;
        case FieldReset::Today:
            fields.setText(i, todayText());
            break;
        case FieldReset::FirstEntry:
            // The only FirstEntry rows are I_Signature and O_Style. O_Style is the only Output
            // row, so it gets the style and the signature goes to I_Signature.
            fields.setText(i, table[i].group == FieldGroup::Output ? firstStyle : firstSignature);
            break;
        }
    }
    return fields;
}

} // namespace tv
