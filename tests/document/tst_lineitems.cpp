/*
 * Checks that InvoiceFields keeps each line item whole as lines are inserted, removed and moved.
 * It also checks that the first five lines are the ones the I_Zeile table fields show, and that
 * trailing empty lines never make two invoices differ. The two helpers turn a string of letters
 * into lines and back, so each case is written as a before and an after string. Reading back also
 * verifies that each line's details still match its letter, so a detail left at its old position
 * shows up as a failure.
 */
#include "document/InvoiceFields.h"

#include <QTest>

using namespace tv;

namespace {

// Lines named by letters, each with its own details, so that a detail left behind shows.
InvoiceFields lettered(const QString &letters)
{
    InvoiceFields fields;
    std::vector<LineItem> lines;
    for (const QChar letter : letters) {
        if (letter == u'-') {
            // A default LineItem is the empty line that the reverse helper prints as "-".
            lines.push_back({});
            continue;
        }
        // Every line has the same amount, so only the text and the details tell the lines apart.
        LineItem line{QString(letter), QStringLiteral("1.00"), {}};
        line.details.unit = QString(letter).toUpper();
        line.details.description = QStringLiteral("about ") + letter;
        lines.push_back(line);
    }
    fields.setLineItems(lines);
    return fields;
}

// The letters in line order, "-" for an empty line, checking that each line's details are its
// own; trailing empty lines left out.
QString letters(const InvoiceFields &fields)
{
    QString out;
    for (const LineItem &line : fields.lineItems()) {
        if (line.isEmpty()) {
            out += u'-';
            continue;
        }
        // Unit and description were derived from the letter when the line was built, so a mismatch
        // means the details stayed at an index while the text moved away.
        if (line.details.unit != line.text.toUpper() ||
            line.details.description != QStringLiteral("about ") + line.text)
            return QStringLiteral("details of %1 lost").arg(line.text);
        out += line.text;
    }
    // Fields report at least five lines (see the lineCount checks below), so "abc" would otherwise
    // come back as "abc--".
    while (out.endsWith(u'-'))
        out.chop(1);
    return out;
}

} // namespace

class TestLineItems : public QObject
{
    Q_OBJECT

private slots:
    void linesMoveWithTheirDetails_data();
    void linesMoveWithTheirDetails();
    void theTableFieldsAreTheFirstFive();
    void equalLinesCompareEqual();
};

void TestLineItems::linesMoveWithTheirDetails_data()
{
    QTest::addColumn<QString>("before");
    // Positions count from one: insert N puts an empty line before line N, and move N M takes line
    // N out and puts it at place M of the result.
    QTest::addColumn<QString>("operation"); // insert N, remove N, move N M
    QTest::addColumn<QString>("after");

    QTest::newRow("insert above the first") << "abc"
                                            << "insert 1"
                                            << "-abc";
    QTest::newRow("insert in the middle") << "abcdefg"
                                          << "insert 4"
                                          << "abc-defg";
    // Inserting at 8 of 7 lines adds an empty eighth line, which the trailing trim hides, so the
    // letters stay the same.
    QTest::newRow("insert after the last") << "abcdefg"
                                           << "insert 8"
                                           << "abcdefg";
    // Line five is the last one held in the table fields; the inserted empty line pushes e into
    // the sixth place, so the case checks that crossing that border keeps e's details.
    QTest::newRow("insert across the fifth") << "abcdef"
                                             << "insert 5"
                                             << "abcd-ef";
    QTest::newRow("remove the first") << "abcdefg"
                                      << "remove 1"
                                      << "bcdefg";
    QTest::newRow("remove across the fifth") << "abcdefg"
                                             << "remove 3"
                                             << "abdefg";
    QTest::newRow("remove the last") << "abcdefg"
                                     << "remove 7"
                                     << "abcdef";
    QTest::newRow("remove an empty line") << "a-b"
                                          << "remove 2"
                                          << "ab";
    QTest::newRow("move up") << "abcdefg"
                             << "move 7 1"
                             << "gabcdef";
    // b leaves place 2 and ends at place 6, giving a c d e f b g.
    QTest::newRow("move down") << "abcdefg"
                               << "move 2 6"
                               << "acdefbg";
    QTest::newRow("move to a neighbour") << "abc"
                                         << "move 2 3"
                                         << "acb";
    QTest::newRow("move beyond the end does nothing") << "abc"
                                                      << "move 2 9"
                                                      << "abc";
    QTest::newRow("remove beyond the end does nothing") << "abc"
                                                        << "remove 9"
                                                        << "abc";
}

void TestLineItems::linesMoveWithTheirDetails()
{
    QFETCH(QString, before);
    QFETCH(QString, operation);
    QFETCH(QString, after);

    InvoiceFields fields = lettered(before);
    QCOMPARE(letters(fields), before);
    const QStringList words = operation.split(u' ');
    // The operation string is taken as well formed; words[2] is read only for move.
    if (words[0] == u"insert")
        fields.insertLineItem(words[1].toInt());
    else if (words[0] == u"remove")
        fields.removeLineItem(words[1].toInt());
    else
        fields.moveLineItem(words[1].toInt(), words[2].toInt());
    QCOMPARE(letters(fields), after);
    // Beyond the letters, the whole object must equal one built directly from the expected string,
    // so no other stored state may differ.
    QCOMPARE(fields, lettered(after));
}

void TestLineItems::theTableFieldsAreTheFirstFive()
{
    InvoiceFields fields = lettered("abcdefg");
    QCOMPARE(fields.lineCount(), 7);
    // The table fields mirror line items one to five: the _N fields give the text and the _W
    // fields the amount.
    QCOMPARE(fields.text(Field::I_Zeile1_N), QStringLiteral("a"));
    QCOMPARE(fields.text(Field::I_Zeile5_N), QStringLiteral("e"));
    QCOMPARE(fields.text(Field::I_Zeile5_W), QStringLiteral("1.00"));
    // lineItem counts from one, so index 6 is the first line past the table fields.
    QCOMPARE(fields.lineItem(6).text, QStringLiteral("f"));
    QCOMPARE(fields.eInvoice().line(7).unit, QStringLiteral("G"));

    fields.setText(Field::I_Zeile2_N, QStringLiteral("typed"));
    QCOMPARE(fields.lineItem(2).text, QStringLiteral("typed"));
    QCOMPARE(fields.lineItem(2).details.unit, QStringLiteral("B"));

    // lineCount never drops below five, whether no lines or two are set.
    QCOMPARE(InvoiceFields().lineCount(), 5);
    QCOMPARE(lettered("ab").lineCount(), 5);
    // Asking beyond the lines yields an empty item rather than failing.
    QCOMPARE(InvoiceFields().lineItem(9), LineItem{});
}

// Emptied lines at the end leave no trace: an invoice whose sixth line was typed and deleted
// again is the invoice it was (the window's unsaved-changes question compares so).
void TestLineItems::equalLinesCompareEqual()
{
    const InvoiceFields five = lettered("abcde");
    InvoiceFields grown = five;
    grown.setLineItem(6, LineItem{QStringLiteral("f"), QString(), {}});
    QVERIFY(grown != five);
    grown.setLineItem(6, LineItem{});
    QCOMPARE(grown, five);
    QCOMPARE(grown.lineCount(), 5);

    InvoiceFields detailed = five;
    LineItem line = detailed.lineItem(9);
    line.details.quantity = QStringLiteral("2");
    detailed.setLineItem(9, line);
    QCOMPARE(detailed.lineCount(), 9);
    detailed.removeLineItem(9);
    QCOMPARE(detailed, five);
}

QTEST_GUILESS_MAIN(TestLineItems)
#include "tst_lineitems.moc"
