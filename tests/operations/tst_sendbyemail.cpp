#include "document/FieldTable.h"
#include "einvoice/SampleInvoice.h"
#include "operations/DocumentCommands.h"
#include "operations/OutputCommands.h"
#include "platform/MailClient.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;

// Lets QTest data rows carry InvoiceFields through addColumn and QFETCH.
Q_DECLARE_METATYPE(tv::InvoiceFields)

namespace {

// The exact box text expected when no xdg-email is found on PATH; failures compares it verbatim.
const QString notInstalled = QStringLiteral(
    "Send by E-mail needs xdg-email (Debian package xdg-utils), which is not installed.");
// The question shown when the editors report no file name; answering No ends the send.
const QString showQuestion = QStringLiteral(
    "The file must be saved before it can be displayed. Do you want to save the file?");

// An xdg-email first on the PATH while it lives: it writes its arguments, one a line, to
// args.txt (in one step, so that a test sees all or nothing), then runs body.
class MailStandIn
{
public:
    // Keeps the caller's PATH so the destructor can restore it; with installed false no script is
    // written, and PATH holds only the empty temporary folder.
    explicit MailStandIn(const QByteArray &body, bool installed = true) : m_path(qgetenv("PATH"))
    {
        if (installed) {
            QFile script(m_bin.filePath("xdg-email"));
            script.open(QIODevice::WriteOnly);
            // Each argument is printed on its own line, so an argument containing a newline would
            // read back as two. The write to args.tmp followed by mv means args.txt only ever
            // appears complete. The body runs last, so its exit status becomes the script's.
            script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                         QFile::encodeName(m_bin.filePath("args.tmp")) + "\"\nmv \"" +
                         QFile::encodeName(m_bin.filePath("args.tmp")) + "\" \"" +
                         QFile::encodeName(argsPath()) + "\"\n" + body);
            script.close();
            // The owner execute bit lets the PATH lookup run the script.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Without it, nothing else is found either: no xdg-email of the system.
        qputenv("PATH", installed ? QFile::encodeName(m_bin.path()) + ':' + m_path
                                  : QFile::encodeName(m_bin.path()));
    }
    // QTemporaryDir is a member, so the folder and script are removed after PATH is restored.
    ~MailStandIn() { qputenv("PATH", m_path); }

    QString argsPath() const { return m_bin.filePath("args.txt"); }
    // True only after the mv, so polling on it never sees a half-written argument list.
    bool called() const { return QFile::exists(argsPath()); }
    QStringList arguments() const
    {
        QFile file(argsPath());
        // A one-element marker instead of an empty list, so a failed comparison shows that the
        // script never ran.
        if (!file.open(QIODevice::ReadOnly))
            return {"<not called>"};
        // SkipEmptyParts drops the empty piece after the final newline, but it would also drop an
        // argument that was itself empty.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_bin;
    QByteArray m_path;
};

// Member order matters: document and output take references to folder, installation, editors and
// window, which must already be built when they are, and installation is taken from folder in the
// constructor.
struct Bench
{
    Bench() : installation(folder.installation())
    {
        // Any save-as dialog is answered as cancelled, so a document without a name cannot be
        // given one that way.
        window.saveName = [](const QString &) -> std::optional<QString> { return std::nullopt; };
        editors.values.setText(Field::I_Kind, QStringLiteral("Invoice"));
        editors.values.setText(Field::I_InvoiceNumber, QStringLiteral("2024-17"));
        editors.values.setText(Field::O_Style, QStringLiteral("Standard.xsl"));
    }
    // Writes the style sheet and saves the invoice as shown.xml in the data folder, then names
    // that file as the one shown, so the command has a saved file to render. Returns whether the
    // save succeeded.
    bool saveShown()
    {
        folder.putStyle(QStringLiteral("Standard.xsl"));
        const bool saved = document.save(folder.dataDir() + "shown.xml", false);
        editors.dateiName = QStringLiteral("shown.xml");
        return saved;
    }

    TempProgramFolder folder;
    Installation installation;
    FakeEditors editors;
    FakeCommandWindow window;
    DocumentCommands document{editors, window, installation};
    OutputCommands output{editors, window, installation, document};
};

// pdfinfo's page count line, or its error.
QString pdfPages(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    // Waits up to 60 s; a timeout or non-zero exit returns the error text as a string, so QCOMPARE
    // prints the reason.
    if (!pdfinfo.waitForFinished(60'000) || pdfinfo.exitCode() != 0)
        return QStringLiteral("pdfinfo failed: ") + pdfinfo.readAllStandardError();
    for (const QString &line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.simplified();
    }
    return QStringLiteral("no page count");
}

// The names of the files a PDF embeds, by pdfdetach, or its error.
QStringList embeddedFiles(const QString &path)
{
    QProcess pdfdetach;
    pdfdetach.start(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), path});
    if (!pdfdetach.waitForFinished(60'000) || pdfdetach.exitCode() != 0)
        return {QStringLiteral("pdfdetach failed: ") + pdfdetach.readAllStandardError()};
    QStringList names;
    // "N embedded files", then "1: factur-x.xml" and so on.
    for (const QString &line :
         QString::fromUtf8(pdfdetach.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // The header line has no ": " and is skipped. section from field 1 to the end keeps a name
        // that itself contains ": ".
        if (line.contains(QLatin1String(": ")))
            names.append(line.section(QLatin1String(": "), 1));
    }
    return names;
}

} // namespace

class TestSendByEmail : public QObject
{
    Q_OBJECT

private slots:
    void sentWithTheInvoicesPdf();
    void eInvoiceSentAsFacturX_data();
    void eInvoiceSentAsFacturX();
    void failures_data();
    void failures();
    void eachMessageKeepsItsAttachment();
    void refusedBeforeAnythingIsMade_data();
    void refusedBeforeAnythingIsMade();
    void address_data();
    void address();
};

void TestSendByEmail::sentWithTheInvoicesPdf()
{
    MailStandIn xdgEmail("exit 0\n");
    Bench bench;
    QVERIFY(bench.saveShown());
    ScriptedMessages messages;
    bench.output.sendByEmail();

    // The test polls for up to 30 s, while the event loop runs, rather than expecting the call to
    // have finished when sendByEmail returns.
    QTRY_VERIFY_WITH_TIMEOUT(xdgEmail.called(), 30'000);
    const QStringList arguments = xdgEmail.arguments();
    // --utf8, --subject, the subject, --attach and the path: five arguments. The subject "Invoice
    // 2024-17" joins I_Kind and I_InvoiceNumber set in Bench.
    QCOMPARE(arguments.size(), 5); // no address: the user fills it in
    QCOMPARE(arguments.mid(0, 4),
             (QStringList{"--utf8", "--subject", "Invoice 2024-17", "--attach"}));
    const QString attachment = arguments.at(4);
    // The PDF is written to a numbered subfolder outside the program folder, not next to the
    // invoice.
    QVERIFY2(attachment.endsWith(QLatin1String("/1/shown.pdf")), qPrintable(attachment));
    QVERIFY(!attachment.startsWith(bench.folder.programDir()));
    QCOMPARE(pdfPages(attachment), QStringLiteral("Pages: 1"));
    // Not an e-invoice (no VAT data, no issuer): the plain PDF.
    QCOMPARE(embeddedFiles(attachment), QStringList());
    QCOMPARE(messages.texts(), QStringList());
    // Nothing beside the invoices.
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files), QStringList{"shown.xml"});
}

void TestSendByEmail::eInvoiceSentAsFacturX_data()
{
    QTest::addColumn<InvoiceFields>("fields");
    QTest::addColumn<QStringList>("arguments"); // after the attachment
    QTest::addColumn<QStringList>("embedded");

    InvoiceFields withAddress = sampleInvoice();
    setPage(withAddress, EInvoiceField::BuyerEmail, QStringLiteral(" einkauf@kunde.example "));
    QTest::newRow("valid, with the buyer's e-mail: Factur-X, to the buyer")
        << withAddress << QStringList{"einkauf@kunde.example"} << QStringList{"factur-x.xml"};
    QTest::newRow("valid, no e-mail: Factur-X, no address")
        << sampleInvoice() << QStringList() << QStringList{"factur-x.xml"};
    InvoiceFields noCountry = withAddress;
    // A country of "Bavaria" fails the e-invoice check; the plain PDF without factur-x.xml is
    // sent, but still to the buyer's address.
    noCountry.setText(Field::C_Country, QStringLiteral("Bavaria"));
    QTest::newRow("failing the check: the plain PDF, still to the buyer")
        << noCountry << QStringList{"einkauf@kunde.example"} << QStringList();
}

void TestSendByEmail::eInvoiceSentAsFacturX()
{
    QFETCH(InvoiceFields, fields);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, embedded);

    // The default locale is pinned to US English while sending and put back once the mail program
    // has run.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MailStandIn xdgEmail("exit 0\n");
    Bench bench;
    bench.editors.values = fields;
    // Assigning fields replaced the values Bench set, so the style is set again before saving.
    bench.editors.values.setText(Field::O_Style, QStringLiteral("Standard.xsl"));
    QVERIFY(bench.saveShown());
    ScriptedMessages messages;
    bench.output.sendByEmail();

    QTRY_VERIFY_WITH_TIMEOUT(xdgEmail.called(), 30'000);
    QLocale::setDefault(before);
    const QStringList sent = xdgEmail.arguments();
    // "2026-042" is the number from sampleInvoice, which replaced Bench's.
    QCOMPARE(sent.mid(0, 4), (QStringList{"--utf8", "--subject", "Invoice 2026-042", "--attach"}));
    // Empty when no address was passed.
    QCOMPARE(sent.mid(5), arguments);
    QVERIFY2(sent.value(4).endsWith(QLatin1String("/1/shown.pdf")), qPrintable(sent.value(4)));
    QCOMPARE(embeddedFiles(sent.value(4)), embedded);
    QCOMPARE(messages.texts(), QStringList());
    // Taken by the mail program, the invoice is issued.
    QTRY_VERIFY(!bench.editors.issuedOn().isEmpty());
    QVERIFY(bench.folder.readData(QStringLiteral("shown.xml")).contains("<IssuedOn>"));
}

void TestSendByEmail::failures_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QByteArray>("body");
    // An empty name makes the editors report an invoice without a file name, although shown.xml
    // exists on disk.
    QTest::addColumn<QString>("name"); // the document's name before
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("called");

    const QList<MessageResult> none;
    QTest::newRow("xdg-email missing: told at once, nothing saved or made")
        << false << QByteArray() << "" << none << QStringList{notInstalled} << false;
    // The box carries the xdg-email line of the error output but not the earlier "starting" line.
    QTest::newRow("the mail program fails: its reason")
        << true
        << QByteArray("echo 'starting' >&2\necho \"xdg-email: no method available for opening "
                      "'mailto:'\" >&2\nexit 3\n")
        << "shown.xml" << none
        << QStringList{"The mail program could not be started:\nxdg-email: no method available "
                       "for opening 'mailto:'"}
        << true;
    // With no error output, the exit code is reported instead.
    QTest::newRow("an error without a word")
        << true << QByteArray("exit 4\n") << "shown.xml" << none
        << QStringList{"The mail program could not be "
                       "started:\nxdg-email ended with "
                       "exit code 4."}
        << true;
    // Without a name the save question comes first; No stops it before xdg-email is run.
    QTest::newRow("without a name, No: nothing is sent")
        << true << QByteArray("exit 0\n") << "" << QList<MessageResult>{MessageResult::No}
        << QStringList{showQuestion} << false;
}

void TestSendByEmail::failures()
{
    QFETCH(bool, installed);
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(QStringList, boxes);
    QFETCH(bool, called);

    MailStandIn xdgEmail(body, installed);
    Bench bench;
    QVERIFY(bench.saveShown());
    bench.editors.dateiName = name;
    ScriptedMessages messages;
    for (MessageResult answer : answers)
        messages.queueAnswer(answer);
    bench.output.sendByEmail();

    // Boxes may appear only after the mail program ends, so they are polled for.
    QTRY_COMPARE_WITH_TIMEOUT(messages.texts(), boxes, 30'000);
    QCOMPARE(xdgEmail.called(), called);
    // Every queued answer was used, so each expected question was asked.
    QCOMPARE(messages.pendingAnswers(), 0);
    // Nothing went out, so nothing is issued.
    QCOMPARE(bench.editors.issuedOn(), QString());
    // Nothing was waited for when nothing could be sent.
    if (!installed)
        QCOMPARE(bench.window.waits.size(), 0);
}

void TestSendByEmail::refusedBeforeAnythingIsMade_data()
{
    QTest::addColumn<bool>("longAddress");
    QTest::addColumn<QString>("buyerEmail");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QStringList>("boxes");

    // With nine lines allowed, only the tenth, "Germany", is listed as lost.
    QTest::newRow("ten address lines: the warning")
        << true << "" << false
        << QStringList{"The customer's address has 10 lines, but the envelope window holds only "
                       "9. These lines would not be printed:\n\nGermany\n\nPlease shorten the "
                       "address on the \"Customer\" page."};
    // Cancel at the save question leaves shown.xml byte for byte as saved.
    QTest::newRow("unsaved changes, Cancel: the saved file does not leave")
        << false << "" << true
        << QStringList{"The invoice has changes that are not saved. Save them first?"};
    // A mail link's options would attach any file the user can read.
    const QString link = QStringLiteral("mailto:a@b.example?attach=/etc/shadow&bcc=x@y.example");
    const QString notPlain =
        QStringLiteral("The customer's e-mail \"%1\" is not a plain e-mail "
                       "address. Please correct it on the \"E-Invoice\" page.");
    QTest::newRow("a mail link as the buyer's e-mail: the warning, no mail program")
        << false << link << false << QStringList{notPlain.arg(link)};
    // The spaces around the link are trimmed in the message, and the address check comes before
    // the question, so no answer is queued for this row.
    QTest::newRow("a mail link, unsaved changes: refused before the question")
        << false << " " + link + " " << true << QStringList{notPlain.arg(link)};
    // A comma-separated pair is not one plain address either.
    QTest::newRow("two addresses") << false << "a@kunde.example, b@kunde.example" << false
                                   << QStringList{notPlain.arg("a@kunde.example, b@kunde.example")};
}

void TestSendByEmail::refusedBeforeAnythingIsMade()
{
    QFETCH(bool, longAddress);
    QFETCH(QString, buyerEmail);
    QFETCH(bool, edited);
    QFETCH(QStringList, boxes);

    MailStandIn xdgEmail("exit 0\n");
    Bench bench;
    setPage(bench.editors.values, EInvoiceField::BuyerEmail, buyerEmail);
    if (longAddress) {
        bench.editors.values.setLines(Field::C_Name, {"Lorenz", "Garden", "Supplies", "GmbH"});
        bench.editors.values.setLines(Field::C_Street,
                                      {"Hof 2", "Hinterhaus", "3. Stock", "Tor B"});
        bench.editors.values.setText(Field::C_ZIP, QStringLiteral("80802"));
        bench.editors.values.setText(Field::C_City, QStringLiteral("München"));
        bench.editors.values.setText(Field::C_Country, QStringLiteral("Germany"));
    }
    QVERIFY(bench.saveShown());
    const QByteArray saved = bench.folder.readData(QStringLiteral("shown.xml"));
    if (edited)
        bench.editors.values.setText(Field::I_InvoiceNumber, QStringLiteral("2024-18"));
    ScriptedMessages messages;
    // An answer is queued only where the save question is reached; rows with an e-mail are refused
    // before it.
    if (edited && buyerEmail.isEmpty())
        messages.queueAnswer(MessageResult::Cancel);
    bench.output.sendByEmail();

    // Compared without waiting: each refusal is already shown when sendByEmail returns.
    QCOMPARE(messages.texts(), boxes);
    QVERIFY(!xdgEmail.called());
    QCOMPARE(bench.window.waits.size(), 0);
    QCOMPARE(bench.folder.readData(QStringLiteral("shown.xml")), saved);
}

void TestSendByEmail::eachMessageKeepsItsAttachment()
{
    MailStandIn xdgEmail("exit 0\n");
    Bench bench;
    QVERIFY(bench.saveShown());
    ScriptedMessages messages;
    bench.output.sendByEmail();
    QTRY_VERIFY_WITH_TIMEOUT(xdgEmail.called(), 30'000);
    const QString first = xdgEmail.arguments().value(4);
    // Removing args.txt makes called() false again until the second send writes it anew.
    QVERIFY(QFile::remove(xdgEmail.argsPath()));
    bench.output.sendByEmail();
    QTRY_VERIFY_WITH_TIMEOUT(xdgEmail.called(), 30'000);
    const QString second = xdgEmail.arguments().value(4);
    // The second message gets subfolder 2, and the first PDF still exists, so an earlier message's
    // attachment is neither overwritten nor removed.
    QVERIFY2(second.endsWith(QLatin1String("/2/shown.pdf")), qPrintable(second));
    QVERIFY(QFile::exists(first));
    QVERIFY(QFile::exists(second));
    QCOMPARE(messages.texts(), QStringList());
}

void TestSendByEmail::address_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("arguments");

    // The space in "/tmp/a b.pdf" stays inside one argument, since the script prints each argument
    // on its own line.
    const QStringList fixed{"--utf8", "--subject", "Rechnung 5", "--attach", "/tmp/a b.pdf"};
    QTest::newRow("an address: the last argument")
        << "buyer@example.com" << fixed + QStringList{"buyer@example.com"};
    QTest::newRow("none: left out") << "" << fixed;
    // A value starting with "--" is dropped, so it cannot act as an option to xdg-email.
    QTest::newRow("one that reads as an option: left out") << "--exec=x" << fixed;
}

void TestSendByEmail::address()
{
    QFETCH(QString, address);
    QFETCH(QStringList, arguments);

    MailStandIn xdgEmail("exit 0\n");
    MailClient client;
    // compose is expected to return an empty string here, where the mail program starts.
    QCOMPARE(client.compose({"Rechnung 5", "/tmp/a b.pdf", address}), QString());
    QTRY_VERIFY_WITH_TIMEOUT(xdgEmail.called(), 30'000);
    QCOMPARE(xdgEmail.arguments(), arguments);
}

QTEST_MAIN(TestSendByEmail)
#include "tst_sendbyemail.moc"
