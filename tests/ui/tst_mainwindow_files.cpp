/*
 * Exercises the main form's file handling: saving and loading XML, resetting all fields, saving
 * and loading the default file, and the help request. Before each test, init builds a fresh
 * temporary program folder and form, sets the German locale, fills the signature and style choices
 * and clears every field; cleanup deletes both and restores the C locale. ScriptedMessages records
 * each message box raised while it lives and answers it from a queue, so tests check text, kind,
 * buttons and title without user input. Results are read back through fields, fieldText,
 * fieldLines, DateiName and windowTitle.
 */
#include "FieldTable.h"
#include "Help.h"
#include "ScriptedMessages.h"
#include "TForm1.h"
#include "TempProgramFolder.h"
#include "Workspace.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QTest>

using namespace tv;

namespace {

QString fixture(const QString &name)
{
    // TALLYVANE_TEST_DATA is a string literal, so it joins the load folder at compile time.
    return QStringLiteral(TALLYVANE_TEST_DATA "/load/") + name;
}

// Compared verbatim with the reset confirmation, including the ampersands of the menu
// accelerators.
const QString resetQuestion = QStringLiteral(
    "Do you really want to start with a blank document?\n\nNote:\nThe initial values can be "
    "retrieved by loading the default values in the menu \"&File/&Load Default\".");

QString todayInGerman()
{
    // Day, month and two-digit year separated by dots, the form a template load is expected to
    // fill into the invoice date.
    return QDate::currentDate().toString(u"dd.MM.yy");
}

} // namespace

class TestMainWindowFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveAndLoadGiveEveryFieldBack();
    void longNameIsSavedAsTwoElements();
    void emptyLineItemsCloseUp();
    void templateLeavesTodaysDate();

    void resetAll_data();
    void resetAll();
    void saveDefault_data();
    void saveDefault();
    void loadDefault_data();
    void loadDefault();
    void help();

private:
    // findChild returns nullptr when no child has that object name, so a misspelt action name
    // crashes on trigger.
    QAction *action(const char *name) { return m_form->findChild<QAction *>(name); }

    // Both pointers are owned by the test, created in init and deleted in cleanup, so no state
    // carries over between test functions.
    TempProgramFolder *m_folder = nullptr;
    TForm1 *m_form = nullptr;
};

void TestMainWindowFiles::init()
{
    // Set before the form exists; the round-trip expectations read "1.234,5" with dots as grouping
    // and a comma as the decimal mark.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_folder = new TempProgramFolder;
    QVERIFY(m_folder->isValid());
    m_form = new TForm1;
    // The workspace sits inside the temporary folder, so Data/Default.xml and saved files never
    // touch a real installation.
    m_form->setWorkspace(Workspace::fromProgramFile(m_folder->programDir() + "Tallyvane"));
    // Index 0 is what a reset is expected to select, and index 1 is what resetAll selects before
    // resetting.
    m_form->I_Signature()->addItems({"<no signature>", "sign.png", "other.png"});
    m_form->O_Style()->addItems({"Standard.xsl", "Blue.xsl"});
    // Runs after the choices are filled, so every test starts from cleared fields.
    m_form->ClearAll();
}

void TestMainWindowFiles::cleanup()
{
    delete m_form;
    m_form = nullptr;
    delete m_folder;
    m_folder = nullptr;
    QLocale::setDefault(QLocale::c());
}

void TestMainWindowFiles::saveAndLoadGiveEveryFieldBack()
{
    InvoiceFields typed;
    const auto table = fieldTable();
    // Each field gets XML-special characters, and each lines field gets an empty middle line plus
    // leading and trailing spaces, to show escaping and whitespace survive a save and load.
    for (int i = 0; i < FieldCount; ++i) {
        const QString name = QString::fromLatin1(table[i].name);
        if (table[i].kind == FieldKind::Lines)
            typed.setLines(i, {name + " 1", "", " " + name + " & 3 "});
        else
            typed.setText(i, "<" + name + "> 'x' \"y\"");
    }
    // CRLF line breaks, including a trailing one, must come back unchanged.
    typed.setText(Field::I_Subject, QStringLiteral("Consulting\r\nFebruary\r\n"));
    // Amount fields cover grouping, a sign, a unit suffix, an empty value and a decimal fraction;
    // only some are normalized by the round trip.
    typed.setText(Field::I_Zeile1_W, QStringLiteral("1.234,5"));
    typed.setText(Field::I_Zeile2_W, QStringLiteral("-7"));
    typed.setText(Field::I_Zeile3_W, QStringLiteral("12.50 EUR"));
    typed.setText(Field::I_Zeile4_W, QString());
    typed.setText(Field::I_Zeile5_W, QStringLiteral("0,5"));
    typed.setText(Field::I_Total, QStringLiteral(" 1.227,00"));
    typed.setText(Field::I_Signature, QStringLiteral("other.png"));
    typed.setText(Field::O_Style, QStringLiteral("Blue.xsl"));
    m_form->setFields(typed);
    // Checked before saving so a later mismatch points at SaveXML or LoadXML, not at setFields.
    QCOMPARE(m_form->fields(), typed);

    ScriptedMessages boxes;
    const QString path = m_folder->dataDir() + "a.xml";
    m_form->SaveXML(path, false);
    m_form->ClearAll();
    // Set only so the final check can show that LoadXML leaves the file name empty.
    m_form->SetDateiName(QStringLiteral("a.xml"));
    m_form->LoadXML(path);
    QCOMPARE(boxes.count(), 0);

    InvoiceFields expected = typed;
    // Expected normalization: "1.234,5" gives "1234,5", "12.50 EUR" gives "1250," and " 1.227,00"
    // gives "1227,00"; "-7", "0,5" and the empty value stay as typed.
    expected.setText(Field::I_Zeile1_W, QStringLiteral("1234,5"));
    expected.setText(Field::I_Zeile3_W, QStringLiteral("1250,"));
    expected.setText(Field::I_Total, QStringLiteral("1227,00"));
    QCOMPARE(m_form->fields(), expected);
    QCOMPARE(m_form->DateiName(), QString());
}

void TestMainWindowFiles::longNameIsSavedAsTwoElements()
{
    // Two of these 35-letter words joined by a space are expected to be split at the space into
    // two Name elements.
    const QString word = QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefghi");
    m_form->setFieldText(indexOf(Field::C_Salutation), QStringLiteral("Dear customer"));
    m_form->setFieldLines(indexOf(Field::C_Name), {word + " " + word});

    m_form->SaveXML(m_folder->dataDir() + "a.xml", false);
    const QByteArray bytes = m_folder->readData(QStringLiteral("a.xml"));
    // Four-space indent, CRLF endings, the first element keeping the trailing space, and an empty
    // ZIP written as a self-closing element.
    const QByteArray expected = "    <Salutation>Dear customer</Salutation>\r\n"
                                "    <Name>" +
                                word.toLatin1() +
                                " </Name>\r\n"
                                "    <Name>" +
                                word.toLatin1() +
                                "</Name>\r\n"
                                "    <ZIP/>\r\n";
    QVERIFY2(bytes.contains(expected), bytes.constData());
}

void TestMainWindowFiles::emptyLineItemsCloseUp()
{
    m_form->setFieldText(indexOf(Field::I_Zeile1_N), QStringLiteral("first"));
    m_form->setFieldText(indexOf(Field::I_Zeile3_N), QStringLiteral("third"));
    m_form->setFieldText(indexOf(Field::I_Zeile3_W), QStringLiteral("3"));
    m_form->setFieldText(indexOf(Field::I_Zeile5_W), QStringLiteral("5"));
    const QString path = m_folder->dataDir() + "a.xml";
    m_form->SaveXML(path, false);
    m_form->LoadXML(path);

    const QStringList expected{"first", "", "third", "3", "", "5", "", "", "", ""};
    QStringList items;
    for (int line = 1; line <= 5; ++line) {
        items << m_form->fieldText(fieldIndex(QStringLiteral("I_Zeile%1_N").arg(line)));
        items << m_form->fieldText(fieldIndex(QStringLiteral("I_Zeile%1_W").arg(line)));
    }
    QCOMPARE(items, expected);
}

void TestMainWindowFiles::templateLeavesTodaysDate()
{
    m_form->setFieldText(indexOf(Field::I_InvoiceDate), QStringLiteral("01.02.2012"));
    m_form->setFieldText(indexOf(Field::I_Kind), QStringLiteral("Invoice"));
    const QString path = m_folder->dataDir() + "t.xml";
    // Passing true saves as a template, which is expected to write an empty invoice date.
    m_form->SaveXML(path, true);
    QVERIFY(m_folder->readData(QStringLiteral("t.xml")).contains("\r\n  <InvoiceDate/>\r\n"));
    // What the save wrote is the file's, not the editors': they keep the date.
    QCOMPARE(m_form->fieldText(indexOf(Field::I_InvoiceDate)), QStringLiteral("01.02.2012"));

    // Loading the template fills today's date, while the other fields keep their saved values.
    m_form->LoadXML(path);
    QCOMPARE(m_form->fieldText(indexOf(Field::I_InvoiceDate)), todayInGerman());
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Kind)), QStringLiteral("Invoice"));
}

void TestMainWindowFiles::resetAll_data()
{
    QTest::addColumn<MessageResult>("answer");
    QTest::addColumn<bool>("reset");
    QTest::newRow("Yes") << MessageResult::Yes << true;
    QTest::newRow("No") << MessageResult::No << false;
    // Closing the box without a button must behave like No.
    QTest::newRow("closed without a button") << MessageResult::Cancel << false;
}

void TestMainWindowFiles::resetAll()
{
    QFETCH(MessageResult, answer);
    QFETCH(bool, reset);

    // Text, lines, choice and file name are all moved off their cleared values so each reset is
    // visible.
    m_form->setFieldText(indexOf(Field::I_Kind), QStringLiteral("Invoice"));
    m_form->setFieldLines(indexOf(Field::C_Name), {QStringLiteral("Smith")});
    m_form->selectChoice(indexOf(Field::I_Signature), 1);
    m_form->SetDateiName(QStringLiteral("a.xml"));

    ScriptedMessages boxes;
    boxes.queueAnswer(answer);
    action("M_Reset")->trigger();

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().kind, MessageKind::Confirmation);
    QCOMPARE(boxes.last().buttons, MessageButtons::YesNo);
    QCOMPARE(boxes.last().text, resetQuestion);
    // A reset clears texts and lines, selects the first signature, empties the file name and
    // leaves the title as "Tallyvane - ".
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Kind)), reset ? "" : "Invoice");
    QCOMPARE(m_form->fieldLines(indexOf(Field::C_Name)),
             reset ? QStringList() : QStringList{"Smith"});
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Signature)), reset ? "<no signature>" : "sign.png");
    QCOMPARE(m_form->DateiName(), reset ? "" : "a.xml");
    QCOMPARE(m_form->windowTitle(), reset ? "Tallyvane - " : "Tallyvane - a.xml");
}

void TestMainWindowFiles::saveDefault_data()
{
    QTest::addColumn<MessageResult>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes") << MessageResult::Yes << true;
    QTest::newRow("No") << MessageResult::No << false;
    // Sound form: a dismissed box overwrites nothing.
    QTest::newRow("closed without a button") << MessageResult::Cancel << false;
}

void TestMainWindowFiles::saveDefault()
{
    QFETCH(MessageResult, answer);
    QFETCH(bool, saved);

    m_form->setFieldText(indexOf(Field::I_Kind), QStringLiteral("Invoice"));
    m_form->SetDateiName(QStringLiteral("a.xml"));
    ScriptedMessages boxes;
    boxes.queueAnswer(answer);
    action("M_DefSave")->trigger();

    QCOMPARE(boxes.texts(), QStringList{"Do you want to save the data as default?"});
    QCOMPARE(boxes.last().kind, MessageKind::Confirmation);
    QCOMPARE(boxes.last().buttons, MessageButtons::YesNo);
    // Only a Yes writes Data/Default.xml, and only then does the form take that name.
    QCOMPARE(m_folder->exists(QStringLiteral("Data/Default.xml")), saved);
    QCOMPARE(m_form->DateiName(), saved ? "Default.xml" : "a.xml");
    QCOMPARE(m_form->windowTitle(), saved ? "Tallyvane - Default.xml" : "Tallyvane - a.xml");
    if (saved) {
        const QByteArray bytes = m_folder->readData(QStringLiteral("Default.xml"));
        // The default is saved like a template: the kind is kept but the invoice date is written
        // empty.
        QVERIFY(bytes.contains("\r\n  <Kind>Invoice</Kind>\r\n"));
        QVERIFY(bytes.contains("\r\n  <InvoiceDate/>\r\n"));
    }
}

void TestMainWindowFiles::loadDefault_data()
{
    QTest::addColumn<QString>("source"); // fixture copied to Data/Default.xml; empty: none
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");

    // A readable default loads without any box; a missing file shows the system error under a
    // Warning title and resets the fields; a reader error is shown under the program title.
    QTest::newRow("template loaded, no name") << "full.xml" << QStringList() << ""
                                              << "Invoice";
    QTest::newRow("missing: fields reset")
        << ""
        << QStringList{"The following error occurred while loading:\nNo such file or directory"}
        << "Warning"
        << "";
    QTest::newRow("reader error reaches the error box")
        << "empty.xml" << QStringList{"Unsupported string encoding."} << "Tallyvane"
        << "";
}

void TestMainWindowFiles::loadDefault()
{
    QFETCH(QString, source);
    QFETCH(QStringList, texts);
    QFETCH(QString, title);
    QFETCH(QString, kind);

    if (!source.isEmpty())
        m_folder->copyToData(fixture(source), QStringLiteral("Default.xml"));
    // Every row must replace this kind and drop the file name, whether or not loading succeeds.
    m_form->setFieldText(indexOf(Field::I_Kind), QStringLiteral("earlier"));
    m_form->SetDateiName(QStringLiteral("a.xml"));

    ScriptedMessages boxes;
    // No answer is queued because every box this action raises is a plain notice.
    action("M_Defload")->trigger();

    QCOMPARE(boxes.texts(), texts);
    if (!texts.isEmpty())
        QCOMPARE(boxes.last().title, title);
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Kind)), kind);
    QCOMPARE(m_form->DateiName(), QString());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tallyvane - "));
}

void TestMainWindowFiles::help()
{
    QStringList requests;
    // The hook replaces the real help display and records the file, the context and whether an
    // owner widget was passed.
    setHelpHook([&](const QString &file, int context, QWidget *owner) {
        requests.append(QStringLiteral("%1 %2 %3").arg(file).arg(context).arg(owner != nullptr));
    });
    action("M_Help")->trigger();
    // Cleared before the comparison, since a failing QCOMPARE returns early and would leave a hook
    // capturing the local list.
    setHelpHook({});
    QCOMPARE(requests, QStringList{"Tallyvane.chm 100 0"});
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(TestMainWindowFiles)
#include "tst_mainwindow_files.moc"
