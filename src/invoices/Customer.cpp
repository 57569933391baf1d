/*
 * Packs what an invoice says of its customer into one text and reads fields back out of it. The
 * constructor takes the eight Customer-page fields through invoiceFieldOf and the two e-invoice
 * buyer fields. text() and lines() cut a field out by its position, and fillFields() writes all
 * ten back. identity(), label() and nameText() join the trimmed, non-blank name and street lines
 * to tell customers apart, to show them and to match typing.
 */
#include "invoices/Customer.h"

namespace tv {
namespace {

constexpr QChar fieldSeparator(0x001F);
constexpr QChar lineSeparator(0x001E);

// The invoice field behind each customer field; the last two are the e-invoice page's.
constexpr Field invoiceFieldOf[] = {Field::C_Salutation, Field::C_Name, Field::C_Street,
                                    Field::C_ZIP,        Field::C_City, Field::C_State,
                                    Field::C_Country,    Field::C_ATU};
// Indexes the first eight CustomerField values, Salutation to VatId, into invoiceFieldOf. The
// static_assert keeps the table and this count in step.
constexpr int PageFieldCount = 8;
static_assert(std::size(invoiceFieldOf) == PageFieldCount);

bool isLines(CustomerField field)
{
    return field == CustomerField::Name || field == CustomerField::Street;
}

// Drops blank lines and trims the rest, so {" Main St ", "", "5"} joined with ", " gives "Main St,
// 5".
QString joinedLines(const QStringList &lines, const QString &separator)
{
    QStringList kept;
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            kept.append(line.trimmed());
    }
    return kept.join(separator);
}

} // namespace

// Ten thousand summaries stay small: one text per customer, shared by copies.
static_assert(sizeof(Customer) == sizeof(QString));

Customer::Customer(const InvoiceFields &fields)
{
    QStringList parts;
    // The position in m_packed is the CustomerField value, so the enum and invoiceFieldOf must
    // list the fields in the same order.
    for (int i = 0; i < PageFieldCount; ++i) {
        const auto field = CustomerField(i);
        const Field source = invoiceFieldOf[i];
        parts.append(isLines(field) ? fields.lines(source).join(lineSeparator)
                                    : fields.text(source));
    }
    // These come after the eight page fields, matching BuyerEmail and BuyerReference as the last
    // two CustomerField values.
    parts.append(fields.eInvoice().text(EInvoiceField::BuyerEmail));
    parts.append(fields.eInvoice().text(EInvoiceField::BuyerReference));
    // Ten fields give nine separators. A packed text of exactly nine characters therefore means
    // every field was empty.
    m_packed = parts.join(fieldSeparator);
    // A summary of an invoice without a customer keeps no text at all.
    if (m_packed.size() == CustomerFieldCount - 1)
        m_packed.clear();
}

QString Customer::text(CustomerField field) const
{
    if (m_packed.isEmpty())
        return QString();
    // section() counts from zero, so Name (1) is the text between the first and second U+001F.
    QString value = m_packed.section(fieldSeparator, int(field), int(field));
    // A lines field comes back as one text with CR LF between its lines.
    if (isLines(field))
        value.replace(lineSeparator, QStringLiteral("\r\n"));
    return value;
}

QStringList Customer::lines(CustomerField field) const
{
    if (m_packed.isEmpty())
        return QStringList();
    const QString value = m_packed.section(fieldSeparator, int(field), int(field));
    // An empty field gives no lines; split() would give one empty line instead.
    return value.isEmpty() ? QStringList() : value.split(lineSeparator);
}

void Customer::fillFields(InvoiceFields &fields) const
{
    for (int i = 0; i < PageFieldCount; ++i) {
        const auto field = CustomerField(i);
        if (isLines(field))
            fields.setLines(invoiceFieldOf[i], lines(field));
        else
            fields.setText(invoiceFieldOf[i], text(field));
    }
    // The e-invoice data is copied, changed and set back, so its other fields keep their values.
    EInvoiceData eInvoice = fields.eInvoice();
    eInvoice.setText(EInvoiceField::BuyerEmail, text(CustomerField::BuyerEmail));
    eInvoice.setText(EInvoiceField::BuyerReference, text(CustomerField::BuyerReference));
    fields.setEInvoice(eInvoice);
}

bool Customer::hasName() const
{
    return !nameText().isEmpty();
}

QString Customer::identity() const
{
    const QString ends(fieldSeparator);
    // Lines are joined by U+001E and the three parts by U+001F. The trimmed lines cannot run into
    // the next part, and blanks around a line make no difference.
    return joinedLines(lines(CustomerField::Name), QString(lineSeparator)) + ends +
           joinedLines(lines(CustomerField::Street), QString(lineSeparator)) + ends +
           text(CustomerField::ZIP).trimmed();
}

QString Customer::label() const
{
    const QString comma = QStringLiteral(", ");
    // Example: name "Ann Lee", street "Main St 5", ZIP "1010", city "Vienna" give "Ann Lee, Main
    // St 5, 1010 Vienna". Trimming the joined ZIP and city leaves no stray space when one of them
    // is missing.
    QStringList parts{
        joinedLines(lines(CustomerField::Name), comma),
        joinedLines(lines(CustomerField::Street), comma),
        (text(CustomerField::ZIP).trimmed() + u' ' + text(CustomerField::City).trimmed())
            .trimmed()};
    // Empty parts drop out, so no ", , " appears.
    parts.removeAll(QString());
    return parts.join(comma);
}

QString Customer::nameText() const
{
    return joinedLines(lines(CustomerField::Name), QStringLiteral(" "));
}

} // namespace tv
