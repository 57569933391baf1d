/*
 * Checks when an invoice gets its issued date, what saving an issued invoice asks, how a
 * cancellation is built from the saved file, and how earlier saves are kept as versions and
 * restored. Every test builds a fresh Bench: DocumentCommands and OutputCommands over fake
 * editors, a fake command window and a temporary program folder, with the clock on 3 December
 * 2026. A test runs one command while ScriptedMessages supplies queued answers and collects the
 * boxes shown. It then checks both the bytes on disk and what the fake editors hold.
 */
#include "document/FieldTable.h"
#include "operations/DocumentCommands.h"
#include "operations/InvoiceVersions.h"
#include "operations/OutputCommands.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/MockClock.h"
#include "support/OpenRecorder.h"
#include "support/PdfStandIn.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;

// An invoice is issued the first time it leaves the program; from then on, a save that
// changes it asks for a cancellation instead, and a cancellation is made from its file.

namespace {

// The date in this question is the stored issued day, 1 December, written out, not the clock's 3
// December.
const QString issuedQuestion = QStringLiteral(
    "Invoice 2026-014 was issued on 1 December 2026. An issued invoice should not be changed; "
    "write a cancellation invoice instead?");

// True only when the file opens and every byte is written, so a short write fails the QVERIFY
// around it.
bool writeFileAt(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable or missing file gives an empty array, which compares unequal to any non-empty
// expected content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Seven items, "Item 1" to "Item 7", at 10.00 each; a fresh call equals the first, so the
// cancellation test can compare shown lines against it, and the "a line changed" case can edit
// index 6, the seventh.
std::vector<LineItem> sevenLines()
{
    std::vector<LineItem> lines;
    for (int i = 1; i <= 7; ++i) {
        LineItem line;
        line.text = QStringLiteral("Item %1").arg(i);
        line.amount = QStringLiteral("10.00");
        lines.push_back(line);
    }
    return lines;
}

// The commands over fake editors and a throw-away program folder, on 3 December 2026, with
// the invoice 2026-014 of 1 December saved as "inv.xml".
struct Bench
{
    // Members are built in declaration order, so clock and folder already exist when installation
    // is taken from folder, and document exists before output is given it.
    Bench() : installation(folder.installation())
    {
        folder.putStyle(QStringLiteral("Standard.xsl"));
        editors.values.setText(Field::I_InvoiceNumber, QStringLiteral("2026-014"));
        editors.values.setText(Field::I_InvoiceDate, QStringLiteral("2026-12-01"));
        editors.values.setText(Field::I_Subject, QStringLiteral("Consulting"));
        editors.values.setText(Field::O_Style, QStringLiteral("Standard.xsl"));
        editors.values.setLineItems(sevenLines());
        // With a file name set the window counts as holding a saved invoice, which cancelInvoice
        // needs; cancellationNeedsAFile clears it to get the refusal.
        editors.dateiName = QStringLiteral("inv.xml");
    }
    QString path() const { return folder.dataDir() + QStringLiteral("inv.xml"); }
    bool save() { return document.save(path(), false); }
    // Saved and opened again, as the user would find it.
    bool saveAndOpen()
    {
        // The invoice is loaded back from disk, so later change checks compare against what the
        // file holds; the name is then set again so the window names inv.xml whatever load left
        // there.
        if (!save() || !document.load(path()))
            return false;
        editors.dateiName = QStringLiteral("inv.xml");
        return true;
    }
    // The file as issued on the first of December.
    bool saveIssued()
    {
        // The issued day equals the invoice date, two days before the clock's day.
        editors.setIssuedOn(QStringLiteral("2026-12-01"));
        return saveAndOpen();
    }
    bool useEngine(const QTemporaryDir &scripts)
    {
        return useStandInPdfEngine(installation, scripts.filePath(QStringLiteral("engine.sh")),
                                   "printf '%%PDF-new' > \"$out\"\n");
    }

    // The day every recorded issued date and todayText() come from; versionsListedAndRestored
    // moves it forward.
    MockClock clock{QDate(2026, 12, 3)};
    TempProgramFolder folder;
    Installation installation;
    FakeEditors editors;
    FakeCommandWindow window;
    DocumentCommands document{editors, window, installation};
    OutputCommands output{editors, window, installation, document};
};

} // namespace

class TestIssued : public QObject
{
    Q_OBJECT

private slots:
    void issuedWhenItLeaves_data();
    void issuedWhenItLeaves();
    void savingAnIssuedInvoice_data();
    void savingAnIssuedInvoice();
    void cancellation();
    void cancellationNeedsAFile();
    void versionsListedAndRestored();
};

// The issued date expected after a successful PDF export or print is the clock's 2026-12-03; the
// last row starts already issued to show the earlier day is kept rather than overwritten.
void TestIssued::issuedWhenItLeaves_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("issuedBefore");
    QTest::addColumn<QString>("issuedAfter");

    QTest::newRow("Show Invoice does not issue") << "show"
                                                 << ""
                                                 << "";
    QTest::newRow("Export PDF") << "pdf"
                                << ""
                                << "2026-12-03";
    QTest::newRow("Export PDF cancelled at its name") << "pdf cancelled"
                                                      << ""
                                                      << "";
    QTest::newRow("Print") << "print"
                           << ""
                           << "2026-12-03";
    QTest::newRow("Print cancelled") << "print cancelled"
                                     << ""
                                     << "";
    QTest::newRow("Print failed") << "print failed"
                                  << ""
                                  << "";
    QTest::newRow("issued once: the first day stays") << "pdf"
                                                      << "2026-11-30"
                                                      << "2026-11-30";
}

void TestIssued::issuedWhenItLeaves()
{
    QFETCH(QString, command);
    QFETCH(QString, issuedBefore);
    QFETCH(QString, issuedAfter);

    QTemporaryDir scripts;
    Bench bench;
    QVERIFY(bench.folder.isValid());
    QVERIFY(bench.useEngine(scripts));
    // An empty issuedBefore saves the invoice with no issued date, which is what most rows start
    // from.
    bench.editors.setIssuedOn(issuedBefore);
    QVERIFY(bench.saveAndOpen());
    const QString pdf = bench.folder.dataDir() + QStringLiteral("inv.pdf");
    // Returning no name stands for the user cancelling the PDF file dialog, after which nothing
    // may be recorded.
    bench.window.pdfName = [&](const QString &) -> std::optional<QString> {
        if (command == u"pdf cancelled")
            return std::nullopt;
        return pdf;
    };
    bench.window.printCancelled = command == u"print cancelled";
    bench.window.printer = [&](const QString &) {
        return command == u"print failed" ? QStringLiteral("The printer is off.") : QString();
    };

    ScriptedMessages messages;
    OpenRecorder shell;
    // "pdf" and "pdf cancelled" both go to exportPdf; every other command besides "show" goes to
    // print.
    if (command == u"show")
        bench.output.showInvoice();
    else if (command.startsWith(u"pdf"))
        bench.output.exportPdf();
    else
        bench.output.print();

    // The file is read back because the issued day must reach disk, not only the editors.
    const QByteArray file = readFile(bench.path());
    QCOMPARE(bench.editors.issuedOn(), issuedAfter);
    QCOMPARE(file.contains("<IssuedOn>" + issuedAfter.toLatin1() + "</IssuedOn>"),
             !issuedAfter.isEmpty());
    // Exactly one IssuedOn element is allowed, so recording a day on an invoice already issued may
    // not add a second.
    QCOMPARE(file.count("<IssuedOn>"), issuedAfter.isEmpty() ? 0 : 1);
    // Recording the day is no change the user has to save.
    QVERIFY(!bench.document.hasUnsavedChanges());
    // Only the failed print shows a box, and it carries the printer's own text after a newline.
    QCOMPARE(messages.texts(), command == u"print failed"
                                   ? QStringList{"The invoice could not be printed:\n"
                                                 "The printer is off."}
                                   : QStringList());
}

void TestIssued::savingAnIssuedInvoice_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("answer"); // -1: no question
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("cancellationShown");

    // The three answers map to the buttons CancellationSaveAnywayCancel: No saves anyway, Cancel
    // writes nothing, Yes writes nothing and shows a cancellation instead.
    QTest::newRow("changed: Save Anyway") << "subject" << int(MessageResult::No) << true << false;
    QTest::newRow("changed: Cancel") << "subject" << int(MessageResult::Cancel) << false << false;
    QTest::newRow("changed: Cancellation...")
        << "subject" << int(MessageResult::Yes) << false << true;
    // A changed line amount counts as a change just as a changed field does.
    QTest::newRow("a line changed") << "line" << int(MessageResult::Cancel) << false << false;
    // A paid date alone writes without asking, and the issued date stays in the file.
    QTest::newRow("the paid date only: no question") << "paid" << -1 << true << false;
    QTest::newRow("unchanged: no question") << "" << -1 << true << false;
}

void TestIssued::savingAnIssuedInvoice()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(bool, written);
    QFETCH(bool, cancellationShown);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    QVERIFY(bench.saveIssued());
    // Taken so that a save that writes nothing can be shown to leave the file byte for byte as it
    // was.
    const QByteArray before = readFile(bench.path());
    if (change == u"subject") {
        bench.editors.setFieldText(indexOf(Field::I_Subject), QStringLiteral("Consulting, new"));
    } else if (change == u"line") {
        std::vector<LineItem> lines = bench.editors.lineItems();
        // The seventh and last line of sevenLines() gets a new amount.
        lines[6].amount = QStringLiteral("11.00");
        bench.editors.setLineItems(lines);
    } else if (change == u"paid") {
        bench.editors.setPaidOnText(QStringLiteral("2026-12-10"));
    }

    ScriptedMessages messages;
    if (answer >= 0)
        messages.queueAnswer(MessageResult(answer));
    // save() with no arguments writes to the file the window names, inv.xml.
    const bool saved = bench.document.save();

    QCOMPARE(messages.texts(), answer >= 0 ? QStringList{issuedQuestion} : QStringList());
    if (answer >= 0)
        QCOMPARE(messages.last().buttons, MessageButtons::CancellationSaveAnywayCancel);
    QCOMPARE(saved, written);
    const QByteArray after = readFile(bench.path());
    if (!written)
        QCOMPARE(after, before);
    else
        QVERIFY(after.contains("<IssuedOn>2026-12-01</IssuedOn>")); // still issued that day
    if (change == u"subject" && written)
        QVERIFY(after.contains("<Subject>Consulting, new</Subject>"));
    if (change == u"paid")
        QVERIFY(after.contains("<PaidOn>2026-12-10</PaidOn>"));
    // Cancellation... puts the cancellation of the file, as issued, into the window.
    QCOMPARE(bench.editors.eInvoiceData().text(EInvoiceField::Type),
             cancellationShown ? QStringLiteral("381") : QString());
    // After Cancellation... the window holds an unsaved invoice with no file name, built from the
    // issued file.
    if (cancellationShown) {
        QCOMPARE(bench.editors.DateiName(), QString());
        QCOMPARE(bench.editors.fieldText(indexOf(Field::I_Subject)),
                 QStringLiteral("Cancellation of invoice 2026-014 of 1 December 2026"));
    }
}

void TestIssued::cancellation()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());
    QVERIFY(bench.saveIssued());
    ScriptedMessages messages;

    // The saved, issued inv.xml is what the cancellation is built from; no box is expected.
    bench.document.cancelInvoice();

    QCOMPARE(messages.count(), 0);
    const FakeEditors &shown = bench.editors;
    QCOMPARE(shown.DateiName(), QString());
    // The cancellation takes the next number after 2026-014 and today's date, while the date it
    // refers to stays the stored 2026-12-01.
    QCOMPARE(shown.fieldText(indexOf(Field::I_InvoiceNumber)), QStringLiteral("2026-015"));
    QCOMPARE(shown.fieldText(indexOf(Field::I_InvoiceDate)), todayText());
    QCOMPARE(shown.fieldText(indexOf(Field::I_Subject)),
             QStringLiteral("Cancellation of invoice 2026-014 of 1 December 2026"));
    const EInvoiceData data = shown.eInvoiceData();
    QCOMPARE(data.text(EInvoiceField::Type), QStringLiteral("381"));
    QCOMPARE(data.text(EInvoiceField::PrecedingInvoice), QStringLiteral("2026-014"));
    QCOMPARE(data.text(EInvoiceField::PrecedingDate), QStringLiteral("2026-12-01"));
    QCOMPARE(shown.lineItems(), sevenLines());
    // The cancellation has not left the program yet, so it carries no issued date.
    QCOMPARE(shown.issuedOn(), QString());
    // The original stays as it was issued.
    QVERIFY(readFile(bench.path()).contains("<Subject>Consulting</Subject>"));

    // Saved, it names the original; a second cancellation is refused.
    bench.editors.dateiName = QStringLiteral("storno.xml");
    // Once storno.xml is saved in the data folder, it refers to 2026-014 and takes part in the
    // refusal below.
    QVERIFY(bench.document.save(bench.folder.dataDir() + QStringLiteral("storno.xml"), false));
    QVERIFY(bench.document.load(bench.path()));
    bench.editors.dateiName = QStringLiteral("inv.xml");
    messages.clear();
    // With inv.xml open again, a second cancellation is refused with a box naming the existing
    // one, and the window keeps the original subject.
    bench.document.cancelInvoice();
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Invoice 2026-014 is already cancelled by 2026-015.")});
    QCOMPARE(bench.editors.fieldText(indexOf(Field::I_Subject)), QStringLiteral("Consulting"));
}

void TestIssued::cancellationNeedsAFile()
{
    Bench bench;
    // Without a file name the invoice counts as never saved, so only the box is shown and the
    // fields stay.
    bench.editors.dateiName.clear();
    ScriptedMessages messages;
    bench.document.cancelInvoice();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Only a saved invoice can be cancelled. "
                                                          "Please save it first.")});
    QCOMPARE(bench.editors.fieldText(indexOf(Field::I_Subject)), QStringLiteral("Consulting"));
}

// Each save keeps what it replaces; a version restored is the file again, byte for byte, and
// what it replaced is kept in turn.
void TestIssued::versionsListedAndRestored()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());
    // Save 2 replaces the first file and keeps it at 12:00; after 61 seconds, save 3 keeps the
    // second at 12:01:01; the list comes newest first.
    QVERIFY(bench.saveAndOpen());
    const QByteArray first = readFile(bench.path());
    bench.editors.setFieldText(indexOf(Field::I_Subject), QStringLiteral("Second"));
    QVERIFY(bench.document.save());
    const QByteArray second = readFile(bench.path());
    bench.clock.advanceSeconds(61);
    bench.editors.setFieldText(indexOf(Field::I_Subject), QStringLiteral("Third"));
    QVERIFY(bench.document.save());
    const QByteArray third = readFile(bench.path());
    // A file that is no version is not listed.
    QVERIFY(writeFileAt(versionsFolderOf(bench.path()) + QStringLiteral("notes.txt"), "x"));

    const std::vector<InvoiceVersion> versions = versionsOf(bench.path());
    QCOMPARE(versions.size(), std::size_t(2));
    QCOMPARE(versions[0].savedAt, QDateTime(QDate(2026, 12, 3), QTime(12, 1, 1)));
    QCOMPARE(readFile(versions[0].path), second);
    QCOMPARE(versions[1].savedAt, QDateTime(QDate(2026, 12, 3), QTime(12, 0)));
    QCOMPARE(readFile(versions[1].path), first);

    ScriptedMessages messages;
    // Restoring the oldest version shows no box and makes the file equal the first save again,
    // with the window loaded from it and unchanged.
    QVERIFY(bench.document.restoreVersion(versions[1].path));
    QCOMPARE(messages.count(), 0);
    QCOMPARE(readFile(bench.path()), first);
    QCOMPARE(bench.editors.fieldText(indexOf(Field::I_Subject)), QStringLiteral("Consulting"));
    QCOMPARE(bench.editors.DateiName(), QStringLiteral("inv.xml"));
    QVERIFY(!bench.document.hasUnsavedChanges());
    const std::vector<InvoiceVersion> after = versionsOf(bench.path());
    // The restore kept the third save in turn, so three versions exist and the newest is the third
    // save's bytes.
    QCOMPARE(after.size(), std::size_t(3));
    QCOMPARE(readFile(after[0].path), third);
}

QTEST_MAIN(TestIssued)
#include "tst_issued.moc"
