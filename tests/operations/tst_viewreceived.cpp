// File > View E-Invoice as a command (FileCommands::viewEInvoice) with the real render
// worker and stand-in view sheets: the question's start folder, the page handed to the
// opener from Show Invoice's page folder, a refusal shown with its sentence, and the invoice
// in the window left as it was, unsaved changes and all.
#include "document/FieldTable.h"
#include "operations/DocumentCommands.h"
#include "operations/OutputCommands.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/OpenRecorder.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tv;

namespace {

// TALLYVANE_TEST_DATA must expand to a string literal, because it is joined to the literal next to
// it.
const QString sheetFolder = QStringLiteral(TALLYVANE_TEST_DATA "/render/viewstyles/");

// Minimal document whose root is rsm:CrossIndustryInvoice, with the given number as its ram:ID.
QByteArray cii(const QByteArray &number)
{
    return "<rsm:CrossIndustryInvoice "
           "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
           "xmlns:ram=\"urn:un:unece:uncefact:data:standard:"
           "ReusableAggregateBusinessInformationEntity:100\"><rsm:ExchangedDocument><ram:ID>" +
           number + "</ram:ID></rsm:ExchangedDocument></rsm:CrossIndustryInvoice>\n";
}

struct Bench
{
    // folder is declared before installation, so it exists when installation is copied from it;
    // document and output likewise need editors, window and installation declared above them.
    Bench() : installation(folder.installation())
    {
        // Copies the real view sheets into the program folder; a sheet that cannot be read is
        // written empty here rather than failing at this point.
        for (const char *sheet : {"cii.xsl", "ubl.xsl", "common.xsl"})
            folder.putFile(QStringLiteral("ViewStyles/") + sheet, [&] {
                QFile file(sheetFolder + sheet);
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            }());
        // Absolute path of the CII file, used as the answer to the received-file question.
        received = folder.putFile(QStringLiteral("Received/cii.xml"), cii("R-17"));
        folder.putFile(QStringLiteral("Received/credit.xml"),
                       "<CreditNote xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:"
                       "CreditNote-2\"/>");
        // Well-formed XML whose root is html, so viewing it is refused as not an e-invoice.
        folder.putFile(QStringLiteral("Received/page.xml"), "<html><body/></html>");
        // Values of the window's invoice that every test then expects to find unchanged after
        // viewing.
        editors.values.setText(Field::I_Kind, QStringLiteral("Invoice"));
        editors.values.setText(Field::I_InvoiceNumber, QStringLiteral("2026-5"));
        editors.values.setText(Field::O_Style, QStringLiteral("Standard.xsl"));
    }

    TempProgramFolder folder;
    Installation installation;
    FakeEditors editors;
    FakeCommandWindow window;
    DocumentCommands document{editors, window, installation};
    OutputCommands output{editors, window, installation, document};
    QString received;
};

} // namespace

class TestViewReceived : public QObject
{
    Q_OBJECT

private slots:
    void viewLeavesTheInvoiceAlone_data();
    void viewLeavesTheInvoiceAlone();
    void questionStartsWhereTheLastFileWas();
    void pageBesideShowInvoicesPage();
};

void TestViewReceived::viewLeavesTheInvoiceAlone_data()
{
    // An empty file leaves receivedName unset, which is the cancel case.
    QTest::addColumn<QString>("file"); // in Received/; empty: the user cancels
    QTest::addColumn<bool>("edited");  // the window's invoice has unsaved changes
    QTest::addColumn<QString>("page"); // the page's name, when shown
    QTest::addColumn<QString>("warning");

    QTest::newRow("CII") << "cii.xml" << false << "cii.html" << QString();
    // No question about saving: the window's invoice does not leave the program.
    QTest::newRow("UBL credit note, invoice changed")
        << "credit.xml" << true << "credit.html" << QString();
    QTest::newRow("not an e-invoice")
        << "page.xml" << true << QString()
        << "The e-invoice could not be displayed:\nThe file \"page.xml\" is not an electronic "
           "invoice: its root element is \"html\".";
    QTest::newRow("missing")
        << "gone.xml" << false << QString()
        << "The e-invoice could not be displayed:\nThe file \"gone.xml\" cannot be read: No "
           "such file or directory.";
    QTest::newRow("cancelled") << QString() << true << QString() << QString();
}

void TestViewReceived::viewLeavesTheInvoiceAlone()
{
    QFETCH(QString, file);
    QFETCH(bool, edited);
    QFETCH(QString, page);
    QFETCH(QString, warning);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    // Saved first so the invoice starts without unsaved changes; edited then changes its number
    // without saving.
    QVERIFY(bench.document.save(bench.folder.dataDir() + "mine.xml", false));
    bench.editors.dateiName = QStringLiteral("mine.xml");
    const QByteArray savedBytes = bench.folder.readData(QStringLiteral("mine.xml"));
    if (edited)
        bench.editors.values.setText(Field::I_InvoiceNumber, QStringLiteral("2026-6"));
    // Snapshots taken before viewing, compared field by field and file by file afterwards.
    const InvoiceFields fields = bench.editors.values;
    const QStringList dataFiles = QDir(bench.folder.dataDir()).entryList(QDir::Files);
    if (!file.isEmpty())
        bench.window.receivedName =
            answering(bench.folder.path(QStringLiteral("Received/") + file));

    ScriptedMessages messages;
    OpenRecorder shell;
    bench.output.viewEInvoice();

    QCOMPARE(messages.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(shell.count(), page.isEmpty() ? 0 : 1);
    if (!page.isEmpty()) {
        QCOMPARE(QFileInfo(shell.paths().first()).fileName(), page);
        QVERIFY(QFileInfo(shell.paths().first()).isFile());
    }
    // The test expects one recorded wait for each chosen file and none on cancel.
    QCOMPARE(bench.window.waits.size(), file.isEmpty() ? 0 : 1);
    // No save is proposed, even with unsaved changes, because the window's invoice is never
    // replaced.
    QCOMPARE(bench.window.saveProposals, QStringList());
    QCOMPARE(bench.editors.values, fields);
    QCOMPARE(bench.editors.dateiName, QStringLiteral("mine.xml"));
    QCOMPARE(bench.editors.clears, 0);
    QCOMPARE(bench.document.hasUnsavedChanges(), edited);
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files), dataFiles);
    QCOMPARE(bench.folder.readData(QStringLiteral("mine.xml")), savedBytes);
}

void TestViewReceived::questionStartsWhereTheLastFileWas()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());
    ScriptedMessages messages;
    OpenRecorder shell;
    const QString elsewhere = bench.folder.putFile(QStringLiteral("Mail/x.xml"), cii("X-1"));

    // Traces the start folder across five questions: home first, then the folder of the last
    // chosen file, refused or not. A cancel (nullptr) keeps the folder, giving home, Received,
    // Received, Mail, Mail.
    bench.window.receivedName = answering(bench.received);
    bench.output.viewEInvoice();
    // A refused file counts as found there too.
    bench.window.receivedName = answering(bench.folder.path(QStringLiteral("Received/page.xml")));
    bench.output.viewEInvoice();
    bench.window.receivedName = answering(elsewhere);
    bench.output.viewEInvoice();
    bench.window.receivedName = nullptr;
    bench.output.viewEInvoice();
    bench.output.viewEInvoice();

    const QString received = bench.folder.path(QStringLiteral("Received"));
    const QString mail = bench.folder.path(QStringLiteral("Mail"));
    QCOMPARE(bench.window.receivedFolders,
             (QStringList{QDir::homePath(), received, received, mail, mail}));
    // Only cii.xml and x.xml give pages: page.xml is refused and the two cancels show nothing.
    QCOMPARE(shell.count(), 2);
}

// Show Invoice's page and the received invoice's page go to the same private folder.
void TestViewReceived::pageBesideShowInvoicesPage()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());
    // Gives Show Invoice the style named in O_Style, so it can render.
    bench.folder.putStyle(QStringLiteral("Standard.xsl"));
    QVERIFY(bench.document.save(bench.folder.dataDir() + "mine.xml", false));
    bench.editors.dateiName = QStringLiteral("mine.xml");
    bench.window.receivedName = answering(bench.received);

    ScriptedMessages messages;
    OpenRecorder shell;
    bench.output.showInvoice();
    bench.output.viewEInvoice();

    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(shell.count(), 2);
    QCOMPARE(QFileInfo(shell.paths().at(0)).fileName(), QStringLiteral("mine.html"));
    QCOMPARE(QFileInfo(shell.paths().at(1)).fileName(), QStringLiteral("cii.html"));
    QCOMPARE(QFileInfo(shell.paths().at(1)).absolutePath(),
             QFileInfo(shell.paths().at(0)).absolutePath());
    // The shared page folder lies outside the program folder.
    QVERIFY(!shell.paths().at(1).startsWith(bench.folder.programDir()));
}

QTEST_MAIN(TestViewReceived)
#include "tst_viewreceived.moc"
