/*
 * Tests saveInvoice, which writes InvoiceFields as a UTF-8 XML file with a byte-order mark and CR
 * LF line ends. Before replacing different bytes it keeps them as a version under .versions. It
 * returns an error number that saveFailedText turns into the user's message. Each test works in a
 * QTemporaryDir, prepares an earlier file or a fault, and checks the message text, the bytes on
 * disk and the folder listing. Faults that need a lowered limit or a user without root run in
 * ChildProcess; MockClock fixes the time used in version names. On every failure the earlier file
 * must stay byte for byte.
 */
#include "document/InvoiceFields.h"
#include "document/InvoiceXml.h"
#include "operations/InvoiceSaver.h"
#include "operations/InvoiceVersions.h"
#include "platform/MessageDialog.h"
#include "support/ChildProcess.h"
#include "support/FixtureFiles.h"
#include "support/MockClock.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tv;

namespace {

// Prefix of a plain save failure. The system's error text follows after CR LF.
const QString saveError =
    QStringLiteral("The following error occured during the save process:\r\n");

// Builds a reset invoice with a two-line customer name, one of them holding an ampersand for
// escaping, and one line item. Each call builds the same fields, so writeInvoice of two calls
// gives equal bytes, which versionsKept relies on.
InvoiceFields someInvoice()
{
    InvoiceFields fields =
        resetInvoiceFields(QStringLiteral("<no signature>"), QStringLiteral("Standard.xsl"));
    fields.setLines(Field::C_Name, {QStringLiteral("Smith & Sons"), QStringLiteral("Purchasing")});
    fields.setText(Field::I_Kind, QStringLiteral("Invoice"));
    fields.setText(Field::I_Zeile1_N, QStringLiteral("Consulting"));
    fields.setText(Field::I_Zeile1_W, QStringLiteral("100.00"));
    return fields;
}

// Lowers the file size limit of this process while it lives; SIGXFSZ is ignored, so a write
// beyond the limit fails with EFBIG instead of ending the process.
class FileSizeLimit
{
public:
    // Saves the current limits and handler first, so the destructor can put both back even if
    // setrlimit fails. Only the soft limit is lowered; the hard limit stays.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        // isActive reports whether lowering succeeded. Tests check it before relying on the limit.
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Puts back the saved limits and the earlier SIGXFSZ handler when the scope ends.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isActive() const { return m_active; }

private:
    // Limits as found, restored by the destructor.
    rlimit m_saved{};
    // Handler SIGXFSZ had before, restored by the destructor.
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace

class TestInvoiceSaver : public QObject
{
    Q_OBJECT

private slots:
    void writesTheFileAndReplacesAnEarlierOne();
    void failures_data();
    void failures();
    void versionsKept_data();
    void versionsKept();
    void versionNotKeptStopsTheSave_data();
    void versionNotKeptStopsTheSave();
    void interruptedWriteKeepsTheEarlierFile();
    void readOnlyFolder();
    void permissions_data();
    void permissions();
    void symbolicLinkIsRefused_data();
    void symbolicLinkIsRefused();
    void unwritableCharacterKeepsTheEarlierFile_data();
    void unwritableCharacterKeepsTheEarlierFile();
};

void TestInvoiceSaver::writesTheFileAndReplacesAnEarlierOne()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    // 5000 bytes of 'x' stand for an earlier file that is easy to tell from the new bytes and to
    // find again as a version.
    QVERIFY(writeFile(path, QByteArray(5000, 'x')));

    const int error = saveInvoice(someInvoice(), path, false);
    QCOMPARE(error, 0);
    const QByteArray bytes = readFile(path);
    // The file must start with the byte-order mark and an XML declaration ending in CR LF. On
    // failure the first 60 bytes are printed.
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"),
             bytes.left(60).constData());
    // Expects four-space indentation, CR LF line ends, one Name element per line of a multi-line
    // field, and the ampersand escaped.
    QVERIFY(bytes.contains("    <Name>Smith &amp; Sons</Name>\r\n    <Name>Purchasing</Name>\r\n"));
    QVERIFY(bytes.endsWith("</Invoice>\r\n"));
    // The earlier bytes are kept as a version, out of Open's and the list's sight.
    QCOMPARE(entries(dir.path()), (QStringList{".versions", "a.xml"}));
    // versionsFolderOf ends with a separator, since the file names below are appended to it
    // directly.
    const QStringList kept = entries(versionsFolderOf(path));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readFile(versionsFolderOf(path) + kept.first()), QByteArray(5000, 'x'));
}

void TestInvoiceSaver::versionsKept_data()
{
    QTest::addColumn<QByteArrayList>("earlier"); // the file's bytes before each save; "" none
    QTest::addColumn<QStringList>("versions");

    // "<same>": the bytes the save writes.
    QTest::newRow("a new file keeps nothing") << QByteArrayList{""} << QStringList();
    QTest::newRow("the same bytes again keep nothing") << QByteArrayList{"<same>"} << QStringList();
    // With the clock at 10:15, the version is named by the date and the time without separators,
    // 101500, as the seconds are zero.
    QTest::newRow("other bytes are kept")
        << QByteArrayList{"one"} << QStringList{"2026-12-03T101500.xml"};
    // A second version in the same second gets "-2" before the extension instead of overwriting
    // the first.
    QTest::newRow("two in the same second")
        << QByteArrayList{"one", "two"}
        << QStringList{"2026-12-03T101500-2.xml", "2026-12-03T101500.xml"};
    // The second save finds bytes equal to a version already kept and adds none.
    QTest::newRow("the same version twice is kept once")
        << QByteArrayList{"one", "one"} << QStringList{"2026-12-03T101500.xml"};
}

// Every save that replaces other bytes keeps them first under .versions/<name>/<time>.xml.
void TestInvoiceSaver::versionsKept()
{
    QFETCH(QByteArrayList, earlier);
    QFETCH(QStringList, versions);

    // Every version name in a run uses this fixed time, which is why two saves fall in one second.
    const MockClock clock(QDateTime(QDate(2026, 12, 3), QTime(10, 15)));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    // An empty entry writes nothing, so the save meets either no file or the bytes a previous save
    // wrote.
    for (const QByteArray &bytes : earlier) {
        if (bytes == "<same>")
            QVERIFY(writeFile(path, writeInvoice(someInvoice(), false)));
        else if (!bytes.isEmpty())
            QVERIFY(writeFile(path, bytes));
        QCOMPARE(saveInvoice(someInvoice(), path, false), 0);
    }
    QCOMPARE(entries(versionsFolderOf(path)), versions);
    // With two versions, "-2" sorts before "." so index 0 is the -2 file holding earlier[1], and
    // index 1 holds earlier[0].
    for (int i = 0; i < versions.size(); ++i) {
        // Sorted by name, the one without a number is the first of that second.
        const QByteArray expected = earlier.at(versions.size() == 2 ? 1 - i : 0);
        QCOMPARE(readFile(versionsFolderOf(path) + versions.at(i)), expected);
    }
    QCOMPARE(readFile(path), writeInvoice(someInvoice(), false));
    // A template keeps none.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Default.xml")), "template"));
    QCOMPARE(saveInvoice(someInvoice(), dir.filePath(QStringLiteral("Default.xml")), true), 0);
    // Not even the versions folder is created for a template.
    QVERIFY(!QFileInfo::exists(versionsFolderOf(dir.filePath(QStringLiteral("Default.xml")))));
}

// A version that cannot be kept stops the save before the file is replaced.
void TestInvoiceSaver::versionNotKeptStopsTheSave_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");

    // "full" lowers the child's file size limit below the earlier file's length. "read-only" takes
    // write rights from the version folder, which the child meets after dropping root.
    QTest::newRow("full disk") << "full"
                               << "File too large";
    QTest::newRow("read-only versions folder") << "read-only"
                                               << "Permission denied";
}

void TestInvoiceSaver::versionNotKeptStopsTheSave()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Open modes let the child reach and write every path except the one the row makes read-only,
    // even after it drops root.
    QVERIFY(setMode(dir.path(), 0777));
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    const QByteArray earlier = "<earlier invoice, longer than the limit below>";
    QVERIFY(writeFile(path, earlier));
    QVERIFY(setMode(path, 0666));
    const QString folder = versionsFolderOf(path);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(setMode(dir.path() + QStringLiteral("/.versions"), 0777));
    QVERIFY(setMode(folder, fault == u"read-only" ? 0555 : 0777));

    ChildProcess::Options options;
    if (fault == u"full")
        options.fileSizeLimit = 20;
    else
        options.dropRoot = true;
    // The save runs in a child process so the lowered limit or dropped rights never touch this
    // process. The child's returned lines come back in result.lines.
    const ChildProcess::Result result = ChildProcess::run(options, [&] {
        int versionError = 0;
        // versionError receives the error from keeping the version, apart from error, and
        // saveFailedText combines both into the message.
        const int error = saveInvoice(someInvoice(), path, false, &versionError);
        return QStringList{saveFailedText(error, versionError)};
    });
    // Write rights come back before any check can return early, so the temporary folder can be
    // removed.
    setMode(folder, 0755);
    QVERIFY2(result.ok(), qPrintable(result.problem));
    QCOMPARE(result.lines,
             QStringList{QStringLiteral("The invoice was not saved: its earlier version could not "
                                        "be kept in the folder \".versions\", and the file "
                                        "stays as it was:\r\n") +
                         reason});
    // The earlier file is unchanged and no partial version is left behind.
    QCOMPARE(readFile(path), earlier);
    QCOMPARE(entries(folder), QStringList());
}

void TestInvoiceSaver::failures_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("systemText");

    QTest::newRow("folder does not exist") << "missing/a.xml"
                                           << "No such file or directory";
    QTest::newRow("folder is a file") << "file/a.xml"
                                      << "Not a directory";
    QTest::newRow("target is a folder") << "folder"
                                        << "Is a directory";
}

void TestInvoiceSaver::failures()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, systemText);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "plain file"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    const int error = saveInvoice(someInvoice(), dir.filePath(relativePath), false);
    QCOMPARE(saveFailedText(error), saveError + systemText);
    // Nothing new appears in the directory, not even a hidden entry, and the plain file used as a
    // folder keeps its bytes.
    QCOMPARE(entries(dir.path()), (QStringList{"file", "folder"}));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("file"))), QByteArray("plain file"));
}

void TestInvoiceSaver::interruptedWriteKeepsTheEarlierFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    const QByteArray earlier = "<earlier invoice, longer than the limit below>";
    QVERIFY(writeFile(path, earlier));

    int error = 0;
    {
        // The limit applies to this process with SIGXFSZ ignored, so the write fails with an error
        // code instead of ending the test. The block ends the limit before the checks read files.
        FileSizeLimit limit(20);
        QVERIFY(limit.isActive());
        // A template keeps no version, so the write of the file itself is cut short.
        error = saveInvoice(someInvoice(), path, true);
    }
    QCOMPARE(saveFailedText(error), saveError + QStringLiteral("File too large"));
    QCOMPARE(readFile(path), earlier);
    // Nothing is left beside the file, so the cut-short write leaves no partial copy behind.
    QCOMPARE(entries(dir.path()), QStringList{"a.xml"});
}

void TestInvoiceSaver::readOnlyFolder()
{
    // Root ignores the folder's missing write right, so the save would succeed.
    if (geteuid() == 0)
        QSKIP("permissions do not stop root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    QVERIFY(writeFile(path, "earlier"));
    // Read and search only: the file can still be reached by name, but nothing can be created or
    // renamed in the folder.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    const int error = saveInvoice(someInvoice(), path, false);
    // Rights are restored before the checks, so the directory can be removed even if a check
    // fails.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(saveFailedText(error), saveError + QStringLiteral("Permission denied"));
    QCOMPARE(readFile(path), QByteArray("earlier"));
}

void TestInvoiceSaver::permissions_data()
{
    QTest::addColumn<int>("earlierMode"); // -1: no earlier file
    QTest::addColumn<int>("mode");

    // Under the 027 mask set in permissions, a new file comes out 0640. A replaced file takes the
    // mode of the one it replaces, executable bits included.
    QTest::newRow("new file: the process's mask applies") << -1 << 0640;
    QTest::newRow("replaced file keeps its mode") << 0604 << 0604;
    QTest::newRow("replaced executable keeps its mode") << 0750 << 0750;
}

void TestInvoiceSaver::permissions()
{
    QFETCH(int, earlierMode);
    QFETCH(int, mode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    const QByteArray encoded = QFile::encodeName(path);
    if (earlierMode >= 0) {
        QVERIFY(writeFile(path, "earlier"));
        QCOMPARE(::chmod(encoded.constData(), mode_t(earlierMode)), 0);
    }

    // umask is process-wide, so it is set only around the save and restored right after.
    const mode_t savedMask = ::umask(027);
    const int error = saveInvoice(someInvoice(), path, false);
    ::umask(savedMask);
    QCOMPARE(error, 0);
    struct stat written
    {
    };
    QCOMPARE(::stat(encoded.constData(), &written), 0);
    // Only permission bits, set-id and sticky included, are compared; the file type bits are
    // masked off.
    QCOMPARE(int(written.st_mode & 07777), mode);
    QVERIFY(readFile(path).endsWith("</Invoice>\r\n"));
}

void TestInvoiceSaver::symbolicLinkIsRefused_data()
{
    QTest::addColumn<bool>("dangling");

    QTest::newRow("link to a file elsewhere") << false;
    QTest::newRow("dangling link") << true;
}

// Nothing is written: the link stays a link to where it pointed, and the file there keeps its
// bytes and its mode.
void TestInvoiceSaver::symbolicLinkIsRefused()
{
    QFETCH(bool, dangling);

    QTemporaryDir data;
    QTemporaryDir elsewhere;
    QVERIFY(data.isValid() && elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("outside.xml"));
    if (!dangling) {
        QVERIFY(writeFile(outside, "outside"));
        QCOMPARE(::chmod(QFile::encodeName(outside).constData(), 0600), 0);
    }
    const QString link = data.filePath(QStringLiteral("link.xml"));
    // QFile::link creates the link even when the target does not exist, which gives the dangling
    // case.
    QVERIFY(QFile::link(outside, link));

    const int error = saveInvoice(someInvoice(), link, false);
    // The refusal comes with the system text of ELOOP.
    QCOMPARE(saveFailedText(error),
             saveError + QStringLiteral("Too many levels of symbolic links"));
    QCOMPARE(QFileInfo(link).symLinkTarget(), outside);
    QCOMPARE(entries(data.path()), QStringList{"link.xml"});
    // For a dangling link, no file appears at the target either.
    QCOMPARE(entries(elsewhere.path()), dangling ? QStringList() : QStringList{"outside.xml"});
    if (!dangling) {
        QCOMPARE(readFile(outside), QByteArray("outside"));
        struct stat status
        {
        };
        QCOMPARE(::stat(QFile::encodeName(outside).constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), 0600);
    }
}

void TestInvoiceSaver::unwritableCharacterKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("place"); // a field, a line of the address or the e-invoice page
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("isTemplate");

    // Each value holds a character XML 1.0 cannot carry: C0 controls such as bell and NUL,
    // unpaired surrogates, U+FFFE and U+FFFF.
    QTest::newRow("bell in the subject") << "field"
                                         << "Consulting\a" << false;
    QTest::newRow("NUL in the subject") << "field" << QString(QChar(0)) << false;
    QTest::newRow("lone high surrogate in an address line")
        << "lines" << QString(QChar(0xD800)) << false;
    QTest::newRow("lone low surrogate in an address line") << "lines"
                                                           << "x" + QString(QChar(0xDFFF)) << false;
    QTest::newRow("U+FFFE in the buyer reference") << "page" << QString(QChar(0xFFFE)) << false;
    // The template row shows the refusal happens even when no version is kept.
    QTest::newRow("U+FFFF in the subject of the template")
        << "field" << QString(QChar(0xFFFF)) << true;
}

// The file could never be read again: the save is refused and the earlier file stays.
void TestInvoiceSaver::unwritableCharacterKeepsTheEarlierFile()
{
    QFETCH(QString, place);
    QFETCH(QString, value);
    QFETCH(bool, isTemplate);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    QVERIFY(writeFile(path, "earlier"));
    InvoiceFields fields = someInvoice();
    if (place == "field") {
        fields.setText(Field::I_Subject, value);
    } else if (place == "lines") {
        fields.setLines(Field::C_Street, {QStringLiteral("Main St 1"), value});
    } else {
        // The e-invoice data is a separate set of fields, attached as a whole with setEInvoice.
        EInvoiceData data;
        data.setText(EInvoiceField::BuyerReference, value);
        fields.setEInvoice(data);
    }

    const int error = saveInvoice(fields, path, isTemplate);
    QCOMPARE(saveFailedText(error),
             saveError + QStringLiteral("A field holds a character that an invoice file cannot "
                                        "hold, such as a control character."));
    // The earlier bytes stay, and neither a version folder nor any other file is left on disk.
    QCOMPARE(readFile(path), QByteArray("earlier"));
    QCOMPARE(entries(dir.path()), QStringList{"a.xml"});
}

QTEST_GUILESS_MAIN(TestInvoiceSaver)
#include "tst_invoicesaver.moc"
