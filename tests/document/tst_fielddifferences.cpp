/*
 * Checks differingFields, which names the field groups that differ between two InvoiceFields. Each
 * row gives keywords, and differences() applies the matching edits to a copy of base(). It then
 * compares the result in both argument orders, so the answer must not depend on which side is the
 * kept version.
 */
#include "document/FieldDifferences.h"

#include <QTest>

using namespace tv;

// What the versions list says differs between a kept version and the invoice now.

class TestFieldDifferences : public QObject
{
    Q_OBJECT

private slots:
    void differences_data();
    void differences();
};

namespace {

// This is the shared starting point. It has seven line items so that index 6, the seventh line,
// exists for the "line7" edit.
InvoiceFields base()
{
    InvoiceFields fields;
    fields.setText(Field::I_Subject, QStringLiteral("Consulting"));
    fields.setText(Field::I_Total, QStringLiteral("100.00"));
    fields.setLines(Field::C_Name, {QStringLiteral("Smith & Sons")});
    std::vector<LineItem> lines(7);
    for (int i = 0; i < 7; ++i)
        lines[std::size_t(i)].text = QStringLiteral("Item %1").arg(i + 1);
    fields.setLineItems(lines);
    return fields;
}

} // namespace

void TestFieldDifferences::differences_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing") << "" << QStringList();
    QTest::newRow("the purpose and the total")
        << "subject total" << QStringList{"Purpose", "Total"};
    QTest::newRow("a name line") << "name" << QStringList{"Name"};
    // A change to the seventh line, or to one line's quantity detail, still yields a single "Line
    // items" entry, not one per line.
    QTest::newRow("the seventh line, once") << "line7" << QStringList{"Line items"};
    QTest::newRow("a line's quantity") << "quantity" << QStringList{"Line items"};
    QTest::newRow("the buyer reference") << "buyer" << QStringList{"E-invoice data"};
    // Results are compared as ordered lists, so "Paid on" must come before "Issued on".
    QTest::newRow("paid and issued") << "paid issued" << QStringList{"Paid on", "Issued on"};
}

void TestFieldDifferences::differences()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);

    InvoiceFields changed = base();
    if (change.contains(u"subject"))
        changed.setText(Field::I_Subject, QStringLiteral("Consulting, March"));
    if (change.contains(u"total"))
        changed.setText(Field::I_Total, QStringLiteral("119.00"));
    if (change.contains(u"name"))
        changed.setLines(Field::C_Name, {QStringLiteral("Smith & Sons"), QStringLiteral("Ltd")});
    // The line items are read, edited and set back as a whole vector. setLineItems runs even when
    // no line changed, and must then leave the fields equal to base(), as the "nothing" row
    // requires.
    std::vector<LineItem> lines = changed.lineItems();
    if (change.contains(u"line7"))
        lines[6].text = QStringLiteral("Item seven");
    if (change.contains(u"quantity"))
        lines[2].details.quantity = QStringLiteral("3");
    changed.setLineItems(lines);
    if (change.contains(u"buyer")) {
        // The e-invoice data is likewise copied out, edited and set back, with only the buyer
        // reference changed.
        EInvoiceData data = changed.eInvoice();
        data.setText(EInvoiceField::BuyerReference, QStringLiteral("04011000-1"));
        changed.setEInvoice(data);
    }
    if (change.contains(u"paid"))
        changed.setPaidOn(QStringLiteral("2026-12-10"));
    if (change.contains(u"issued"))
        changed.setIssuedOn(QStringLiteral("2026-12-03"));

    QCOMPARE(differingFields(base(), changed), expected);
    QCOMPARE(differingFields(changed, base()), expected);
}

QTEST_APPLESS_MAIN(TestFieldDifferences)
#include "tst_fielddifferences.moc"
