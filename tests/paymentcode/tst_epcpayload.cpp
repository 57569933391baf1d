/*
 * Checks epcPayload, which turns InvoiceFields and the locale's decimal separator into the text of
 * a payment code, or returns no value when the invoice cannot be paid by one. Issue holds the few
 * inputs that matter, with defaults that make a valid invoice, and fieldsOf maps it onto
 * InvoiceFields. payload compares the exact text of each row and checks the 331-byte UTF-8 limit
 * on its own. cutPayloadBytes compares one result as raw UTF-8. refused checks rows that must give
 * no result.
 */
#include "paymentcode/EpcPayload.h"

#include <QTest>

using namespace tv;

namespace {

// Passed as the locale's decimal separator; the total is read with it, and the output always uses
// a point.
const QChar point(u'.');
const QChar comma(u',');

// Default values make a valid invoice; each data row copies it and changes one or a few fields.
struct Issue
{
    QStringList name{QStringLiteral("Hofer Software GmbH"), QStringLiteral("Karl Hofer")};
    QString iban = QStringLiteral("AT61 1904 3002 3457 3201");
    QString bic = QStringLiteral("BKAUATWW");
    QString currency = QStringLiteral("EUR");
    QString total = QStringLiteral("1254.50");
    QString kind = QStringLiteral("Invoice");
    QString number = QStringLiteral("17");
    QString type; // the e-invoice type, "381" for a credit note
};

InvoiceFields fieldsOf(const Issue &issue)
{
    InvoiceFields fields;
    // Only the first line of the name appears in the expected text; the second line never does.
    fields.setLines(Field::Me_Name, issue.name);
    fields.setText(Field::Me_IBAN, issue.iban);
    fields.setText(Field::Me_BIC, issue.bic);
    fields.setText(Field::I_Currency, issue.currency);
    fields.setText(Field::I_Total, issue.total);
    fields.setText(Field::I_Kind, issue.kind);
    fields.setText(Field::I_InvoiceNumber, issue.number);
    EInvoiceData data;
    // The type lives in the e-invoice data, not in the plain fields, so it goes in through
    // EInvoiceData.
    data.setText(EInvoiceField::Type, issue.type);
    fields.setEInvoice(data);
    // Fields the code must not read.
    fields.setText(Field::Me_AccountNumber, QStringLiteral("12345678"));
    fields.setText(Field::I_PleasePayHere, QStringLiteral("Pay within 14 days"));
    return fields;
}

} // namespace

// Lets Issue be a QTest column type; that needs it default-constructible and copyable, which its
// member initialisers keep.
Q_DECLARE_METATYPE(Issue)

class TestEpcPayload : public QObject
{
    Q_OBJECT

private slots:
    void payload_data();
    void payload();
    void cutPayloadBytes();

    void refused_data();
    void refused();
};

void TestEpcPayload::payload_data()
{
    QTest::addColumn<Issue>("issue");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const Issue full;
    // Expected layout: four fixed lines, BIC, first name line, IBAN without blanks, currency
    // joined to the amount, two empty lines, then kind and number joined by a blank.
    QTest::newRow("full") << full << point
                          << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                                            "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    Issue issue = full;
    issue.bic.clear();
    // A missing BIC leaves its line empty, so every later line keeps its position.
    QTest::newRow("no BIC") << issue << point
                            << QStringLiteral("BCD\n002\n1\nSCT\n\nHofer Software GmbH\n"
                                              "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    // Blanks are removed and letters upper-cased, giving an eleven-character BIC that is kept.
    issue.bic = QStringLiteral(" bkau at ww xxx ");
    QTest::newRow("BIC of 11 with blanks, lower case")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWWXXX\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.bic = QStringLiteral("BKAU1");
    // A BIC of the wrong form is dropped, not refused; the rest of the code is still made.
    QTest::newRow("malformed BIC left out")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\n\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.bic = QStringLiteral("BKA1ATWW");
    QTest::newRow("digit in the BIC's bank code left out")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\n\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.name = QStringList{QStringLiteral("A234567890B234567890C234567890D234567890"
                                            "E234567890F234567890G234567890Hxyz")};
    QTest::newRow("name of 74 cut at 70")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\n"
                          "A234567890B234567890C234567890D234567890E234567890F234567890G234567890\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.name = QStringList{QStringLiteral("\u00C4234567890B234567890C234567890D234567890"
                                            "E234567890F234567890G23456789\u00D6\u00DC")};
    // Ä plus nine digits, five groups of ten and G23456789 make 69 characters; Ö is the 70th and
    // kept, Ü the 71st and cut.
    QTest::newRow("name cut at 70 characters, not bytes")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\n"
                          "\u00C4234567890B234567890C234567890D234567890E234567890F234567890"
                          "G23456789\u00D6\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.name = QStringList{QStringLiteral("A234567890B234567890C234567890D234567890"
                                            "E234567890F234567890G23456789\U0001F600Z")};
    // Counted by characters, not UTF-16 units: the emoji is the 70th character though it takes
    // units 70 and 71, so it is kept whole and only Z goes.
    QTest::newRow("name cut after a character outside the basic plane")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\n"
                          "A234567890B234567890C234567890D234567890E234567890F234567890"
                          "G23456789\U0001F600\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.name = QStringList{QStringLiteral("  Hofer Software GmbH  ")};
    QTest::newRow("name trimmed") << issue << point
                                  << QStringLiteral(
                                         "BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                                         "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.kind = QStringLiteral("Rechnung");
    issue.number = QStringLiteral("N234567890N234567890N234567890N234567890N234567890"
                                  "N234567890N234567890N234567890N234567890N234567890"
                                  "N234567890N234567890N234567890N234567890");
    // Kind, blank and 140-character number make 149; the cut to 140 keeps 13 groups of ten and one
    // N of the number.
    QTest::newRow("remittance of 149 cut at 140")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\n"
                          "Rechnung N234567890N234567890N234567890N234567890N234567890"
                          "N234567890N234567890N234567890N234567890N234567890"
                          "N234567890N234567890N234567890N");

    issue = full;
    issue.number = QStringLiteral("17\n18");
    QTest::newRow("line break in the number becomes a blank")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17 18");

    issue = full;
    issue.kind.clear();
    // With no kind there is no leading blank before the number.
    QTest::newRow("number only") << issue << point
                                 << QStringLiteral(
                                        "BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                                        "AT611904300234573201\nEUR1254.50\n\n\n17");

    issue = full;
    issue.kind.clear();
    issue.number = QStringLiteral("  ");
    // A blank number and no kind drop the remittance line together with the two empty lines before
    // it.
    QTest::newRow("no kind, no number: ends at the amount")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50");

    issue = full;
    issue.total = QStringLiteral("1254,50");
    // The comma-locale total comes out with a point.
    QTest::newRow("comma locale") << issue << comma
                                  << QStringLiteral(
                                         "BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                                         "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.total = QStringLiteral("980");
    // A whole amount always gets two decimals.
    QTest::newRow("whole euros, comma locale")
        << issue << comma
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR980.00\n\n\nInvoice 17");

    issue = full;
    issue.total = QStringLiteral("12.5");
    QTest::newRow("one decimal") << issue << point
                                 << QStringLiteral(
                                        "BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                                        "AT611904300234573201\nEUR12.50\n\n\nInvoice 17");

    issue = full;
    issue.total = QStringLiteral("12.500");
    // A third decimal that is zero is accepted and dropped; 12.345 in refused_data is not.
    QTest::newRow("trailing zero decimal")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR12.50\n\n\nInvoice 17");

    issue = full;
    issue.total = QStringLiteral(" +1,2545E3 ");
    // Trimmed, the sign accepted, and 1,2545 times 10 to the 3 gives 1254.5, written as 1254.50.
    QTest::newRow("blanks, sign and exponent as the amount rules read them")
        << issue << comma
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.total = QStringLiteral("0.01");
    // Smallest accepted amount; 0.004 and 0 appear among the refused totals.
    QTest::newRow("smallest amount")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR0.01\n\n\nInvoice 17");

    issue = full;
    issue.total = QStringLiteral("999999999,99");
    // Largest accepted amount; 1000000000.00 is refused.
    QTest::newRow("largest amount")
        << issue << comma
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR999999999.99\n\n\nInvoice 17");

    issue = full;
    issue.total = QStringLiteral("123456789.07");
    // Nine integer digits still keep the exact cents.
    QTest::newRow("cents of a nine-digit amount kept")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR123456789.07\n\n\nInvoice 17");

    issue = full;
    issue.currency = QStringLiteral("\u20AC");
    // The euro sign is accepted as the currency and written as the code EUR.
    QTest::newRow("euro sign") << issue << point
                               << QStringLiteral(
                                      "BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                                      "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.currency = QStringLiteral(" \u20AC ");
    QTest::newRow("euro sign with blanks")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.currency = QStringLiteral(" eur ");
    QTest::newRow("lower case eur with blanks")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.currency = QStringLiteral("E u R");
    // Blanks inside the code are removed before it is compared.
    QTest::newRow("blanks inside the code")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.iban = QStringLiteral("gb82 west 1234 5698 7654 32");
    // The IBAN is upper-cased and its blanks removed.
    QTest::newRow("IBAN with blanks, lower case")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "GB82WEST12345698765432\nEUR1254.50\n\n\nInvoice 17");

    // As the e-invoice check reads it (tst_einvoicecheck has the same IBAN).
    issue = full;
    issue.iban = QStringLiteral("AT61\u00A01904\u00A03002\u00A03457\u00A03201");
    // No-break spaces are removed like ordinary blanks.
    QTest::newRow("IBAN grouped with no-break spaces")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");

    issue = full;
    issue.name = QStringList{QStringLiteral("M\u00FCller & S\u00F6hne")};
    issue.kind = QStringLiteral("Gutschrift");
    issue.number = QStringLiteral("2024/\u00C4-3");
    QTest::newRow("umlauts kept")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nM\u00FCller & S\u00F6hne\n"
                          "AT611904300234573201\nEUR1254.50\n\n\nGutschrift 2024/\u00C4-3");

    // The whole code is limited to 331 bytes of UTF-8. The lines other than the name and the
    // remittance take 58 bytes here (BCD, 002, 1, SCT: 10; BIC 8; IBAN 20; amount 10; ten
    // line breaks).
    issue = full;
    // Here the BIC takes 11, the IBAN 33 and the amount 15 bytes, so the other lines take 79.
    // Adding the name's 70 and the remittance's 140 gives 289, under 331, so only the character
    // limits apply.
    issue.name = QStringList{QStringLiteral("A234567890B234567890C234567890D234567890"
                                            "E234567890F234567890G234567890")};
    issue.bic = QStringLiteral("BKAUATWWXXX");
    issue.iban = QStringLiteral("RU0304452522540817810538091310419");
    issue.total = QStringLiteral("999999999.99");
    issue.kind = QStringLiteral("Rechnung");
    issue.number = QStringLiteral("N234567890N234567890N234567890N234567890N234567890"
                                  "N234567890N234567890N234567890N234567890N234567890"
                                  "N234567890N234567890N234567890N");
    QTest::newRow("longest ASCII fields: 289 bytes, nothing cut")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWWXXX\n"
                          "A234567890B234567890C234567890D234567890E234567890F234567890G234567890\n"
                          "RU0304452522540817810538091310419\nEUR999999999.99\n\n\n"
                          "Rechnung N234567890N234567890N234567890N234567890N234567890"
                          "N234567890N234567890N234567890N234567890N234567890"
                          "N234567890N234567890N234567890N");

    // 58 + 19 for the name leaves 254 bytes: 84 euro signs, and the 85th does not fit whole.
    issue = full;
    issue.kind.clear();
    issue.number = QString(140, u'\u20AC');
    // The name is kept whole; only the remittance gives way to the byte limit.
    QTest::newRow("remittance of 140 euro signs cut to 84")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\n") +
               QString(84, u'\u20AC');

    // 58 + 140 for the name leaves 133 bytes: 44 euro signs.
    issue = full;
    // 70 umlauts are within the 70-character limit, so the name keeps all of them; its 140 bytes
    // are taken from the remittance's share.
    issue.name = QStringList{QString(70, u'\u00E4')};
    issue.kind.clear();
    issue.number = QString(140, u'\u20AC');
    QTest::newRow("name of 70 umlauts kept, remittance of 140 euro signs cut to 44")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\n") + QString(70, u'\u00E4') +
               QStringLiteral("\nAT611904300234573201\nEUR1254.50\n\n\n") + QString(44, u'\u20AC');

    // 254 bytes for the remittance: 83 euro signs are 249, "a" 250, U+1F600 four more.
    issue = full;
    issue.kind.clear();
    issue.number = QString(83, u'\u20AC') + QStringLiteral("a\U0001F600b");
    QTest::newRow("four-byte character ending at the limit kept: 331 bytes")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\n") +
               QString(83, u'\u20AC') + QStringLiteral("a\U0001F600");

    issue = full;
    issue.kind.clear();
    issue.number = QString(83, u'\u20AC') + QStringLiteral("ab\U0001F600");
    // 83 euro signs, a and b take 251 of the 254 bytes, so the emoji's four would end at 255; the
    // cut falls at a whole character, never inside one.
    QTest::newRow("four-byte character across the limit left out")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR1254.50\n\n\n") +
               QString(83, u'\u20AC') + QStringLiteral("ab");

    // 280 bytes of name: the remittance goes, and with it the two empty lines before it; the
    // other lines then take 55 bytes, which leaves the name 276: 69 characters of four bytes.
    issue = full;
    issue.name = QStringList{QStringLiteral("\U0001F600").repeated(70)};
    // The expected text ends at the amount line, with no trailing line breaks.
    QTest::newRow("name of 70 four-byte characters: remittance left out, name cut to 69")
        << issue << point
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\n") +
               QStringLiteral("\U0001F600").repeated(69) +
               QStringLiteral("\nAT611904300234573201\nEUR1254.50");
}

void TestEpcPayload::payload()
{
    QFETCH(Issue, issue);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    // An empty optional means refused; the QVERIFY2 below names that case instead of failing on
    // the dereference.
    const std::optional<QString> payload = epcPayload(fieldsOf(issue), separator);
    QVERIFY2(payload.has_value(), "no code made");
    QCOMPARE(*payload, expected);
    // The byte limit is checked apart from the expected text, and a failure prints the actual byte
    // count.
    QVERIFY2(payload->toUtf8().size() <= 331,
             qPrintable(QString::number(payload->toUtf8().size())));
}

// Same input as the row that cuts to 44 euro signs, compared as UTF-8 bytes so the encoded form is
// checked as well as the QString.
void TestEpcPayload::cutPayloadBytes()
{
    Issue issue;
    issue.name = QStringList{QString(70, u'\u00E4')};
    issue.kind.clear();
    issue.number = QString(140, u'\u20AC');
    const std::optional<QString> payload = epcPayload(fieldsOf(issue), point);
    QVERIFY2(payload.has_value(), "no code made");

    // 330 bytes: 23 before the name, 70 times C3 A4, 35 up to the remittance, 44 times E2 82 AC.
    const QByteArray expected =
        "BCD\n002\n1\nSCT\nBKAUATWW\n"
        "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
        "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
        "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
        "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
        "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
        "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
        "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
        "\nAT611904300234573201\nEUR1254.50\n\n\n"
        "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
        "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
        "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
        "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
        "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
        "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
        "\xE2\x82\xAC\xE2\x82\xAC";
    QCOMPARE(payload->toUtf8(), expected);
}

void TestEpcPayload::refused_data()
{
    QTest::addColumn<Issue>("issue");
    QTest::addColumn<QChar>("separator");

    const Issue full;
    Issue issue = full;
    // Each row below changes one thing from the valid default, so that one thing alone causes the
    // refusal.
    issue.iban.clear();
    QTest::newRow("no IBAN") << issue << point;

    issue = full;
    issue.iban = QStringLiteral("AT62 1904 3002 3457 3201");
    // Same IBAN as the default but with other check digits, so only the check-digit test can
    // reject it.
    QTest::newRow("bad check digits") << issue << point;

    issue = full;
    issue.iban = QStringLiteral("12345678");
    QTest::newRow("domestic account number") << issue << point;

    // Check digits that hold, refused as the e-invoice check refuses them.
    issue = full;
    issue.iban = QStringLiteral("XY41123456789012345678901234567890");
    QTest::newRow("IBAN of no country") << issue << point;

    issue = full;
    issue.iban = QStringLiteral("AT0919043002345732");
    QTest::newRow("IBAN too short for its country") << issue << point;

    issue = full;
    issue.currency = QStringLiteral("USD");
    // Only euro amounts are accepted; USD is refused.
    QTest::newRow("other currency") << issue << point;

    // The customer would pay the sum the issuer owes them.
    issue = full;
    issue.type = QStringLiteral("381");
    QTest::newRow("credit note") << issue << point;

    issue = full;
    issue.currency.clear();
    QTest::newRow("no currency") << issue << point;

    issue = full;
    // The currency must be the code or the sign alone; longer words and both together are refused.
    issue.currency = QStringLiteral("EURO");
    QTest::newRow("EURO") << issue << point;

    issue = full;
    issue.currency = QStringLiteral("EUR \u20AC");
    QTest::newRow("code and sign together") << issue << point;

    // Totals refused: empty, zero, below a cent, negative, over the largest, with nonzero third
    // decimals, exponent overflow, plain text, with currency attached, or with a grouping
    // separator.
    const QStringList badTotals{QString(),
                                QStringLiteral("0"),
                                QStringLiteral("0.00"),
                                QStringLiteral("0.004"),
                                QStringLiteral("-12.50"),
                                QStringLiteral("1000000000.00"),
                                QStringLiteral("999999999.995"),
                                QStringLiteral("12.345"),
                                QStringLiteral("1E10"),
                                QStringLiteral("abc"),
                                QStringLiteral("12.50 EUR"),
                                QStringLiteral("\u20AC 12.50"),
                                QStringLiteral("1,254.50"),
                                QStringLiteral("Error")};
    for (const QString &total : badTotals) {
        issue = full;
        issue.total = total;
        // addRow formats each row's name from the total; the empty total gives a row named total
        // with empty quotes.
        QTest::addRow("total \"%s\"", qPrintable(total)) << issue << point;
    }

    issue = full;
    issue.total = QStringLiteral("1254.50");
    // The same text that the point locale accepts is refused when the locale's separator is a
    // comma.
    QTest::newRow("point in a comma locale") << issue << comma;

    issue = full;
    issue.total = QStringLiteral("1.254,50");
    // Grouping separators are refused even when the decimal separator matches.
    QTest::newRow("grouped in a comma locale") << issue << comma;

    issue = full;
    issue.name.clear();
    QTest::newRow("no name") << issue << point;

    issue = full;
    // The first name line must not be blank, even when a later line is filled.
    issue.name = QStringList{QStringLiteral("  "), QStringLiteral("Hofer Software GmbH")};
    QTest::newRow("first name line blank") << issue << point;
}

void TestEpcPayload::refused()
{
    QFETCH(Issue, issue);
    QFETCH(QChar, separator);

    const std::optional<QString> payload = epcPayload(fieldsOf(issue), separator);
    // If a payload is made anyway, its text is printed with the failure.
    QVERIFY2(!payload.has_value(), qPrintable(payload.value_or(QString())));
}

// No application object is created; these tests only call a function.
QTEST_APPLESS_MAIN(TestEpcPayload)
#include "tst_epcpayload.moc"
