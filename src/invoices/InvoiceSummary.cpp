/*
 * Turns one invoice file into the InvoiceSummary the list uses. readInvoiceSummary reads the bytes
 * with a size limit and refuses links. summarizeInvoice then parses them as XML and copies out the
 * fields the list shows and sorts by. When either step cannot go on, it sets only the file name
 * and a failure text. Dates and amounts are kept both as written and as parsed, and a parse that
 * fails leaves the parsed value empty or invalid.
 */
#include "invoices/InvoiceSummary.h"

#include "document/AmountRules.h"
#include "document/Cents.h"
#include "document/InvoiceDate.h"
#include "document/InvoiceFields.h"
#include "document/InvoiceFile.h"
#include "document/InvoiceXml.h"
#include "document/SameText.h"
#include "einvoice/Countries.h"
#include "xml/XmlReader.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <iterator>

namespace tv {
namespace {

QString firstLine(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // Everything before the first line break of any of the three kinds is kept; a text without a
    // break is returned whole.
    return text.section(lineBreak, 0, 0);
}

// Only the stored form; anything else is kept as text and shown as written.
QDate isoDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

// The total as Open normalises it, then as exact cents.
std::optional<qint64> totalOf(const QString &text)
{
    const ParsedAmount amount = parseCents(CorrectFloatString(text, u'.'), u'.');
    if (amount.status != ParsedAmount::Ok)
        return std::nullopt;
    return amount.cents;
}

// A size with one decimal in the largest unit that keeps it at 1 or more.
QString sizeText(qint64 bytes)
{
    // For example, 1536 bytes gives "1.5 KB", and 1048576 gives "1.0 MB" because the loop divides
    // again once the value reaches 1024. TB is the last unit, however large the size.
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

QString unreadReason(const InvoiceFile &file)
{
    if (file.error == ELOOP)
        return QStringLiteral("a link, not read");
    // EFBIG names the size only when it is over the listed-file limit; every other error uses the
    // system's error text.
    if (file.error == EFBIG && file.size > largestListedFile)
        return QStringLiteral("too large for an invoice file (%1)").arg(sizeText(file.size));
    return qt_error_string(file.error);
}

} // namespace

InvoiceSummary summarizeInvoice(const QString &fileName, const QByteArray &bytes,
                                const QLocale &locale)
{
    InvoiceSummary summary;
    summary.fileName = fileName;
    XmlDocument document;
    try {
        document = readXml(bytes);
    } catch (const XmlError &error) {
        summary.failure = error.message();
        return summary;
    }
    // The same refusals as Open's.
    const XmlNode *root = document.root();
    // Without an Invoice root or a style sheet node, only a failure is set and every field stays
    // empty.
    if (root == nullptr || !sameText(root->name(), QStringLiteral("Invoice"))) {
        summary.failure = QStringLiteral("The main data tag is missing");
        return summary;
    }
    if (document.styleSheetNode() == nullptr) {
        summary.failure = QStringLiteral("File format error within the header");
        return summary;
    }

    InvoiceFields fields;
    readInvoiceFields(document, fields);
    summary.number = fields.text(Field::I_InvoiceNumber);
    summary.dateText = fields.text(Field::I_InvoiceDate);
    const DateReading date = readInvoiceDate(summary.dateText, locale);
    // A date that cannot be read leaves date invalid, while dateText keeps what was written for
    // the list to show and sort as text.
    if (date.status == DateReading::Ok)
        summary.date = date.date;
    summary.customer = fields.lines(Field::C_Name).value(0);
    summary.purpose = firstLine(fields.text(Field::I_Subject));
    summary.totalText = fields.text(Field::I_Total);
    // totalCents stays empty when the normalised text does not parse, and the list then falls back
    // to totalText.
    summary.totalCents = totalOf(summary.totalText);
    summary.currencyText = fields.text(Field::I_Currency);
    summary.currency = currencyCode(summary.currencyText);
    summary.paidOnText = fields.paidOn();
    summary.paidOn = isoDate(summary.paidOnText);
    summary.dueDate = isoDate(fields.eInvoice().text(EInvoiceField::DueDate));
    summary.issuedOn = isoDate(fields.issuedOn());
    summary.typeCode = fields.eInvoice().text(EInvoiceField::Type);
    summary.precedingInvoice = fields.eInvoice().text(EInvoiceField::PrecedingInvoice);
    summary.customerData = Customer(fields);
    return summary;
}

InvoiceSummary readInvoiceSummary(const QString &path, const QLocale &locale)
{
    const QFileInfo info(path);
    const InvoiceFile file = InvoiceFile::read(path, largestListedFile, InvoiceFile::Links::Refuse);
    if (file.status != InvoiceFile::Status::Read) {
        InvoiceSummary summary;
        summary.fileName = info.fileName();
        summary.failure = unreadReason(file);
        return summary;
    }
    InvoiceSummary summary = summarizeInvoice(info.fileName(), file.bytes, locale);
    // fileTime is set only for a file that was read, so ListedInvoiceNumbers always reads a failed
    // file again rather than reusing its summary.
    summary.fileTime = info.lastModified();
    return summary;
}

} // namespace tv
