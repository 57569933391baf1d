/*
 * Drives reviewEInvoice over the sample invoice from SampleInvoice.h. Each test copies the sample,
 * edits a few fields, reviews it under the EN 16931 or XRechnung profile in a given locale, and
 * checks the returned problems, the built invoice and the figures. Each refusal row expects its
 * exact list of sentences, in order, and no built invoice, so one edit must provoke only its own
 * complaint. Edits that would otherwise set off further complaints, such as removing VAT, also
 * reset the lines and the total that depend on them. The locale decides how amounts appear in the
 * expected sentences.
 */
#include "SampleInvoice.h"
#include "einvoice/EInvoiceCheck.h"

#include <QTest>

#include <functional>

using namespace tv;

using Change = std::function<void(InvoiceFields &)>;
// Registers the edit type with Qt's meta-type system so that a QTest data column can hold it and
// QFETCH can read it back.
Q_DECLARE_METATYPE(Change)

namespace {

// Swaps in the whole LineDetails of one line, so any field not given in the braces is reset to its
// default. The edited copy must be written back with setEInvoice for the change to take effect.
void setLine(InvoiceFields &fields, int item, const LineDetails &line)
{
    EInvoiceData data = fields.eInvoice();
    data.setLine(item, line);
    fields.setEInvoice(data);
}

// The sample without VAT: no rates, no VAT line, total 4,152.00.
void withoutVat(InvoiceFields &fields, const QString &treatment)
{
    setLine(fields, 1, {});
    setLine(fields, 2, {});
    setLine(fields, 4, {});
    fields.setText(Field::I_Zeile4_N, QString());
    fields.setText(Field::I_Zeile4_W, QString());
    fields.setText(Field::I_Total, "4152.00");
    setPage(fields, EInvoiceField::VatTreatment, treatment);
}

} // namespace

// Each slot is a Qt Test case; every _data slot fills a table whose rows the slot of the same name
// runs one at a time.
class TestEInvoiceCheck : public QObject
{
    Q_OBJECT

private slots:
    void sampleIsValid();
    void refusals_data();
    void refusals();
    void quantityAboveZero_data();
    void quantityAboveZero();
    void ibanAsWritten_data();
    void ibanAsWritten();
    void figuresPerRate();
    void figuresWithoutVat();
};

void TestEInvoiceCheck::sampleIsValid()
{
    const EInvoiceReview review =
        reviewEInvoice(sampleInvoice(), EInvoiceProfile::En16931, QLocale(QLocale::English));
    QCOMPARE(review.problems, QStringList());
    QVERIFY(review.invoice.has_value());
    QCOMPARE(review.invoice->items.size(), std::size_t(2));
    QCOMPARE(review.invoice->seller.contact, QStringLiteral("Erika Mustermann"));
    QCOMPARE(review.invoice->buyer.addressLines,
             QStringList({QStringLiteral("Einkauf"), QStringLiteral("Marienplatz 2")}));
    QCOMPARE(review.invoice->issueDate, QDate(2026, 12, 14));
    QCOMPARE(review.invoice->iban, QStringLiteral("DE02120300000000202051"));
}

void TestEInvoiceCheck::refusals_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("xrechnung");
    QTest::addColumn<QStringList>("sentences");

    // xrechnung defaults to false, so only the rows that pass true as their last argument are
    // reviewed under the XRechnung profile.
    const auto row = [](const char *name, Change change, QStringList sentences,
                        bool xrechnung = false) {
        QTest::newRow(name) << change << xrechnung << sentences;
    };
    // Builds an edit that sets one text field. The value is captured by copy, so the lambda still
    // holds it after the argument is gone.
    const auto field = [](Field which, const QString &value) {
        return [which, value](InvoiceFields &f) { f.setText(which, value); };
    };

    // The expected sentences are written in en_US form, hence 4,152.00 with a comma for thousands
    // and a point for cents.
    row("two-digit year", field(Field::I_InvoiceDate, "14.12.26"),
        {"The date \"14.12.26\" has a two-digit year: write 14.12.2026."});
    row("no such day", field(Field::I_InvoiceDate, "31.02.2026"),
        {"The date \"31.02.2026\" is not a date (Invoice Details page)."});
    row("no date", field(Field::I_InvoiceDate, ""),
        {"The invoice has no date (Invoice Details page)."});
    // Lowering the VAT by a cent and the total with it keeps the total equal to the sum, so only
    // the VAT line is refused: 19 % of 4,152.00 is exactly 788.88.
    row("VAT line off by a cent",
        [](InvoiceFields &f) {
            f.setText(Field::I_Zeile4_W, "788.87");
            f.setText(Field::I_Total, "4940.87");
        },
        {"Line 4 (VAT 19 %) holds 788.87; 19 % of 4,152.00 is 788.88."});
    // The lines sum to 3,000.00 + 1,152.00 + 788.88 = 4,940.88, one cent under the total given.
    row("total not the sum", field(Field::I_Total, "4940.89"),
        {"The total 4,940.89 is not the sum of the lines, 4,940.88."});
    row("no total", field(Field::I_Total, ""),
        {"The invoice has no total (Invoice Details page)."});
    row("total no amount", field(Field::I_Total, "about 5000"),
        {"The total \"about 5000\" is not an amount."});
    row("customer country no country", field(Field::C_Country, "Bavaria"),
        {"The customer's country \"Bavaria\" is not a country."});
    // Sets the customer's e-mail on the E-Invoice page. The second use shows that the value is
    // trimmed of its outer blanks before the message quotes it.
    const auto buyerEmail = [](const QString &value) {
        return [value](InvoiceFields &f) { setPage(f, EInvoiceField::BuyerEmail, value); };
    };
    // A mail link with query options is refused as a whole; no address is taken out of it.
    row("customer e-mail a mail link with options",
        buyerEmail("mailto:a@b.example?attach=/etc/shadow&bcc=x@y.example"),
        {"The customer's e-mail \"mailto:a@b.example?attach=/etc/shadow&bcc=x@y.example\" is "
         "not a plain e-mail address (E-Invoice page)."});
    row("customer e-mail without @", buyerEmail(" einkauf.kunde.example "),
        {"The customer's e-mail \"einkauf.kunde.example\" is not a plain e-mail address "
         "(E-Invoice page)."});
    // withoutVat removes VAT first, so under treatment AE the missing customer VAT ID is the only
    // complaint.
    row("reverse charge without customer VAT ID",
        [](InvoiceFields &f) {
            withoutVat(f, "AE");
            f.setText(Field::C_ATU, "");
        },
        {"A reverse-charge invoice needs the customer's VAT ID (Customer page)."});
    // Dropping the VAT line and lowering the total to the net keeps the sum right. The check must
    // therefore notice on its own that 788.88 of VAT is owed on the 19 % items.
    row("VAT missing",
        [](InvoiceFields &f) {
            f.setText(Field::I_Zeile4_N, "");
            f.setText(Field::I_Zeile4_W, "");
            f.setText(Field::I_Total, "4152.00");
        },
        {"The VAT of 19 % (788.88) is not on the invoice: add a line for it."});
    row("VAT line of another rate",
        [](InvoiceFields &f) {
            setLine(f, 4, {"", "", "", "7", "", ""});
        },
        {"Line 4 holds the VAT of 7 %, but no item is at 7 %.",
         "The VAT of 19 % (788.88) is not on the invoice: add a line for it."});
    row("two VAT lines for one rate",
        [](InvoiceFields &f) {
            f.setText(Field::I_Zeile5_N, "VAT 19 %");
            f.setText(Field::I_Zeile5_W, "788.88");
            setLine(f, 5, {"", "", "", "19", "", ""});
            f.setText(Field::I_Total, "5729.76");
        },
        {"Lines 4 and 5 both hold the VAT of 19 %."});
    row("rate and VAT on one line",
        [](InvoiceFields &f) {
            setLine(f, 4, {"", "", "19", "19", "", ""});
        },
        {"Line 4 has both a VAT rate and a VAT amount."});
    // An empty list of name lines counts as no name; the issuer row below does the same with a
    // single empty line.
    row("customer has no name", [](InvoiceFields &f) { f.setLines(Field::C_Name, {}); },
        {"The customer has no name (Customer page)."});
    row("customer VAT ID without country", field(Field::C_ATU, "987654321"),
        {"The customer's VAT ID \"987654321\" does not start with a country code (Customer "
         "page)."});
    row("issuer has no name", [](InvoiceFields &f) { f.setLines(Field::Me_Name, {""}); },
        {"The issuer has no name (Issuer page)."});
    row("issuer country empty", field(Field::Me_Country, ""),
        {"The issuer's country is empty (Issuer page)."});
    row("issuer country no country", field(Field::Me_Country, "Atlantis"),
        {"The issuer's country \"Atlantis\" is not a country."});
    row("issuer VAT ID without country", field(Field::Me_ATU, "123456789"),
        {"The issuer's VAT ID \"123456789\" does not start with a country code (Issuer page)."});
    // With the VAT ID cleared and no tax number in the sample, the issuer lacks both. The export
    // row below supplies a tax number to show that an export still needs the VAT ID.
    row("issuer without VAT ID or tax number", field(Field::Me_ATU, ""),
        {"The issuer needs a VAT ID (Issuer page) or a tax number (E-Invoice page)."});
    row("export without issuer VAT ID",
        [](InvoiceFields &f) {
            withoutVat(f, "G");
            f.setText(Field::Me_ATU, "");
            setPage(f, EInvoiceField::SellerTaxNumber, "12/345/67890");
        },
        {"An export invoice needs the issuer's VAT ID (Issuer page)."});
    // Only the check digits differ from the sample's IBAN, and the message quotes the IBAN as
    // typed, blanks kept.
    row("IBAN check digits wrong", field(Field::Me_IBAN, "DE03 1203 0000 0000 2020 51"),
        {"The IBAN \"DE03 1203 0000 0000 2020 51\" is not valid (Issuer page)."});
    // Check digits that hold, refused as the payment code refuses them (tst_epcpayload).
    row("IBAN of no country", field(Field::Me_IBAN, "XY41123456789012345678901234567890"),
        {"The IBAN \"XY41123456789012345678901234567890\" is not valid (Issuer page)."});
    row("IBAN too short for its country", field(Field::Me_IBAN, "AT0919043002345732"),
        {"The IBAN \"AT0919043002345732\" is not valid (Issuer page)."});
    row("BIC too short", field(Field::Me_BIC, "BYLADE"),
        {"The BIC \"BYLADE\" is not valid (Issuer page)."});
    // A number made only of a blank counts as no number.
    row("no number", field(Field::I_InvoiceNumber, " "),
        {"The invoice has no number (Invoice Details page)."});
    row("no currency", field(Field::I_Currency, ""),
        {"The invoice has no currency (Invoice Details page)."});
    row("currency no currency", field(Field::I_Currency, "Taler"),
        {"The currency \"Taler\" is not a currency: write its code, e.g. EUR."});
    row("no line items",
        [](InvoiceFields &f) {
            for (const Field item : {Field::I_Zeile1_N, Field::I_Zeile1_W, Field::I_Zeile2_N,
                                     Field::I_Zeile2_W, Field::I_Zeile4_N, Field::I_Zeile4_W})
                f.setText(item, "");
            f.setText(Field::I_Total, "0.00");
        },
        {"The invoice has no line items (Invoice Details page)."});
    // An amount with a currency word, or with a third decimal, is refused and quoted as written.
    row("amount no amount", field(Field::I_Zeile2_W, "1152 EUR"),
        {"Line 2's amount \"1152 EUR\" is not an amount."});
    row("amount with three decimals", field(Field::I_Zeile2_W, "1152.005"),
        {"Line 2's amount \"1152.005\" has more than two decimals."});
    row("item without text", field(Field::I_Zeile2_N, ""), {"Line 2 has no text."});
    row("item without amount", field(Field::I_Zeile2_W, ""), {"Line 2 has no amount."});
    row("item without rate", [](InvoiceFields &f) { setLine(f, 2, {}); },
        {"Line 2 has no VAT rate (E-Invoice page)."});
    row("rate no rate",
        [](InvoiceFields &f) {
            setLine(f, 2, {"", "", "19%", "", "", ""});
        },
        {"Line 2's VAT rate \"19%\" is not a rate."});
    row("rate of 0 at standard rates",
        [](InvoiceFields &f) {
            setLine(f, 2, {"", "", "0", "", "", ""});
        },
        {"Line 2 has a VAT rate of 0 %: choose the VAT treatment that applies (E-Invoice page).",
         "Line 4 (VAT 19 %) holds 788.88; 19 % of 3,000.00 is 570.00."});
    // The first field is the quantity; a unit written into it, or a zero as in the next row, makes
    // it no number above 0.
    row("quantity no number",
        [](InvoiceFields &f) {
            setLine(f, 1, {"14 h", "", "19", "", "", ""});
        },
        {"Line 1's quantity \"14 h\" is not a number above 0."});
    row("quantity zero",
        [](InvoiceFields &f) {
            setLine(f, 1, {"0.0", "", "19", "", "", ""});
        },
        {"Line 1's quantity \"0.0\" is not a number above 0."});
    row("unit no code",
        [](InvoiceFields &f) {
            // The second field is the unit, and it must be a code rather than a word.
            setLine(f, 1, {"14", "hours", "19", "", "", ""});
        },
        {"Line 1's unit \"hours\" is not a unit code such as HUR or C62."});
    row("unit price no price",
        [](InvoiceFields &f) {
            // The fifth field is the unit price; a currency suffix here, or a minus sign in the
            // next row, makes it no price.
            setLine(f, 1, {"20", "HUR", "19", "", "150 EUR", ""});
        },
        {"Line 1's unit price \"150 EUR\" is not a price."});
    row("negative unit price",
        [](InvoiceFields &f) {
            setLine(f, 1, {"20", "HUR", "19", "", "-150.00", ""});
        },
        {"Line 1's unit price \"-150.00\" is not a price."});
    row("unit price without quantity",
        [](InvoiceFields &f) {
            setLine(f, 1, {"", "", "19", "", "150.00", ""});
        },
        {"Line 1 has a unit price but no quantity."});
    row("amount not quantity times unit price",
        [](InvoiceFields &f) {
            setLine(f, 1, {"20", "HUR", "19", "", "149.99", ""});
        },
        {"Line 1's amount 3,000.00 is not its quantity times its unit price, 2,999.80."});
    row("a line after the fifth is checked",
        [](InvoiceFields &f) {
            f.setLineItem(7, LineItem{"Hosting", "", {"", "", "19", "", "", ""}});
        },
        {"Line 7 has no amount."});
    // In these rows type 381 makes a credit note, which is refused without the number of the
    // invoice it credits.
    row("credit note without the credited invoice",
        [](InvoiceFields &f) { setPage(f, EInvoiceField::Type, "381"); },
        {"A credit note needs the number of the invoice it credits (E-Invoice page)."});
    // Negating every amount keeps the sums consistent at -4,940.88, so the sign is the only
    // complaint.
    row("credit note of negative amounts",
        [](InvoiceFields &f) {
            setPage(f, EInvoiceField::Type, "381");
            setPage(f, EInvoiceField::PrecedingInvoice, "16");
            f.setText(Field::I_Zeile1_W, "-3000.00");
            f.setText(Field::I_Zeile2_W, "-1152.00");
            f.setText(Field::I_Zeile4_W, "-788.88");
            f.setText(Field::I_Total, "-4940.88");
        },
        {"A credit note states its amounts as positive figures; its type already says that the "
         "money goes to the customer."});
    row("credit note of one negative line",
        [](InvoiceFields &f) {
            setPage(f, EInvoiceField::Type, "381");
            setPage(f, EInvoiceField::PrecedingInvoice, "16");
            f.setText(Field::I_Zeile1_W, "-3000.00");
        },
        {"Line 4 (VAT 19 %) holds 788.88; 19 % of -1,848.00 is -351.12.",
         "The total 4,940.88 is not the sum of the lines, -1,059.12.",
         "A credit note states its amounts as positive figures; its type already says that the "
         "money goes to the customer."});
    row("preceding invoice's date not a date",
        [](InvoiceFields &f) { setPage(f, EInvoiceField::PrecedingDate, "01.02.2012"); },
        {"The date of the preceding invoice \"01.02.2012\" is not a date (E-Invoice page)."});
    row("type unknown", [](InvoiceFields &f) { setPage(f, EInvoiceField::Type, "999"); },
        {"The type \"999\" is not one of 380, 381, 384 and 326."});
    row("treatment unknown", [](InvoiceFields &f) { setPage(f, EInvoiceField::VatTreatment, "Z"); },
        {"The VAT treatment \"Z\" is not one of S, E, AE, K, G and O."});
    // Treatment E with no exemption reason; figuresWithoutVat below adds the reason and passes.
    row("exempt without reason", [](InvoiceFields &f) { withoutVat(f, "E"); },
        {"A VAT-exempt invoice needs the reason for the exemption (E-Invoice page)."});
    row("exempt with a VAT line",
        [](InvoiceFields &f) {
            setPage(f, EInvoiceField::VatTreatment, "O");
            setLine(f, 1, {});
            setLine(f, 2, {});
        },
        {"Line 4 holds VAT, but the invoice is without VAT."});
    row("exempt item with a rate",
        [](InvoiceFields &f) {
            withoutVat(f, "O");
            setLine(f, 1, {"", "", "19", "", "", ""});
        },
        {"Line 1 has a VAT rate of 19 %, but the invoice is without VAT."});
    // The customer gets country AT and an ATU number, so the delivery date or service period is
    // the only thing missing.
    row("intra-community without delivery date",
        [](InvoiceFields &f) {
            withoutVat(f, "K");
            f.setText(Field::C_Country, "AT");
            f.setText(Field::C_ATU, "ATU12345678");
        },
        {"An intra-community supply needs the delivery date or the service period (E-Invoice "
         "page)."});
    // February has no 30th day, even in ISO form.
    row("due date no date",
        [](InvoiceFields &f) { setPage(f, EInvoiceField::DueDate, "2027-02-30"); },
        {"The due date \"2027-02-30\" is not a date (E-Invoice page)."});
    row("period backwards",
        [](InvoiceFields &f) {
            setPage(f, EInvoiceField::PeriodStart, "2026-12-01");
            setPage(f, EInvoiceField::PeriodEnd, "2026-11-30");
        },
        {"The service period ends before it starts."});
    row("correction without its invoice",
        [](InvoiceFields &f) { setPage(f, EInvoiceField::Type, "384"); },
        {"A corrected invoice needs the number of the invoice it corrects (E-Invoice page)."});
    // Clearing the payment text leaves the sample's positive amount due with neither a due date
    // nor a payment text.
    row("amount due without due date or payment text", field(Field::I_PleasePayHere, ""),
        {"A positive amount due needs a due date (E-Invoice page) or a payment text (Invoice "
         "Details page)."});

    // XRechnung: the sample has neither buyer reference nor the customer's e-mail.
    const Change xrechnungReady = [](InvoiceFields &f) {
        // Supplies the two things the sample lacks for XRechnung, so each row built with then()
        // fails only on its own edit.
        setPage(f, EInvoiceField::BuyerReference, "04011000-12345-67");
        setPage(f, EInvoiceField::BuyerEmail, "rechnung@kunde.example");
    };
    // Runs xrechnungReady before the row's own edit, so the edit can overwrite what it set, as the
    // two-e-mails row does.
    const auto then = [xrechnungReady](Change change) {
        return [xrechnungReady, change](InvoiceFields &f) {
            xrechnungReady(f);
            change(f);
        };
    };
    // The untouched sample under XRechnung draws both missing-field sentences, with the buyer
    // reference first.
    row(
        "XRechnung without buyer reference or customer e-mail", [](InvoiceFields &) {},
        {"An XRechnung needs the buyer reference, for public buyers the Leitweg-ID (E-Invoice "
         "page).",
         "An XRechnung needs the customer's e-mail (E-Invoice page)."},
        true);
    // Two addresses separated by a blank are not one plain address.
    row("XRechnung with two customer e-mails", then([](InvoiceFields &f) {
            setPage(f, EInvoiceField::BuyerEmail, "a@kunde.example b@kunde.example");
        }),
        {"The customer's e-mail \"a@kunde.example b@kunde.example\" is not a plain e-mail "
         "address (E-Invoice page)."},
        true);
    row("XRechnung without issuer phone", then(field(Field::Me_Phone, "")),
        {"An XRechnung needs the issuer's phone number (Issuer page)."}, true);
    row("XRechnung without issuer e-mail", then(field(Field::Me_Email, "")),
        {"An XRechnung needs the issuer's e-mail (Issuer page)."}, true);
    row("XRechnung without IBAN", then(field(Field::Me_IBAN, "")),
        {"An XRechnung needs the IBAN for the payment (Issuer page)."}, true);
    // Clearing only the city is enough for the city-and-ZIP sentence; the customer row below
    // clears only the ZIP.
    row("XRechnung without issuer city", then(field(Field::Me_City, "")),
        {"An XRechnung needs the issuer's city and ZIP code (Issuer page)."}, true);
    row("XRechnung without customer ZIP", then(field(Field::C_ZIP, "")),
        {"An XRechnung needs the customer's city and ZIP code (Customer page)."}, true);
}

// Runs one row. A fresh sample for each row keeps edits from leaking between rows, and any
// problem, even a single one, must leave review.invoice empty.
void TestEInvoiceCheck::refusals()
{
    QFETCH(Change, change);
    QFETCH(bool, xrechnung);
    QFETCH(QStringList, sentences);

    InvoiceFields fields = sampleInvoice();
    change(fields);
    // en_US sets the thousands comma and decimal point that the expected sentences are written
    // with.
    const EInvoiceReview review =
        reviewEInvoice(fields, xrechnung ? EInvoiceProfile::XRechnung : EInvoiceProfile::En16931,
                       QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(review.problems, sentences);
    QVERIFY(!review.invoice.has_value());
}

// A quantity is above 0 when any of its digits is; zeros before or after the point decide
// nothing.
void TestEInvoiceCheck::quantityAboveZero_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("half an hour") << QStringLiteral("0.5") << true;
    QTest::newRow("zeros before the last digit") << QStringLiteral("0.005") << true;
    QTest::newRow("ten, its last digit 0") << QStringLiteral("10") << true;
    QTest::newRow("a digit 1 to 9 only after the zeros") << QStringLiteral("00.90") << true;
    QTest::newRow("zeros without a point") << QStringLiteral("000") << false;
    QTest::newRow("zeros on both sides of the point") << QStringLiteral("00.000") << false;
}

void TestEInvoiceCheck::quantityAboveZero()
{
    QFETCH(QString, quantity);
    QFETCH(bool, accepted);

    InvoiceFields fields = sampleInvoice();
    setLine(fields, 1, {quantity, "", "19", "", "", ""});
    const EInvoiceReview review = reviewEInvoice(fields, EInvoiceProfile::En16931,
                                                 QLocale(QLocale::English, QLocale::UnitedStates));
    // The expected refusal quotes the quantity exactly as typed.
    const QStringList refused{
        QStringLiteral("Line 1's quantity \"%1\" is not a number above 0.").arg(quantity)};
    QCOMPARE(review.problems, accepted ? QStringList() : refused);
    QCOMPARE(review.invoice.has_value(), accepted);
}

// What the payment code accepts (tst_epcpayload), the check accepts, and the e-invoice
// carries the IBAN without blanks.
void TestEInvoiceCheck::ibanAsWritten_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("iban");

    // U+00A0 no-break spaces are stripped like ordinary blanks.
    QTest::newRow("grouped with no-break spaces")
        << QStringLiteral("AT61\u00A01904\u00A03002\u00A03457\u00A03201")
        << QStringLiteral("AT611904300234573201");
    // Lower-case letters come out upper-case in the invoice.
    QTest::newRow("blanks, lower case") << QStringLiteral("gb82 west 1234 5698 7654 32")
                                        << QStringLiteral("GB82WEST12345698765432");
}

void TestEInvoiceCheck::ibanAsWritten()
{
    QFETCH(QString, typed);
    QFETCH(QString, iban);

    InvoiceFields fields = sampleInvoice();
    fields.setText(Field::Me_IBAN, typed);
    const EInvoiceReview review =
        reviewEInvoice(fields, EInvoiceProfile::En16931, QLocale(QLocale::English));
    QCOMPARE(review.problems, QStringList());
    QVERIFY(review.invoice.has_value());
    QCOMPARE(review.invoice->iban, iban);
}

void TestEInvoiceCheck::figuresPerRate()
{
    // Figures come out even while the check fails: 7 % of 10.00 (10.50 and -0.50) is 0.70,
    // 19 % of 1,250.25 is 237.5475, so 237.55; the VAT line has no amount yet.
    InvoiceFields fields = sampleInvoice();
    // In the German locale the comma is the decimal separator, so 10,50 reads as 10.50.
    fields.setText(Field::I_Zeile1_W, "10,50");
    fields.setText(Field::I_Zeile2_W, "1250,25");
    fields.setText(Field::I_Zeile3_N, "Book");
    fields.setText(Field::I_Zeile3_W, "-0,50");
    setLine(fields, 1, {"", "", "7", "", "", ""});
    setLine(fields, 3, {"", "", "7", "", "", ""});
    fields.setText(Field::I_Zeile4_W, "");
    const EInvoiceReview review =
        reviewEInvoice(fields, EInvoiceProfile::En16931, QLocale(QLocale::German));
    // RateFigures hold the rate in hundredths of a percent and the net and VAT in cents: 700 is 7
    // %, 1000 is 10.00 and 70 is 0.70.
    QCOMPARE(review.figures.rates.size(), std::size_t(2));
    QCOMPARE(review.figures.rates[0], (RateFigures{700, 1000, 70}));
    QCOMPARE(review.figures.rates[1], (RateFigures{1900, 125025, 23755}));
    // The totals add up the groups: net 1,000 + 125,025 = 126,025 cents, VAT 70 + 23,755 = 23,825,
    // and gross 126,025 + 23,825 = 149,850.
    QCOMPARE(review.figures.net, 126025);
    QCOMPARE(review.figures.vat, 23825);
    QCOMPARE(review.figures.gross, 149850);
    QCOMPARE(review.problems, QStringList{"Line 4 has no amount."});
}

// Treatment E with a reason passes and leaves one group at rate 0: net 4,152.00, no VAT, so gross
// equals net.
void TestEInvoiceCheck::figuresWithoutVat()
{
    InvoiceFields fields = sampleInvoice();
    withoutVat(fields, "E");
    setPage(fields, EInvoiceField::ExemptionReason, "§ 19 UStG");
    const EInvoiceReview review =
        reviewEInvoice(fields, EInvoiceProfile::En16931, QLocale(QLocale::English));
    QCOMPARE(review.problems, QStringList());
    QCOMPARE(review.figures.rates.size(), std::size_t(1));
    QCOMPARE(review.figures.rates[0], (RateFigures{0, 415200, 0}));
    QCOMPARE(review.figures.gross, 415200);
}

// Runs the tests without a GUI application object; the moc include supplies the Q_OBJECT code for
// the class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestEInvoiceCheck)
#include "tst_einvoicecheck.moc"
