// The e-invoice page: what it shows and edits is exactly the e-invoice data (untouched
// controls are no data, so a file stays as it was), it follows the other pages as the user
// types, and it is usable by keys alone.
#include "document/FieldTable.h"
#include "einvoice/EInvoiceCheck.h"
#include "ui/EInvoicePage.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using namespace tv;

namespace {

// Every e-invoice field and four of the lines are set, so a round trip through the page has to
// carry real values everywhere.
EInvoiceData fullData()
{
    EInvoiceData data;
    data.setLine(1, {"14", "HUR", "19", "", "", ""});
    data.setLine(2, {"", "", "", "19", "", ""});
    data.setLine(3, {"2.5", "C62", "7", "", "", ""});
    data.setLine(5, {"1", "LS", "5.5", "", "", ""});
    const QStringList values{"381",        "AE",         "Reverse charge", "2026-12-31",
                             "2026-12-01", "2026-11-01", "2026-11-30",     "991-12345-67",
                             "PO 4711",    "ap@example", "12/345/67890",   "2026-014",
                             "2026-10-15"};
    // One value per field in the enum's order. values needs at least EInvoiceFieldCount entries,
    // or at() fails.
    for (int i = 0; i < EInvoiceFieldCount; ++i)
        data.setText(EInvoiceField(i), values.at(i));
    return data;
}

template <class T> T *child(QWidget *parent, const QString &name)
{
    // findChild searches all descendants by object name and returns null if no widget of type T
    // has that name.
    return parent->findChild<T *>(name);
}

// The letter after "&" in a caption, upper case; none for a caption without one.
QChar mnemonicOf(const QString &caption)
{
    // mnemonic gives Alt plus the letter after "&". key() drops the Alt, so a caption "&File"
    // gives F.
    const QKeySequence keys = QKeySequence::mnemonic(caption);
    return keys.isEmpty() ? QChar() : QChar(keys[0].key());
}

} // namespace

class TestEInvoicePage : public QObject
{
    Q_OBJECT

private slots:
    void untouchedIsNoData();
    void showsAndKeepsWhatItIsGiven_data();
    void showsAndKeepsWhatItIsGiven();
    void numbersAreStoredWithAPoint();
    void checkFollowsTheOtherPages();
    void figuresAreWrittenAsTheLocaleWritesAmounts_data();
    void figuresAreWrittenAsTheLocaleWritesAmounts();
    void lineTextsFollowTheInvoicePage();
    void mnemonicsClashWithNoneOfTheWindow();
    void everyControlIsReachedByTab();
};

void TestEInvoicePage::untouchedIsNoData()
{
    EInvoicePage page;
    QVERIFY(page.data().isEmpty());
    page.setData(fullData());
    // Empty data given after full data must clear every control. Otherwise leftover values would
    // be read back as data.
    page.setData(EInvoiceData());
    QVERIFY(page.data().isEmpty());
}

void TestEInvoicePage::showsAndKeepsWhatItIsGiven_data()
{
    QTest::addColumn<EInvoiceData>("data");

    QTest::newRow("everything set") << fullData();
    EInvoiceData unknown;
    // Codes the lists do not offer, and the defaults written out: kept as they were read.
    unknown.setText(EInvoiceField::Type, QStringLiteral("380"));
    unknown.setText(EInvoiceField::VatTreatment, QStringLiteral("S"));
    unknown.setLine(4, {"3", "XYZ", "", "", "", ""});
    QTest::newRow("codes the lists lack") << unknown;
    EInvoiceData vatOnly;
    vatOnly.setLine(5, {"", "", "", "7", "", ""});
    QTest::newRow("a VAT line alone") << vatOnly;
}

void TestEInvoicePage::showsAndKeepsWhatItIsGiven()
{
    QFETCH(EInvoiceData, data);
    EInvoicePage page;
    page.setData(data);
    QCOMPARE(page.data(), data);
}

void TestEInvoicePage::numbersAreStoredWithAPoint()
{
    EInvoicePage page;
    // A comma typed as the decimal sign is stored with a point, so "2,5" is kept as "2.5".
    child<QLineEdit>(&page, "E_Quantity1")->setText(QStringLiteral("2,5"));
    child<QComboBox>(&page, "E_Rate1")->setCurrentText(QStringLiteral("5,5"));
    child<QComboBox>(&page, "E_Kind2")->setCurrentIndex(1);
    child<QComboBox>(&page, "E_Rate2")->setCurrentText(QStringLiteral("5,5"));
    const EInvoiceData data = page.data();
    QCOMPARE(data.line(1), (LineDetails{"2.5", "", "5.5", "", "", ""}));
    QCOMPARE(data.line(2), (LineDetails{"", "", "", "5.5", "", ""}));
}

void TestEInvoicePage::checkFollowsTheOtherPages()
{
    TForm1 form;
    const QString sentence = QStringLiteral("\u2022 The issuer's country is empty (Issuer page).");
    // QTRY is used because the check is run again after the fields change, not necessarily at
    // once.
    QTRY_VERIFY(child<EInvoicePage>(&form, "TabSheet4")->checkSentences().contains(sentence));

    // Typing keys rather than calling setText makes the change the same one a user's typing
    // causes.
    QTest::keyClicks(child<QLineEdit>(&form, "Me_Country"), QStringLiteral("Germany"));
    QTRY_VERIFY(!child<EInvoicePage>(&form, "TabSheet4")->checkSentences().contains(sentence));
    // Undone, the sentence is back.
    child<QLineEdit>(&form, "Me_Country")->clear();
    QTRY_VERIFY(child<EInvoicePage>(&form, "TabSheet4")->checkSentences().contains(sentence));
}

void TestEInvoicePage::figuresAreWrittenAsTheLocaleWritesAmounts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("figures");

    QTest::newRow("English: a point, rates without trailing zeros")
        << QLocale(QLocale::English, QLocale::UnitedStates)
        << "VAT 7 %: items 12.50, VAT 0.88\nVAT 19.5 %: items 1,000.00, VAT 195.00\n"
           "Net 1,012.50, VAT 195.88, gross 1,208.38";
    QTest::newRow("German: a comma, dots between the thousands")
        << QLocale(QLocale::German, QLocale::Germany)
        << "VAT 7 %: items 12,50, VAT 0,88\nVAT 19,5 %: items 1.000,00, VAT 195,00\n"
           "Net 1.012,50, VAT 195,88, gross 1.208,38";
}

// The figures the check computed, as the window's locale writes amounts; the sentences below.
void TestEInvoicePage::figuresAreWrittenAsTheLocaleWritesAmounts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, figures);

    EInvoiceReview review;
    // Rates are in hundredths of a percent and amounts in cents. {700, 1250, 88} reads as 7 %,
    // items 12.50, VAT 0.88, and 1950 with 100000 reads as 19.5 % on 1,000.00.
    review.figures.rates = {{700, 1250, 88}, {1950, 100000, 19500}};
    review.figures.net = 101250;
    review.figures.vat = 19588;
    review.figures.gross = 120838;
    review.problems = {QStringLiteral("The issuer's country is empty (Issuer page).")};
    EInvoicePage page;
    page.showReview(review, locale);

    QCOMPARE(child<QLabel>(&page, "E_Figures")->text(), figures);
    QCOMPARE(page.checkSentences(),
             QStringList{QStringLiteral("\u2022 The issuer's country is empty (Issuer page).")});
    // An empty review has no problems, so the single all-clear sentence replaces the list.
    page.showReview(EInvoiceReview(), locale);
    QCOMPARE(
        page.checkSentences(),
        QStringList{QStringLiteral("Nothing keeps this invoice from being a valid e-invoice.")});
}

void TestEInvoicePage::lineTextsFollowTheInvoicePage()
{
    TForm1 form;
    // Typing a name into the third invoice line must show up in the third line's label only.
    QTest::keyClicks(child<QLineEdit>(&form, "I_Zeile3_N"), QStringLiteral("Fitting"));
    QTRY_COMPARE(child<QLabel>(&form, "E_Text3")->text(), QStringLiteral("Fitting"));
    QCOMPARE(child<QLabel>(&form, "E_Text1")->text(), QString());
}

void TestEInvoicePage::mnemonicsClashWithNoneOfTheWindow()
{
    TForm1 form;
    auto *pages = child<QTabWidget>(&form, "PageControl1");
    // What Alt and a letter reaches while the e-invoice page is shown: the menus, the tabs
    // and the page's own labels.
    QStringList captions;
    for (const QAction *menu : form.menuBar()->actions())
        captions.append(menu->text());
    for (int i = 0; i < pages->count(); ++i)
        captions.append(pages->tabText(i));
    const QWidget *page = child<QWidget>(&form, "TabSheet4");
    int labelled = 0;
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        // Only a label with a buddy has a working mnemonic, so only those labels count.
        if (label->buddy()) {
            captions.append(label->text());
            ++labelled;
        }
    }
    // The lower bound keeps the test from passing when the page has too few labelled controls to
    // be worth checking.
    QVERIFY(labelled >= 17);
    QHash<QChar, QString> seen;
    for (const QString &caption : std::as_const(captions)) {
        const QChar key = mnemonicOf(caption);
        // Every caption must have a mnemonic at all. The message names the caption that lacks one.
        QVERIFY2(!key.isNull(), qPrintable(caption));
        QVERIFY2(!seen.contains(key),
                 qPrintable(QStringLiteral("%1 and %2").arg(seen.value(key), caption)));
        seen.insert(key, caption);
    }
}

void TestEInvoicePage::everyControlIsReachedByTab()
{
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *pages = child<QTabWidget>(&form, "PageControl1");
    // The fourth tab is the e-invoice page.
    pages->setCurrentIndex(3);
    QWidget *page = pages->currentWidget();

    QList<QWidget *> controls;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        // Direct children of the page that take Tab focus and would show with it. An editable
        // list's inner line editor is not a direct child, so each list counts once.
        if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(page) &&
            widget->parentWidget() == page)
            controls.append(widget);
    }
    QVERIFY(controls.size() >= 30);

    child<QComboBox>(&form, "E_Kind1")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(child<QComboBox>(&form, "E_Kind1")));
    QList<QWidget *> reached;
    // One Tab per control visits each of them once, provided the order runs through the whole page
    // without skipping any.
    for (int i = 0; i < controls.size(); ++i) {
        QWidget *focused = QApplication::focusWidget();
        // An editable list's focus is its line editor's.
        while (focused && focused->parentWidget() != page)
            focused = focused->parentWidget();
        QVERIFY2(focused, "the focus left the page");
        if (!reached.contains(focused))
            reached.append(focused);
        // The key goes to the widget that really has the focus, which for an editable list is its
        // line editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget *control : std::as_const(controls))
        QVERIFY2(reached.contains(control), qPrintable(control->objectName()));
}

QTEST_MAIN(TestEInvoicePage)
#include "tst_einvoicepage.moc"
