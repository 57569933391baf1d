#include "invoices/InvoiceNumbers.h"

#include "invoices/InvoiceFileName.h"
#include "invoices/InvoiceFolder.h"
#include "invoices/InvoiceSummary.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>

namespace tv {

InvoiceNumbers::~InvoiceNumbers() = default;

QStringList FolderInvoiceNumbers::invoiceNumbers() const
{
    QStringList numbers;
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (!isInvoiceFileName(name))
            continue;
        const InvoiceSummary summary = readInvoiceSummary(m_folder + name);
        if (summary.readable())
            numbers.append(summary.number);
    }
    return numbers;
}

QStringList ListedInvoiceNumbers::invoiceNumbers() const
{
    QHash<QString, const InvoiceSummary *> listed;
    for (const InvoiceSummary &summary : m_list.summaries())
        listed.insert(summary.fileName, &summary);
    QStringList numbers;
    QDirIterator files(m_folder, QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        files.next();
        const QFileInfo info = files.fileInfo();
        if (!isInvoiceFileName(info.fileName()))
            continue;
        const InvoiceSummary *known = listed.value(info.fileName());
        if (known && known->readable() && known->fileTime.isValid() &&
            known->fileTime == info.lastModified()) {
            numbers.append(known->number);
            continue;
        }
        const InvoiceSummary summary = readInvoiceSummary(info.filePath());
        if (summary.readable())
            numbers.append(summary.number);
    }
    return numbers;
}

} // namespace tv
