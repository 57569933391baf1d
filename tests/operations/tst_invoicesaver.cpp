#include "InvoiceFields.h"
#include "InvoiceSaver.h"
#include "MessageDialog.h"
#include "ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace tv;

namespace {

const QString saveError =
    QStringLiteral("The following error occured during the save process:\r\n");

InvoiceFields someInvoice()
{
    InvoiceFields fields =
        resetInvoiceFields(QStringLiteral("<no signature>"), QStringLiteral("Standard.xsl"));
    fields.setLines("C_Name", {QStringLiteral("Smith & Sons"), QStringLiteral("Purchasing")});
    fields.setText("I_Kind", QStringLiteral("Invoice"));
    fields.setText("I_Zeile1_N", QStringLiteral("Consulting"));
    fields.setText("I_Zeile1_W", QStringLiteral("100.00"));
    return fields;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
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
};

void TestInvoiceSaver::writesTheFileAndReplacesAnEarlierOne()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    QVERIFY(writeFile(path, QByteArray(5000, 'x')));

    ScriptedMessages boxes;
    saveInvoice(someInvoice(), path, false);
    QCOMPARE(boxes.count(), 0);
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

    ScriptedMessages boxes;
    saveInvoice(someInvoice(), dir.filePath(relativePath), false);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().kind, MessageKind::Warning);
    QCOMPARE(boxes.last().buttons, MessageButtons::Ok);
    QCOMPARE(boxes.last().text, saveError + systemText);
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

    ScriptedMessages boxes;
    {
        FileSizeLimit limit(20);
        QVERIFY(limit.isActive());
        saveInvoice(someInvoice(), path, false);
    }
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, saveError + QStringLiteral("File too large"));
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

    ScriptedMessages boxes;
    saveInvoice(someInvoice(), path, false);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, saveError + QStringLiteral("Permission denied"));
    QCOMPARE(readFile(path), QByteArray("earlier"));
}

QTEST_GUILESS_MAIN(TestInvoiceSaver)
#include "tst_invoicesaver.moc"
