#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace tv {

// The bytes of a hand-made invoice file holding only the texts given (an empty text leaves its
// element out), as the program would read it.
inline QByteArray invoiceBytes(const QByteArray &number, const QByteArray &date = {},
                               const QByteArray &customer = {}, const QByteArray &purpose = {},
                               const QByteArray &total = {}, const QByteArray &currency = "EUR",
                               const QByteArray &paidOn = {}, const QByteArray &dueDate = {})
{
    const auto element = [](const char *name, const QByteArray &value) {
        return value.isEmpty() ? QByteArray()
                               : "<" + QByteArray(name) + ">" + value + "</" + name + ">";
    };
    QByteArray body = "<Customer>" + element("Name", customer) + "</Customer>" +
                      element("InvoiceNumber", number) + element("InvoiceDate", date) +
                      element("Subject", purpose) + element("Currency", currency) +
                      element("Total", total);
    if (!dueDate.isEmpty())
        body += "<EInvoice>" + element("DueDate", dueDate) + "</EInvoice>";
    body += element("PaidOn", paidOn);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n"
           "<Invoice>" +
           body + "</Invoice>\r\n";
}

// A data folder of its own for the list of invoices, removed with the object. Files are
// written as the program saves them: a new file renamed over the name.
class InvoiceDataFolder
{
public:
    InvoiceDataFolder() { QDir(m_dir.path()).mkdir(QStringLiteral("Data")); }

    // Ends in "/".
    QString dataDir() const { return m_dir.path() + QStringLiteral("/Data/"); }
    QString path(const QString &name) const { return dataDir() + name; }

    void put(const QString &name, const QByteArray &bytes) const
    {
        // The new file's name is no invoice file's.
        const QString temporary = path(QStringLiteral(".new"));
        QFile file(temporary);
        QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
                 qPrintable(name));
        file.close();
        QVERIFY2(::rename(QFile::encodeName(temporary).constData(),
                          QFile::encodeName(path(name)).constData()) == 0,
                 qPrintable(name));
    }
    void remove(const QString &name) const { QVERIFY(QFile::remove(path(name))); }

private:
    QTemporaryDir m_dir;
};

} // namespace tv
