/*
 * Checks the arithmetic of the line sums. It covers a line amount from quantity and unit price,
 * the VAT lines that followVatLines keeps after the items, whether the total follows a change of
 * the lines, the mismatch between total and lines, and the cents of each line by its place. Lines
 * are written as "text|amount|rate|vatFor" strings, built into InvoiceFields by withLines and read
 * back by specs, so a case compares two string lists. Amounts are decimal text using the separator
 * passed in, and the expected values fix the rounding at half away from zero, to two decimals.
 */
#include "document/LineSums.h"

#include <QTest>

using namespace tv;

namespace {

// A line as "text|amount|rate|vatFor".
LineItem line(const QString &spec)
{
    // value() gives an empty string for a missing part, so "Design|100.00" has no rate, and a lone
    // "" makes an empty line.
    const QStringList parts = spec.split(u'|');
    LineItem item{parts.value(0), parts.value(1), {}};
    // vatFor marks a line as the VAT line of that rate; items leave it empty.
    item.details.vatRate = parts.value(2);
    item.details.vatFor = parts.value(3);
    return item;
}

InvoiceFields withLines(const QStringList &specs)
{
    InvoiceFields fields;
    std::vector<LineItem> lines;
    for (const QString &spec : specs)
        lines.push_back(line(spec));
    fields.setLineItems(lines);
    return fields;
}

QStringList specs(const InvoiceFields &fields)
{
    QStringList out;
    for (const LineItem &item : fields.lineItems()) {
        // Empty lines become empty strings so that a gap among the items shows in the list; an
        // item always prints four parts, hence the trailing "|" when vatFor is empty.
        if (!item.isEmpty())
            out.append(
                QStringList{item.text, item.amount, item.details.vatRate, item.details.vatFor}.join(
                    u'|'));
        else
            out.append(QString());
    }
    // Trailing empties are dropped because the fields hold at least five lines, whatever was set.
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

class TestLineSums : public QObject
{
    Q_OBJECT

private slots:
    void lineAmount_data();
    void lineAmount();
    void vatFollowsTheItems_data();
    void vatFollowsTheItems();
    void totalFollowsTheLines_data();
    void totalFollowsTheLines();
    void totalMismatch_data();
    void totalMismatch();
    void lineCentsByPlace_data();
    void lineCentsByPlace();
};

void TestLineSums::lineAmount_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("unitPrice");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("amount"); // empty: not computed

    QTest::newRow("hours") << "14"
                           << "95.00" << QChar(u'.') << "1330.00";
    // 2.5 × 0.99 = 2.475 lies exactly half a cent above 2.47 and rounds up to 2.48.
    QTest::newRow("half cent up") << "2.5"
                                  << "0.99" << QChar(u'.') << "2.48";
    // 3 × 0.335 = 1.005 must come out as 1.01, so the product may not land below the half cent.
    QTest::newRow("half cent from three decimals") << "3"
                                                   << "0.335" << QChar(u'.') << "1.01";
    QTest::newRow("just below half a cent") << "1"
                                            << "0.004999" << QChar(u'.') << "0.00";
    QTest::newRow("negative quantity") << "-2"
                                       << "12.50" << QChar(u'.') << "-25.00";
    // -1 × 0.005 = -0.005 rounds to -0.01, since halves go away from zero rather than up.
    QTest::newRow("negative half cent away from zero") << "-1"
                                                       << "0.005" << QChar(u'.') << "-0.01";
    // 1.5 × 10.25 = 15.375 rounds to 15.38 and is written with the comma; the quantity with a
    // point is still accepted here, while a price with a point in a comma locale is refused below.
    QTest::newRow("comma locale") << "1.5"
                                  << "10,25" << QChar(u',') << "15,38";
    // 0.333333 × 3 = 0.999999 rounds up to 1.00; six decimals are accepted, seven are not.
    QTest::newRow("six decimals of quantity") << "0.333333"
                                              << "3.00" << QChar(u'.') << "1.00";
    QTest::newRow("signs and blanks") << " +4 "
                                      << " 2.5 " << QChar(u'.') << "10.00";
    QTest::newRow("zero") << "0"
                          << "99.99" << QChar(u'.') << "0.00";
    // From here on no amount is computed: a missing part, a unit or currency, the wrong separator,
    // an exponent, too many decimals or too large a value each give an empty result.
    QTest::newRow("no quantity") << ""
                                 << "5.00" << QChar(u'.') << "";
    QTest::newRow("no price") << "2"
                              << "" << QChar(u'.') << "";
    QTest::newRow("quantity with a unit") << "2 h"
                                          << "5.00" << QChar(u'.') << "";
    QTest::newRow("price with a currency") << "2"
                                           << "5.00 EUR" << QChar(u'.') << "";
    QTest::newRow("price with a point in a comma locale") << "2"
                                                          << "5.00" << QChar(u',') << "";
    QTest::newRow("exponent") << "1e3"
                              << "2" << QChar(u'.') << "";
    QTest::newRow("seven decimals") << "1"
                                    << "0.0000001" << QChar(u'.') << "";
    // 1000000 × 99999999999.00 would have 17 digits before the separator.
    QTest::newRow("more than 13 digits before the separator")
        << "1000000"
        << "99999999999.00" << QChar(u'.') << "";
}

void TestLineSums::lineAmount()
{
    QFETCH(QString, quantity);
    QFETCH(QString, unitPrice);
    QFETCH(QChar, separator);
    QFETCH(QString, amount);

    LineDetails details;
    details.quantity = quantity;
    details.unitPrice = unitPrice;
    // value_or maps the empty optional to the empty string that the expected column uses for not
    // computed.
    QCOMPARE(computedLineAmount(details, separator).value_or(QString()), amount);
}

void TestLineSums::vatFollowsTheItems_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("after");

    const QChar point(u'.');
    // 100.00 + 50.00 at 19 % gives 28.50; the new line gets an English caption because german is
    // false.
    QTest::newRow("one rate, line added")
        << QStringList{"Design|100.00|19|", "Print|50.00|19|"} << false << point
        << QStringList{"Design|100.00|19|", "Print|50.00|19|", "VAT 19 %|28.50||19"};
    // VAT lines follow the order of their rates, 7 before 19, not the order of their items.
    QTest::newRow("two rates in the order of the rates")
        << QStringList{"Service|200.00|19|", "Books|100.00|7|"} << false << point
        << QStringList{"Service|200.00|19|", "Books|100.00|7|", "VAT 7 %|7.00||7",
                       "VAT 19 %|38.00||19"};
    // Only the amount of an existing VAT line is rewritten; its text stays.
    QTest::newRow("the user's text kept, the amount updated")
        << QStringList{"Design|100.00|19|", "MwSt. 19 %|1.00||19"} << false << point
        << QStringList{"Design|100.00|19|", "MwSt. 19 %|19.00||19"};
    QTest::newRow("a rate no item uses loses its line")
        << QStringList{"Design|100.00|19|", "VAT 7 %|7.00||7", "VAT 19 %|19.00||19"} << false
        << point << QStringList{"Design|100.00|19|", "VAT 19 %|19.00||19"};
    QTest::newRow("VAT line before an item goes after the items")
        << QStringList{"Design|100.00|19|", "VAT 19 %|19.00||19", "Print|50.00|19|"} << false
        << point << QStringList{"Design|100.00|19|", "Print|50.00|19|", "VAT 19 %|28.50||19"};
    // Each rate keeps a single VAT line; the first one stays and the later one is removed.
    QTest::newRow("a second VAT line of one rate goes")
        << QStringList{"Design|100.00|19|", "VAT 19 %|19.00||19", "VAT again|19.00||19"} << false
        << point << QStringList{"Design|100.00|19|", "VAT 19 %|19.00||19"};
    // Taxed one by one, each item gives 2.0425, which rounds to 2.04, so the two together would
    // make 4.08; summing to 21.50 first gives 4.085, rounded once to 4.09.
    QTest::newRow("sum of the rate's items rounded once, half away from zero")
        << QStringList{"Postage|10.75|19|", "Postage|10.75|19|"} << false << point
        << QStringList{"Postage|10.75|19|", "Postage|10.75|19|", "VAT 19 %|4.09||19"};
    // -21.50 × 19 % = -4.085 rounds away from zero to -4.09.
    QTest::newRow("negative items") << QStringList{"Refund|-21.50|19|"} << false << point
                                    << QStringList{"Refund|-21.50|19|", "VAT 19 %|-4.09||19"};
    // German captions use "USt." and the comma, also for the 5,5 in the caption, while the rate
    // field stays 5.5; 10,00 × 5.5 % = 0,55, and that line comes first as the lower rate.
    QTest::newRow("German captions and comma")
        << QStringList{"Brot|10,00|5.5|", "Beratung|100,00|19|"} << true << QChar(u',')
        << QStringList{"Brot|10,00|5.5|", "Beratung|100,00|19|", "USt. 5,5 %|0,55||5.5",
                       "USt. 19 %|19,00||19"};
    QTest::newRow("an empty line among the items stays, trailing ones go")
        << QStringList{"Design|100.00|19|", "", "Print|50.00|19|", "", ""} << false << point
        << QStringList{"Design|100.00|19|", "", "Print|50.00|19|", "VAT 19 %|28.50||19"};
    // An item with no rate adds to no VAT line, and "n/a" adds nothing to its rate, so 19 % of
    // Design alone gives 19.00.
    QTest::newRow("an item without a rate and one that is no amount")
        << QStringList{"Design|100.00|19|", "Fee|5.00||", "Note|n/a|19|"} << false << point
        << QStringList{"Design|100.00|19|", "Fee|5.00||", "Note|n/a|19|", "VAT 19 %|19.00||19"};
    // Lines past the table's five count too: six 1.00 items give 1.14 at 19 %, and G gives 7.00 at
    // 7 %.
    QTest::newRow("a line after the sixth")
        << QStringList{"A|1.00|19|", "B|1.00|19|", "C|1.00|19|", "D|1.00|19|",
                       "E|1.00|19|", "F|1.00|19|", "G|100.00|7|"}
        << false << point << QStringList{"A|1.00|19|",  "B|1.00|19|",      "C|1.00|19|",
                                         "D|1.00|19|",  "E|1.00|19|",      "F|1.00|19|",
                                         "G|100.00|7|", "VAT 7 %|7.00||7", "VAT 19 %|1.14||19"};
    // When no item carries a rate, even an existing VAT line is left as it stands.
    QTest::newRow("no rated item: nothing changes")
        << QStringList{"Design|100.00||", "VAT 19 %|19.00||19"} << false << point
        << QStringList{"Design|100.00||", "VAT 19 %|19.00||19"};
    // "19%" is not read as a rate, so this case falls under the one above.
    QTest::newRow("a rate that is none counts as no rate")
        << QStringList{"Design|100.00|19%|"} << false << point << QStringList{"Design|100.00|19%|"};
}

void TestLineSums::vatFollowsTheItems()
{
    QFETCH(QStringList, before);
    QFETCH(bool, german);
    QFETCH(QChar, separator);
    QFETCH(QStringList, after);

    InvoiceFields fields = withLines(before);
    const QStringList unchanged = specs(fields);
    const bool changed = followVatLines(fields, separator, german);
    QCOMPARE(specs(fields), after);
    // The return value must report a change exactly when the arranged lines differ from the lines
    // before.
    QCOMPARE(changed, after != unchanged);
    // Once arranged, the lines stay.
    QVERIFY(!followVatLines(fields, separator, german));
}

void TestLineSums::totalFollowsTheLines_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("expected");

    // The lines went from 250.00 to 286.10.
    QTest::newRow("empty follows") << ""
                                   << "286.10";
    QTest::newRow("equal to the sum follows") << "250.00"
                                              << "286.10";
    // A total that differs from the old sum was typed by the user and is kept.
    QTest::newRow("typed otherwise stays") << "226.10"
                                           << "226.10";
    // The comparison with the old sum is by text: 250 is not 250.00, so this total stays.
    QTest::newRow("same figure written otherwise stays") << "250"
                                                         << "250";
}

void TestLineSums::totalFollowsTheLines()
{
    QFETCH(QString, total);
    QFETCH(QString, expected);
    // The arguments are the current total, the old sum of the lines and the new one.
    QCOMPARE(followedTotal(total, "250.00", "286.10"), expected);
}

void TestLineSums::totalMismatch_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("linesSum"); // empty: no question

    QTest::newRow("equal") << QStringList{"250,00", "36,10"} << "286,10"
                           << "";
    // Here the total is compared as a number, so 286,1 equals 286,10, unlike the textual check in
    // followedTotal.
    QTest::newRow("equal, written otherwise") << QStringList{"250,00", "36,10"} << "286,1"
                                              << "";
    QTest::newRow("other figure") << QStringList{"250,00", "36,10"} << "226,10"
                                  << "286,10";
    QTest::newRow("no total") << QStringList{"250,00"} << ""
                              << "";
    // A total that is no number counts as a mismatch, and the sum is reported with two decimals
    // and the comma.
    QTest::newRow("no number") << QStringList{"250,00"} << "Error"
                               << "250,00";
    // Seven lines of 1 sum to 7,00, so lines past the fifth are part of the sum.
    QTest::newRow("lines beyond the fifth count")
        << QStringList{"1", "1", "1", "1", "1", "1", "1"} << "5,00"
        << "7,00";
}

void TestLineSums::totalMismatch()
{
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    QFETCH(QString, linesSum);

    InvoiceFields fields;
    std::vector<LineItem> lines;
    for (const QString &amount : amounts)
        lines.push_back({QStringLiteral("Item"), amount, {}});
    fields.setLineItems(lines);
    // The total goes in through its field, while the lines go in as items.
    fields.setText(Field::I_Total, total);
    const std::optional<TotalMismatch> mismatch = tv::totalMismatch(fields, u',');
    QCOMPARE(mismatch.has_value(), !linesSum.isEmpty());
    if (mismatch) {
        QCOMPARE(mismatch->total, total);
        QCOMPARE(mismatch->linesSum, linesSum);
    }
}

void TestLineSums::lineCentsByPlace_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected"); // empty: no sums on the page

    // Each line appears as place:cents between bars; 860,5 reads as 86050 cents, and the empty
    // places 4 and 5 show 0.
    QTest::newRow("items and a VAT line")
        << QStringList{"Counter|2480,00", "Shelving|860,5", "VAT 19 %|634,95||19"}
        << "|1:248000|2:86050|3:63495|4:0|5:0|";
    // -500 gives -50000 and +12 gives 1200, since a whole amount is multiplied by 100 and its sign
    // kept.
    QTest::newRow("negative and unsigned whole amounts")
        << QStringList{"Deposit|-500", "Work|+12"} << "|1:-50000|2:1200|3:0|4:0|5:0|";
    QTest::newRow("a line without amount counts nothing")
        << QStringList{"Heading|", "Work|10,00"} << "|1:0|2:1000|3:0|4:0|5:0|";
    QTest::newRow("lines beyond the fifth keep their place")
        << QStringList{"a|1", "b|2", "c|3", "d|4", "e|5", "f|6,01"}
        << "|1:100|2:200|3:300|4:400|5:500|6:601|";
    // One unreadable amount empties the whole result rather than skipping that line.
    QTest::newRow("a text for an amount: none") << QStringList{"Work|10,00", "Extra|n/a"} << "";
    QTest::newRow("the other separator: none") << QStringList{"Work|10.00"} << "";
    // 10,005 has a third decimal, so no sums are given at all.
    QTest::newRow("a third decimal: none") << QStringList{"Work|10,005"} << "";
}

void TestLineSums::lineCentsByPlace()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    // The first five lines are there even when empty: they count nothing.
    QCOMPARE(tv::lineCentsByPlace(withLines(lines), u','), expected);
}

QTEST_GUILESS_MAIN(TestLineSums)
#include "tst_linesums.moc"
