/*
 * Tests loading an invoice file the way Open does: DocumentCommands::load fills fake editors, and
 * each test then checks the fields, the chosen style sheet and signature, the caret and the
 * message boxes. Every test gives FakeEditors its style and signature lists and lets
 * ScriptedMessages capture the boxes. It then loads a fixture and compares the results. Rows that
 * depend on the locale set the default QLocale, which cleanup puts back to C after each test.
 * Reader errors are expected to leave the load as XmlError, while problems with the file or its
 * format end in a warning box.
 */
#include "base/Texts.h"
#include "document/SameText.h"
#include "operations/DocumentCommands.h"
#include "operations/InvoiceLoader.h"
#include "operations/OutputCommands.h"
#include "platform/MessageDialog.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/Reports.h"
#include "support/ScriptedMessages.h"
#include "xml/XmlReader.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tv;

namespace {

// Loads as Open does: the file's fields into the editors, with the notices shown.
void loadInvoice(FakeEditors &editors, const QString &path)
{
    // The window and installation are built anew on each call and die with it, so the editors
    // passed in are what the tests inspect afterwards.
    FakeCommandWindow window;
    const Installation installation;
    DocumentCommands(editors, window, installation).load(path);
}

} // namespace

namespace {

// variants expects the invoice date to equal this value after every load, failed loads included.
const QString today = FakeEditors::clearedDate();

// Joins the build-time test data path, the load subfolder and the name. Nothing checks that the
// file exists, which the missing-file row relies on.
QString fixture(const QString &name)
{
    return QStringLiteral(TALLYVANE_TEST_DATA "/load/") + name;
}

} // namespace

class TestInvoiceLoader : public QObject
{
    Q_OBJECT

private slots:
    // Tests that set a default locale would otherwise leak it into later tests, where the written
    // amounts and the name comparisons depend on the locale.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void variants_data();
    void variants();
    void fullInvoice_data();
    void fullInvoice();
    void linesAfterTheFifthAndPrices_data();
    void linesAfterTheFifthAndPrices();
    void noticesSeeTheFieldsOfTheirStep();
    void readerErrorsEscapeWithFieldsReset_data();
    void readerErrorsEscapeWithFieldsReset();
    void notARegularFile_data();
    void notARegularFile();
    void namesCompareIgnoringCaseOnly_data();
    void namesCompareIgnoringCaseOnly();
};

// Each row gives a fixture, the style and signature lists on offer and the boxes expected in
// order. It also gives the style, signature, kind and customer name the editors must show
// afterwards. An empty kind and name mean no field was filled from the file, as in the first three
// rows.
void TestInvoiceLoader::variants_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QStringList>("signatures");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("customerName");

    const QStringList standard{QStringLiteral("Standard.xsl")};
    const QStringList noSignature{QStringLiteral("<no signature>")};
    const QStringList withSign{QStringLiteral("<no signature>"), QStringLiteral("sign.png")};

    // The system's error text follows the fixed warning after a line break. Style and signature
    // fall back to the only entries offered.
    QTest::newRow("missing file")
        << fixture("does-not-exist.xml") << standard << noSignature
        << QStringList{"Warning [Warning]: The following error occurred while loading:\n"
                       "No such file or directory"}
        << "Standard.xsl"
        << "<no signature>"
        << "" << QStringList();
    QTest::newRow("root not Invoice")
        << fixture("wrong-root.xml") << standard << noSignature
        << QStringList{"Warning [Warning]: The file could not be loaded due to format errors "
                       "(The main data tag is missing)."}
        << "Standard.xsl"
        << "<no signature>"
        << "" << QStringList();
    QTest::newRow("no style-sheet instruction")
        << fixture("no-instruction.xml") << standard << noSignature
        << QStringList{"Warning [Warning]: The file could not be loaded due to format errors "
                       "(File format error within the header)."}
        << "Standard.xsl"
        << "<no signature>"
        << "" << QStringList();
    // Lower-case names still match: the style resolves to Standard.xsl from a two-entry list and
    // sign.png is found. This relies on the case-blind comparison that
    // namesCompareIgnoringCaseOnly tests.
    QTest::newRow("names in other letter case, backslashes in href")
        << fixture("lower-case.xml") << QStringList{"Blue.xsl", "Standard.xsl"} << withSign
        << QStringList() << "Standard.xsl"
        << "sign.png"
        << "Credit note" << QStringList{"Smith"};
    // The unknown style is replaced by the first entry, First.xsl. variants selects the last entry
    // before loading, so the replacement ignores the current selection.
    QTest::newRow("style sheet not in the list")
        << fixture("unknown-style.xml") << QStringList{"First.xsl", "Standard.xsl"} << noSignature
        << QStringList{"Information [Information]: The style sheet \"Gone.xsl\" is not available. "
                       "It was replaced by \"First.xsl\"."}
        << "First.xsl"
        << "<no signature>"
        << "Invoice" << QStringList{"Smith"};
    // A missing href is reported as an empty style name and replaced like any unknown one.
    QTest::newRow("instruction without href")
        << fixture("no-href.xml") << standard << noSignature
        << QStringList{"Information [Information]: The style sheet \"\" is not available. It was "
                       "replaced by \"Standard.xsl\"."}
        << "Standard.xsl"
        << "<no signature>"
        << "Invoice" << QStringList();
    // When the list holds only <no style sheet>, that entry is the replacement.
    QTest::newRow("only <no style sheet> after a start without style sheets")
        << fixture("template.xml") << QStringList{"<no style sheet>"} << noSignature
        << QStringList{"Information [Information]: The style sheet \"Standard.xsl\" is not "
                       "available. It was replaced by \"<no style sheet>\"."}
        << "<no style sheet>"
        << "<no signature>"
        << "Invoice" << QStringList();
    // An unknown signature brings a Warning, not an Information box, and the signature becomes <no
    // signature>.
    QTest::newRow("signature not in the list")
        << fixture("unknown-signature.xml") << standard << withSign
        << QStringList{"Warning [Warning]: The signature file \"old.png\" is currently "
                       "unavailable. Therefore, the signature is set to \"<no signature>\"."}
        << "Standard.xsl"
        << "<no signature>"
        << "Invoice" << QStringList();
    // An empty signature in the file selects <no signature> without any notice, even though
    // sign.png is offered.
    QTest::newRow("empty signature, silently none")
        << fixture("template.xml") << standard << withSign << QStringList() << "Standard.xsl"
        << "<no signature>"
        << "Invoice" << QStringList();
    // Sign.png and sign.png both match the file's name when case is ignored. The later entry in
    // the list, sign.png, is the one selected.
    QTest::newRow("several signatures equal: the last is taken")
        << fixture("lower-case.xml") << standard
        << QStringList{"<no signature>", "Sign.png", "sign.png", "other.png"} << QStringList()
        << "Standard.xsl"
        << "sign.png"
        << "Credit note" << QStringList{"Smith"};
}

void TestInvoiceLoader::variants()
{
    QFETCH(QString, file);
    QFETCH(QStringList, styles);
    QFETCH(QStringList, signatures);
    QFETCH(QStringList, messages);
    QFETCH(QString, style);
    QFETCH(QString, signature);
    QFETCH(QString, kind);
    QFETCH(QStringList, customerName);

    FakeEditors editors;
    editors.styles = styles;
    editors.signatures = signatures;
    // Left over from an earlier invoice: the load must replace it.
    editors.values.setText(Field::I_Kind, QStringLiteral("earlier"));
    editors.values.setLines(Field::C_Name, {QStringLiteral("earlier")});
    // With the last style selected before the load, rows whose style is replaced show that the
    // replacement does not keep this selection.
    editors.styleIndex = styles.size() - 1;

    ScriptedMessages boxes;
    loadInvoice(editors, file);

    // Compares every box shown during the load, in order. An empty list means the load was silent.
    QCOMPARE(shown(boxes), messages);
    QCOMPARE(editors.fieldText(indexOf(Field::O_Style)), style);
    QCOMPARE(editors.fieldText(indexOf(Field::I_Signature)), signature);
    QCOMPARE(editors.values.text(Field::I_Kind), kind);
    QCOMPARE(editors.values.lines(Field::C_Name), customerName);
    QCOMPARE(editors.values.text(Field::I_InvoiceDate), today);
    // Exactly one caret move, to the customer name, is expected in every row, including the ones
    // where loading stopped early.
    QCOMPARE(editors.caretMoves, QList<int>{indexOf(Field::C_Name)});
}

// Each row gives the locale and the two line amounts and total the editors must show under it. For
// example, "1.234,50" becomes "1234.50" under C and "1234,50" under German, with no group
// separator.
void TestInvoiceLoader::fullInvoice_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("amount1");
    QTest::addColumn<QString>("amount2");
    QTest::addColumn<QString>("total");

    // In the file: "1.234,50", " 20.00" and "1254.50 EUR".
    QTest::newRow("point") << QLocale::c() << "1234.50"
                           << "20.00"
                           << "125450.";
    QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << "1234,50"
                           << "20,00"
                           << "125450,";
}

void TestInvoiceLoader::fullInvoice()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, amount1);
    QFETCH(QString, amount2);
    QFETCH(QString, total);
    // The locale is set before loading because the amounts are written for the default locale
    // during the load.
    QLocale::setDefault(locale);

    FakeEditors editors;
    editors.styles = QStringList{"A.xsl", "Standard.xsl"};
    editors.signatures = QStringList{"<no signature>", "sign.png"};
    ScriptedMessages boxes;
    loadInvoice(editors, fixture("full.xml"));
    // full.xml's style and signature are both in the offered lists, so no box appears.
    QCOMPARE(boxes.count(), 0);

    const InvoiceFields &v = editors.values;
    // A multi-line field comes back as a list with one entry per line. I_Subject instead keeps its
    // line break inside one text.
    QCOMPARE(v.lines(Field::Me_Name), (QStringList{"Example Trading", "Unit 4"}));
    QCOMPARE(v.lines(Field::Me_Street), QStringList{"1 Main Road"});
    QCOMPARE(v.text(Field::Me_ZIP), QStringLiteral("12345"));
    QCOMPARE(v.text(Field::Me_City), QStringLiteral("Springfield"));
    QCOMPARE(v.text(Field::Me_State), QStringLiteral("Oregon"));
    QCOMPARE(v.text(Field::Me_Country), QStringLiteral("USA"));
    QCOMPARE(v.text(Field::Me_Email), QStringLiteral("office@example.com"));
    QCOMPARE(v.text(Field::Me_Phone), QStringLiteral("+1 555 0100"));
    QCOMPARE(v.text(Field::Me_Fax), QStringLiteral("+1 555 0101"));
    QCOMPARE(v.text(Field::Me_Mobile), QStringLiteral("+1 555 0102"));
    QCOMPARE(v.text(Field::Me_AccountNumber), QStringLiteral("123456"));
    QCOMPARE(v.text(Field::Me_BankCode), QStringLiteral("20010"));
    QCOMPARE(v.text(Field::Me_BankName), QStringLiteral("First Bank"));
    QCOMPARE(v.text(Field::Me_BIC), QStringLiteral("FIRSUS33"));
    QCOMPARE(v.text(Field::Me_IBAN), QStringLiteral("US00 1234"));
    QCOMPARE(v.text(Field::Me_ATU), QStringLiteral("US999"));
    QCOMPARE(v.text(Field::C_Salutation), QStringLiteral("Dear customer"));
    QCOMPARE(v.lines(Field::C_Name), (QStringList{"Smith & Sons", "Purchasing"}));
    QCOMPARE(v.lines(Field::C_Street), QStringList{"2 High Street"});
    QCOMPARE(v.text(Field::C_ZIP), QStringLiteral("54321"));
    QCOMPARE(v.text(Field::C_City), QStringLiteral("Lakeside"));
    QCOMPARE(v.text(Field::C_State), QStringLiteral("Ohio"));
    QCOMPARE(v.text(Field::C_Country), QStringLiteral("Canada"));
    QCOMPARE(v.text(Field::C_ATU), QStringLiteral("CA123"));
    QCOMPARE(v.text(Field::I_Kind), QStringLiteral("Invoice"));
    QCOMPARE(v.text(Field::I_InvoiceNumber), QStringLiteral("17"));
    QCOMPARE(v.text(Field::I_InvoiceDate), QStringLiteral("01.02.2012"));
    QCOMPARE(v.text(Field::I_Subject), QStringLiteral("Consulting\nFebruary"));
    QCOMPARE(v.text(Field::I_Currency), QStringLiteral("EUR"));
    QCOMPARE(v.text(Field::I_Zeile1_N), QStringLiteral("Consulting"));
    QCOMPARE(v.text(Field::I_Zeile1_W), amount1);
    QCOMPARE(v.text(Field::I_Zeile2_N), QStringLiteral("Travel"));
    QCOMPARE(v.text(Field::I_Zeile2_W), amount2);
    // Lines three to five are absent from the file and must read as empty.
    for (Field empty : {Field::I_Zeile3_N, Field::I_Zeile3_W, Field::I_Zeile4_N, Field::I_Zeile4_W,
                        Field::I_Zeile5_N, Field::I_Zeile5_W})
        QCOMPARE(v.text(empty), QString());
    QCOMPARE(v.text(Field::I_TotalName), QStringLiteral("Total"));
    QCOMPARE(v.text(Field::I_Total), total);
    QCOMPARE(v.text(Field::I_PleasePayHere), QStringLiteral("Pay within 14 days"));
    QCOMPARE(v.text(Field::I_Comment), QStringLiteral("Thank you"));
    QCOMPARE(v.text(Field::I_Greetings), QStringLiteral("Regards"));
    // Index 1 in both lists: sign.png and Standard.xsl.
    QCOMPARE(editors.signatureIndex, 1);
    QCOMPARE(editors.styleIndex, 1);
}

// Quantities and unit prices in a line's details go through the same normalisation as line
// amounts. For example, "12,50" becomes "12.50" under C.
void TestInvoiceLoader::linesAfterTheFifthAndPrices_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("sixthAmount");
    QTest::addColumn<QString>("secondPrice");
    QTest::addColumn<QString>("seventhPrice");

    // In the file: "1.234,50", "12,50" and "2.50 EUR", normalised as every amount is.
    QTest::newRow("point") << QLocale::c() << "1234.50"
                           << "12.50"
                           << "250.";
    QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << "1234,50"
                           << "12,50"
                           << "250,";
}

void TestInvoiceLoader::linesAfterTheFifthAndPrices()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, sixthAmount);
    QFETCH(QString, secondPrice);
    QFETCH(QString, seventhPrice);
    QLocale::setDefault(locale);

    FakeEditors editors;
    ScriptedMessages boxes;
    loadInvoice(editors, fixture("seven-lines.xml"));
    QCOMPARE(boxes.count(), 0);

    const InvoiceFields &v = editors.values;
    // All seven lines load, not just the five with their own named fields. lineItem(7) being valid
    // with a count of 7 shows the index runs up to the count.
    QCOMPARE(v.lineCount(), 7);
    QCOMPARE(v.lineItem(5).text, QStringLiteral("Item 5"));
    QCOMPARE(v.lineItem(6).text, QStringLiteral("Item 6"));
    QCOMPARE(v.lineItem(6).amount, sixthAmount);
    QCOMPARE(v.lineItem(2).details.quantity, QStringLiteral("2"));
    QCOMPARE(v.lineItem(2).details.unitPrice, secondPrice);
    QCOMPARE(v.lineItem(7).details.unitPrice, seventhPrice);
    QCOMPARE(v.lineItem(7).details.description, QStringLiteral("Seventh"));
}

// The style-sheet notice comes while every other field is still reset, the signature notice
// when they are filled.
void TestInvoiceLoader::noticesSeeTheFieldsOfTheirStep()
{
    FakeEditors editors;
    editors.styles = QStringList{"Other.xsl"};
    editors.signatures = QStringList{"<no signature>"};
    QStringList seen;
    // The answerer runs inside each box. It records the first 18 characters of the text together
    // with the kind field at that moment.
    setMessageAnswerer([&](const MessageRequest &request) {
        seen.append(request.text.left(18) + QStringLiteral(" / ") +
                    editors.values.text(Field::I_Kind));
        return MessageResult::Ok;
    });
    loadInvoice(editors, fixture("full.xml"));
    // Restores the empty answerer so later tests never call this lambda, whose captures die with
    // this test.
    setMessageAnswerer({});
    QCOMPARE(seen, (QStringList{"The style sheet \"S / ", "The signature file / Invoice"}));
}

void TestInvoiceLoader::readerErrorsEscapeWithFieldsReset_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // The reader's own message texts are expected word for word.
    QTest::newRow("empty file") << fixture("empty.xml") << "Unsupported string encoding";
    QTest::newRow("unclosed root")
        << fixture("unclosed.xml") << "Missing close tag in element Invoice";
}

void TestInvoiceLoader::readerErrorsEscapeWithFieldsReset()
{
    QFETCH(QString, file);
    QFETCH(QString, message);

    FakeEditors editors;
    editors.values.setText(Field::I_Kind, QStringLiteral("earlier"));
    editors.values.setLines(Field::Me_Street, {QStringLiteral("earlier")});
    ScriptedMessages boxes;
    // The error must come out of loadInvoice. Reaching QFAIL means the load swallowed it.
    try {
        loadInvoice(editors, file);
        QFAIL("the reader's error did not leave the load");
    } catch (const XmlError &error) {
        QCOMPARE(error.message(), message);
    }
    // No box is shown for reader errors. The editors were cleared exactly once, so the earlier
    // values are gone, and the caret never moves.
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(editors.clears, 1);
    QCOMPARE(editors.values.text(Field::I_Kind), QString());
    QCOMPARE(editors.values.lines(Field::Me_Street), QStringList());
    QVERIFY(editors.caretMoves.isEmpty());
}

void TestInvoiceLoader::notARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("systemText");
    QTest::newRow("folder") << "folder"
                            << "Is a directory";
    // A pipe would block the open for ever, a device never end.
    QTest::newRow("named pipe") << "fifo"
                                << "Invalid argument";
    // /dev/zero is reached through a symbolic link, so the device case also covers a link to a
    // non-regular file.
    QTest::newRow("link to a device") << "device"
                                      << "Invalid argument";
}

void TestInvoiceLoader::notARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, systemText);
    // Each row puts a non-regular file named Default.xml in a fresh temporary directory.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Default.xml"));
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    FakeEditors editors;
    ScriptedMessages boxes;
    loadInvoice(editors, path);
    QCOMPARE(shown(boxes),
             QStringList{"Warning [Warning]: The following error occurred while loading:\n" +
                         systemText});
    // The editors are cleared twice on this path, once more than when the reader throws.
    QCOMPARE(editors.clears, 2);
}

// sameText must ignore letter case, non-ASCII letters included, but nothing else. Accents,
// hyphens, blanks and an extra character all make names differ, under each locale tried.
void TestInvoiceLoader::namesCompareIgnoringCaseOnly_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("C: case ignored") << QLocale::c() << "Standard.xsl"
                                     << "STANDARD.XSL" << true;
    QTest::newRow("German: case ignored") << german << "Standard.xsl"
                                          << "sTANDARD.xSL" << true;
    QTest::newRow("English: umlaut case ignored") << english << "\u00C4rger.xsl"
                                                  << "\u00E4RGER.XSL" << true;
    QTest::newRow("German: accents count") << german << "a.xsl"
                                           << "\u00E4.xsl" << false;
    QTest::newRow("German: a letter more") << german << "Standard.xsl"
                                           << "Standard.xsl2" << false;
    QTest::newRow("English: hyphen counts") << english << "a-b.xsl"
                                            << "ab.xsl" << false;
    QTest::newRow("English: blank counts") << english << "a b.xsl"
                                           << "ab.xsl" << false;
    // The root element's name is compared the same way, so "invoice" counts as Invoice.
    QTest::newRow("root name") << german << "invoice"
                               << "Invoice" << true;
}

void TestInvoiceLoader::namesCompareIgnoringCaseOnly()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // The locale is set before comparing to show the result stays the same across default locales.
    QLocale::setDefault(locale);
    QCOMPARE(sameText(a, b), same);
}

QTEST_GUILESS_MAIN(TestInvoiceLoader)
#include "tst_invoiceloader.moc"
