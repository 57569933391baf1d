/*
 * Tests the main window TForm1: its fixed layout, names, captions and tab order, the menu and its
 * shortcuts, how memos report their lines as wrapped on screen, the character filter and beeps of
 * the amount editors and the subject, how the total follows the lines, the Today button, clearing,
 * and the title. init builds, fills and shows a fresh window for each test with the C locale as
 * default, and cleanup deletes it and sets the C locale back. The Stroke helpers replay keys
 * together with the text they type, because the window filters by the characters it receives, not
 * only by key codes. Modal dialogs and message boxes are ended by ModalDialogs and
 * ScriptedMessages, which record what was shown; BeepCounter counts beeps from the point it is
 * created.
 */
#include "document/FieldTable.h"
#include "support/BeepCounter.h"
#include "support/MockClock.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedMessages.h"
#include "ui/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeView>
#include <QWindow>

using namespace tv;

namespace {

// One key as the system delivers it: the key, the characters it types, the modifiers.
struct Stroke
{
    Qt::Key key;
    // The characters the key types. The filters read it, so Ctrl+Enter is replayed with "\n" while
    // a plain Enter sends "\r".
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Strokes = QList<Stroke>;

// Maps a typed character to its key code. Digits and ASCII letters are found by offset: 'b' is
// uppercased to 'B', one past 'A', giving Key_B. A few punctuation marks have their own codes; any
// other character gives Key_unknown, while its text is still sent. The check below 128 keeps
// non-ASCII letters from being offset past Key_Z.
Qt::Key keyOf(QChar c)
{
    if (c.isDigit())
        return Qt::Key(Qt::Key_0 + c.digitValue());
    if (c.isLetter() && c.unicode() < 128)
        return Qt::Key(Qt::Key_A + (c.toUpper().unicode() - u'A'));
    switch (c.unicode()) {
    case u'.':
        return Qt::Key_Period;
    case u',':
        return Qt::Key_Comma;
    case u'+':
        return Qt::Key_Plus;
    case u'-':
        return Qt::Key_Minus;
    case u' ':
        return Qt::Key_Space;
    default:
        return Qt::Key_unknown;
    }
}

// One stroke per character, without modifiers, each typing the character itself.
Strokes typed(const QString &characters)
{
    Strokes strokes;
    for (QChar c : characters)
        strokes.append({keyOf(c), QString(c)});
    return strokes;
}

// A single stroke. Its text is empty by default, so arrows, Home and Delete without text type
// nothing.
Strokes key(Qt::Key key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = {})
{
    return Strokes{{key, text, modifiers}};
}

// QTest::Click sends both the press and the release of each stroke to the widget.
void play(QWidget *widget, const Strokes &strokes)
{
    for (const Stroke &stroke : strokes)
        QTest::sendKeyEvent(QTest::Click, widget, stroke.key, stroke.text, stroke.modifiers);
}

// The German locale writes amounts with a decimal comma, the C locale with a decimal point; the
// tests switch between them to check which separator the editors accept.
const QLocale comma(QLocale::German, QLocale::Germany);
const QLocale point = QLocale::c();

// Rows of ink in a widget's picture, as runs: one run per line of text.
int inkBands(QWidget *widget)
{
    // Counts runs of rows that hold any pixel differing from the top-left corner pixel, which is
    // taken as the background. Two lines of text with blank rows between them give 2.
    const QImage image = widget->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = image.pixel(x, y) != background;
        if (ink && !inBand)
            ++bands;
        inBand = ink;
    }
    return bands;
}

} // namespace

// Registers Strokes so it can be a column type of the data-driven tests.
Q_DECLARE_METATYPE(Strokes)

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void labelCaptions();
    void tabOrder_data();
    void tabOrder();
    void menu_data();
    void menu();
    void shortcutsWorkFromEveryPage_data();
    void shortcutsWorkFromEveryPage();
    void labelDecoration();
    void focusOnTheTabsShows();
    void pdfDialogShowsEveryColumn();
    void receivedFileDialog_data();
    void receivedFileDialog();

    void memoLines_data();
    void memoLines();
    void linesAreTheLinesOnScreen();
    void hiddenMemoHasItsShownWidth();
    void writtenLinesReadBack_data();
    void writtenLinesReadBack();

    void amountKeys_data();
    void amountKeys();
    void showFieldBringsItsPageForward();
    void totalFollowsTheLines_data();
    void totalFollowsTheLines();
    void totalBySpace_data();
    void totalBySpace();
    void totalEqualKeepsCaretAndSelection();
    void todayButton();
    void subjectEnter_data();
    void subjectEnter();
    void subjectPasteKeepsBreaks_data();
    void subjectPasteKeepsBreaks();

    void clearAll();
    void title_data();
    void title();

private:
    // Finds the child by object name anywhere under the window, or returns null when there is
    // none.
    template <class T> T *child(const char *name)
    {
        return m_form->findChild<T *>(QString::fromLatin1(name));
    }
    QLineEdit *lineEdit(const char *name) { return child<QLineEdit>(name); }

    TForm1 *m_form = nullptr;
};

void TestMainWindow::init()
{
    // The default locale decides the decimal separator the amount editors accept and the date
    // format; tests that change it rely on cleanup to set it back.
    QLocale::setDefault(point);
    m_form = new TForm1;
    // The first entries are what ClearAll resets the two combo boxes to, as clearAll checks.
    m_form->I_Signature()->addItems({"<no signature>", "sign.png"});
    m_form->O_Style()->addItems({"Standard.xsl", "Blue.xsl"});
    m_form->show();
    QApplication::setActiveWindow(m_form);
    // Focus, shortcut and key tests need the window active before they start.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestMainWindow::cleanup()
{
    delete m_form;
    m_form = nullptr;
    QLocale::setDefault(point);
}

void TestMainWindow::window()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
    // Equal minimum and maximum size: the window cannot be resized.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    auto *pages = child<QTabWidget>("PageControl1");
    QVERIFY(pages);
    QCOMPARE(m_form->centralWidget(), pages);
    QCOMPARE(pages->size(), QSize(497, 500));
    // The window's height is the page control's 500 pixels plus the menu bar, with nothing else
    // below.
    QCOMPARE(m_form->height(), 500 + m_form->menuBar()->height());
    QCOMPARE(m_form->menuBar()->objectName(), QStringLiteral("MainMenu1"));

    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);

    QCOMPARE(m_form->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(m_form->font().pixelSize(), 11);
    QCOMPARE(lineEdit("C_ZIP")->font().pixelSize(), 11);
    QCOMPARE(m_form->property("helpContext").toInt(), 100);

    QCOMPARE(pages->count(), 4);
    const QStringList names{"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
    const QStringList captions{"&Customer", "&Issuer", "Invoice &Details", "&E-Invoice"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(pages->widget(i)->objectName(), names.at(i));
        QCOMPARE(pages->tabText(i), captions.at(i));
    }
    // The Customer page is in front when the window first opens.
    QCOMPARE(pages->currentIndex(), 0);
}

void TestMainWindow::focusOnTheTabsShows()
{
    // The style draws a focus frame only in a window marked as reached by keys; without it
    // the tabs hold the focus unseen and the first typed keys seem lost.
    auto *pages = child<QTabWidget>("PageControl1");
    // The focus arrives once the window is active, hence the retry. The attribute is what makes
    // the style draw the focus frame.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pages->tabBar()));
    QVERIFY(m_form->testAttribute(Qt::WA_KeyboardFocusChange));
}

void TestMainWindow::pdfDialogShowsEveryColumn()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile pdf(folder.filePath(QStringLiteral("2026-014 Quillfeather Garden Supplies.pdf")));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.close();

    // Set only at the end of the handler. A failed check inside the lambda returns from the lambda
    // alone, so this flag is what makes such a failure fail the test.
    bool checked = false;
    ModalDialogs dialogs;
    dialogs.queue([&checked](QDialog *dialog) {
        auto *list = dialog->findChild<QTreeView *>();
        QVERIFY(list);
        // The file view fills in asynchronously, so the check waits until the single file is
        // listed.
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
        const QHeaderView *header = list->header();
        QCOMPARE(header->count(), 4); // name, size, type, date
        // Asked as a plain item view: the tree view keeps the measure to itself.
        const QAbstractItemView *view = list;
        for (int column = 0; column < header->count(); ++column) {
            QVERIFY2(header->sectionSize(column) >= view->sizeHintForColumn(column),
                     qPrintable(QStringLiteral("column %1 is cut").arg(column)));
        }
        // The last column's right edge lies within the viewport, so no column is pushed out of
        // sight to the right.
        QVERIFY(header->sectionViewportPosition(3) + header->sectionSize(3) <=
                list->viewport()->width());
        checked = true;
        dialog->reject();
    });
    // Rejecting the dialog makes askPdfName return no name.
    QCOMPARE(m_form->askPdfName(folder.filePath(QStringLiteral("new.pdf"))), std::nullopt);
    QVERIFY(checked);
    // The recorded object names tell which dialogs were shown, here exactly one.
    QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("ExportPdf")});
}

void TestMainWindow::receivedFileDialog_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("a file chosen") << true;
    QTest::newRow("cancelled") << false;
}

// View E-Invoice asks with Qt's own open dialog, in the folder it is given, for e-invoices.
void TestMainWindow::receivedFileDialog()
{
    QFETCH(bool, choose);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString received = folder.filePath(QStringLiteral("received.pdf"));
    QFile pdf(received);
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.close();

    bool checked = false;
    ModalDialogs dialogs;
    dialogs.queue([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(files);
        QCOMPARE(files->windowTitle(), QStringLiteral("View E-Invoice"));
        QCOMPARE(files->nameFilters(), (QStringList{"E-invoices (*.xml *.pdf)", "All files (*)"}));
        QVERIFY(files->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(files->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(files->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(files->property("helpContext").toInt(), 400);
        QCOMPARE(files->directory().absolutePath(), folder.path());
        checked = true;
        if (!choose) {
            dialog->reject();
            return;
        }
        // The file is selected by its full path and the dialog accepted, so askReceivedName must
        // return that same path.
        files->selectFile(received);
        dialog->accept(); // as the Open button does
    });
    const std::optional<QString> chosen = m_form->askReceivedName(folder.path());
    QVERIFY(checked);
    QCOMPARE(chosen, choose ? std::optional<QString>(received) : std::nullopt);
    QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("ViewEInvoice")});
}

// Each row gives a control's class, its page and its exact geometry, then its label's name and
// geometry and whether the label's buddy is that control. Rows named as not tied expect no buddy,
// and bToday has no label at all.
void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRect>("labelBox");
    QTest::addColumn<bool>("labelIsBuddy");

    QTest::newRow("C_Salutation") << "C_Salutation"
                                  << "QLineEdit"
                                  << "TabSheet1" << QRect(112, 8, 369, 21) << "Label34"
                                  << QRect(8, 10, 97, 17) << true;
    QTest::newRow("C_Name") << "C_Name"
                            << "QPlainTextEdit"
                            << "TabSheet1" << QRect(112, 32, 369, 60) << "Label5"
                            << QRect(8, 32, 97, 49) << true;
    QTest::newRow("C_Street, label not tied")
        << "C_Street"
        << "QPlainTextEdit"
        << "TabSheet1" << QRect(112, 96, 369, 65) << "Label6" << QRect(8, 95, 97, 50) << false;
    QTest::newRow("Me_Name, label not tied")
        << "Me_Name"
        << "QPlainTextEdit"
        << "TabSheet2" << QRect(112, 8, 369, 60) << "Label1" << QRect(8, 10, 97, 55) << false;
    QTest::newRow("Me_Street") << "Me_Street"
                               << "QPlainTextEdit"
                               << "TabSheet2" << QRect(112, 72, 369, 57) << "Label2"
                               << QRect(8, 71, 97, 58) << true;
    QTest::newRow("Me_BankName") << "Me_BankName"
                                 << "QLineEdit"
                                 << "TabSheet2" << QRect(112, 325, 369, 21) << "Label15"
                                 << QRect(8, 324, 97, 17) << true;
    QTest::newRow("I_InvoiceDate")
        << "I_InvoiceDate"
        << "QLineEdit"
        << "TabSheet3" << QRect(112, 56, 129, 21) << "Label24" << QRect(8, 58, 97, 17) << true;
    QTest::newRow("I_PaidOn, beside the date")
        << "I_PaidOn"
        << "QLineEdit"
        << "TabSheet3" << QRect(368, 56, 113, 21) << "Label48" << QRect(304, 58, 57, 17) << true;
    QTest::newRow("I_Subject") << "I_Subject"
                               << "QPlainTextEdit"
                               << "TabSheet3" << QRect(112, 80, 369, 100) << "Label23"
                               << QRect(8, 80, 97, 17) << true;
    QTest::newRow("I_Zeile3_N") << "I_Zeile3_N"
                                << "QLineEdit"
                                << "TabSheet3" << QRect(112, 256, 249, 21) << "Label29"
                                << QRect(0, 258, 105, 17) << true;
    QTest::newRow("I_Zeile3_W") << "I_Zeile3_W"
                                << "QLineEdit"
                                << "TabSheet3" << QRect(424, 256, 57, 21) << "Label41"
                                << QRect(368, 258, 49, 17) << true;
    QTest::newRow("I_Total") << "I_Total"
                             << "QLineEdit"
                             << "TabSheet3" << QRect(424, 328, 57, 21) << "Label44"
                             << QRect(368, 330, 49, 17) << true;
    QTest::newRow("I_Signature") << "I_Signature"
                                 << "QComboBox"
                                 << "TabSheet3" << QRect(112, 424, 369, 21) << "Label18"
                                 << QRect(8, 426, 97, 17) << true;
    QTest::newRow("O_Style") << "O_Style"
                             << "QComboBox"
                             << "TabSheet3" << QRect(112, 448, 369, 21) << "Label33"
                             << QRect(8, 452, 97, 17) << true;
    QTest::newRow("bToday") << "bToday"
                            << "QPushButton"
                            << "TabSheet3" << QRect(248, 56, 57, 21) << "" << QRect() << false;
}

void TestMainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, page);
    QFETCH(QRect, box);
    QFETCH(QString, label);
    QFETCH(QRect, labelBox);
    QFETCH(bool, labelIsBuddy);

    auto *control = m_form->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->metaObject()->className(), className);
    QCOMPARE(control->parentWidget()->objectName(), page);
    QCOMPARE(control->geometry(), box);
    // Combo boxes take no typed text, only their listed entries.
    if (auto *list = qobject_cast<QComboBox *>(control))
        QVERIFY(!list->isEditable());
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        // Memos always show a vertical scroll bar, wrap at word boundaries or anywhere else, and
        // let Tab move the focus instead of typing a tab.
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QVERIFY(memo->tabChangesFocus());
    }
    if (label.isEmpty())
        return;
    auto *labelWidget = m_form->findChild<QLabel *>(label);
    QVERIFY(labelWidget);
    QCOMPARE(labelWidget->parentWidget()->objectName(), page);
    QCOMPARE(labelWidget->geometry(), labelBox);
    // A tied label's buddy is its control, so its mnemonic focuses it; an untied label has none.
    QCOMPARE(labelWidget->buddy(), labelIsBuddy ? control : nullptr);
}

void TestMainWindow::labelCaptions()
{
    // Each label's object name and its caption. The count check below means that any label outside
    // the e-invoice page that is missing from this list fails the test.
    const QList<std::pair<const char *, const char *>> captions{
        {"Label34", "Salutation"},   {"Label5", "Name"},
        {"Label6", "Street"},        {"Label7", "ZIP code"},
        {"Label8", "City"},          {"Label46", "State"},
        {"Label47", "Country"},      {"Label35", "VAT ID"},
        {"Label1", "Name"},          {"Label2", "Street"},
        {"Label3", "ZIP code"},      {"Label4", "City"},
        {"Label36", "State"},        {"Label38", "Country"},
        {"Label9", "Email"},         {"Label10", "Telefone"},
        {"Label11", "Fax"},          {"Label12", "Mobile"},
        {"Label15", "Name of Bank"}, {"Label13", "Account Nr."},
        {"Label14", "Bank code"},    {"Label16", "BIC"},
        {"Label17", "IBAN"},         {"Label37", "VAT ID"},
        {"Label26", "Type"},         {"Label25", "Invoice Number"},
        {"Label24", "Date"},         {"Label23", "Purpose"},
        {"Label22", "Currency"},     {"Label27", "Line 1 Text"},
        {"Label39", "Value 1"},      {"Label28", "Line 2 Text"},
        {"Label40", "Value 2"},      {"Label29", "Line 3 Text"},
        {"Label41", "Value 3"},      {"Label30", "Line 4 Text"},
        {"Label42", "Value 4"},      {"Label31", "Line 5 Text"},
        {"Label43", "Value 5"},      {"Label32", "Total Text"},
        {"Label44", "Total"},        {"Label21", "Please pay here"},
        {"Label20", "Comment"},      {"Label19", "Greetings"},
        {"Label18", "Signature"},    {"Label33", "Stylesheet"},
        {"Label48", "Paid on"},
    };
    // The three pages of the invoice's fields; the e-invoice page has labels of its own.
    qsizetype fieldLabels = 0;
    const QWidget *eInvoicePage = child<QWidget>("TabSheet4");
    for (const QLabel *label : m_form->findChildren<QLabel *>())
        fieldLabels += eInvoicePage->isAncestorOf(label) ? 0 : 1;
    QCOMPARE(fieldLabels, captions.size());
    for (const auto &[name, caption] : captions) {
        auto *label = child<QLabel>(name);
        QVERIFY2(label, name);
        QCOMPARE(label->text(), QString::fromLatin1(caption));
        // Every field label is aligned to the top right beside its control and never wraps.
        QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignTop);
        QVERIFY(!label->wordWrap());
    }
}

// The page index and the object names in the order Tab must visit them, starting with the first.
void TestMainWindow::tabOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("Customer") << 0 << QStringList{"C_Salutation", "C_Name",  "C_Street",  "C_ZIP",
                                                  "C_City",       "C_State", "C_Country", "C_ATU"};
    QTest::newRow("Issuer, bank name before account number")
        << 1 << QStringList{"Me_Name",     "Me_Street",  "Me_ZIP",      "Me_City",
                            "Me_State",    "Me_Country", "Me_Email",    "Me_Phone",
                            "Me_Fax",      "Me_Mobile",  "Me_BankName", "Me_AccountNumber",
                            "Me_BankCode", "Me_BIC",     "Me_IBAN",     "Me_ATU"};
    QTest::newRow("Invoice details, today button after the date, then the paid date")
        << 2 << QStringList{"I_Kind",     "I_InvoiceNumber", "I_InvoiceDate", "bToday",
                            "I_PaidOn",   "I_Subject",       "I_Currency",    "I_Zeile1_N",
                            "I_Zeile1_W", "I_Zeile2_N",      "I_Zeile2_W",    "I_Zeile3_N",
                            "I_Zeile3_W", "I_Zeile4_N",      "I_Zeile4_W",    "I_Zeile5_N",
                            "I_Zeile5_W", "I_TotalName",     "I_Total",       "I_PleasePayHere",
                            "I_Comment",  "I_Greetings",     "I_Signature",   "O_Style"};
}

void TestMainWindow::tabOrder()
{
    QFETCH(int, page);
    QFETCH(QStringList, order);

    child<QTabWidget>("PageControl1")->setCurrentIndex(page);
    auto *first = m_form->findChild<QWidget *>(order.first());
    // The first control is focused as Tab would focus it; then Tab is pressed once fewer than
    // there are names, and each focused control's name is recorded, so order and count must both
    // match.
    first->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, order);
}

void TestMainWindow::menu_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("shortcuts");

    // Items in menu order by object name, with their captions and shortcuts. A caption "-" marks a
    // separator, and an empty shortcut means none.
    QTest::newRow("M_Datei") << "M_Datei"
                             << QStringList{"M_Open",     "M_NewInvoice",    "M_ViewEInvoice",
                                            "M_Save",     "M_SaveAs",        "M_Invoices",
                                            "M_Versions", "M_CancelInvoice", "N3",
                                            "M_Show",     "M_ExportPdf",     "M_ExportEInvoice",
                                            "M_SendMail", "M_Print",         "N1",
                                            "M_Defload",  "M_DefSave",       "N2",
                                            "M_Reset"}
                             << QStringList{"&Open",
                                            "Ne&w Invoice",
                                            "View &E-Invoice...",
                                            "&Save",
                                            "S&ave as...",
                                            "Invoi&ces...",
                                            "Versions...",
                                            "Cancel Invoice...",
                                            "-",
                                            "Show &Invoice",
                                            "E&xport PDF...",
                                            "Export E-I&nvoice...",
                                            "Send by E-&mail...",
                                            "&Print...",
                                            "-",
                                            "&Load Default",
                                            "Sa&ve Default",
                                            "-",
                                            "&Reset All"}
                             << QStringList{"Ctrl+O",
                                            "Ctrl+N",
                                            "Ctrl+Shift+O",
                                            "Ctrl+S",
                                            "F12",
                                            "Ctrl+L",
                                            "Ctrl+Shift+H",
                                            "Ctrl+Shift+X",
                                            "",
                                            "Ctrl+P",
                                            "Ctrl+E",
                                            "Ctrl+Shift+E",
                                            "",
                                            "Ctrl+Shift+P",
                                            "",
                                            "",
                                            "",
                                            "",
                                            ""};
    QTest::newRow("M_Hilfe") << "M_Hilfe" << QStringList{"M_Help", "M_About"}
                             << QStringList{"&Help", "&About"} << QStringList{"", ""};
}

void TestMainWindow::menu()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, shortcuts);

    auto *menuWidget = m_form->findChild<QMenu *>(menu);
    QVERIFY(menuWidget);
    QCOMPARE(menuWidget->title(), menu == "M_Datei" ? QStringLiteral("&File") : "&Help");
    QVERIFY(m_form->menuBar()->actions().contains(menuWidget->menuAction()));
    const QList<QAction *> actions = menuWidget->actions();
    QCOMPARE(actions.size(), items.size());
    // Each item's mnemonic is its own in the menu.
    QString mnemonics;
    for (const QString &caption : captions) {
        const qsizetype mark = caption.indexOf(u'&');
        if (mark < 0)
            continue;
        const QChar key = caption.at(mark + 1).toLower();
        QVERIFY2(!mnemonics.contains(key), qPrintable(caption));
        mnemonics += key;
    }
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions.at(i)->objectName(), items.at(i));
        if (captions.at(i) == "-")
            QVERIFY(actions.at(i)->isSeparator());
        else
            QCOMPARE(actions.at(i)->text(), captions.at(i));
        // Portable text gives shortcuts the same spelling on every platform, e.g. "Ctrl+Shift+O".
        QCOMPARE(actions.at(i)->shortcut().toString(QKeySequence::PortableText), shortcuts.at(i));
    }
    // The caption getters report the same captions the menus show.
    QCOMPARE(m_form->M_DateiCaption(), QStringLiteral("&File"));
    QCOMPARE(m_form->M_DefloadCaption(), QStringLiteral("&Load Default"));
    QCOMPARE(m_form->M_DefSaveCaption(), QStringLiteral("Sa&ve Default"));
}

void TestMainWindow::shortcutsWorkFromEveryPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Customer, in a memo") << 0 << "C_Name";
    QTest::newRow("Issuer") << 1 << "Me_IBAN";
    QTest::newRow("Invoice details, in an amount editor") << 2 << "I_Zeile2_W";
}

// Each shortcut is pressed from a control on the chosen page and must trigger its action exactly
// once, so no control swallows the combination.
void TestMainWindow::shortcutsWorkFromEveryPage()
{
    QFETCH(int, page);
    QFETCH(QString, focus);

    child<QTabWidget>("PageControl1")->setCurrentIndex(page);
    auto *focused = m_form->findChild<QWidget *>(focus);
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    // New Invoice finds no template in the empty Data/ and says so.
    QTemporaryDir workspace;
    QVERIFY(workspace.isValid());
    Installation installation = m_form->installation();
    // Data points into an empty temporary folder, so New Invoice finds no template and reports an
    // error instead of loading one.
    installation.dataDir = workspace.path() + QStringLiteral("/");
    m_form->setInstallation(installation);

    const QList<std::pair<const char *, QKeyCombination>> shortcuts{
        {"M_NewInvoice", Qt::CTRL | Qt::Key_N},
        {"M_Open", Qt::CTRL | Qt::Key_O},
        {"M_Save", Qt::CTRL | Qt::Key_S},
        {"M_SaveAs", QKeyCombination(Qt::Key_F12)},
        {"M_Show", Qt::CTRL | Qt::Key_P},
        {"M_ExportPdf", Qt::CTRL | Qt::Key_E},
        {"M_Print", Qt::CTRL | Qt::SHIFT | Qt::Key_P},
        {"M_ExportEInvoice", Qt::CTRL | Qt::SHIFT | Qt::Key_E},
        {"M_ViewEInvoice", Qt::CTRL | Qt::SHIFT | Qt::Key_O},
        {"M_Invoices", Qt::CTRL | Qt::Key_L},
        {"M_Versions", Qt::CTRL | Qt::SHIFT | Qt::Key_H},
        {"M_CancelInvoice", Qt::CTRL | Qt::SHIFT | Qt::Key_X},
    };
    BeepCounter beeps;
    // Each command's dialog or question is ended at once: the document has no name, so Save,
    // Show Invoice, Export PDF, Print and Export E-Invoice ask for one too.
    ScriptedMessages messages;
    // Four No answers and four rejecting handlers are queued to end the questions and dialogs that
    // the commands raise.
    for (int i = 0; i < 4; ++i)
        messages.queueAnswer(MessageResult::No);
    ModalDialogs dialogs;
    for (int i = 0; i < 4; ++i)
        dialogs.queue([](QDialog *dialog) { dialog->reject(); });
    for (const auto &[name, combination] : shortcuts) {
        // A closed dialog hands the focus back only when the window system says so.
        m_form->activateWindow();
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        // A spy on each action's triggered signal, made just before its key is pressed, so it
        // counts only that press.
        QSignalSpy triggered(child<QAction>(name), &QAction::triggered);
        QTest::keyClick(focused, combination.key(), combination.keyboardModifiers());
        QCOMPARE(triggered.count(), 1);
    }
    // The dialogs in the order the shortcuts open them: the load dialog for Open, the save dialog
    // twice, then the received-file dialog.
    QCOMPARE(dialogs.shown(), (QStringList{"LoadMe", "SaveMe", "SaveMe", "ViewEInvoice"}));
    QVERIFY(!dialogs.faulty());
    // The unnamed invoice has no versions and cannot be cancelled.
    QCOMPARE(messages.count(), 7);
    QCOMPARE(messages.texts().at(5),
             QStringLiteral("The invoice has no file yet, so it has no earlier versions."));
    QCOMPARE(messages.texts().last(),
             QStringLiteral("Only a saved invoice can be cancelled. Please save it first."));
    QCOMPARE(messages.texts().first(),
             QStringLiteral("The following error occurred while loading:\nNo such file or "
                            "directory"));
    // No key press beeped, so no control treated the combinations as refused input.
    QCOMPARE(beeps.count(), 0);
}

void TestMainWindow::labelDecoration()
{
    auto *purpose = child<QLabel>("Label23");
    // Undecorated, the Name label paints one line of text.
    QCOMPARE(inkBands(child<QLabel>("Label5")), 1);

    // Appends a second line only to the labels of the two name and two street memos; the count of
    // four proves no other label changed, the Purpose label included.
    m_form->decorateLabels();

    QCOMPARE(child<QLabel>("Label5")->text(), QStringLiteral("Name\r\n(multiline)"));
    QCOMPARE(child<QLabel>("Label6")->text(), QStringLiteral("Street\r\n(multiline)"));
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("Name\r\n(multiline)"));
    QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("Street\r\n(multiline)"));
    QCOMPARE(purpose->text(), QStringLiteral("Purpose"));
    int marked = 0;
    for (QLabel *label : m_form->findChildren<QLabel *>())
        marked += label->text().endsWith(QStringLiteral("(multiline)"));
    QCOMPARE(marked, 4);
    // Decorating labels leaves the menu captions untouched.
    QCOMPARE(m_form->M_DateiCaption(), QStringLiteral("&File"));

    // Shown as two lines; the page must be showing to be painted.
    QCOMPARE(inkBands(child<QLabel>("Label5")), 2);
    QCOMPARE(inkBands(child<QLabel>("Label6")), 2);
}

void TestMainWindow::memoLines_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<QStringList>("lines");

    // 35 letters, too wide for two of them to fit on one line of a 369-pixel memo, so the second
    // word wraps.
    const QString word = QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefghi");
    const Strokes enter = key(Qt::Key_Return, "\r");

    // Rows give the memo, the strokes typed into it and the lines expected. A wrapped line keeps
    // its trailing space, an empty line between others is kept, and a final Enter adds no empty
    // line. Me_Name is on a page that is never brought forward, yet it wraps the same.
    QTest::newRow("empty: no line") << "C_Name" << Strokes() << QStringList();
    QTest::newRow("one line") << "C_Name" << typed("Smith") << QStringList{"Smith"};
    QTest::newRow("name wider than the memo: two lines")
        << "C_Name" << typed(word + " " + word) << QStringList{word + " ", word};
    QTest::newRow("same on a page never shown")
        << "Me_Name" << typed(word + " " + word) << QStringList{word + " ", word};
    QTest::newRow("Enter breaks the line")
        << "C_Street" << typed("2 High Street") + enter + typed("Building 4")
        << QStringList{"2 High Street", "Building 4"};
    QTest::newRow("empty line between")
        << "Me_Street" << typed("a") + enter + enter + typed("b") << QStringList{"a", "", "b"};
    QTest::newRow("Enter at the end adds no line")
        << "C_Name" << typed("Smith") + enter << QStringList{"Smith"};
}

void TestMainWindow::memoLines()
{
    QFETCH(QString, memo);
    QFETCH(Strokes, strokes);
    QFETCH(QStringList, lines);

    auto *editor = m_form->findChild<QPlainTextEdit *>(memo);
    play(editor, strokes);
    // The field's index is looked up by the memo's object name; the lines are read both from the
    // window and from its field snapshot, which must agree.
    const int field = fieldIndex(memo);
    QVERIFY(field >= 0);
    QCOMPARE(m_form->fieldLines(field), lines);
    QCOMPARE(m_form->fields().lines(field), lines);
}

// The lines counted are the lines the memo itself shows.
void TestMainWindow::linesAreTheLinesOnScreen()
{
    const QString word = QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefghi");
    auto *memo = child<QPlainTextEdit>("C_Name");
    play(memo, typed(word + " " + word + " " + word + " " + word));
    // Waits until the memo has laid out its text, since before that the layout has no lines to
    // read.
    QTRY_VERIFY(memo->document()->firstBlock().layout()->lineCount() > 0);

    QStringList onScreen;
    const QTextBlock block = memo->document()->firstBlock();
    // Rebuilds the lines exactly as the text layout breaks them on screen; four words of this
    // width take four lines.
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
        const QTextLine line = block.layout()->lineAt(i);
        onScreen.append(block.text().mid(line.textStart(), line.textLength()));
    }
    QCOMPARE(onScreen.size(), 4);
    QCOMPARE(m_form->fieldLines(indexOf(Field::C_Name)), onScreen);
}

void TestMainWindow::hiddenMemoHasItsShownWidth()
{
    // A fresh window never shown: the memos' widths before any page is showing.
    TForm1 hidden;
    // Widths read before the window was ever shown. Being over 300 pixels shows the memos already
    // have their real width, not a default one.
    QList<int> before;
    const char *memos[] = {"C_Name", "C_Street", "Me_Name", "Me_Street", "I_Subject"};
    for (const char *name : memos)
        before.append(hidden.findChild<QPlainTextEdit *>(name)->viewport()->width());
    QVERIFY(before.first() > 300);

    hidden.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hidden));
    auto *pages = hidden.findChild<QTabWidget *>("PageControl1");
    // Each of the three field pages is brought forward and its events processed, so every memo has
    // been laid out as shown.
    for (int page = 0; page < 3; ++page) {
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }
    QList<int> after;
    for (const char *name : memos)
        after.append(hidden.findChild<QPlainTextEdit *>(name)->viewport()->width());
    QCOMPARE(before, after);
}

// Lines written into Me_Street and what is read back. A value holding CR LF comes back as two
// lines, empty lines are kept even last or alone, and leading or trailing blanks are not trimmed.
void TestMainWindow::writtenLinesReadBack_data()
{
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("read");

    QTest::newRow("none") << QStringList() << QStringList();
    QTest::newRow("two") << QStringList{"Smith & Sons", "Purchasing"}
                         << QStringList{"Smith & Sons", "Purchasing"};
    QTest::newRow("empty line between") << QStringList{"a", "", "b"} << QStringList{"a", "", "b"};
    QTest::newRow("empty line last") << QStringList{"a", ""} << QStringList{"a", ""};
    QTest::newRow("one empty line") << QStringList{""} << QStringList{""};
    QTest::newRow("a value holding a line break")
        << QStringList{"a\r\nb", "c"} << QStringList{"a", "b", "c"};
    QTest::newRow("blanks kept") << QStringList{"  a  "} << QStringList{"  a  "};
}

void TestMainWindow::writtenLinesReadBack()
{
    QFETCH(QStringList, written);
    QFETCH(QStringList, read);
    m_form->setFieldLines(indexOf(Field::Me_Street), written);
    QCOMPARE(m_form->fieldLines(indexOf(Field::Me_Street)), read);
}

// Rows give the locale, the amount editor, the strokes, the text left and the number of beeps.
// Only the locale's decimal separator is accepted, once: a second one, or the other locale's
// separator, is refused with a beep, so "1.5" in the comma locale leaves "15". Digits and signs
// are accepted anywhere; letters and spaces each beep, so "a 1b" leaves "1" after three beeps.
void TestMainWindow::amountKeys_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beepCount");

    const Strokes home = key(Qt::Key_Home);
    const Strokes selectNext = key(Qt::Key_Right, "", Qt::ShiftModifier);

    QTest::newRow("point: second point refused")
        << point << "I_Zeile1_W" << typed("1.5.") << "1.5" << 1;
    QTest::newRow("comma: second comma refused")
        << comma << "I_Zeile2_W" << typed("1,5,") << "1,5" << 1;
    QTest::newRow("comma: point refused") << comma << "I_Zeile3_W" << typed("1.5") << "15" << 1;
    QTest::newRow("point: comma refused") << point << "I_Zeile4_W" << typed("1,5") << "15" << 1;
    QTest::newRow("signs and digits anywhere")
        << point << "I_Zeile5_W" << typed("1-2+") << "1-2+" << 0;
    QTest::newRow("letters and space refused")
        << point << "I_Zeile1_W" << typed("a 1b") << "1" << 3;
    // The existing point is selected when the new point is typed, and the new one is still
    // refused: the text stays 1.5 and one beep sounds.
    QTest::newRow("separator over a selected separator")
        << point << "I_Zeile1_W"
        << typed("1.5") + home + key(Qt::Key_Right) + selectNext + typed(".") << "1.5" << 1;
    QTest::newRow("backspace accepted")
        << point << "I_Zeile1_W" << typed("12") + key(Qt::Key_Backspace, "\b") << "1" << 0;
    // Backspace, Delete and arrows send control text or none and pass silently, while Ctrl+V,
    // Escape and Enter type control characters that are refused with a beep each.
    QTest::newRow("delete and arrows type nothing")
        << point << "I_Zeile1_W"
        << typed("123") + home + key(Qt::Key_Delete, "\x7f") + key(Qt::Key_Right) << "23" << 0;
    QTest::newRow("Ctrl+V types a control character: refused, nothing pasted")
        << point << "I_Zeile1_W" << typed("1") + key(Qt::Key_V, "\x16", Qt::ControlModifier) << "1"
        << 1;
    QTest::newRow("Esc and Enter refused")
        << point << "I_Zeile1_W"
        << typed("1") + key(Qt::Key_Escape, "\x1b") + key(Qt::Key_Return, "\r") << "1" << 2;
    // Characters above 255 are refused, even the Egyptian Arabic locale's own decimal separator.
    QTest::newRow("character above 255 refused")
        << point << "I_Zeile1_W" << Strokes{{Qt::Key_unknown, QStringLiteral("\u20AC")}} << "" << 1;
    QTest::newRow("locale separator above 255 refused too")
        << QLocale(QLocale::Arabic, QLocale::Egypt) << "I_Zeile1_W"
        << Strokes{{Qt::Key_unknown, QStringLiteral("\u066B")}} << "" << 1;
    QTest::newRow("total: other keys filtered alike")
        << comma << "I_Total" << typed("1,5,x") << "1,5" << 2;
}

void TestMainWindow::amountKeys()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, editor);
    QFETCH(Strokes, strokes);
    QFETCH(QString, text);
    QFETCH(int, beepCount);

    QLocale::setDefault(locale);
    // A clipboard with "99" would show in the text if the refused Ctrl+V pasted anyway.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    child<QTabWidget>("PageControl1")->setCurrentIndex(2);
    QLineEdit *edit = lineEdit(editor.toLatin1().constData());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    // Counting starts after the focus is set, so only the replayed strokes can beep.
    BeepCounter beeps;
    play(edit, strokes);
    QCOMPARE(edit->text(), text);
    QCOMPARE(beeps.count(), beepCount);
}

// Where a command sends the user to correct a field: its page in front, the caret in it.
void TestMainWindow::showFieldBringsItsPageForward()
{
    auto *pages = child<QTabWidget>("PageControl1");
    pages->setCurrentIndex(0);
    // The total lies on the Invoice Details page, so showField brings that page forward and then
    // focuses the editor; the focus arrives asynchronously.
    m_form->showField(indexOf(Field::I_Total));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet3"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lineEdit("I_Total")));

    m_form->showField(indexOf(Field::C_City));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lineEdit("C_City")));
}

// The lines hold 250.00 and 36.10, which sum to 286.10; typing 5 into Value 3 makes the sum
// 291.10. An empty total, or one written exactly as the sum, follows the new sum; 226.10 stays;
// 286.1 is the same number written otherwise and stays too, so the total must match the sum as
// written.
void TestMainWindow::totalFollowsTheLines_data()
{
    QTest::addColumn<QString>("loadedTotal"); // with the lines 250.00 and 36.10
    QTest::addColumn<QString>("typed");       // into Value 3
    QTest::addColumn<QString>("total");

    QTest::newRow("empty total follows") << ""
                                         << "5"
                                         << "291.10";
    QTest::newRow("the lines' sum follows") << "286.10"
                                            << "5"
                                            << "291.10";
    QTest::newRow("a line emptied") << "286.10"
                                    << ""
                                    << "286.10";
    QTest::newRow("another total stays") << "226.10"
                                         << "5"
                                         << "226.10";
    QTest::newRow("the sum written otherwise stays") << "286.1"
                                                     << "5"
                                                     << "286.1";
}

// Typing into a line moves a total that agreed with the lines, or none; a total the user set
// otherwise, or that came so from the file, stays for the output commands to ask about.
void TestMainWindow::totalFollowsTheLines()
{
    QFETCH(QString, loadedTotal);
    QFETCH(QString, typed);
    QFETCH(QString, total);

    InvoiceFields fields = m_form->fields();
    fields.setText(Field::I_Zeile1_N, QStringLiteral("Design"));
    fields.setText(Field::I_Zeile1_W, QStringLiteral("250.00"));
    fields.setText(Field::I_Zeile2_N, QStringLiteral("Print"));
    fields.setText(Field::I_Zeile2_W, QStringLiteral("36.10"));
    fields.setText(Field::I_Total, loadedTotal);
    m_form->setFields(fields);
    QCOMPARE(lineEdit("I_Total")->text(), loadedTotal);

    QLineEdit *value = lineEdit("I_Zeile3_W");
    value->setFocus();
    // Typing a 9 and erasing it edits Value 3 even when the typed text is empty, so "a line
    // emptied" still goes through an edit and leaves the sum at 286.10.
    QTest::keyClicks(value, QStringLiteral("9"));
    QTest::keyClick(value, Qt::Key_Backspace);
    QTest::keyClicks(value, typed);
    QCOMPARE(lineEdit("I_Total")->text(), total);
}

// Space in the total replaces its text by the sum of all line amounts, with two decimals in the
// locale's format. Lines after the fifth count too: 1+2+5+3+4 gives 15.00. Malformed amounts count
// 0: 10+2,5-0,25 gives 12,25, with 1-2 ignored. 1234.567 rounds to 1234.57, and a sum too large
// shows Error.
void TestMainWindow::totalBySpace_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("further"); // the amounts of the lines after the fifth

    QTest::newRow("all empty") << point << QStringList{"", "", "", "", ""} << ""
                               << "0.00" << QStringList();
    QTest::newRow("the lines after the fifth count")
        << point << QStringList{"1", "2", "", "", "5"} << ""
        << "15.00" << QStringList{"3", "", "4"};
    QTest::newRow("comma, malformed values count 0")
        << comma << QStringList{"10", "2,5", "", "1-2", "-0,25"} << "99"
        << "12,25" << QStringList();
    QTest::newRow("point, rounded to two decimals")
        << point << QStringList{"1234.567", "", "", "", ""} << "typed by hand"
        << "1234.57" << QStringList();
    QTest::newRow("overflow") << point << QStringList{"1E4932", "1E4932", "", "", ""} << ""
                              << "Error" << QStringList();
}

void TestMainWindow::totalBySpace()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, values);
    QFETCH(QString, before);
    QFETCH(QString, total);
    QFETCH(QStringList, further);

    QLocale::setDefault(locale);
    std::vector<LineItem> lines;
    // The first five amounts fill the five value editors, checked below; the further ones belong
    // to lines no editor shows.
    for (const QString &amount : values + further)
        lines.push_back({QStringLiteral("Item"), amount, {}});
    m_form->setLineItems(lines);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(lineEdit(QStringLiteral("I_Zeile%1_W").arg(i + 1).toLatin1().constData())->text(),
                 values.at(i));
    QLineEdit *edit = lineEdit("I_Total");
    edit->setText(before);

    BeepCounter beeps;
    QTest::keyClick(edit, Qt::Key_Space);
    // The sum replaces the earlier text whatever it held, the caret goes to the start with no
    // selection, and the Space itself is neither typed nor beeped.
    QCOMPARE(edit->text(), total);
    QCOMPARE(edit->cursorPosition(), 0);
    QVERIFY(!edit->hasSelectedText());
    QCOMPARE(beeps.count(), 0);
}

void TestMainWindow::totalEqualKeepsCaretAndSelection()
{
    // 1234.5 sums to 1234.50, so the total already equals the sum.
    lineEdit("I_Zeile1_W")->setText(QStringLiteral("1234.5"));
    QLineEdit *edit = lineEdit("I_Total");
    edit->setText(QStringLiteral("1234.50"));
    edit->selectAll();

    BeepCounter beeps;
    // When the total already equals the sum, Space leaves the text, the selection and the caret
    // position as they were.
    QTest::keyClick(edit, Qt::Key_Space);
    QCOMPARE(edit->text(), QStringLiteral("1234.50"));
    QCOMPARE(edit->selectedText(), QStringLiteral("1234.50"));
    QCOMPARE(beeps.count(), 0);

    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_Space);
    QCOMPARE(edit->text(), QStringLiteral("1234.50"));
    QCOMPARE(edit->cursorPosition(), 3);
}

void TestMainWindow::todayButton()
{
    QLocale::setDefault(comma);
    // The mocked clock sets today; with the German locale the date is written day.month.year, and
    // advancing one day crosses from January 31 into February.
    MockClock clock(QDate(2031, 1, 31));
    QLineEdit *date = lineEdit("I_InvoiceDate");
    date->setText(QStringLiteral("no date at all"));
    child<QTabWidget>("PageControl1")->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>("bToday"), Qt::LeftButton);
    QCOMPARE(date->text(), QStringLiteral("31.01.2031"));
    clock.advanceDays(1);
    QTest::mouseClick(child<QPushButton>("bToday"), Qt::LeftButton);
    QCOMPARE(date->text(), QStringLiteral("01.02.2031"));
    QCOMPARE(child<QPushButton>("bToday")->text(), QStringLiteral("&today"));
}

void TestMainWindow::subjectEnter_data()
{
    // Rows give the strokes typed into the subject, its text afterwards and the beeps. Enter,
    // keypad Enter, Shift+Enter and Alt+Enter each beep and insert nothing; Ctrl+Enter inserts a
    // break, stored as CR LF, and still beeps once. Other keys are silent.
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beepCount");

    QTest::newRow("Enter breaks no line")
        << typed("ab") + key(Qt::Key_Return, "\r") + typed("cd") << "abcd" << 1;
    QTest::newRow("keypad Enter") << typed("ab") + key(Qt::Key_Enter, "\r", Qt::KeypadModifier) +
                                         typed("cd")
                                  << "abcd" << 1;
    QTest::newRow("Shift+Enter") << typed("ab") + key(Qt::Key_Return, "\r", Qt::ShiftModifier) +
                                        typed("cd")
                                 << "abcd" << 1;
    QTest::newRow("Ctrl+Enter breaks the line")
        << typed("ab") + key(Qt::Key_Return, "\n", Qt::ControlModifier) + typed("cd") << "ab\r\ncd"
        << 1;
    QTest::newRow("every Enter beeps") << key(Qt::Key_Return, "\r") + key(Qt::Key_Return, "\r") +
                                              key(Qt::Key_Return, "\r", Qt::AltModifier)
                                       << "" << 3;
    QTest::newRow("other keys are silent") << typed("Consulting 5.") << "Consulting 5." << 0;
}

void TestMainWindow::subjectEnter()
{
    QFETCH(Strokes, strokes);
    QFETCH(QString, text);
    QFETCH(int, beepCount);

    auto *subject = child<QPlainTextEdit>("I_Subject");
    BeepCounter beeps;
    play(subject, strokes);
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Subject)), text);
    QCOMPARE(beeps.count(), beepCount);
}

void TestMainWindow::subjectPasteKeepsBreaks_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("LF") << "Consulting\nFebruary";
    QTest::newRow("CR LF") << "Consulting\r\nFebruary";
}

void TestMainWindow::subjectPasteKeepsBreaks()
{
    QFETCH(QString, clipboard);
    // The clipboard holds the break as LF or as CR LF; either way the subject must store CR LF and
    // pasting must not beep.
    QApplication::clipboard()->setText(clipboard);
    child<QTabWidget>("PageControl1")->setCurrentIndex(2);
    auto *subject = child<QPlainTextEdit>("I_Subject");
    subject->setFocus();
    QTRY_VERIFY(subject->hasFocus());

    BeepCounter beeps;
    QTest::keyClick(subject, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Subject)),
             QStringLiteral("Consulting\r\nFebruary"));
    QCOMPARE(beeps.count(), 0);
}

void TestMainWindow::clearAll()
{
    QLocale::setDefault(comma);
    MockClock clock(QDate(2031, 3, 14));
    // Every field is filled: Lines fields with two lines, others with "x", then the two combo
    // boxes set to their second entries.
    InvoiceFields filled;
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].kind == FieldKind::Lines)
            filled.setLines(i, {QStringLiteral("line 1"), QStringLiteral("line 2")});
        else
            filled.setText(i, QStringLiteral("x"));
    }
    filled.setText(Field::I_Signature, QStringLiteral("sign.png"));
    filled.setText(Field::O_Style, QStringLiteral("Blue.xsl"));
    EInvoiceData eInvoice;
    eInvoice.setText(EInvoiceField::VatTreatment, QStringLiteral("E"));
    eInvoice.setLine(2, {QStringLiteral("3"), QStringLiteral("DAY"), QString(), QString(),
                         QString(), QString()});
    filled.setEInvoice(eInvoice);
    // What no control of the window shows is kept all the same: a unit price, a description,
    // the lines after the fifth.
    LineItem second = filled.lineItem(2);
    second.details.unitPrice = QStringLiteral("2,50");
    second.details.description = QStringLiteral("two\r\nlines");
    filled.setLineItem(2, second);
    filled.setLineItem(7, LineItem{QStringLiteral("seventh"),
                                   QStringLiteral("7"),
                                   {QStringLiteral("1"), QString(), QString(), QString(),
                                    QStringLiteral("7"), QStringLiteral("kept")}});
    // Stored as year-month-day, shown in the locale's date format.
    filled.setPaidOn(QStringLiteral("2031-03-01"));
    m_form->setFields(filled);
    // Reading the fields back equals what was set, so data no control shows survives the round
    // trip.
    QCOMPARE(m_form->fields(), filled);
    QCOMPARE(m_form->fields().lineItem(7).text, QStringLiteral("seventh"));
    // Shown as the invoice date is written, stored as yyyy-MM-dd.
    QCOMPARE(lineEdit("I_PaidOn")->text(), QStringLiteral("01.03.2031"));
    m_form->SetDateiName(QStringLiteral("a.xml"));

    // ClearAll empties the e-invoice data and drops the lines after the fifth. It sets the invoice
    // date to the mocked today, resets both combo boxes to their first entries, empties every
    // other field and forgets the file name.
    m_form->ClearAll();

    QCOMPARE(m_form->eInvoiceData(), EInvoiceData());
    QCOMPARE(m_form->fields().lineCount(), 5);
    QCOMPARE(lineEdit("I_PaidOn")->text(), QString());

    for (int i = 0; i < FieldCount; ++i) {
        const QByteArray name = table[i].name;
        if (table[i].kind == FieldKind::Lines) {
            QVERIFY2(m_form->fieldLines(i).isEmpty(), name);
            QVERIFY2(m_form->findChild<QPlainTextEdit *>(name)->toPlainText().isEmpty(), name);
        } else if (name == "I_InvoiceDate") {
            QCOMPARE(m_form->fieldText(i), QStringLiteral("14.03.2031"));
        } else if (name == "I_Signature") {
            QCOMPARE(m_form->fieldText(i), QStringLiteral("<no signature>"));
        } else if (name == "O_Style") {
            QCOMPARE(m_form->fieldText(i), QStringLiteral("Standard.xsl"));
        } else {
            QVERIFY2(m_form->fieldText(i).isEmpty(), name);
        }
    }
    QCOMPARE(m_form->DateiName(), QString());
    // With no file name, the title is the fixed prefix followed by nothing.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tallyvane - "));
}

void TestMainWindow::title_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    // Rows give the file name and the title expected. A name containing "[*]" must appear
    // literally, since a Qt window title otherwise treats that mark as the modified indicator.
    QTest::newRow("a name") << "March 2012.xml"
                            << "Tallyvane - March 2012.xml";
    QTest::newRow("no name") << ""
                             << "Tallyvane - ";
    QTest::newRow("Qt's modified mark shown as typed") << "a[*].xml"
                                                       << "Tallyvane - a[*].xml";
}

void TestMainWindow::title()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    m_form->SetDateiName(name);
    QCOMPARE(m_form->DateiName(), name);
    // The title is read from the native window, i.e. what the window system shows.
    QCOMPARE(m_form->windowHandle()->title(), title);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
