/*
 * Answers questions about invoice numbers in use from a list of NumberedFile entries supplied by
 * subclasses. One subclass reads every invoice file of a folder. The other reuses the invoice
 * list's summaries and reads only files that the list lacks or whose modification time differs.
 * The shared queries ask for a fresh list on each call, and only readable files appear in it.
 */
#include "invoices/InvoiceNumbers.h"

#include "invoices/InvoiceFileName.h"
#include "invoices/InvoiceFolder.h"
#include "invoices/InvoiceSummary.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>

#include <algorithm>

namespace tv {

InvoiceNumbers::~InvoiceNumbers() = default;

QStringList InvoiceNumbers::invoiceNumbers() const
{
    QStringList numbers;
    for (const NumberedFile &file : numberedFiles())
        numbers.append(file.number);
    return numbers;
}

QString InvoiceNumbers::fileHolding(const QString &number, const QString &except) const
{
    const QString wanted = number.trimmed();
    if (wanted.isEmpty())
        return QString();
    QList<NumberedFile> files = numberedFiles();
    // The same file named first whatever order the folder gives.
    std::sort(files.begin(), files.end(),
              [](const NumberedFile &a, const NumberedFile &b) { return a.fileName < b.fileName; });
    for (const NumberedFile &file : files) {
        if (file.fileName != except && file.number.trimmed() == wanted)
            return file.fileName;
    }
    return QString();
}

QString InvoiceNumbers::cancelledBy(const QString &number) const
{
    const QString wanted = number.trimmed();
    if (wanted.isEmpty())
        return QString();
    QList<NumberedFile> files = numberedFiles();
    // Sorted by file name for the same reason as in fileHolding, so the same cancellation is named
    // on every call.
    std::sort(files.begin(), files.end(),
              [](const NumberedFile &a, const NumberedFile &b) { return a.fileName < b.fileName; });
    for (const NumberedFile &file : files) {
        // A cancellation without a number of its own is named by its file name instead, so a match
        // never gives an empty result.
        if (file.cancels.trimmed() == wanted)
            return file.number.trimmed().isEmpty() ? file.fileName : file.number.trimmed();
    }
    return QString();
}

namespace {

NumberedFile numbered(const QString &name, const InvoiceSummary &summary)
{
    // Only a cancellation records the number it cancels; other files leave it empty, which
    // cancelledBy never matches because a blank wanted number returns early.
    return {name, summary.number, summary.isCancellation() ? summary.precedingInvoice : QString()};
}

} // namespace

QList<NumberedFile> FolderInvoiceNumbers::numberedFiles() const
{
    QList<NumberedFile> files;
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (!isInvoiceFileName(name))
            continue;
        const InvoiceSummary summary = readInvoiceSummary(m_folder + name);
        if (summary.readable())
            files.append(numbered(name, summary));
    }
    return files;
}

QList<NumberedFile> ListedInvoiceNumbers::numberedFiles() const
{
    QHash<QString, const InvoiceSummary *> listed;
    for (const InvoiceSummary &summary : m_list.summaries())
        listed.insert(summary.fileName, &summary);
    QList<NumberedFile> numbers;
    QDirIterator files(m_folder, QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        files.next();
        const QFileInfo info = files.fileInfo();
        if (!isInvoiceFileName(info.fileName()))
            continue;
        const InvoiceSummary *known = listed.value(info.fileName());
        // A listed summary is reused only when it is readable and its time equals the file's
        // current time. A summary without a valid time is read again here, as is a changed or
        // unlisted file.
        if (known && known->readable() && known->fileTime.isValid() &&
            known->fileTime == info.lastModified()) {
            numbers.append(numbered(info.fileName(), *known));
            continue;
        }
        const InvoiceSummary summary = readInvoiceSummary(info.filePath());
        if (summary.readable())
            numbers.append(numbered(info.fileName(), summary));
    }
    return numbers;
}

} // namespace tv
