#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tv {

class InvoiceFolder;

// An invoice file and the number it holds.
struct NumberedFile
{
    QString fileName;
    QString number;
    QString cancels; // the number of the invoice it cancels, when it is a cancellation
};

// Where New Invoice learns the numbers the business has given so far, and Save which file
// holds a number already.
class InvoiceNumbers
{
public:
    virtual ~InvoiceNumbers();

    // Every readable invoice file with its number, in no particular order.
    virtual QList<NumberedFile> numberedFiles() const = 0;

    // The invoice numbers of the invoice files, in no particular order.
    QStringList invoiceNumbers() const;
    // The first file other than except (a bare file name) whose number is number, ignoring
    // blanks around both; empty when there is none.
    QString fileHolding(const QString &number, const QString &except) const;
    // The number of the first cancellation (by file name) of the invoice number, ignoring
    // blanks; empty when none cancels it.
    QString cancelledBy(const QString &number) const;
};

// The numbers of the invoice files in a folder (isInvoiceFileName()), each file read; a file
// that cannot be read gives none.
class FolderInvoiceNumbers : public InvoiceNumbers
{
public:
    // folder ends with "/".
    explicit FolderInvoiceNumbers(const QString &folder) : m_folder(folder) {}

    QList<NumberedFile> numberedFiles() const override;

private:
    QString m_folder;
};

// The numbers the list of invoices holds, checked against the folder when asked: a file
// written since the list read it (a save a moment ago whose change the list has not taken yet)
// or not yet listed is read now, so the next number never repeats one just saved. Only the
// files' times are looked at for the others.
class ListedInvoiceNumbers : public InvoiceNumbers
{
public:
    // folder ends with "/"; list must outlive this.
    ListedInvoiceNumbers(const InvoiceFolder &list, const QString &folder)
        : m_list(list), m_folder(folder)
    {
    }

    QList<NumberedFile> numberedFiles() const override;

private:
    const InvoiceFolder &m_list;
    QString m_folder;
};

} // namespace tv
