/*
 * Collects invoice numbers by reading each "*.xml" file of a folder in name order, skipping the
 * template and unreadable files.
 */
#include "operations/InvoiceNumbers.h"

#include "document/Texts.h"
#include "invoices/InvoiceSummary.h"

#include <QDir>

namespace tv {

InvoiceNumbers::~InvoiceNumbers() = default;

QStringList FolderInvoiceNumbers::invoiceNumbers() const
{
    QStringList numbers;
    const QStringList names =
        QDir(m_folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // Exactly the template's name, as Save tells them apart.
        if (name == Texts::templateFileName())
            continue;
        // The name is appended directly, so m_folder must end with "/".
        const InvoiceSummary summary = readInvoiceSummary(m_folder + name);
        if (summary.readable())
            numbers.append(summary.number);
    }
    return numbers;
}

} // namespace tv
