/*
 * Checks findFiles against one temporary folder holding files, dot files, folders, a named pipe
 * and symbolic links. Matching ignores case in both the names and the pattern. Only regular files
 * and links to them are returned, each as a FoundFile with its name and last write time. Results
 * are sorted before comparing, so the order findFiles returns them in is not relied on.
 */
#include "platform/FileSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tv;

namespace {

// QStringList::sort is case-sensitive, so capitals sort first: "A.XSL", "Invoice.Xsl", "b.xsl",
// "link.xsl". The expected lists below are written in that order.
QStringList sortedNames(const QList<FoundFile> &found)
{
    QStringList names;
    for (const FoundFile &file : found)
        names.append(file.name);
    names.sort();
    return names;
}

// True only if the file opened and its one byte was written, so every fixture file is non-empty.
bool writeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class TestFileSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void matches_data();
    void matches();
    void missingFolder();
    void lastWritten();

private:
    QTemporaryDir m_dir;
    QString m_folder; // ends with "/", as the workspace folders do
};

// One folder with every kind of entry the searches meet.
void TestFileSearch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The trailing slash lets each entry name be appended directly, matching how every findFiles
    // call below passes its folder.
    m_folder = m_dir.path() + u'/';
    for (const char *name :
         {"A.XSL", "b.xsl", "Invoice.Xsl", "c.xsl.bak", "xsl", "logo", "logo.png",
          "Rechnung \xc3\xa4.xml", "Draft.XML", "a.xml.bak", "axml", ".xml", ".hidden.xsl", ".png"})
        QVERIFY(writeFile(m_folder + QString::fromUtf8(name)));
    // These folders carry names that a pattern would match. Together with the pipe and the links
    // below, they are entries the search must skip: dir.xsl points at a folder and broken.xsl at a
    // name that is never created.
    QVERIFY(QDir(m_folder).mkdir(QStringLiteral("folder.xsl")));
    QVERIFY(QDir(m_folder).mkdir(QStringLiteral("old.png")));
    // mkfifo returns 0 on success; the pipe is neither a regular file nor a folder.
    QCOMPARE(::mkfifo(QFile::encodeName(m_folder + QStringLiteral("pipe.xsl")).constData(), 0600),
             0);
    QVERIFY(QFile::link(m_folder + QStringLiteral("b.xsl"), m_folder + QStringLiteral("link.xsl")));
    QVERIFY(
        QFile::link(m_folder + QStringLiteral("gone"), m_folder + QStringLiteral("broken.xsl")));
    QVERIFY(
        QFile::link(m_folder + QStringLiteral("old.png"), m_folder + QStringLiteral("dir.xsl")));
}

void TestFileSearch::matches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");

    // clang-format off
    // Folders, links to folders, dot files, the pipe and the broken link never show.
    QTest::newRow("style sheets, any case")
        << "*.xsl" << QStringList{"A.XSL", "Invoice.Xsl", "b.xsl", "link.xsl"};
    QTest::newRow("pattern in capitals")
        << "*.XSL" << QStringList{"A.XSL", "Invoice.Xsl", "b.xsl", "link.xsl"};
    // A name needs a dot to match "*.*", so "xsl", "logo" and "axml" drop out, while "a.xml.bak"
    // and "c.xsl.bak" stay in.
    QTest::newRow("names with a dot")
        << "*.*" << QStringList{"A.XSL", "Draft.XML", "Invoice.Xsl",
                                QString::fromUtf8("Rechnung \xc3\xa4.xml"), "a.xml.bak", "b.xsl",
                                "c.xsl.bak", "link.xsl", "logo.png"};
    // Not "a.xml.bak", "axml" or the dot file ".xml".
    QTest::newRow("invoice files, any case")
        << "*.xml" << QStringList{"Draft.XML", QString::fromUtf8("Rechnung \xc3\xa4.xml")};
    QTest::newRow("pattern in mixed case")
        << "*.xMl" << QStringList{"Draft.XML", QString::fromUtf8("Rechnung \xc3\xa4.xml")};
    // Whole names are matched, so "*.xml" misses "a.xml.bak" but "*.xml.BAK" finds it.
    QTest::newRow("two extensions") << "*.xml.BAK" << QStringList{"a.xml.bak"};
    QTest::newRow("one name") << "logo" << QStringList{"logo"};
    QTest::newRow("question mark") << "?.xsl" << QStringList{"A.XSL", "b.xsl"};
    QTest::newRow("wildcard in the extension") << "*.x?l"
        << QStringList{"A.XSL", "Draft.XML", "Invoice.Xsl",
                       QString::fromUtf8("Rechnung \xc3\xa4.xml"), "b.xsl", "link.xsl"};
    // Brackets ignore case as well, so "[ab]" takes "A.XSL".
    QTest::newRow("bracket") << "[ab].*" << QStringList{"A.XSL", "a.xml.bak", "b.xsl"};
    QTest::newRow("nothing matches") << "*.txt" << QStringList{};
    // clang-format on
}

void TestFileSearch::matches()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);

    QCOMPARE(sortedNames(findFiles(m_folder, pattern)), names);
}

// A folder that does not exist and a path naming a regular file both give an empty list, not an
// error.
void TestFileSearch::missingFolder()
{
    QVERIFY(findFiles(m_folder + QStringLiteral("Missing/"), QStringLiteral("*.*")).isEmpty());
    // A file where the folder should be.
    QVERIFY(findFiles(m_folder + QStringLiteral("logo/"), QStringLiteral("*.*")).isEmpty());
}

void TestFileSearch::lastWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/Default.xml");
    QVERIFY(writeFile(path));
    const QDateTime written(QDate(2021, 3, 14), QTime(15, 9, 26), Qt::LocalTime);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();

    const QList<FoundFile> found = findFiles(dir.path() + u'/', QStringLiteral("*.xml"));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().name, QStringLiteral("Default.xml"));
    // QDateTime equality compares instants, so a value converted to UTC would still pass. The time
    // spec and the wall-clock time are checked separately so the result must stay in local time.
    QCOMPARE(found.first().lastWritten, written);
    QCOMPARE(found.first().lastWritten.timeSpec(), Qt::LocalTime);
    QCOMPARE(found.first().lastWritten.time(), QTime(15, 9, 26));
}

QTEST_GUILESS_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
