/*
 * Tests CustomerCompletion, the list of earlier customers offered while the first line of the
 * customer's name is typed, using real key clicks. Most tests attach it to a bare QPlainTextEdit,
 * with FakeEditors as the fields a choice writes into, and feed it invoice summaries built from
 * XML held in memory. The last two use the main window instead, whose completer reads the invoices
 * of its own data folder. A test types, waits for the popup, moves and chooses in it with keys,
 * then checks which fields changed and which stayed. Typing needs the focus on the name editor, so
 * init and showWindow wait for it first.
 */
#include "document/FieldTable.h"
#include "invoices/InvoiceSummary.h"
#include "platform/Installation.h"
#include "support/FakeEditors.h"
#include "support/InvoiceFolderFiles.h"
#include "ui/CustomerCompletion.h"
#include "ui/TForm1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using namespace tv;

namespace {

QByteArray invoice(const QByteArray &customer, const QByteArray &date,
                   const QByteArray &eInvoice = QByteArray())
{
    // Builds the bytes of one invoice file: the customer's element lines exactly as given, an
    // invoice date, and an optional EInvoice block.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n"
           "<Invoice>\r\n  <Customer>\r\n" +
           customer + "  </Customer>\r\n  <InvoiceDate>" + date + "</InvoiceDate>\r\n" + eInvoice +
           "</Invoice>\r\n";
}

// Three customers; Meyer GmbH has the oldest invoice, and a second one that is older still.
QList<InvoiceSummary> earlierInvoices()
{
    // The summaries are read with the German locale because the dates here are written as day,
    // month and year with points.
    const QLocale german(QLocale::German);
    return {
        summarizeInvoice(QStringLiteral("1.xml"),
                         invoice("    <Salutation>Dear Ms Meyer</Salutation>\r\n"
                                 "    <Name>Meyer GmbH</Name>\r\n"
                                 "    <Name>Accounts</Name>\r\n"
                                 "    <Street>Hauptstr. 1</Street>\r\n"
                                 "    <ZIP>10115</ZIP>\r\n"
                                 "    <City>Berlin</City>\r\n"
                                 "    <Country>Germany</Country>\r\n"
                                 "    <ATU>DE123456789</ATU>\r\n",
                                 "01.02.2026",
                                 "  <EInvoice>\r\n"
                                 "    <BuyerReference>991-1234</BuyerReference>\r\n"
                                 "    <BuyerEmail>ap@meyer.example</BuyerEmail>\r\n"
                                 "  </EInvoice>\r\n"),
                         german),
        summarizeInvoice(QStringLiteral("0.xml"),
                         invoice("    <Name>Meyer GmbH</Name>\r\n"
                                 "    <Name>Accounts</Name>\r\n"
                                 "    <Street>Hauptstr. 1</Street>\r\n"
                                 "    <ZIP>10115</ZIP>\r\n"
                                 "    <City>Old Town</City>\r\n",
                                 "01.01.2026"),
                         german),
        summarizeInvoice(QStringLiteral("2.xml"),
                         invoice("    <Name>Bakery Meyerhof</Name>\r\n"
                                 "    <ZIP>20095</ZIP>\r\n"
                                 "    <City>Hamburg</City>\r\n",
                                 "01.03.2026"),
                         german),
        summarizeInvoice(QStringLiteral("3.xml"),
                         invoice("    <Name>Schulz AG</Name>\r\n", "01.04.2026"), german),
    };
}

// The expected labels join the name lines, the street, and the ZIP code with the city by ", ".
// Country and VAT ID are left out. The customer with two invoices appears as a single entry,
// labelled with the city from the newer of the two.
const QString meyer = QStringLiteral("Meyer GmbH, Accounts, Hauptstr. 1, 10115 Berlin");
const QString meyerhof = QStringLiteral("Bakery Meyerhof, 20095 Hamburg");
const QString schulz = QStringLiteral("Schulz AG");

} // namespace

class TestCustomerCompletion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingOffers_data();
    void typingOffers();
    void choosingFills_data();
    void choosingFills();
    void escapeFillsNothing();
    void programWritesOfferNothing();
    void theWindowsWrittenNamesOfferNothing();
    void customersComeFromTheDataFolder();

private:
    // The completer's own popup, so tests can see whether the list is showing and send keys to it.
    QAbstractItemView *popup() const { return m_completion->completer()->popup(); }
    QStringList offered() const
    {
        QStringList labels;
        // The completion model holds only the rows the typed text matched, in the order the popup
        // lists them.
        QAbstractItemModel *model = m_completion->completer()->completionModel();
        for (int row = 0; row < model->rowCount(); ++row)
            labels.append(model->index(row, 0).data().toString());
        return labels;
    }
    // The customer's fields and the buyer's data as they were before, so that a fill shows.
    void fillBefore();
    // The main window on a data folder, its first Name line focused.
    void showWindow(TForm1 &form, const QString &dataDir = QString());

    QPlainTextEdit *m_name = nullptr;
    FakeEditors m_editors;
    // The completion is owned by m_name, so cleanup deletes only m_name and then clears this
    // pointer.
    CustomerCompletion *m_completion = nullptr;
};

void TestCustomerCompletion::init()
{
    // Fresh FakeEditors for each test, so field writes from one test do not carry over into the
    // next.
    m_editors = FakeEditors();
    m_name = new QPlainTextEdit;
    m_completion = new CustomerCompletion(m_name, m_editors);
    m_completion->setInvoices(earlierInvoices());
    m_name->show();
    // Key clicks go to the focused widget, and focus arrives only after the window becomes active.
    // The test therefore waits for both before typing.
    QApplication::setActiveWindow(m_name);
    QVERIFY(QTest::qWaitForWindowActive(m_name));
    m_name->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_name);
}

void TestCustomerCompletion::cleanup()
{
    delete m_name; // and the completion it owns
    m_name = nullptr;
    m_completion = nullptr;
}

void TestCustomerCompletion::fillBefore()
{
    // Values that a choice must either overwrite or empty, so that a fill, or its absence, can be
    // seen.
    m_editors.setFieldText(indexOf(Field::C_City), QStringLiteral("Before City"));
    m_editors.setFieldText(indexOf(Field::C_ATU), QStringLiteral("XX1"));
    EInvoiceData data;
    data.setText(EInvoiceField::BuyerEmail, QStringLiteral("before@example.com"));
    m_editors.setEInvoiceData(data);
}

void TestCustomerCompletion::showWindow(TForm1 &form, const QString &dataDir)
{
    form.I_Signature()->addItems({"<no signature>"});
    form.O_Style()->addItems({"Standard.xsl"});
    // Without a data folder the window keeps its default installation.
    if (!dataDir.isEmpty()) {
        Installation installation;
        installation.dataDir = dataDir;
        form.setInstallation(installation);
    }
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.editor(indexOf(Field::C_Name))->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form.editor(indexOf(Field::C_Name)));
}

void TestCustomerCompletion::typingOffers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // empty: no list shown

    // Both customers match. The entry whose invoice is newer comes first.
    QTest::newRow("a part of the name, newest first") << "meyer" << QStringList{meyerhof, meyer};
    QTest::newRow("any case") << "MEYER" << QStringList{meyerhof, meyer};
    QTest::newRow("inside the name") << "hof" << QStringList{meyerhof};
    // Every name line is searched, not only the first.
    QTest::newRow("a second name line counts") << "accounts" << QStringList{meyer};
    QTest::newRow("nobody of that name") << "Wagner" << QStringList();
    // Only name lines are searched, so text found only in the city offers nothing.
    QTest::newRow("the city is no name") << "Berlin" << QStringList();
}

void TestCustomerCompletion::typingOffers()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);

    fillBefore();
    QTest::keyClicks(m_name, typed);

    if (expected.isEmpty()) {
        QVERIFY(!popup()->isVisible());
    } else {
        // QTRY is needed because the popup may open only after the key events have been processed.
        QTRY_VERIFY(popup()->isVisible());
        QCOMPARE(offered(), expected);
    }
    // Typing alone fills nothing.
    QCOMPARE(m_name->toPlainText(), typed);
    QCOMPARE(m_editors.fieldText(indexOf(Field::C_City)), QStringLiteral("Before City"));
    QCOMPARE(m_editors.fieldText(indexOf(Field::C_ATU)), QStringLiteral("XX1"));
    QCOMPARE(m_editors.eInvoiceData().text(EInvoiceField::BuyerEmail),
             QStringLiteral("before@example.com"));

    // The second line of the name offers nothing.
    popup()->hide();
    QTest::keyClick(m_name, Qt::Key_Return);
    // "Sch" would match a customer, so the hidden popup proves that only the first line offers.
    QTest::keyClicks(m_name, QStringLiteral("Sch"));
    QVERIFY(!popup()->isVisible());
}

void TestCustomerCompletion::choosingFills_data()
{
    QTest::addColumn<int>("downs"); // Down keys in the list
    QTest::addColumn<int>("key");   // the key that chooses
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("vatId");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("reference");

    // Two Down keys highlight the second entry. Its city, VAT ID and buyer data then replace the
    // values fillBefore wrote.
    QTest::newRow("Enter on the second entry")
        << 2 << int(Qt::Key_Return) << QStringList{"Meyer GmbH", "Accounts"} << "Berlin"
        << "DE123456789"
        << "ap@meyer.example"
        << "991-1234";
    // The first entry's customer has no VAT ID or buyer data, so choosing it clears XX1 and the
    // buyer's e-mail rather than keeping them.
    QTest::newRow("Tab on the first entry: its empty fields empty the window's")
        << 1 << int(Qt::Key_Tab) << QStringList{"Bakery Meyerhof"} << "Hamburg"
        << ""
        << ""
        << "";
}

void TestCustomerCompletion::choosingFills()
{
    QFETCH(int, downs);
    QFETCH(int, key);
    QFETCH(QStringList, names);
    QFETCH(QString, city);
    QFETCH(QString, vatId);
    QFETCH(QString, email);
    QFETCH(QString, reference);

    fillBefore();
    // An invoice field outside the customer, which a choice must leave alone.
    m_editors.setFieldText(indexOf(Field::I_InvoiceNumber), QStringLiteral("R-7"));
    QTest::keyClicks(m_name, QStringLiteral("mey"));
    QTRY_VERIFY(popup()->isVisible());
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(popup(), Qt::Key_Down);
    // Key(key) turns the int column back into a key. The popup must take the key itself, not pass
    // it to the name.
    QTest::keyClick(popup(), Qt::Key(key));

    QVERIFY(!popup()->isVisible());
    QCOMPARE(m_editors.fieldLines(indexOf(Field::C_Name)), names);
    QCOMPARE(m_editors.fieldText(indexOf(Field::C_City)), city);
    QCOMPARE(m_editors.fieldText(indexOf(Field::C_ATU)), vatId);
    QCOMPARE(m_editors.eInvoiceData().text(EInvoiceField::BuyerEmail), email);
    QCOMPARE(m_editors.eInvoiceData().text(EInvoiceField::BuyerReference), reference);
    // Nothing but the customer: the key did not reach the name, the invoice is as it was.
    QCOMPARE(m_name->toPlainText(), QStringLiteral("mey"));
    QCOMPARE(m_editors.fieldText(indexOf(Field::I_InvoiceNumber)), QStringLiteral("R-7"));
    QCOMPARE(QApplication::focusWidget(), m_name);
    // The caret after the first line, where the user was typing.
    QCOMPARE(m_name->textCursor().position(), 3);
    QVERIFY(!popup()->isVisible());
}

void TestCustomerCompletion::escapeFillsNothing()
{
    fillBefore();
    QTest::keyClicks(m_name, QStringLiteral("schulz"));
    QTRY_VERIFY(popup()->isVisible());
    QTest::keyClick(popup(), Qt::Key_Down);
    // Escape still chooses nothing, even with an entry highlighted.
    QTest::keyClick(popup(), Qt::Key_Escape);

    QVERIFY(!popup()->isVisible());
    QCOMPARE(m_name->toPlainText(), QStringLiteral("schulz"));
    QCOMPARE(m_editors.fieldText(indexOf(Field::C_City)), QStringLiteral("Before City"));
}

// A name the program writes (Open, New Invoice while the name has the focus) is no typing.
void TestCustomerCompletion::programWritesOfferNothing()
{
    {
        // While this guard lives, writes to the name count as the program's, so the popup stays
        // hidden even though the text matches a customer.
        const CustomerCompletion::ProgramWrites writing(m_completion);
        m_name->setPlainText(QStringLiteral("Meyer GmbH"));
        QVERIFY(!popup()->isVisible());
        {
            // A nested guard. Its end must not end the outer one.
            const CustomerCompletion::ProgramWrites nested(m_completion);
            m_name->setPlainText(QStringLiteral("Schulz AG"));
        }
        // Still the program's writing after the inner one ends.
        m_name->setPlainText(QStringLiteral("Schulz AG"));
        QVERIFY(!popup()->isVisible());
    }
    // The user's next key does offer.
    QTest::keyClick(m_name, Qt::Key_End);
    QTest::keyClick(m_name, Qt::Key_Backspace);
    QTRY_VERIFY(popup()->isVisible());
    QCOMPARE(offered(), QStringList{schulz});
}

// The window writes its fields as the program's writing, also while the name has the focus.
void TestCustomerCompletion::theWindowsWrittenNamesOfferNothing()
{
    TForm1 form;
    showWindow(form);
    // The summaries are given directly, so this test does not depend on a data folder.
    form.setCustomerInvoices(earlierInvoices());
    QAbstractItemView *list = form.customerCompleter()->popup();
    // Both setters write while the name holds the focus that showWindow gave it, which is the case
    // where the popup could open.
    form.setFieldLines(indexOf(Field::C_Name), {QStringLiteral("Meyer GmbH")});
    QVERIFY(!list->isVisible());
    form.setFieldText(indexOf(Field::C_Name), QStringLiteral("Schulz AG"));
    QVERIFY(!list->isVisible());
    QTest::keyClick(form.editor(indexOf(Field::C_Name)), Qt::Key_End);
    QTest::keyClick(form.editor(indexOf(Field::C_Name)), Qt::Key_Backspace);
    QTRY_VERIFY(list->isVisible());
    // A choice goes into the window's own fields.
    QTest::keyClick(list, Qt::Key_Down);
    // Down highlights the only entry, and Return writes the customer's full name into the window's
    // own name field.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(form.fieldLines(indexOf(Field::C_Name)), QStringList{QStringLiteral("Schulz AG")});
    QVERIFY(!list->isVisible());
}

void TestCustomerCompletion::customersComeFromTheDataFolder()
{
    // The window's own customers, from the invoice files of its data folder, followed as
    // files are saved; the template is no earlier invoice.
    const InvoiceDataFolder data;
    // The template is placed in the folder too. The test expects it never to be offered.
    data.put(QStringLiteral("Default.xml"),
             invoice("    <Name>Template Customer</Name>\r\n", "01.01.2026"));
    data.put(QStringLiteral("1.xml"), invoice("    <Name>Schulz AG</Name>\r\n"
                                              "    <City>Bremen</City>\r\n",
                                              "01.04.2026"));
    TForm1 form;
    showWindow(form, data.dataDir());
    QWidget *name = form.editor(indexOf(Field::C_Name));
    const auto offeredByWindow = [&form] {
        QStringList labels;
        QAbstractItemModel *model = form.customerCompleter()->completionModel();
        for (int row = 0; row < model->rowCount(); ++row)
            labels.append(model->index(row, 0).data().toString());
        return labels;
    };

    QTest::keyClicks(name, QStringLiteral("s"));
    // QTRY allows for the window reading its folder after it is shown.
    QTRY_COMPARE(offeredByWindow(), QStringList{QStringLiteral("Schulz AG, Bremen")});
    // A file saved while the window is open: the list must grow to two entries without reopening
    // the window.
    data.put(QStringLiteral("2.xml"), invoice("    <Name>Sommer KG</Name>\r\n", "02.04.2026"));
    QTRY_COMPARE(offeredByWindow().size(), 2);
    QVERIFY(offeredByWindow().contains(QStringLiteral("Sommer KG")));
    // Ctrl+A selects the name's text, so the next letters replace it.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("Templ"));
    // "Templ" would match only the template's name, so an empty list shows that the template is
    // not counted as an earlier customer.
    QVERIFY(offeredByWindow().isEmpty());
}

QTEST_MAIN(TestCustomerCompletion)
#include "tst_customercompletion.moc"
