/*
 * Feeds broken, truncated and very large invoice files to a fresh main window through LoadXML.
 * Each file is written into a temporary program folder and loaded inside runCommand, so that a
 * failure shows up as a scripted message box instead of escaping the test. init builds the window
 * anew for every row and fills it with an earlier invoice. loadAndCheck then compares the boxes
 * shown, the fields left filled, and the file name, which must be empty. The three data functions
 * differ only in where their bytes come from: fixture files, prefixes of one good fixture, or
 * documents built in memory.
 */
#include "platform/ErrorReport.h"
#include "support/FieldLines.h"
#include "support/FixtureFiles.h"
#include "platform/MessageDialog.h"
#include "support/MockClock.h"
#include "support/Reports.h"
#include "support/ScriptedMessages.h"
#include "ui/TForm1.h"
#include "support/TempProgramFolder.h"
#include "platform/Installation.h"

#include <QComboBox>
#include <QTest>

#include <memory>

using namespace tv;

// Broken and odd invoice files loaded into the real main window the way a command loads
// them: an error the load does not handle reaches the error box. The small files are in
// tests/data/broken (make-fixtures.sh there writes them); the large ones are made here.

namespace {

// A reset's date: the mock clock's day as the C locale, which the tests run in, writes it.
QString dateField()
{
    // The text holds only while m_clock keeps its day and initTestCase keeps the C locale;
    // changing the clock's day means changing this literal too.
    return QStringLiteral("I_InvoiceDate=14 Mar 2031");
}

QStringList resetState()
{
    // This is what filledFields reports after a failed load. Everything the earlier invoice set is
    // gone, and both lists fall back to the first item init added to them.
    return {dateField(), "I_Signature=<no signature>", "O_Style=Standard.xsl"};
}

// What every encoding row reads: "Café Müller", "Zürich", the euro sign.
QStringList cafeInvoice()
{
    return {QStringLiteral("C_Name=Café Müller"),
            QStringLiteral("C_City=Zürich"),
            "I_Kind=Invoice",
            dateField(),
            QStringLiteral("I_Currency=€"),
            "I_Zeile1_N=Consulting",
            "I_Zeile1_W=100.00",
            "I_Signature=<no signature>",
            "O_Style=Standard.xsl"};
}

QString errorBox(const QString &text)
{
    // Every expected box is built through this, so the rows name only the reader's message and not
    // the fixed caption prefix that shown() reports before it.
    return QStringLiteral("Error [Tallyvane]: ") + text;
}

QByteArray fixture(const QString &name)
{
    // TALLYVANE_TEST_DATA is pasted in as a string literal at compile time, so the path is fixed
    // when the test is built, not when it runs.
    return readFile(QStringLiteral(TALLYVANE_TEST_DATA "/broken/") + name);
}

// Every document built in memory starts with this: a UTF-8 byte-order mark, the declaration and
// the style-sheet instruction, with CR LF line ends like the fixtures.
const QByteArray header =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n";

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void brokenFiles_data();
    void brokenFiles();
    void truncatedFiles_data();
    void truncatedFiles();
    void largeFiles_data();
    void largeFiles();

private:
    // Loads bytes as Data/x.xml through LoadXML under the command runner and checks the
    // boxes shown and the fields afterwards.
    void loadAndCheck(const QByteArray &bytes, const QStringList &boxes, const QStringList &fields);

    // This is the day the window takes as today, and dateField's text depends on it. As a member
    // it is set once for the whole test object and not per row.
    MockClock m_clock{QDate(2031, 3, 14)};
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<TForm1> m_form;
};

void TestBadInput::initTestCase()
{
    // The C locale makes the window write the mock day in the form dateField expects, whatever
    // locale the machine runs in.
    QLocale::setDefault(QLocale::c());
}

void TestBadInput::init()
{
    // A new temporary folder for each row, so one row's x.xml never meets another's. isValid fails
    // the row if the folder could not be made.
    m_folder = std::make_unique<TempProgramFolder>();
    QVERIFY(m_folder->isValid());
    m_form = std::make_unique<TForm1>();
    m_form->setInstallation(m_folder->installation());
    // The lists need their items before ClearAll and before any load. A reset and most expected
    // rows pick the first item of each list, while the earlier invoice picks the second.
    m_form->I_Signature()->addItems({"<no signature>", "sign.png"});
    m_form->O_Style()->addItems({"Standard.xsl", "Blue.xsl"});
    m_form->ClearAll();

    // An earlier invoice that every load must clear first.
    m_form->setFields(withFilled(m_form->fields(),
                                 {"Me_Street=earlier street", "I_Kind=earlier kind",
                                  "I_Zeile5_W=99", "I_Signature=sign.png", "O_Style=Blue.xsl"}));
    // An earlier file name, so that loadAndCheck's empty-name check proves each load dropped it.
    m_form->SetDateiName(QStringLiteral("earlier.xml"));
}

void TestBadInput::cleanup()
{
    // The window goes first because it was handed the folder's installation, so it must not
    // outlive the folder.
    m_form.reset();
    m_folder.reset();
}

void TestBadInput::loadAndCheck(const QByteArray &bytes, const QStringList &boxes,
                                const QStringList &fields)
{
    // putData writes the bytes into the folder's Data directory and returns the path that LoadXML
    // is given.
    const QString path = m_folder->putData(QStringLiteral("x.xml"), bytes);
    // Created before the load so that every box the load raises is recorded here rather than
    // waiting for a user.
    ScriptedMessages messages;
    // runCommand wraps the load the way a menu command runs. An error LoadXML does not handle
    // itself therefore becomes an error box instead of failing the test.
    runCommand([&] { m_form->LoadXML(path); });

    QCOMPARE(shown(messages), boxes);
    // Each box must offer only Ok: a failed load reports, it never asks.
    for (const MessageRequest &box : messages.requests())
        QCOMPARE(box.buttons, MessageButtons::Ok);
    // The comparison covers all fields in order, so a field the earlier invoice set and the load
    // left alone fails here.
    QCOMPARE(filledFields(*m_form), fields);
    // The name must be empty after every row, successful or not: no load keeps the earlier name or
    // takes on x.xml.
    QCOMPARE(m_form->DateiName(), QString());
}

void TestBadInput::brokenFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("fields");

    const QStringList none;
    const QStringList reset = resetState();
    const QStringList cafe = cafeInvoice();
    // The one message that every UTF-32 row and the EBCDIC row expect.
    const QString encoding = QStringLiteral("Unsupported string encoding.");

    // Encodings.
    QTest::newRow("UTF-8 with mark") << "enc-utf8-bom.xml" << none << cafe;
    QTest::newRow("declared utf-8 in small letters")
        << "enc-utf8-declared-lower.xml" << none << cafe;
    QTest::newRow("declared Utf-8 in single quotes, blanks around =")
        << "enc-utf8-declared-single-quotes.xml" << none << cafe;
    // With neither mark nor declaration the bytes are read as Windows-1252. Each byte of a
    // multi-byte character then becomes a character of its own, so the euro sign turns into three.
    QTest::newRow("UTF-8 bytes without declaration read as Windows-1252")
        << "enc-utf8-undeclared.xml" << none
        << QStringList{QStringLiteral("C_Name=CafÃ© MÃ¼ller"),
                       QStringLiteral("C_City=ZÃ¼rich"),
                       "I_Kind=Invoice",
                       dateField(),
                       QStringLiteral("I_Currency=â\u201A¬"),
                       "I_Zeile1_N=Consulting",
                       "I_Zeile1_W=100.00",
                       "I_Signature=<no signature>",
                       "O_Style=Standard.xsl"};
    QTest::newRow("Windows-1252 without declaration") << "enc-1252-undeclared.xml" << none << cafe;
    // The declared name is not used: the 8-bit file is read as Windows-1252 anyway, which is why
    // byte 0x80 still gives the euro sign.
    QTest::newRow("declared ISO-8859-1 ignored: 0x80 is the euro sign")
        << "enc-1252-declared-latin1.xml" << none << cafe;
    QTest::newRow("declared UTF-16 in an 8-bit file ignored")
        << "enc-1252-declared-utf16.xml" << none << cafe;
    QTest::newRow("UTF-16 little-endian with mark") << "enc-utf16le-bom.xml" << none << cafe;
    QTest::newRow("UTF-16 big-endian with mark") << "enc-utf16be-bom.xml" << none << cafe;
    QTest::newRow("UTF-16 little-endian without mark") << "enc-utf16le-nobom.xml" << none << cafe;
    QTest::newRow("UTF-16 big-endian without mark") << "enc-utf16be-nobom.xml" << none << cafe;
    QTest::newRow("UTF-16 with an odd byte count: the stray byte after the root")
        << "enc-utf16le-odd-length.xml" << none << cafe;
    // One lost byte pairs every later byte with the wrong partner. The reader then never finds
    // Kind's end tag, and the window resets.
    QTest::newRow("UTF-16 with a byte lost: the rest out of step")
        << "enc-utf16le-byte-lost.xml"
        << QStringList{errorBox("Missing close tag in element Kind.")} << reset;
    QTest::newRow("UTF-32 little-endian with mark")
        << "enc-utf32le-bom.xml" << QStringList{errorBox(encoding)} << reset;
    QTest::newRow("UTF-32 big-endian with mark")
        << "enc-utf32be-bom.xml" << QStringList{errorBox(encoding)} << reset;
    QTest::newRow("UTF-32 little-endian without mark")
        << "enc-utf32le-nobom.xml" << QStringList{errorBox(encoding)} << reset;
    QTest::newRow("UTF-32 big-endian without mark")
        << "enc-utf32be-nobom.xml" << QStringList{errorBox(encoding)} << reset;
    QTest::newRow("EBCDIC") << "enc-ebcdic.xml" << QStringList{errorBox(encoding)} << reset;
    QTest::newRow("invalid UTF-8 becomes replacement characters")
        << "enc-invalid-utf8.xml" << none
        << QStringList{QStringLiteral("C_City=Z\uFFFDrich"),
                       QStringLiteral("I_Kind=In\uFFFD\uFFFDvoice"),
                       dateField(),
                       QStringLiteral("I_Currency=\uFFFD\uFFFD\uFFFD"),
                       QStringLiteral("I_Comment=cut \uFFFD"),
                       "I_Signature=<no signature>",
                       "O_Style=Standard.xsl"};

    // The reader's errors, with the error box's full stop.
    QTest::newRow("no root element")
        << "err-no-root.xml" << QStringList{errorBox("No root element found in xml.")} << reset;
    QTest::newRow("blank tag") << "err-missing-element-name.xml"
                               << QStringList{errorBox("Missing element name.")} << reset;
    QTest::newRow("file ends inside an element")
        << "err-missing-close-tag.xml"
        << QStringList{errorBox("Missing close tag in element Customer.")} << reset;
    QTest::newRow("file ends after <")
        << "err-missing-data-after-lt.xml"
        << QStringList{errorBox("Missing data after \"<\" in element Me.")} << reset;
    QTest::newRow("end tag without >")
        << "err-close-tag-without-gt.xml"
        << QStringList{errorBox("Missing \">\" in close tag of element ZIP.")} << reset;
    QTest::newRow("end tag of another element")
        << "err-incorrect-close-tag.xml"
        << QStringList{errorBox("Incorrect close tag in element ZIP.")} << reset;
    // The box adds its full stop only when the message does not already end in one. As this row
    // shows, it adds none after a hyphen either.
    QTest::newRow("name ending in a hyphen: no full stop added")
        << "err-name-ends-in-hyphen.xml"
        << QStringList{errorBox("Missing close tag in element Me-")} << reset;
    QTest::newRow("name ending in a point: no second one")
        << "err-name-ends-in-point.xml" << QStringList{errorBox("Missing close tag in element v1.")}
        << reset;
    QTest::newRow("quote never closed: the rest is inside the start tag")
        << "err-unclosed-quote.xml" << QStringList{errorBox("Missing close tag in element Kind.")}
        << reset;

    // Odd files that load.
    QTest::newRow("attribute soup") << "odd-attribute-soup.xml" << none
                                    << QStringList{"Me_Name=Example",
                                                   "Me_ZIP=12345",
                                                   "I_Kind=Invoice",
                                                   dateField(),
                                                   "I_Zeile1_N=A",
                                                   "I_Zeile1_W=5",
                                                   "I_Signature=<no signature>",
                                                   "O_Style=Blue.xsl"};
    QTest::newRow("attributes unquoted, without value, with > and / inside quotes")
        << "odd-attribute-forms.xml" << none
        << QStringList{"I_Kind=Invoice", dateField(), "I_Signature=<no signature>",
                       "O_Style=Standard.xsl"};
    QTest::newRow("names in other letter cases")
        << "odd-letter-case.xml" << none
        << QStringList{
               "C_Name=Smith", "C_ZIP=12345",  "I_Kind=Invoice",       dateField(),
               "I_Zeile1_N=A", "I_Zeile1_W=5", "I_Signature=sign.png", "O_Style=Standard.xsl"};
    QTest::newRow("style-sheet instruction in capitals")
        << "odd-instruction-in-capitals.xml" << none
        << QStringList{"I_Kind=Invoice", dateField(), "I_Signature=<no signature>",
                       "O_Style=Blue.xsl"};
    // Entity references reach the fields as the text written in the file. If any entity were
    // expanded or an outside resource read in, these values would differ.
    QTest::newRow("entities: declared ones stay as written, nothing is fetched")
        << "odd-entities.xml" << none
        << QStringList{"I_Kind=Invoice",
                       dateField(),
                       "I_Currency=&nbsp;&#99999999999;&#x10000;",
                       "I_TotalName=&amp;<>'\"",
                       "I_Comment=&lol3;",
                       "I_Greetings=&xxe;",
                       "I_Signature=<no signature>",
                       "O_Style=Standard.xsl"};
    QTest::newRow("comments, CDATA, instructions, stray text, a second root")
        << "odd-markup.xml" << none
        << QStringList{"Me_ZIP=12345", "I_Kind=<Invoice> & more",    dateField(),
                       "I_Comment=ab", "I_Signature=<no signature>", "O_Style=Standard.xsl"};
    // The NUL goes in as a QChar of its own. The value keeps it, together with 0x01 and the escape
    // character, unchanged.
    QTest::newRow("control characters kept")
        << "odd-control-characters.xml" << none
        << QStringList{QStringLiteral("I_Kind=In") + QChar(0) + QStringLiteral("vo\x01ice\x1b"),
                       dateField(), "I_Comment=tab\there", "I_Signature=<no signature>",
                       "O_Style=Standard.xsl"};
}

void TestBadInput::brokenFiles()
{
    QFETCH(QString, file);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, fields);

    const QByteArray bytes = fixture(file);
    // The message names the file, so a fixture the generator has not written yet fails clearly
    // instead of testing an empty load.
    QVERIFY2(!bytes.isEmpty(), qPrintable(file));
    loadAndCheck(bytes, boxes, fields);
}

void TestBadInput::truncatedFiles_data()
{
    QTest::addColumn<QByteArray>("cutAfter"); // the file ends right after this
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("fields");

    const QStringList reset = resetState();
    // Every row cuts the same good UTF-8 fixture. Any cut that ends before the root element starts
    // gives the no-root message.
    QTest::newRow("after the byte-order mark")
        << QByteArray("\xEF\xBB\xBF") << QStringList{errorBox("No root element found in xml.")}
        << reset;
    QTest::newRow("inside the declaration")
        << QByteArray("<?xml vers") << QStringList{errorBox("No root element found in xml.")}
        << reset;
    QTest::newRow("after the style-sheet instruction")
        << QByteArray("Standard.xsl\"?>\r\n")
        << QStringList{errorBox("No root element found in xml.")} << reset;
    QTest::newRow("inside the root's start tag")
        << QByteArray("<Invoi") << QStringList{errorBox("Missing close tag in element Invoi.")}
        << reset;
    // The cut falls between the bytes of one character. The reader still reports only the unclosed
    // element, not a bad encoding.
    QTest::newRow("inside a character of a value")
        << QByteArray("<Name>Caf\xC3")
        << QStringList{errorBox("Missing close tag in element Name.")} << reset;
    QTest::newRow("inside an end tag")
        << QByteArray("</Custo")
        << QStringList{errorBox("Missing \">\" in close tag of element Customer.")} << reset;
    // Cut right after the root's end tag, only the final line end is missing, and the load fills
    // the same fields as the whole file does.
    QTest::newRow("only the last line end missing")
        << QByteArray("</Invoice>") << QStringList() << cafeInvoice();
}

void TestBadInput::truncatedFiles()
{
    QFETCH(QByteArray, cutAfter);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, fields);

    const QByteArray whole = fixture(QStringLiteral("enc-utf8-bom.xml"));
    // indexOf finds the first occurrence of the piece. For example, if "<Invoi" starts at byte n,
    // left(n + 6) ends the file in the middle of that name.
    const qsizetype at = whole.indexOf(cutAfter);
    // A piece that is not in the fixture fails here, instead of silently loading the whole file.
    QVERIFY(at >= 0);
    loadAndCheck(whole.left(at + cutAfter.size()), boxes, fields);
}

void TestBadInput::largeFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("fields");

    QByteArray texts;
    for (int i = 1; i <= 10000; ++i)
        texts += "<Text>" + QByteArray::number(i) + "</Text>";
    // Only the first of the 10,000 Text elements names the line, and the Amount after all of them
    // still gives its value, 5.
    QTest::newRow("a Pos with 10,000 children: the first Text taken")
        << header + "<Invoice><Pos>" + texts + "<Amount>5</Amount></Pos></Invoice>" << QStringList()
        << QStringList{dateField(), "I_Zeile1_N=1", "I_Zeile1_W=5", "I_Signature=<no signature>",
                       "O_Style=Standard.xsl"};

    QByteArray items;
    for (int i = 1; i <= 10000; ++i)
        items += "<Pos><Text>T" + QByteArray::number(i) + "</Text><Amount>" +
                 QByteArray::number(i) + "</Amount></Pos>";
    // Only the window's five lines are filled. The other 9,995 Pos are dropped without any box.
    QTest::newRow("10,000 Pos: the first five taken")
        << header + "<Invoice>" + items + "</Invoice>" << QStringList()
        << QStringList{dateField(),           "I_Zeile1_N=T1", "I_Zeile1_W=1",
                       "I_Zeile2_N=T2",       "I_Zeile2_W=2",  "I_Zeile3_N=T3",
                       "I_Zeile3_W=3",        "I_Zeile4_N=T4", "I_Zeile4_W=4",
                       "I_Zeile5_N=T5",       "I_Zeile5_W=5",  "I_Signature=<no signature>",
                       "O_Style=Standard.xsl"};

    const int levels = 1000000;
    QByteArray open;
    QByteArray close;
    // "<a>" is 3 bytes and "</a>" is 4, so reserving 3,000,000 and 4,000,000 bytes keeps the loop
    // from growing the arrays again and again.
    open.reserve(levels * 3);
    close.reserve(levels * 4);
    for (int i = 0; i < levels; ++i) {
        open += "<a>";
        close += "</a>";
    }
    // Because Comment holds a child element, it stays unfilled. Kind, which comes after the
    // million levels, still loads, so the depth neither stops nor breaks the reader.
    QTest::newRow("1,000,000 levels in Comment: a value with children is empty")
        << header + "<Invoice><Comment>" + open + "deep" + close +
               "</Comment><Kind>after the depth</Kind></Invoice>"
        << QStringList()
        << QStringList{"I_Kind=after the depth", dateField(), "I_Signature=<no signature>",
                       "O_Style=Standard.xsl"};
    QTest::newRow("1,000,000 levels, one end tag short")
        << header + "<Invoice><Comment>" + open + "deep" + close.mid(4) + "</Comment></Invoice>"
        << QStringList{errorBox("Incorrect close tag in element a.")} << resetState();
}

void TestBadInput::largeFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, fields);
    loadAndCheck(bytes, boxes, fields);
}

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
