#include "platform/Installation.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "ui/TForm1.h"

#include <QComboBox>
#include <QFile>
#include <QTest>

using namespace tv;

namespace {

QByteArray exampleInvoice()
{
    QFile file(QStringLiteral(TALLYVANE_TEST_DATA "/example-invoice.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a value goes in the example invoice, one place per kind of editor.
QByteArray withValue(const QString &editor, const QByteArray &value)
{
    QByteArray bytes = exampleInvoice();
    if (editor == "line")
        bytes.replace("<Kind>Invoice</Kind>", "<Kind>" + value + "</Kind>");
    else if (editor == "lines")
        bytes.replace("<Name>Purchasing</Name>", "<Name>" + value + "</Name>");
    else if (editor == "text")
        bytes.replace("February</Subject>", value + "</Subject>");
    else if (editor == "list")
        bytes.replace("<Signature/>", "<Signature>../Signatures/" + value + "</Signature>");
    return bytes;
}

QByteArray utf8(char32_t c)
{
    return QString::fromUcs4(&c, 1).toUtf8();
}

// Opens, in a window over folder, the example invoice with value in the editor's place; the
// bytes opened.
QByteArray openWithValue(TForm1 &form, TempProgramFolder &folder, const QString &editor,
                         const QByteArray &value)
{
    form.setInstallation(folder.installation());
    form.O_Style()->addItem(QStringLiteral("Standard.xsl"));
    form.I_Signature()->addItem(QStringLiteral("<no signature>"));
    if (editor == "list")
        form.I_Signature()->addItem(QString::fromUtf8(value));
    const QByteArray opened = withValue(editor, value);
    form.LoadXML(folder.putData(QStringLiteral("in.xml"), opened));
    return opened;
}

} // namespace

class TestRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void openThenSaveKeepsTheBytes_data();
    void openThenSaveKeepsTheBytes();
    void openThenSaveRefusesWhatNoFileHolds_data();
    void openThenSaveRefusesWhatNoFileHolds();
};

void TestRoundTrip::openThenSaveKeepsTheBytes_data()
{
    QTest::addColumn<QString>("editor");   // line, lines (memo of lines), text (memo), list
    QTest::addColumn<QByteArray>("value"); // the element's bytes in the file opened
    QTest::addColumn<QByteArray>("saved"); // the bytes written back; empty: the same

    struct Awkward
    {
        const char *name;
        QByteArray bytes;
    };
    // Characters a memo's text document uses for itself, and others an editor might drop.
    const Awkward awkward[] = {
        {"U+2028 line separator", "a" + utf8(0x2028) + "b"},
        {"U+2029 paragraph separator", "a" + utf8(0x2029) + "b"},
        {"U+FDD0 frame start", "c" + utf8(0xFDD0) + "d"},
        {"U+FDD1 frame end", "c" + utf8(0xFDD1) + "d"},
        {"all four together", utf8(0x2029) + utf8(0xFDD1) + "x" + utf8(0x2028) + utf8(0xFDD0)},
        {"private-use characters beside them",
         utf8(0xE000) + utf8(0x2028) + utf8(0xE001) + utf8(0x2029) + utf8(0xE002)},
        {"tabs", "\tg\th\t"},
    };
    for (const Awkward &a : awkward) {
        for (const char *editor : {"line", "lines", "text"})
            QTest::addRow("%s in %s", a.name, editor) << editor << a.bytes << QByteArray();
        QTest::addRow("%s in list", a.name) << "list"
                                            << "sig" + a.bytes + ".png" << QByteArray();
    }

    for (const char *editor : {"line", "lines", "text"}) {
        // A reference to half a character is no character: it is kept as its text.
        QTest::addRow("reference to a lone surrogate in %s", editor)
            << editor << QByteArray("s&#xD800;s") << withValue(editor, "s&amp;#xD800;s");
    }
    QTest::newRow("lone CR in line") << "line" << QByteArray("a\rb") << QByteArray();
    QTest::newRow("lone LF in line") << "line" << QByteArray("a\nb") << QByteArray();
    QTest::newRow("lone LF in text: a line break, written CR LF")
        << "text" << QByteArray("a\nb") << withValue("text", "a\r\nb");
    QTest::newRow("lone CR in text: a line break, written CR LF")
        << "text" << QByteArray("a\rb") << withValue("text", "a\r\nb");
    QTest::newRow("LF in lines: a value with a break is two lines")
        << "lines" << QByteArray("a\nb")
        << exampleInvoice().replace("<Name>Purchasing</Name>",
                                    "<Name>a</Name>\r\n    <Name>b</Name>");
}

// Open a file, then Save, with no edit between: the file comes out as it went in.
void TestRoundTrip::openThenSaveKeepsTheBytes()
{
    QFETCH(QString, editor);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, saved);

    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    TForm1 form;
    ScriptedMessages boxes;
    const QByteArray opened = openWithValue(form, folder, editor, value);
    QVERIFY(opened != exampleInvoice());
    const QString target = folder.dataDir() + QStringLiteral("in.xml");
    QVERIFY(form.SaveXML(target, false));
    QCOMPARE(boxes.texts(), QStringList());

    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), saved.isEmpty() ? opened : saved);
}

void TestRoundTrip::openThenSaveRefusesWhatNoFileHolds_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QByteArray>("value");

    for (const char *editor : {"line", "lines", "text"}) {
        QTest::addRow("NUL in %s", editor) << editor << QByteArray("n\0n", 3);
        QTest::addRow("U+FFFE in %s", editor) << editor << "e" + utf8(0xFFFE) + "f";
        QTest::addRow("a bell by reference in %s", editor) << editor << QByteArray("b&#7;b");
    }
    QTest::newRow("U+FFFE in list") << "list"
                                    << "sig" + utf8(0xFFFE) + ".png";
}

// The reader takes these, but no XML can carry them: saving says so and writes nothing.
void TestRoundTrip::openThenSaveRefusesWhatNoFileHolds()
{
    QFETCH(QString, editor);
    QFETCH(QByteArray, value);

    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    TForm1 form;
    ScriptedMessages boxes;
    openWithValue(form, folder, editor, value);
    QCOMPARE(boxes.texts(), QStringList());
    // Saved over the file it came from, which keeps its bytes.
    QVERIFY(!form.SaveXML(folder.dataDir() + QStringLiteral("in.xml"), false));
    QCOMPARE(boxes.texts(),
             QStringList{"The following error occured during the save process:\r\nA field holds a "
                         "character that an invoice file cannot hold, such as a control "
                         "character."});
    QCOMPARE(folder.readData(QStringLiteral("in.xml")), withValue(editor, value));
}

QTEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
