/*
 * Tests customerDirectory, which makes one Customer per distinct name and address from invoice
 * summaries and orders them newest first. It also tests Customer::fillFields, which copies a
 * chosen customer into an invoice window's fields. Test summaries come from writing a small
 * invoice XML and passing it through summarizeInvoice, the same parser that reads real files. The
 * file's time is set on the result afterwards, because the XML carries none.
 */
#include "invoices/CustomerDirectory.h"

#include <QTest>

#include <vector>

using namespace tv;

namespace {

// One invoice: file name, invoice date, the file's time (yyyy-MM-dd HH:mm, empty: none),
// name lines ("|" between them), street, ZIP code, city.
using Invoice = QStringList;
using Invoices = QList<Invoice>;

// Writes one indented element line ending in CRLF; the value is inserted as UTF-8 without
// escaping, so test values must hold no markup characters.
QByteArray element(const char *name, const QString &value)
{
    return "    <" + QByteArray(name) + ">" + value.toUtf8() + "</" + name + ">\r\n";
}

// Reads the Invoice list by position: 0 file, 1 date text, 2 file time, 3 name lines, 4 street, 5
// ZIP, 6 city. An empty name string still writes one empty Name element. The German locale lets
// dates like "01.03.2026" be read. An empty or unreadable time string gives an invalid QDateTime.
InvoiceSummary summaryOf(const Invoice &invoice)
{
    QByteArray customer;
    for (const QString &line : invoice.at(3).split(u'|'))
        customer += element("Name", line);
    customer += element("Street", invoice.at(4));
    customer += element("ZIP", invoice.at(5));
    customer += element("City", invoice.at(6));
    const QByteArray bytes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n"
        "<Invoice>\r\n  <Customer>\r\n" +
        customer + "  </Customer>\r\n  <InvoiceDate>" + invoice.at(1).toUtf8() +
        "</InvoiceDate>\r\n</Invoice>\r\n";
    InvoiceSummary summary = summarizeInvoice(invoice.at(0), bytes, QLocale(QLocale::German));
    summary.fileTime = QDateTime::fromString(invoice.at(2), QStringLiteral("yyyy-MM-dd HH:mm"));
    return summary;
}

QStringList labels(const std::vector<Customer> &customers)
{
    QStringList result;
    for (const Customer &customer : customers)
        result.append(customer.label());
    return result;
}

// Fills every customer element, including two Name and two Street lines, plus due date, buyer
// reference and buyer e-mail in EInvoice.
const QByteArray fullInvoice =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n"
    "<Invoice>\r\n"
    "  <Customer>\r\n"
    "    <Salutation>Dear Ms Meyer</Salutation>\r\n"
    "    <Name>Meyer GmbH</Name>\r\n"
    "    <Name>Accounts</Name>\r\n"
    "    <Street>Hauptstr. 1</Street>\r\n"
    "    <Street>Building B</Street>\r\n"
    "    <ZIP>10115</ZIP>\r\n"
    "    <City>Berlin</City>\r\n"
    "    <State>BE</State>\r\n"
    "    <Country>Germany</Country>\r\n"
    "    <ATU>DE123456789</ATU>\r\n"
    "  </Customer>\r\n"
    "  <InvoiceNumber>7</InvoiceNumber>\r\n"
    "  <EInvoice>\r\n"
    "    <DueDate>2026-03-31</DueDate>\r\n"
    "    <BuyerReference>991-1234</BuyerReference>\r\n"
    "    <BuyerEmail>ap@meyer.example</BuyerEmail>\r\n"
    "  </EInvoice>\r\n"
    "</Invoice>\r\n";

} // namespace

class TestCustomerDirectory : public QObject
{
    Q_OBJECT

private slots:
    void directory_data();
    void directory();
    void theMostRecentInvoiceSpeaks();
    void choosingFillsTheCustomerFields();
};

// Each row lists invoices in the Invoice layout above, with the labels expected from the directory
// in order.
void TestCustomerDirectory::directory_data()
{
    QTest::addColumn<Invoices>("invoices");
    QTest::addColumn<QStringList>("expected");

    const QString noTime;
    QTest::newRow("none") << Invoices() << QStringList();
    QTest::newRow("the same customer twice: once")
        << Invoices{{"a.xml", "01.03.2026", noTime, "Meyer GmbH", "Hauptstr. 1", "10115", "Berlin"},
                    {"b.xml", "02.03.2026", noTime, "Meyer GmbH", "Hauptstr. 1", "10115", "Berlin"}}
        << QStringList{"Meyer GmbH, Hauptstr. 1, 10115 Berlin"};
    // Surrounding blanks on any part are trimmed before customers are compared, so the two
    // invoices merge.
    QTest::newRow("blanks around the lines are no difference")
        << Invoices{{"a.xml", "01.03.2026", noTime, "Meyer GmbH ", " Hauptstr. 1", "10115",
                     "Berlin"},
                    {"b.xml", "02.03.2026", noTime, "Meyer GmbH", "Hauptstr. 1", "10115 ",
                     "Berlin"}}
        << QStringList{"Meyer GmbH, Hauptstr. 1, 10115 Berlin"};
    // A change in street, ZIP or name lines makes a new customer. Dates 4, 3, 2 and 1 March give
    // the order.
    QTest::newRow("another street, another ZIP, another name line: three more, newest first")
        << Invoices{{"a.xml", "01.03.2026", noTime, "Meyer GmbH", "Hauptstr. 1", "10115", "Berlin"},
                    {"b.xml", "02.03.2026", noTime, "Meyer GmbH", "Hauptstr. 2", "10115", "Berlin"},
                    {"c.xml", "03.03.2026", noTime, "Meyer GmbH", "Hauptstr. 1", "10117", "Berlin"},
                    {"d.xml", "04.03.2026", noTime, "Meyer GmbH|Accounts", "Hauptstr. 1", "10115",
                     "Berlin"}}
        << QStringList{"Meyer GmbH, Accounts, Hauptstr. 1, 10115 Berlin",
                       "Meyer GmbH, Hauptstr. 1, 10117 Berlin",
                       "Meyer GmbH, Hauptstr. 2, 10115 Berlin",
                       "Meyer GmbH, Hauptstr. 1, 10115 Berlin"};
    // The ISO form "2026-03-01" is read as a date alongside the German form.
    QTest::newRow("by date, not by file name or the order given")
        << Invoices{{"z.xml", "01.02.2026", noTime, "Older", "", "", ""},
                    {"a.xml", "15.03.2026", noTime, "Newer", "", "", ""},
                    {"m.xml", "2026-03-01", noTime, "Middle", "", "", ""}}
        << QStringList{"Newer", "Middle", "Older"};
    // "soon" and an empty date fall back to the file time. So the 10 March file sorts before the
    // dated 1 February one, and 10 January comes last.
    QTest::newRow("a date that cannot be read: the file's time instead")
        << Invoices{{"a.xml", "01.02.2026", "2026-02-01 09:00", "Dated", "", "", ""},
                    {"b.xml", "soon", "2026-03-10 09:00", "Undated", "", "", ""},
                    {"c.xml", "", "2026-01-10 09:00", "Old undated", "", "", ""}}
        << QStringList{"Undated", "Dated", "Old undated"};
    // On the same invoice date, the later file time comes first.
    QTest::newRow("one day: the later file first")
        << Invoices{{"a.xml", "01.02.2026", "2026-02-01 09:00", "Morning", "", "", ""},
                    {"b.xml", "01.02.2026", "2026-02-01 17:00", "Evening", "", "", ""}}
        << QStringList{"Evening", "Morning"};
    // An empty or blank name gives no entry, even when the invoice has an address.
    QTest::newRow("no name: nobody to offer")
        << Invoices{{"a.xml", "01.02.2026", noTime, "", "Hauptstr. 1", "10115", "Berlin"},
                    {"b.xml", "01.02.2026", noTime, " ", "", "", ""}}
        << QStringList();
}

void TestCustomerDirectory::directory()
{
    QFETCH(Invoices, invoices);
    QFETCH(QStringList, expected);

    std::vector<InvoiceSummary> summaries;
    for (const Invoice &invoice : invoices)
        summaries.push_back(summaryOf(invoice));
    // A file that cannot be read is in every folder's list sooner or later.
    summaries.push_back(summarizeInvoice(QStringLiteral("broken.xml"), "<Invoice><Customer>"));
    // The unreadable summary must add no customer, since no expected list includes it.
    QVERIFY(!summaries.back().readable());

    QCOMPARE(labels(customerDirectory(summaries)), expected);
}

// Of one customer's invoices the latest says where they are now.
void TestCustomerDirectory::theMostRecentInvoiceSpeaks()
{
    // The cities differ, yet only one customer results, so the city is not part of what tells
    // customers apart; b.xml wins by date although it is listed second.
    const QList<InvoiceSummary> summaries{
        summaryOf({"a.xml", "01.03.2026", "", "Meyer GmbH", "Hauptstr. 1", "10115", "Berlin"}),
        summaryOf(
            {"b.xml", "20.03.2026", "", "Meyer GmbH", "Hauptstr. 1", "10115", "Berlin-Mitte"}),
        summaryOf({"c.xml", "10.03.2026", "", "Meyer GmbH", "Hauptstr. 1", "10115", "Spandau"}),
    };
    const std::vector<Customer> customers = customerDirectory(summaries);
    QCOMPARE(customers.size(), std::size_t(1));
    QCOMPARE(customers.front().text(CustomerField::City), QStringLiteral("Berlin-Mitte"));
}

void TestCustomerDirectory::choosingFillsTheCustomerFields()
{
    const InvoiceSummary summary = summarizeInvoice(QStringLiteral("7.xml"), fullInvoice);
    QVERIFY(summary.readable());
    const Customer &customer = summary.customerData;
    // The label joins name lines, street lines and "ZIP City" with ", "; state, country and ATU
    // stay out of it.
    QCOMPARE(customer.label(),
             QStringLiteral("Meyer GmbH, Accounts, Hauptstr. 1, Building B, 10115 Berlin"));

    // A window that held another customer and other data.
    InvoiceFields fields;
    // Every field gets a "before" value suited to its kind, so any field that fillFields leaves
    // alone shows up unchanged in the comparison.
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].kind == FieldKind::Lines)
            fields.setLines(i, {QStringLiteral("before 1"), QStringLiteral("before 2")});
        else
            fields.setText(i, QStringLiteral("before"));
    }
    EInvoiceData eInvoice;
    eInvoice.setText(EInvoiceField::BuyerEmail, QStringLiteral("old@example.com"));
    eInvoice.setText(EInvoiceField::OrderReference, QStringLiteral("PO-1"));
    fields.setEInvoice(eInvoice);
    fields.setPaidOn(QStringLiteral("2026-01-01"));
    // The expected copy keeps all non-customer data, such as the paid date and order reference;
    // only the changes below are applied to it.
    InvoiceFields expected = fields;

    customer.fillFields(fields);

    expected.setText(Field::C_Salutation, QStringLiteral("Dear Ms Meyer"));
    expected.setLines(Field::C_Name, {QStringLiteral("Meyer GmbH"), QStringLiteral("Accounts")});
    expected.setLines(Field::C_Street,
                      {QStringLiteral("Hauptstr. 1"), QStringLiteral("Building B")});
    expected.setText(Field::C_ZIP, QStringLiteral("10115"));
    expected.setText(Field::C_City, QStringLiteral("Berlin"));
    expected.setText(Field::C_State, QStringLiteral("BE"));
    expected.setText(Field::C_Country, QStringLiteral("Germany"));
    expected.setText(Field::C_ATU, QStringLiteral("DE123456789"));
    // Buyer e-mail and buyer reference are copied from the invoice, but its due date is not.
    eInvoice.setText(EInvoiceField::BuyerEmail, QStringLiteral("ap@meyer.example"));
    eInvoice.setText(EInvoiceField::BuyerReference, QStringLiteral("991-1234"));
    expected.setEInvoice(eInvoice);
    QCOMPARE(fields, expected);

    // A customer who left fields empty empties them too: nothing of the one before stays.
    const Customer bare = summaryOf({"b.xml", "", "", "Bare Ltd", "", "", ""}).customerData;
    // The empty Street element gives no street lines at all, not one empty line.
    bare.fillFields(fields);
    QCOMPARE(fields.lines(Field::C_Name), QStringList{"Bare Ltd"});
    QCOMPARE(fields.lines(Field::C_Street), QStringList());
    QCOMPARE(fields.text(Field::C_Salutation), QString());
    QCOMPARE(fields.text(Field::C_ATU), QString());
    QCOMPARE(fields.eInvoice().text(EInvoiceField::BuyerEmail), QString());
    // The order reference is not customer data, so it survives the change of customer.
    QCOMPARE(fields.eInvoice().text(EInvoiceField::OrderReference), QStringLiteral("PO-1"));
}

QTEST_GUILESS_MAIN(TestCustomerDirectory)
#include "tst_customerdirectory.moc"
