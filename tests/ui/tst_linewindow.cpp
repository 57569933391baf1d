/*
 * Each test builds a Fixture: a shown TForm1 with its tab widget set to index 2. The test fills
 * the lines through setLineItems, then drives keys, the scroll bars, the details dialog or the
 * e-invoice page. It reads the results back from lineItems, the row editors, the captions and the
 * total. Rows are counted from 1 on screen, while line indexes in lineItems count from 0, so the
 * row a line appears in depends on the scroll value.
 */
#include "document/AmountRules.h"
#include "document/FieldTable.h"
#include "support/ModalDialogs.h"
#include "ui/EInvoicePage.h"
#include "ui/LineDetailsDialog.h"
#include "ui/LineWindow.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

using namespace tv;

// The line rows of the main window as a window onto every line: scrolling past the fifth,
// the line keys and what settles after each change (computed amounts, VAT lines, the total),
// with every line's details moving with it.

namespace {

// active records whether the window became active; only fiveLinesLookAsAlways checks it, but every
// key test relies on it.
struct Fixture
{
    TForm1 window;
    bool active = false;

    Fixture()
    {
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        window.findChild<QTabWidget *>()->setCurrentIndex(2);
    }
    QLineEdit *edit(const char *name) const { return window.findChild<QLineEdit *>(name); }
    // text(3) finds "I_Zeile3_N" and amount(3) finds "I_Zeile3_W". These are screen rows, not
    // lines: at scroll value 6, row 1 shows line index 6.
    QLineEdit *text(int row) const
    {
        return edit(QStringLiteral("I_Zeile%1_N").arg(row).toLatin1().constData());
    }
    QLineEdit *amount(int row) const
    {
        return edit(QStringLiteral("I_Zeile%1_W").arg(row).toLatin1().constData());
    }
    QScrollBar *scrollBar() const { return window.findChild<QScrollBar *>("I_LineScroll"); }
    LineWindow *lines() const { return window.findChild<LineWindow *>(); }
    // texts and amounts cover every line in lineItems, not only the five shown rows.
    QStringList texts() const
    {
        QStringList texts;
        for (const LineItem &line : window.lineItems())
            texts.append(line.text);
        return texts;
    }
    QStringList amounts() const
    {
        QStringList amounts;
        for (const LineItem &line : window.lineItems())
            amounts.append(line.amount);
        return amounts;
    }
    QString total() const { return window.fieldText(indexOf(Field::I_Total)); }
};

// item sets vatRate, the rate the line is charged at. vatLine sets vatFor instead, and
// vatLinesFollowTheItems finds the VAT lines by that field.
LineItem item(const QString &text, const QString &amount, const QString &rate = QString())
{
    LineItem line;
    line.text = text;
    line.amount = amount;
    line.details.vatRate = rate;
    return line;
}

LineItem vatLine(const QString &text, const QString &amount, const QString &rate)
{
    LineItem line;
    line.text = text;
    line.amount = amount;
    line.details.vatFor = rate;
    return line;
}

// numbered(3) gives "Item 1".."Item 3" with amounts "1.00".."3.00" and descriptions "about
// 1".."about 3", so details that fail to move with their line show up in withDescriptions.
std::vector<LineItem> numbered(int count)
{
    std::vector<LineItem> lines;
    for (int i = 1; i <= count; ++i) {
        LineItem line = item(QStringLiteral("Item %1").arg(i), QStringLiteral("%1.00").arg(i));
        line.details.description = QStringLiteral("about %1").arg(i);
        lines.push_back(line);
    }
    return lines;
}

// Each key goes where the focus is, as a keyboard's would.
void typeInto(QLineEdit *editor, const QString &text)
{
    // Each key goes to whichever widget has focus at that moment, so when the window moves the
    // line and its focus, the rest of the text follows it; toLatin1 limits the text to Latin-1
    // characters.
    editor->setFocus();
    for (QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// The line texts with their descriptions, "text/description", to see that details moved too.
QStringList withDescriptions(const std::vector<LineItem> &lines)
{
    QStringList shown;
    for (const LineItem &line : lines) {
        // Empty lines are skipped, so the trailing empty line and freshly inserted ones never
        // appear in expected lists.
        if (!line.isEmpty())
            shown.append(line.text + u'/' + line.details.description);
    }
    return shown;
}

} // namespace

class TestLineWindow : public QObject
{
    Q_OBJECT

private slots:
    // The C locale is set before each test so amounts use '.'; amountFromQuantityAndPrice sets its
    // own locale per row.
    void init() { QLocale::setDefault(QLocale::c()); }

    void fiveLinesLookAsAlways();
    void theFifthFilledOpensASixth();
    void rowsShowTheLinesScrolledTo();
    void tabAndArrowsGoOnPastTheRows();
    void lineKeys_data();
    void lineKeys();
    void contextMenuOffersTheLineCommands();
    void amountFromQuantityAndPrice_data();
    void amountFromQuantityAndPrice();
    void detailsDialogByKey();
    void vatLinesFollowTheItems_data();
    void vatLinesFollowTheItems();
    void focusStaysWithTheTypedLine();
    void totalCountsEveryLine();
    void eInvoiceRowsScrollWithTheLines();
};

void TestLineWindow::fiveLinesLookAsAlways()
{
    Fixture f;
    QVERIFY(f.active);
    f.window.setLineItems(numbered(4));
    // Four lines plus one empty line fit the five rows, so no scroll bar is needed and count() is
    // 5.
    QVERIFY(!f.scrollBar()->isVisible());
    QCOMPARE(f.lines()->count(), 5);
    // Tab goes from the fifth row to the total as it always did.
    f.amount(5)->setFocus();
    QTest::keyClick(f.amount(5), Qt::Key_Tab);
    QVERIFY(f.edit("I_TotalName")->hasFocus());
}

void TestLineWindow::theFifthFilledOpensASixth()
{
    Fixture f;
    f.window.setLineItems(numbered(4));
    // Filling the fifth line adds an empty sixth: count 6, and the scroll maximum is 6 - 5 = 1.
    typeInto(f.text(5), QStringLiteral("Fifth"));
    QCOMPARE(f.lines()->count(), 6);
    QVERIFY(f.scrollBar()->isVisible());
    QCOMPARE(f.scrollBar()->maximum(), 1);
    // Emptying the fifth again takes the empty sixth away.
    f.text(5)->clear();
    QCOMPARE(f.lines()->count(), 5);
    QVERIFY(!f.scrollBar()->isVisible());
}

void TestLineWindow::rowsShowTheLinesScrolledTo()
{
    Fixture f;
    f.window.setLineItems(numbered(12));
    // Twelve lines plus the empty one give 13, so the maximum is 13 - 5 = 8. Value 6 shows line
    // indexes 6 to 10, that is "Item 7" in row 1 and "11.00" in row 5.
    QCOMPARE(f.lines()->count(), 13);
    QCOMPARE(f.scrollBar()->maximum(), 8);
    f.scrollBar()->setValue(6);
    QCOMPARE(f.text(1)->text(), QStringLiteral("Item 7"));
    QCOMPARE(f.amount(5)->text(), QStringLiteral("11.00"));
    // The captions name the lines shown.
    QCOMPARE(f.window.findChild<QLabel *>("Label27")->text(), QStringLiteral("Line 7 Text"));
    QCOMPARE(f.window.findChild<QLabel *>("Label43")->text(), QStringLiteral("Value 11"));
    // The fields stay the invoice's first five lines, wherever the rows look.
    QCOMPARE(f.window.fieldText(indexOf(Field::I_Zeile1_N)), QStringLiteral("Item 1"));
    // An edit in a scrolled row changes the line it shows, details kept.
    typeInto(f.text(2), QStringLiteral("!"));
    const std::vector<LineItem> lines = f.window.lineItems();
    QCOMPARE(lines[7].text, QStringLiteral("Item 8!"));
    QCOMPARE(lines[7].details.description, QStringLiteral("about 8"));
    QCOMPARE(int(lines.size()), 12);
    // fields() keeps every line together with its details, not only the five lines the I_Zeile
    // fields name.
    QCOMPARE(withDescriptions(lines), withDescriptions(f.window.fields().lineItems()));
}

void TestLineWindow::tabAndArrowsGoOnPastTheRows()
{
    Fixture f;
    f.window.setLineItems(numbered(7));
    f.amount(5)->setFocus();
    // With seven lines, Tab from the fifth row's amount scrolls by one and lands in row 5's text,
    // which now shows index 5, "Item 6".
    QTest::keyClick(f.amount(5), Qt::Key_Tab);
    QCOMPARE(f.lines()->firstShown(), 1);
    QVERIFY(f.text(5)->hasFocus());
    QCOMPARE(f.text(5)->text(), QStringLiteral("Item 6"));
    QTest::keyClick(f.text(5), Qt::Key_Down);
    QCOMPARE(f.lines()->currentLine(), std::optional<int>(6));
    // The second Down reaches index 7, the empty line after the seventh, still in row 5 after
    // scrolling.
    QTest::keyClick(f.text(5), Qt::Key_Down);
    QCOMPARE(f.lines()->currentLine(), std::optional<int>(7)); // the empty line after
    QCOMPARE(f.text(5)->text(), QString());
    // Back up to the first line with Shift+Tab and Up.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(f.lines()->currentLine(), std::optional<int>(0));
    QCOMPARE(f.lines()->firstShown(), 0);
    // At value 2, row 1 shows index 2; Backtab from its text goes to index 1's amount, scrolling
    // up so that row 1 shows it.
    f.scrollBar()->setValue(2);
    f.text(1)->setFocus();
    QTest::keyClick(f.text(1), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(f.lines()->currentLine(), std::optional<int>(1));
    QVERIFY(f.amount(1)->hasFocus());
}

void TestLineWindow::lineKeys_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("inAmount");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("focusedLine");

    // Ctrl+Insert at row 3 adds an empty index 2 that withDescriptions hides, so seven is
    // unchanged. Ctrl+Delete removes index 2 and focus stays at 2, now "Item 4". Alt+Up swaps
    // indexes 1 and 2, and focus follows to 1. Alt+Down at row 5 moves index 4 to 5, out of the
    // shown rows. Alt+Up on the first line changes nothing.
    const QStringList seven{"Item 1/about 1", "Item 2/about 2", "Item 3/about 3", "Item 4/about 4",
                            "Item 5/about 5", "Item 6/about 6", "Item 7/about 7"};
    QTest::newRow("Ctrl+Insert above the third")
        << 3 << false << int(Qt::Key_Insert) << int(Qt::ControlModifier) << seven << 2;
    QStringList removed = seven;
    removed.removeAt(2);
    QTest::newRow("Ctrl+Delete the third")
        << 3 << true << int(Qt::Key_Delete) << int(Qt::ControlModifier) << removed << 2;
    QStringList up = seven;
    up.swapItemsAt(1, 2);
    QTest::newRow("Alt+Up the third")
        << 3 << false << int(Qt::Key_Up) << int(Qt::AltModifier) << up << 1;
    QStringList down = seven;
    down.move(4, 5);
    QTest::newRow("Alt+Down the fifth, past the rows")
        << 5 << true << int(Qt::Key_Down) << int(Qt::AltModifier) << down << 5;
    QTest::newRow("Alt+Up the first stays")
        << 1 << false << int(Qt::Key_Up) << int(Qt::AltModifier) << seven << 0;
}

void TestLineWindow::lineKeys()
{
    QFETCH(int, row);
    QFETCH(bool, inAmount);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, expected);
    QFETCH(int, focusedLine);

    Fixture f;
    f.window.setLineItems(numbered(7));
    // inAmount chooses the column the key is pressed in, which is also the column focus must keep.
    QLineEdit *editor = inAmount ? f.amount(row) : f.text(row);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const std::vector<LineItem> lines = f.window.lineItems();
    QCOMPARE(withDescriptions(lines), expected);
    QCOMPARE(f.lines()->currentLine(), std::optional<int>(focusedLine));
    const bool insert = key == Qt::Key_Insert;
    if (insert)
        QVERIFY(lines[std::size_t(focusedLine)].isEmpty());
    // The focus is in the column it was in; an inserted line starts at its text.
    QLineEdit *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(focused);
    // Amount editors' names end in W; after an insert, focus is in the text column even when the
    // key came from an amount.
    QCOMPARE(focused->objectName().endsWith(u'W'), inAmount && !insert);
    // The saved invoice has the same lines.
    QCOMPARE(withDescriptions(f.window.fields().lineItems()), expected);
}

void TestLineWindow::contextMenuOffersTheLineCommands()
{
    Fixture f;
    f.window.setLineItems(numbered(3));
    QMenu menu;
    // Index 1 is the second line. Each caption is encoded as text=shortcut=enabled, with 1 or 0
    // for the enabled flag.
    f.lines()->addLineActions(&menu, 1);
    QStringList captions;
    for (QAction *action : menu.actions())
        captions.append(action->text() + u'=' + action->shortcut().toString() + u'=' +
                        (action->isEnabled() ? u'1' : u'0'));
    QCOMPARE(captions, QStringList({"&Insert Line=Ctrl+Ins=1", "&Delete Line=Ctrl+Del=1",
                                    "Move Line &Up=Alt+Up=1", "Move Line Do&wn=Alt+Down=1",
                                    "Line De&tails...=Alt+Return=1"}));
    menu.actions().at(2)->trigger(); // move line 2 up
    QCOMPARE(f.texts().mid(0, 3), QStringList({"Item 2", "Item 1", "Item 3"}));
}

void TestLineWindow::amountFromQuantityAndPrice_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("unitPrice");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("computed");

    // The amount is quantity times unit price, rounded to cents half away from zero: 14 × 85.00 =
    // 1190.00, 3 × 0.335 = 1.005 → 1.01, -3 × 0.335 → -1.01, 2.5 × 10.01 = 25.025 → 25.03, 1.5 ×
    // 19.99 = 29.985 → "29,99" in German. With a price or a quantity missing, the typed 7.00 stays
    // and can still be edited.
    QTest::newRow("hours") << "C"
                           << "14"
                           << "85.00"
                           << "1190.00" << true;
    QTest::newRow("half cent up") << "C"
                                  << "3"
                                  << "0.335"
                                  << "1.01" << true;
    QTest::newRow("half cent away from zero") << "C"
                                              << "-3"
                                              << "0.335"
                                              << "-1.01" << true;
    QTest::newRow("fraction") << "C"
                              << "2.5"
                              << "10.01"
                              << "25.03" << true;
    QTest::newRow("German comma price") << "de_DE"
                                        << "1.5"
                                        << "19,99"
                                        << "29,99" << true;
    QTest::newRow("no price: typed") << "C"
                                     << "2"
                                     << ""
                                     << "7.00" << false;
    QTest::newRow("no quantity: typed") << "C"
                                        << ""
                                        << "5.00"
                                        << "7.00" << false;
}

void TestLineWindow::amountFromQuantityAndPrice()
{
    QFETCH(QString, locale);
    QFETCH(QString, quantity);
    QFETCH(QString, unitPrice);
    QFETCH(QString, amount);
    QFETCH(bool, computed);

    // The locale is set before the Fixture exists, so the window is built under it.
    QLocale::setDefault(QLocale(locale));
    Fixture f;
    f.window.setLineItems({item(QStringLiteral("Work"), QStringLiteral("7.00"))});
    f.amount(1)->setFocus();
    EInvoicePage *page = f.window.findChild<EInvoicePage *>();
    LineDetails details;
    details.quantity = quantity;
    details.unitPrice = unitPrice;
    // Line numbers on the e-invoice page count from 1, so 1 here is the only line.
    page->setLineDetails(1, details);
    QCOMPARE(f.amount(1)->text(), amount);
    // A computed amount cannot be typed into and carries a tooltip, and the total follows it.
    QCOMPARE(f.amount(1)->isReadOnly(), computed);
    QCOMPARE(f.amount(1)->toolTip().isEmpty(), !computed);
    QCOMPARE(f.total(), amount);
}

void TestLineWindow::detailsDialogByKey()
{
    Fixture f;
    f.window.setLineItems(numbered(6));
    // At scroll value 1, row 5 shows index 5, the sixth line.
    f.scrollBar()->setValue(1);
    f.amount(5)->setFocus(); // line 6
    ModalDialogs dialogs;
    // The handler runs while the dialog is open. "12.5x" is typed key by key, so the refused x
    // leaves 12.5. Then 4 × 12.5 = 50.00, and 19 % of 50.00 = 9.50 comes as the last line. The
    // newline in the description is saved as "\r\n".
    dialogs.queue([](QDialog *dialog) {
        auto *details = static_cast<LineDetailsDialog *>(dialog);
        QCOMPARE(details->windowTitle(), QStringLiteral("Line 6: Item 6"));
        QCOMPARE(details->property("helpContext").toInt(), 600); // F1: the page on lines
        QCOMPARE(details->description()->toPlainText(), QStringLiteral("about 6"));
        details->quantity()->setText(QStringLiteral("4"));
        QTest::keyClicks(details->unitPrice(), QStringLiteral("12.5x"));
        details->rate()->setCurrentText(QStringLiteral("19"));
        details->description()->setPlainText(QStringLiteral("first\nsecond"));
        dialog->accept();
    });
    QTest::keyClick(f.amount(5), Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(dialogs.shown(), QStringList{"LineDetails"});
    QVERIFY(!dialogs.faulty());
    const std::vector<LineItem> lines = f.window.lineItems();
    QCOMPARE(lines[5].details.unitPrice, QStringLiteral("12.5")); // the x was refused
    QCOMPARE(lines[5].details.description, QStringLiteral("first\r\nsecond"));
    QCOMPARE(lines[5].amount, QStringLiteral("50.00"));
    // With a rated item, its VAT line follows after the items.
    QCOMPARE(lines.back().text, QStringLiteral("VAT 19 %"));
    QCOMPARE(lines.back().amount, QStringLiteral("9.50"));

    // Cancel changes nothing.
    dialogs.queue([](QDialog *dialog) {
        static_cast<LineDetailsDialog *>(dialog)->quantity()->setText(QStringLiteral("9"));
        dialog->reject();
    });
    f.window.showField(indexOf(Field::I_Zeile1_N));
    QTest::keyClick(f.text(1), Qt::Key_Enter, Qt::AltModifier);
    QCOMPARE(f.window.lineItems(), lines);
}

void TestLineWindow::vatLinesFollowTheItems_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected"); // "text=amount"

    // 100.00 + 50.00 at 19 %, 20.00 at 7 %; the VAT lines in the order of their rates.
    QTest::newRow("two rates") << "Standard.xsl"
                               << ""
                               << QStringList{"A=100.00", "B=50.00", "C=20.00", "VAT 7 %=1.40",
                                              "VAT 19 %=28.50"};
    QTest::newRow("German captions")
        << "Standard-Deutsch.xsl"
        << "" << QStringList{"A=100.00", "B=50.00", "C=20.00", "USt. 7 %=1.40", "USt. 19 %=28.50"};
    // Rows: deleting C drops the 7 % VAT line. Row 4 is "VAT 7 %", so the insert lands at index 3
    // above it. A moved down three times stops at index 2. B at 7 % gives 7 % of 70.00 = 4.90 and
    // 19 % of 100.00 = 19.00. 19 % of 150.01 = 28.5019 → 28.50, and 19 % of 150.05 = 28.5095 →
    // 28.51.
    QTest::newRow("delete the only 7 % item")
        << "Standard.xsl"
        << "delete C" << QStringList{"A=100.00", "B=50.00", "VAT 19 %=28.50"};
    QTest::newRow("insert keeps the new line above the VAT")
        << "Standard.xsl"
        << "insert before VAT"
        << QStringList{"A=100.00", "B=50.00", "C=20.00", "VAT 7 %=1.40", "VAT 19 %=28.50"};
    QTest::newRow("an item moved below the VAT lines goes back above")
        << "Standard.xsl"
        << "move A down 3"
        << QStringList{"B=50.00", "C=20.00", "A=100.00", "VAT 7 %=1.40", "VAT 19 %=28.50"};
    QTest::newRow("rate of B changed to 7 %")
        << "Standard.xsl"
        << "B at 7"
        << QStringList{"A=100.00", "B=50.00", "C=20.00", "VAT 7 %=4.90", "VAT 19 %=19.00"};
    QTest::newRow("amount of B typed")
        << "Standard.xsl"
        << "B amount 50.01"
        << QStringList{"A=100.00", "B=50.01", "C=20.00", "VAT 7 %=1.40", "VAT 19 %=28.50"};
    QTest::newRow("amount of A typed, half cent rounds up")
        << "Standard.xsl"
        << "A amount 100.05"
        << QStringList{"A=100.05", "B=50.00", "C=20.00", "VAT 7 %=1.40", "VAT 19 %=28.51"};
}

void TestLineWindow::vatLinesFollowTheItems()
{
    QFETCH(QString, style);
    QFETCH(QString, action);
    QFETCH(QStringList, expected);

    Fixture f;
    // The style is added to the combo box so setCurrentText can select it; with
    // Standard-Deutsch.xsl the VAT lines read "USt.".
    f.window.O_Style()->addItem(style);
    f.window.O_Style()->setCurrentText(style);
    f.window.setLineItems({item("A", "100.00"), item("B", "50.00"), item("C", "20.00")});
    EInvoicePage *page = f.window.findChild<EInvoicePage *>();
    // The rates as the user sets them on the e-invoice page, one after the other.
    const auto rate = [&](int item, const char *value) {
        LineDetails details = page->lineDetails(item);
        details.vatRate = QString::fromLatin1(value);
        page->setLineDetails(item, details);
    };
    rate(1, "19");
    rate(2, "19");
    rate(3, "7");
    QCOMPARE(f.window.fieldText(indexOf(Field::I_Total)), QStringLiteral("199.90"));

    if (action == u"delete C") {
        f.text(3)->setFocus();
        QTest::keyClick(f.text(3), Qt::Key_Delete, Qt::ControlModifier);
    } else if (action == u"insert before VAT") {
        f.text(4)->setFocus();
        QTest::keyClick(f.text(4), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(f.lines()->currentLine(), std::optional<int>(3));
    } else if (action == u"move A down 3") {
        f.text(1)->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(f.lines()->currentLine(), std::optional<int>(2));
    } else if (action == u"B at 7") {
        rate(2, "7");
    } else if (action.contains(u" amount ")) {
        // "B amount 50.01" types into row 2; section(u' ', 2) takes the third word, "50.01", over
        // the selected old amount.
        QLineEdit *editor = f.amount(action.startsWith(u'A') ? 1 : 2);
        editor->selectAll();
        typeInto(editor, action.section(u' ', 2));
    }

    QStringList shown;
    for (const LineItem &line : f.window.lineItems()) {
        if (!line.isEmpty())
            shown.append(line.text + u'=' + line.amount);
    }
    QCOMPARE(shown, expected);
    // The VAT lines cannot be typed into; the total is the lines' sum.
    const std::vector<LineItem> lines = f.window.lineItems();
    // The first VAT line is at index 2 or 3 in each row, so row index + 1 is still one of the five
    // shown rows.
    const auto vat = std::find_if(lines.begin(), lines.end(), [](const LineItem &line) {
        return !line.details.vatFor.isEmpty();
    });
    QVERIFY(vat != lines.end());
    QVERIFY(f.amount(int(vat - lines.begin()) + 1)->isReadOnly());
    QVERIFY(!f.amount(1)->isReadOnly());
    // The total must equal computeTotal over all line amounts with '.' as the separator.
    QCOMPARE(f.total(), computeTotal(f.lines()->amounts(), u'.'));
}

void TestLineWindow::focusStaysWithTheTypedLine()
{
    Fixture f;
    // A rated item, its VAT line, and an empty third line to type a new item into.
    f.window.setLineItems(
        {item("A", "10.00", "19"), vatLine("VAT 19 %", "1.90", "19"), item({}, {})});
    // A new item typed after the VAT line moves above it, and the typing goes on there.
    typeInto(f.text(3), QStringLiteral("New"));
    QCOMPARE(f.texts().mid(0, 3), QStringList({"A", "New", "VAT 19 %"}));
    QVERIFY(f.text(2)->hasFocus());
    QCOMPARE(f.text(2)->cursorPosition(), 3);
    QTest::keyClicks(f.text(2), QStringLiteral(" work"));
    QCOMPARE(f.texts().at(1), QStringLiteral("New work"));
}

void TestLineWindow::totalCountsEveryLine()
{
    Fixture f;
    f.window.setLineItems(numbered(8)); // 1 + ... + 8 = 36
    // The total is emptied first; Space in the empty total fills in the sum of every line, not
    // only the five shown.
    f.window.setFieldText(indexOf(Field::I_Total), QString());
    QLineEdit *total = f.edit("I_Total");
    total->setFocus();
    QTest::keyClick(total, Qt::Key_Space);
    QCOMPARE(total->text(), QStringLiteral("36.00"));
    // Typing in a line out of the first rows moves the total that was the sum.
    f.scrollBar()->setValue(3);
    QLineEdit *eighth = f.amount(5);
    QCOMPARE(eighth->text(), QStringLiteral("8.00"));
    eighth->selectAll();
    typeInto(eighth, QStringLiteral("10"));
    QCOMPARE(total->text(), QStringLiteral("38.00"));
    // A total typed otherwise stays.
    total->setText(QStringLiteral("1.00"));
    typeInto(f.amount(4), QStringLiteral("5"));
    QCOMPARE(total->text(), QStringLiteral("1.00"));
}

void TestLineWindow::eInvoiceRowsScrollWithTheLines()
{
    Fixture f;
    // The eighth line, index 7, gets quantity 3 and price 2.00; at value 4 on both scroll bars,
    // e-invoice row 4 and invoice row 4 show it.
    std::vector<LineItem> lines = numbered(9);
    lines[7].details.quantity = QStringLiteral("3");
    lines[7].details.unitPrice = QStringLiteral("2.00");
    f.window.setLineItems(lines);
    auto *quantity8 = f.window.findChild<QLineEdit *>("E_Quantity4");
    f.scrollBar()->setValue(4);
    QCOMPARE(f.window.findChild<QScrollBar *>("E_LineScroll")->value(), 4);
    QCOMPARE(quantity8->text(), QStringLiteral("3"));
    // A quantity typed on the e-invoice page computes the line it shows.
    quantity8->selectAll();
    // 5 × 2.00 = 10.00 is stored in index 7 and shown in invoice row 4.
    QTest::keyClicks(quantity8, QStringLiteral("5"));
    QCOMPARE(f.window.lineItems()[7].amount, QStringLiteral("10.00"));
    QCOMPARE(f.amount(4)->text(), QStringLiteral("10.00"));
    // Scrolling back on the e-invoice page moves the invoice page's rows too.
    f.window.findChild<QScrollBar *>("E_LineScroll")->setValue(0);
    // At 0, row 4 shows index 3, which has no quantity, while index 7 keeps the 5.
    QCOMPARE(f.lines()->firstShown(), 0);
    QCOMPARE(f.window.findChild<QLineEdit *>("E_Quantity4")->text(), QString());
    QCOMPARE(f.window.lineItems()[7].details.quantity, QStringLiteral("5"));
}

QTEST_MAIN(TestLineWindow)
#include "tst_linewindow.moc"
