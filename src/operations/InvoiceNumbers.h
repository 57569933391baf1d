#pragma once

#include <QString>
#include <QStringList>

namespace tv {

// Where New Invoice learns the numbers the business has given so far.
class InvoiceNumbers
{
public:
    virtual ~InvoiceNumbers();

    // The invoice numbers of the invoice files, in no particular order.
    virtual QStringList invoiceNumbers() const = 0;
};

// The numbers of the invoice files in a folder, each file read: every "*.xml" but the
// template; a file that cannot be read gives none.
class FolderInvoiceNumbers : public InvoiceNumbers
{
public:
    // folder ends with "/".
    explicit FolderInvoiceNumbers(const QString &folder) : m_folder(folder) {}

    QStringList invoiceNumbers() const override;

private:
    QString m_folder;
};

} // namespace tv
