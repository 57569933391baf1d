#include "document/InvoiceFields.h"
#include "operations/InvoiceSaver.h"
#include "platform/MessageDialog.h"
#include "support/FixtureFiles.h"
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

const QString saveError =
    QStringLiteral("The following error occured during the save process:\r\n");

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
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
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
    QVERIFY(writeFile(path, QByteArray(5000, 'x')));

    const int error = saveInvoice(someInvoice(), path, false);
    QCOMPARE(error, 0);
    const QByteArray bytes = readFile(path);
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"),
             bytes.left(60).constData());
    QVERIFY(bytes.contains("    <Name>Smith &amp; Sons</Name>\r\n    <Name>Purchasing</Name>\r\n"));
    QVERIFY(bytes.endsWith("</Invoice>\r\n"));
    QCOMPARE(entries(dir.path()), QStringList{"a.xml"});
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
        FileSizeLimit limit(20);
        QVERIFY(limit.isActive());
        error = saveInvoice(someInvoice(), path, false);
    }
    QCOMPARE(saveFailedText(error), saveError + QStringLiteral("File too large"));
    QCOMPARE(readFile(path), earlier);
    QCOMPARE(entries(dir.path()), QStringList{"a.xml"});
}

void TestInvoiceSaver::readOnlyFolder()
{
    if (geteuid() == 0)
        QSKIP("permissions do not stop root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    QVERIFY(writeFile(path, "earlier"));
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    const int error = saveInvoice(someInvoice(), path, false);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(saveFailedText(error), saveError + QStringLiteral("Permission denied"));
    QCOMPARE(readFile(path), QByteArray("earlier"));
}

void TestInvoiceSaver::permissions_data()
{
    QTest::addColumn<int>("earlierMode"); // -1: no earlier file
    QTest::addColumn<int>("mode");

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

    const mode_t savedMask = ::umask(027);
    const int error = saveInvoice(someInvoice(), path, false);
    ::umask(savedMask);
    QCOMPARE(error, 0);
    struct stat written
    {
    };
    QCOMPARE(::stat(encoded.constData(), &written), 0);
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
    QVERIFY(QFile::link(outside, link));

    const int error = saveInvoice(someInvoice(), link, false);
    QCOMPARE(saveFailedText(error),
             saveError + QStringLiteral("Too many levels of symbolic links"));
    QCOMPARE(QFileInfo(link).symLinkTarget(), outside);
    QCOMPARE(entries(data.path()), QStringList{"link.xml"});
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

    QTest::newRow("bell in the subject") << "field"
                                         << "Consulting\a" << false;
    QTest::newRow("NUL in the subject") << "field" << QString(QChar(0)) << false;
    QTest::newRow("lone high surrogate in an address line")
        << "lines" << QString(QChar(0xD800)) << false;
    QTest::newRow("lone low surrogate in an address line") << "lines"
                                                           << "x" + QString(QChar(0xDFFF)) << false;
    QTest::newRow("U+FFFE in the buyer reference") << "page" << QString(QChar(0xFFFE)) << false;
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
        EInvoiceData data;
        data.setText(EInvoiceField::BuyerReference, value);
        fields.setEInvoice(data);
    }

    const int error = saveInvoice(fields, path, isTemplate);
    QCOMPARE(saveFailedText(error),
             saveError + QStringLiteral("A field holds a character that an invoice file cannot "
                                        "hold, such as a control character."));
    QCOMPARE(readFile(path), QByteArray("earlier"));
    QCOMPARE(entries(dir.path()), QStringList{"a.xml"});
}

QTEST_GUILESS_MAIN(TestInvoiceSaver)
#include "tst_invoicesaver.moc"
