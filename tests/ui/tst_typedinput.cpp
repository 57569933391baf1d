/*
 * Exercises the real main window TForm1 and its save dialog with keystrokes and clipboard pastes.
 * init builds a fresh temporary program folder and form for every test, shows the form and
 * switches to the page at index 2; cleanup destroys both and restores the C locale, because the
 * tests set the default locale to pick a decimal comma or a decimal point. The amount tests check
 * the per-key filter and beeps in six editors and the total that pressing space in the total
 * editor produces, and show that pasting goes around the filter. The save-name tests drive the
 * modal dialog through ModalDialogs and check the folder, the message boxes and that each saved
 * file loads back.
 */
#include "support/BeepCounter.h"
#include "document/FieldTable.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedMessages.h"
#include "ui/TForm1.h"
#include "ui/TLoadMe.h"
#include "ui/TSaveMe.h"
#include "support/TempProgramFolder.h"
#include "platform/Installation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace tv;

// What a user types or pastes into the amount editors and into the save dialog's name, in
// the real main window and dialog.

namespace {

// German gives a decimal comma with the point as the group separator; the C locale is the other
// way round.
const QLocale comma(QLocale::German, QLocale::Germany);
const QLocale point = QLocale::c();

// Five line values plus the total; valueEditors is the same list without the total.
const char *const amountEditors[] = {"I_Zeile1_W", "I_Zeile2_W", "I_Zeile3_W",
                                     "I_Zeile4_W", "I_Zeile5_W", "I_Total"};
const char *const valueEditors[] = {"I_Zeile1_W", "I_Zeile2_W", "I_Zeile3_W", "I_Zeile4_W",
                                    "I_Zeile5_W"};

const QString separatorWarning = QStringLiteral("The file name must not contain \"/\" or \"\\\".");
const QString extensionWarning = QStringLiteral("The file extension must * be .xml!");
const QString controlWarning = QStringLiteral("The file name must not contain control characters.");
const QString dotWarning = QStringLiteral("The file name must not begin with a dot.");
const QString saveError =
    QStringLiteral("The following error occured during the save process:\r\n");

const QByteArray earlierFile = "earlier invoice";

// Types each character as the keyboard delivers it: the key and its text.
void type(QWidget *widget, const QString &characters)
{
    for (QChar c : characters) {
        // Characters not listed below are sent with Key_unknown but with their text, so the editor
        // still receives them, e.g. a backslash or 'ü'.
        Qt::Key key = Qt::Key_unknown;
        if (c.isDigit())
            key = Qt::Key(Qt::Key_0 + c.digitValue());
        else if (c.unicode() < 128 && c.isLetter())
            key = Qt::Key(Qt::Key_A + (c.toUpper().unicode() - u'A'));
        else if (c == u'.')
            key = Qt::Key_Period;
        else if (c == u',')
            key = Qt::Key_Comma;
        else if (c == u'+')
            key = Qt::Key_Plus;
        else if (c == u'-')
            key = Qt::Key_Minus;
        else if (c == u' ')
            key = Qt::Key_Space;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

// Puts text on the clipboard and pastes it as the editor's context menu does.
void paste(QLineEdit *editor, const QString &text)
{
    QApplication::clipboard()->setText(text);
    // The editor's own paste inserts the text without key events, so the key filter never sees it.
    editor->paste();
}

// Every name in the folder, hidden ones too, but the folders where the program notes the
// invoice it edits and the number it proposed.
QStringList fileNames(const QString &folder)
{
    // Hidden and System entries are included, so a stray dot file or a name cut at a control
    // character would show up.
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeOne(QStringLiteral(".locks"));
    names.removeOne(QStringLiteral(".numbers"));
    names.removeOne(QStringLiteral(".versions"));
    return names;
}

} // namespace

class TestTypedInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void amountFilterInEveryEditor_data();
    void amountFilterInEveryEditor();
    void typedValuesGiveTheTotal_data();
    void typedValuesGiveTheTotal();
    void pastedAmountsAreNotFiltered_data();
    void pastedAmountsAreNotFiltered();

    void saveDialogNames_data();
    void saveDialogNames();

private:
    QLineEdit *lineEdit(const char *name) const
    {
        return m_form->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    QLineEdit *focusedAmountEditor(const char *name) const;
    // Pressing the space key in the total editor.
    QString totalBySpace() const;

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<TForm1> m_form;
};

void TestTypedInput::init()
{
    m_folder = std::make_unique<TempProgramFolder>();
    QVERIFY(m_folder->isValid());
    // The style file backs the Standard.xsl entry that is added to O_Style below.
    m_folder->putStyle(QStringLiteral("Standard.xsl"));
    m_form = std::make_unique<TForm1>();
    m_form->setInstallation(m_folder->installation());
    m_form->I_Signature()->addItems({"<no signature>"});
    m_form->O_Style()->addItems({"Standard.xsl"});
    m_form->ClearAll();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // focusedAmountEditor waits for the editor to take the focus, which a widget on a hidden page
    // cannot do.
    m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
}

void TestTypedInput::cleanup()
{
    m_form.reset();
    m_folder.reset();
    // The default locale goes back to C, so the next row starts from the point locale whatever the
    // last row set.
    QLocale::setDefault(QLocale::c());
}

QLineEdit *TestTypedInput::focusedAmountEditor(const char *name) const
{
    QLineEdit *editor = lineEdit(name);
    editor->setFocus();
    // qWaitFor polls until the focus arrives or times out; qFail records the failure instead of
    // QVERIFY, because QVERIFY can only be used in a function that returns void.
    if (!QTest::qWaitFor([editor] { return editor->hasFocus(); }))
        QTest::qFail("the amount editor did not take the focus", __FILE__, __LINE__);
    return editor;
}

QString TestTypedInput::totalBySpace() const
{
    QLineEdit *total = focusedAmountEditor("I_Total");
    type(total, QStringLiteral(" "));
    return total->text();
}

void TestTypedInput::amountFilterInEveryEditor_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");

    // Trace: E, U and R are each refused with a beep, leaving "12.50" after 3 beeps.
    QTest::newRow("point: a currency after the number") << point << "12.50EUR"
                                                        << "12.50" << 3;
    // In the C locale the comma is only a group separator, so it is refused: one beep, "1234.56".
    QTest::newRow("point: grouped thousands") << point << "1,234.56"
                                              << "1234.56" << 1;
    QTest::newRow("comma: grouped thousands") << comma << "1.234,56"
                                              << "1234,56" << 1;
    // Only the first point is kept; the second is refused and the digits after it still go in.
    QTest::newRow("point: every point after the first") << point << "1.000.000"
                                                        << "1.000000" << 1;
    QTest::newRow("point: an exponent letter") << point << "1e3"
                                               << "13" << 1;
    QTest::newRow("comma: a negative fraction") << comma << "-0,25"
                                                << "-0,25" << 0;
    // The second comma is refused, and the 0 typed after it lands after "2,5".
    QTest::newRow("comma: a second comma after the digits") << comma << "2,5,0"
                                                            << "2,50" << 1;
}

// The same key filter in all six amount editors.
void TestTypedInput::amountFilterInEveryEditor()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);

    QLocale::setDefault(locale);
    for (const char *name : amountEditors) {
        QLineEdit *editor = focusedAmountEditor(name);
        // Typed into empty: the total has followed the lines typed before it.
        editor->clear();
        BeepCounter beepCount;
        type(editor, typed);
        // QVERIFY2 carries the editor's name, so a failure says which of the six editors broke.
        QVERIFY2(editor->text() == shown, name);
        QVERIFY2(beepCount.count() == beeps, name);
    }
}

void TestTypedInput::typedValuesGiveTheTotal_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("total");

    // Trace: 10 + 2.5 + 0 for the empty field + 0 for the malformed "1-2" - 0.25 = 12.25, shown
    // with a comma and two decimals.
    QTest::newRow("comma: a malformed value counts 0")
        << comma << QStringList{"10", "2,5", "", "1-2", "-0,25"}
        << QStringList{"10", "2,5", "", "1-2", "-0,25"} << "12,25";
    // The space before EUR is refused too. Trace: 12.50 + 1234.56 + 13 + 0 - 0.06 = 1260.00.
    QTest::newRow("point: what the filter left of currencies, groups and exponents")
        << point << QStringList{"12.50 EUR", "1,234.56", "1e3", "", "-0.06"}
        << QStringList{"12.50", "1234.56", "13", "", "-0.06"} << "1260.00";
    // "+5" counts 5, "5+" and "--5" count 0, and "5" counts 5, giving 10.00.
    QTest::newRow("point: signs in the middle make a value 0")
        << point << QStringList{"+5", "5+", "--5", "5", ""}
        << QStringList{"+5", "5+", "--5", "5", ""} << "10.00";
}

// Values typed key by key, then the space key in the total editor.
void TestTypedInput::typedValuesGiveTheTotal()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    QFETCH(QString, total);

    QLocale::setDefault(locale);
    QStringList values;
    for (int i = 0; i < 5; ++i) {
        QLineEdit *editor = focusedAmountEditor(valueEditors[i]);
        type(editor, typed.at(i));
        values.append(editor->text());
    }
    QCOMPARE(values, shown);
    QCOMPARE(totalBySpace(), total);
}

void TestTypedInput::pastedAmountsAreNotFiltered_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("via"); // "menu": the context menu's paste; "keys": Shift+Insert
    QTest::addColumn<QStringList>("pasted");
    QTest::addColumn<QString>("total");

    // Trace: "12.50 EUR" and "1,234.56" count 0, " 7 " counts 7, the pasted "1e3" counts 1000 and
    // "abc" counts 0, giving 1007.00.
    QTest::newRow("point: malformed values count 0, blanks around a number do not")
        << point << "menu" << QStringList{"12.50 EUR", "1,234.56", " 7 ", "1e3", "abc"}
        << "1007.00";
    // Trace: "1.000,50" counts 0, then 2.5 + 3, "--1" counts 0, and "4," counts 4, giving 9,50.
    QTest::newRow("comma: groups and doubled signs count 0, a closing comma does not")
        << comma << "menu" << QStringList{"1.000,50", "2,5", "+3", "--1", "4,"} << "9,50";
    // Trace: "1,5" and "x" count 0, 2.5 + 0.25 gives 2.75.
    QTest::newRow("point: Shift+Insert pastes past the filter as well")
        << point << "keys" << QStringList{"1,5", "x", "2.5", "", "0.25"} << "2.75";
    // Each value can be read on its own, but their sum cannot be held, and the total shows Error.
    QTest::newRow("overflow: Error")
        << point << "menu" << QStringList{"1E4932", "1E4932", "", "", ""} << "Error";
}

// Pasted text reaches an amount editor unfiltered and without a beep; the total counts what
// is no number as 0.
void TestTypedInput::pastedAmountsAreNotFiltered()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, via);
    QFETCH(QStringList, pasted);
    QFETCH(QString, total);

    QLocale::setDefault(locale);
    BeepCounter beeps;
    QStringList values;
    for (int i = 0; i < 5; ++i) {
        QLineEdit *editor = focusedAmountEditor(valueEditors[i]);
        if (via == "menu") {
            paste(editor, pasted.at(i));
        } else if (!pasted.at(i).isEmpty()) {
            QApplication::clipboard()->setText(pasted.at(i));
            QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
        }
        values.append(editor->text());
    }
    QCOMPARE(values, pasted);
    // Neither pasting nor computing the total beeps.
    QCOMPARE(beeps.count(), 0);
    QCOMPARE(totalBySpace(), total);
    QCOMPARE(beeps.count(), 0);
}

void TestTypedInput::saveDialogNames_data()
{
    QTest::addColumn<QString>("how"); // "typed" or "pasted"
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing"); // a file of that name is there; replacing it is agreed
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("saved"); // the file written; empty: the dialog stayed open

    // 251 'a's plus ".xml" make 255 bytes and 244 make 248; each ü is 2 bytes in UTF-8, so 125 of
    // them plus "a.xml" make 255 bytes in 130 characters, and one more ü instead of the 'a' makes
    // 256.
    const QString as251 = QString(251, u'a');
    const QString as244 = QString(244, u'a');
    const QString umlauts125 = QString(125, u'\u00FC');
    const QStringList none;
    auto overwrite = [](const QString &name) {
        return QStringLiteral("The file name \"%1\" already exists. Do you want to overwrite "
                              "this file?")
            .arg(name);
    };

    QTest::newRow("pasted slash: shown, refused at OK")
        << "pasted"
        << "2024/03" << false << QStringList{separatorWarning} << "";
    QTest::newRow("pasted backslash: shown, refused at OK")
        << "pasted"
        << "..\\a.xml" << false << QStringList{separatorWarning} << "";
    QTest::newRow("two points: a hidden name") << "typed"
                                               << ".." << false << QStringList{dotWarning} << "";
    QTest::newRow("leading point: a hidden name")
        << "typed"
        << ".hidden" << false << QStringList{dotWarning} << "";
    QTest::newRow("hidden name with the extension")
        << "pasted"
        << ".hidden.xml" << false << QStringList{dotWarning} << "";
    QTest::newRow("only the extension: nothing before it")
        << "typed"
        << ".xml" << false << QStringList{dotWarning} << "";
    QTest::newRow("closing point: the extension is a lone point")
        << "typed"
        << "a." << false << QStringList{extensionWarning} << "";
    // The name ends in ".xml", so the doubled point inside it is accepted.
    QTest::newRow("inner point before the extension is kept")
        << "typed"
        << "a..xml" << false << none << "a..xml";
    // The name begins with a blank, not a dot, so the hidden-name rule does not catch it.
    QTest::newRow("leading blank is a visible name") << "typed"
                                                     << " .xml" << false << none << " .xml";
    QTest::newRow("255 bytes saved") << "typed" << as251 << false << none << as251 + ".xml";
    QTest::newRow("248 bytes saved over an existing file")
        << "typed" << as244 << true << QStringList{overwrite(as244 + ".xml")} << as244 + ".xml";
    QTest::newRow("255 bytes saved over an existing file")
        << "typed" << as251 << true << QStringList{overwrite(as251 + ".xml")} << as251 + ".xml";
    // The dialog lets 256 bytes through; the write itself fails and the system's message appears
    // in the save error box.
    QTest::newRow("256 bytes: the system's error, nothing written")
        << "typed" << as251 + "a" << false << QStringList{saveError + "File name too long"} << "";
    QTest::newRow("letters beyond ASCII")
        << "typed"
        << "Rechnung-Müller" << false << none << "Rechnung-Müller.xml";
    QTest::newRow("255 bytes of UTF-8 in 130 characters saved")
        << "pasted" << umlauts125 + "a" << false << none << umlauts125 + "a.xml";
    QTest::newRow("256 bytes of UTF-8 in 130 characters: the system's error")
        << "pasted" << umlauts125 + u'\u00FC' << false
        << QStringList{saveError + "File name too long"} << "";
    QTest::newRow("pasted line break: refused at OK")
        << "pasted"
        << "March\nApril" << false << QStringList{controlWarning} << "";
    QTest::newRow("pasted tab: refused at OK")
        << "pasted"
        << "March\tApril" << false << QStringList{controlWarning} << "";
    // Cut at the NUL the name would be "b.xml", and no such file may appear.
    QTest::newRow("pasted NUL character: refused at OK, no file of a shorter name")
        << "pasted" << QStringLiteral("b.xml") + QChar(0) + QStringLiteral(".xml") << false
        << QStringList{controlWarning} << "";
    // Cut at the NUL the name would hit the existing a.xml, whose bytes are checked unchanged
    // below.
    QTest::newRow("pasted NUL character beside an existing file")
        << "pasted" << QStringLiteral("a.xml") + QChar(0) + QStringLiteral(".xml") << false
        << QStringList{controlWarning} << "";
    // Of these characters only '/' and '\' are refused, so the name is saved as typed.
    QTest::newRow("characters other systems refuse are plain letters here")
        << "typed"
        << "a<b>c|d\"e*f?g:h" << false << none << "a<b>c|d\"e*f?g:h.xml";
}

// "Save as" with a name typed key by key or pasted: the dialog refuses it and stays open, or
// the file is written; a failed write leaves the folder and the editors as they were.
void TestTypedInput::saveDialogNames()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(bool, existing);
    QFETCH(QStringList, boxes);
    QFETCH(QString, saved);

    m_folder->putData(QStringLiteral("a.xml"), earlierFile);
    if (existing)
        m_folder->putData(name + ".xml", earlierFile);
    m_form->setFieldText(indexOf(Field::I_Kind), QStringLiteral("Invoice"));
    m_form->setFieldText(indexOf(Field::I_Zeile1_W), QStringLiteral("12.50"));
    m_form->SetDateiName(QStringLiteral("a.xml"));
    // Snapshot of the fields: saving, refused or not, must leave the editors as they are.
    const InvoiceFields typed = m_form->fields();

    ScriptedMessages messages;
    if (existing)
        messages.queueAnswer(MessageResult::Yes);
    ModalDialogs dialogs;
    QString inEditor;
    bool stayed = false;
    // The queued handler runs when the modal dialog opens inside trigger(); pressing Escape when
    // the dialog stays open lets trigger() return.
    dialogs.queue([&](QDialog *dialog) {
        auto *editor = dialog->findChild<QLineEdit *>(QStringLiteral("FileName"));
        QVERIFY(editor);
        editor->setFocus();
        // Selecting everything makes the typed or pasted name replace any proposal already in the
        // editor.
        editor->selectAll();
        BeepCounter beeps;
        if (how == "typed")
            type(editor, name);
        else
            paste(editor, name);
        // No row beeps: typed names hold no separator, and pasted text goes around the filter.
        QCOMPARE(beeps.count(), 0);
        inEditor = editor->text();
        QTest::keyClick(editor, Qt::Key_Return);
        stayed = dialog->isVisible();
        if (stayed)
            QTest::keyClick(editor, Qt::Key_Escape);
    });
    m_form->findChild<QAction *>(QStringLiteral("M_SaveAs"))->trigger();

    QVERIFY(!dialogs.faulty());
    QCOMPARE(inEditor, name);
    QCOMPARE(m_form->fields(), typed);
    // Expected folder: a.xml plus the saved file, or plus the earlier file of that name when
    // nothing was saved.
    QStringList files{"a.xml"};
    if (!saved.isEmpty())
        files.append(saved);
    else if (existing)
        files.append(name + ".xml");
    files.sort();
    QCOMPARE(fileNames(m_folder->dataDir()), files);
    QCOMPARE(m_folder->readData(QStringLiteral("a.xml")), earlierFile);
    QCOMPARE(messages.texts(), boxes);

    if (saved.isEmpty()) {
        // Refused by the dialog, or written nowhere.
        QCOMPARE(stayed, !boxes.isEmpty() && !boxes.first().startsWith(saveError));
        return;
    }
    QVERIFY(!stayed);
    QCOMPARE(m_form->DateiName(), saved);
    // Measured in the file system's encoding, where the 255-byte limit applies.
    QCOMPARE(QFile::encodeName(saved).size() <= 255, true);

    TLoadMe loadDialog(m_folder->dataDir());
    loadDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&loadDialog));
    const auto *list = loadDialog.findChild<QTreeWidget *>(QStringLiteral("FileList"));
    // Every name the save dialog takes can be opened again.
    QVERIFY2(!list->findItems(saved, Qt::MatchExactly).isEmpty(), qPrintable(saved));
    loadDialog.hide();

    // The file gives the invoice back.
    m_form->ClearAll();
    m_form->LoadXML(m_folder->dataDir() + saved);
    // Loading the file back shows no further box.
    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Kind)), QStringLiteral("Invoice"));
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Zeile1_W)), QStringLiteral("12.50"));
}

QTEST_MAIN(TestTypedInput)
#include "tst_typedinput.moc"
