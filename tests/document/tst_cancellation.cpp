/*
 * Checks the two cancellation helpers: cancellationSubject builds a subject line from an invoice
 * number, an optional date and a language flag, and cancellationOf derives a cancellation's fields
 * from a filled invoice. content builds one original with number, dates, paid and issued marks,
 * seven line items and e-invoice data. It then checks which fields are cleared, which are copied
 * unchanged and which are newly set from the original.
 */
#include "document/Cancellation.h"

#include <QTest>

using namespace tv;

// What a cancellation invoice takes from the invoice it cancels, and what it says.

class TestCancellation : public QObject
{
    Q_OBJECT

private slots:
    void subject_data();
    void subject();
    void content();
};

void TestCancellation::subject_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("expected");

    // The English subject writes the day, the full month name and the year; the German one uses
    // dd.MM.yyyy with leading zeros.
    QTest::newRow("English") << QDate(2026, 12, 3) << false
                             << "Cancellation of invoice 2026-014 of 3 December 2026";
    QTest::newRow("German") << QDate(2026, 12, 3) << true
                            << "Stornorechnung zur Rechnung 2026-014 vom 03.12.2026";
    // An invalid date leaves the date phrase out entirely, in both languages.
    QTest::newRow("no date") << QDate() << false << "Cancellation of invoice 2026-014";
    QTest::newRow("German, no date") << QDate() << true << "Stornorechnung zur Rechnung 2026-014";
}

void TestCancellation::subject()
{
    QFETCH(QDate, date);
    QFETCH(bool, german);
    QFETCH(QString, expected);
    QCOMPARE(cancellationSubject(QStringLiteral("2026-014"), date, german), expected);
}

void TestCancellation::content()
{
    InvoiceFields original;
    // The number is stored with blanks around it; the subject and the preceding-invoice field both
    // expect it trimmed.
    original.setText(Field::I_InvoiceNumber, QStringLiteral(" 2026-014 "));
    original.setText(Field::I_InvoiceDate, QStringLiteral("03.12.2026"));
    original.setText(Field::I_Subject, QStringLiteral("Consulting"));
    original.setText(Field::Me_IBAN, QStringLiteral("DE02120300000000202051"));
    original.setLines(Field::C_Name, {QStringLiteral("Smith & Sons")});
    original.setText(Field::I_Total, QStringLiteral("1190.00"));
    std::vector<LineItem> lines;
    for (int i = 1; i <= 7; ++i) {
        LineItem line;
        line.text = QStringLiteral("Item %1").arg(i);
        line.amount = QStringLiteral("100.00");
        line.details.vatRate = QStringLiteral("19");
        lines.push_back(line);
    }
    original.setLineItems(lines);
    EInvoiceData data;
    data.setText(EInvoiceField::DueDate, QStringLiteral("2026-12-17"));
    data.setText(EInvoiceField::BuyerReference, QStringLiteral("04011000-12345-67"));
    original.setEInvoice(data);
    original.setPaidOn(QStringLiteral("2026-12-10"));
    original.setIssuedOn(QStringLiteral("2026-12-03"));

    // The date passed here is the one named in the subject and set as the preceding date, written
    // there in ISO form.
    const InvoiceFields cancellation = cancellationOf(original, QDate(2026, 12, 3), false);

    // The cancellation gets no number, date, paid or issued mark of its own; all are left empty.
    QCOMPARE(cancellation.text(Field::I_InvoiceNumber), QString());
    QCOMPARE(cancellation.text(Field::I_InvoiceDate), QString());
    QCOMPARE(cancellation.text(Field::I_Subject),
             QStringLiteral("Cancellation of invoice 2026-014 of 3 December 2026"));
    QCOMPARE(cancellation.paidOn(), QString());
    QCOMPARE(cancellation.issuedOn(), QString());
    // The amounts stay positive: the type says the money goes back.
    QCOMPARE(cancellation.lineItems(), original.lineItems());
    QCOMPARE(cancellation.text(Field::I_Total), QStringLiteral("1190.00"));
    QCOMPARE(cancellation.lines(Field::C_Name), original.lines(Field::C_Name));
    QCOMPARE(cancellation.text(Field::Me_IBAN), original.text(Field::Me_IBAN));
    const EInvoiceData cancelled = cancellation.eInvoice();
    QCOMPARE(cancelled.text(EInvoiceField::Type), QStringLiteral("381"));
    QCOMPARE(cancelled.text(EInvoiceField::PrecedingInvoice), QStringLiteral("2026-014"));
    QCOMPARE(cancelled.text(EInvoiceField::PrecedingDate), QStringLiteral("2026-12-03"));
    // The due date is cleared while the buyer reference is carried over.
    QCOMPARE(cancelled.text(EInvoiceField::DueDate), QString());
    QCOMPARE(cancelled.text(EInvoiceField::BuyerReference), QStringLiteral("04011000-12345-67"));

    // Without a readable date of the original, none is named.
    const InvoiceFields undated = cancellationOf(original, QDate(), false);
    // The original's date field is still filled, so the preceding date comes only from the QDate
    // argument.
    QCOMPARE(undated.eInvoice().text(EInvoiceField::PrecedingDate), QString());
}

QTEST_APPLESS_MAIN(TestCancellation)
#include "tst_cancellation.moc"
