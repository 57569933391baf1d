/*
 * Tests the reader of compiled help files in two ways. One uses the file the build produces, whose
 * path arrives through TALLYVANE_HELP_CHM; the other feeds hand-built byte blocks straight to the
 * static mapEntry and systemRecord parsers. The helpers in the anonymous namespace build those
 * blocks with the least significant byte first. initTestCase loads the built file once into m_chm.
 * The broken-file tests cut or overwrite copies of it, write them into the temporary folder m_dir
 * and open them, checking that an opened HelpFile hands out only topics it can read whole and that
 * a failed or closed one returns empty results.
 */
#include "help/HelpFile.h"
#include "support/FixtureFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;

// The build passes the compiled help file.
#ifndef TALLYVANE_HELP_CHM
#define TALLYVANE_HELP_CHM ""
#endif

namespace {

// Encodes v as four little-endian bytes, lowest first; le32(16) gives the hex bytes 10 00 00 00.
QByteArray le32(quint32 v)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((v >> (8 * i)) & 0xFF);
    return bytes;
}

// Two-byte little-endian form used for record codes and lengths; le16(0x0102) gives 02 01.
QByteArray le16(quint16 v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}

// A context map: byte count, then (context, offset) pairs.
QByteArray ivb(std::initializer_list<std::pair<quint32, quint32>> pairs)
{
    QByteArray body;
    for (const auto &[context, offset] : pairs)
        body += le32(context) + le32(offset);
    // The leading count is the byte size of the pairs, not the number of pairs: ivb({{100, 1},
    // {200, 14}}) starts with le32(16), followed by 16 bytes of pairs.
    return le32(quint32(body.size())) + body;
}

// One system record: code, data length, then the data; makeSystemRecord(2, "main.html\0") gives 02
// 00 0A 00 followed by the ten data bytes.
QByteArray makeSystemRecord(quint16 code, const QByteArray &data)
{
    return le16(code) + le16(quint16(data.size())) + data;
}

} // namespace

// QTest runs initTestCase before any data function, so rows that slice m_chm already see the
// loaded bytes.
class TestHelpFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // The help file that the build compiles.
    void builtFileMapsTheContexts_data();
    void builtFileMapsTheContexts();
    void builtFileNamesDefaultTopicAndTitle();
    void builtFileHoldsEveryLinkedObject();
    void resolveTopic_data();
    void resolveTopic();

    // The two tables, from hand-made bytes.
    void mapEntry_data();
    void mapEntry();
    void systemRecord_data();
    void systemRecord();

    // Broken files.
    void unreadableFilesDoNotOpen_data();
    void unreadableFilesDoNotOpen();
    void truncatedFileGivesOnlyReadableTopics();
    void damagedFileGivesOnlyReadableTopics();
    void closedFileGivesNothing();

private:
    // The whole built help file, which is the source of every cut and damaged copy.
    QByteArray m_chm;
    // Holds the broken files the tests write; each test reuses fixed names inside it.
    QTemporaryDir m_dir;
};

void TestHelpFile::initTestCase()
{
    // Fails at once when the build defined no path, so the cause shows as one message instead of
    // every later open failing.
    QVERIFY2(!QStringLiteral(TALLYVANE_HELP_CHM).isEmpty(),
             "no help file was built: chmcmd (package fp-utils) is missing, which "
             "scripts/install-deps.sh installs");
    QFile file(QStringLiteral(TALLYVANE_HELP_CHM));
    QVERIFY2(file.open(QIODevice::ReadOnly), "the built help file is missing");
    m_chm = file.readAll();
    QVERIFY(m_dir.isValid());
}

void TestHelpFile::builtFileMapsTheContexts_data()
{
    QTest::addColumn<quint32>("context");
    QTest::addColumn<QString>("topic");

    QTest::newRow("main window") << quint32(100) << QStringLiteral("/main.html");
    QTest::newRow("load dialog") << quint32(200) << QStringLiteral("/load.html");
    QTest::newRow("save dialog") << quint32(300) << QStringLiteral("/save.html");
    QTest::newRow("View E-Invoice dialog") << quint32(400) << QStringLiteral("/view.html");
    QTest::newRow("invoices window") << quint32(500) << QStringLiteral("/invoices.html");
    QTest::newRow("line details") << quint32(600) << QStringLiteral("/lines.html");
    // Context 0, an unmapped number such as 150 and the largest quint32 all fall back to the main
    // topic.
    QTest::newRow("no context (menu)") << quint32(0) << QStringLiteral("/main.html");
    QTest::newRow("unknown context") << quint32(150) << QStringLiteral("/main.html");
    QTest::newRow("largest number") << quint32(0xFFFFFFFF) << QStringLiteral("/main.html");
}

void TestHelpFile::builtFileMapsTheContexts()
{
    QFETCH(quint32, context);
    QFETCH(QString, topic);

    HelpFile help;
    QVERIFY(help.open(QStringLiteral(TALLYVANE_HELP_CHM)));
    QCOMPARE(help.topicForContext(context), topic);
}

void TestHelpFile::builtFileNamesDefaultTopicAndTitle()
{
    HelpFile help;
    QVERIFY(help.open(QStringLiteral(TALLYVANE_HELP_CHM)));
    QCOMPARE(help.defaultTopic(), QStringLiteral("/main.html"));
    QCOMPARE(help.title(), QStringLiteral("Tallyvane Help"));

    // read returns the object's bytes, so the page title and the PNG signature prove the content
    // comes back, not just a name; a missing object gives an empty optional.
    const std::optional<QByteArray> main = help.read(QStringLiteral("/main.html"));
    QVERIFY(main.has_value());
    QVERIFY(main->contains("<title>The main window</title>"));
    const std::optional<QByteArray> banner = help.read(QStringLiteral("/images/banner.png"));
    QVERIFY(banner.has_value());
    QVERIFY(banner->startsWith("\x89PNG\r\n\x1A\n"));
    QVERIFY(!help.read(QStringLiteral("/nothing.html")).has_value());
    // chmlib ignores letter case.
    QVERIFY(help.contains(QStringLiteral("/SAVE.HTML")));
}

void TestHelpFile::builtFileHoldsEveryLinkedObject()
{
    // Every page, style sheet and picture that a topic refers to must be inside the file.
    HelpFile help;
    QVERIFY(help.open(QStringLiteral(TALLYVANE_HELP_CHM)));
    const QStringList topics{QStringLiteral("main.html"),     QStringLiteral("amounts.html"),
                             QStringLiteral("filemenu.html"), QStringLiteral("load.html"),
                             QStringLiteral("save.html"),     QStringLiteral("view.html"),
                             QStringLiteral("invoices.html"),
                             QStringLiteral("lines.html")};
    // Captures the double-quoted value of each href or src attribute; values in other quoting are
    // not matched.
    static const QRegularExpression reference(QStringLiteral(R"re((?:href|src)="([^"]*)")re"));
    int checked = 0;
    for (const QString &topic : topics) {
        const std::optional<QByteArray> html = help.read(QLatin1Char('/') + topic);
        QVERIFY2(html.has_value(), qPrintable(topic));
        auto matches = reference.globalMatch(QString::fromUtf8(*html));
        while (matches.hasNext()) {
            QString target = matches.next().captured(1);
            // section with index 1 is empty when there is no '#', so only real anchors are
            // checked; "amounts.html#total" gives anchor "total", target "amounts.html" and object
            // "/amounts.html".
            const QString anchor = target.section(QLatin1Char('#'), 1);
            target = target.section(QLatin1Char('#'), 0, 0);
            if (target.isEmpty())
                target = topic; // a link within the page
            const QString object = QLatin1Char('/') + target;
            QVERIFY2(help.contains(object), qPrintable(topic + QStringLiteral(" -> ") + target));
            if (!anchor.isEmpty()) {
                // The anchor must be declared with a name attribute in the page it points to;
                // value_or turns a failed read into an empty page, so the contains check fails
                // instead of the test crashing.
                const QString html2 = QString::fromUtf8(help.read(object).value_or(QByteArray()));
                QVERIFY2(html2.contains(QStringLiteral("name=\"%1\"").arg(anchor)),
                         qPrintable(topic + QStringLiteral(" -> #") + anchor));
            }
            ++checked;
        }
    }
    // Keeps a pattern that matches nothing from letting the loop pass without checking a single
    // link.
    QVERIFY(checked > 0);
}

void TestHelpFile::resolveTopic_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("object");

    // The rows show paths reduced to the object they name inside the file: leading folders,
    // backslashes and doubled slashes go, a sub folder held in the file and an anchor stay, and a
    // path naming no object, only a folder or nothing gives an empty string.
    QTest::newRow("build folder in front")
        << QStringLiteral("/home/someone/build/data/help/sources/save.html")
        << QStringLiteral("/save.html");
    QTest::newRow("bare name") << QStringLiteral("load.html") << QStringLiteral("/load.html");
    QTest::newRow("already an object")
        << QStringLiteral("/main.html") << QStringLiteral("/main.html");
    QTest::newRow("backslashes") << QStringLiteral("C:\\help\\src\\load.html")
                                 << QStringLiteral("/load.html");
    QTest::newRow("sub folder kept")
        << QStringLiteral("/tmp/x/images/banner.png") << QStringLiteral("/images/banner.png");
    QTest::newRow("anchor kept") << QStringLiteral("/tmp/x/amounts.html#total")
                                 << QStringLiteral("/amounts.html#total");
    QTest::newRow("doubled slashes")
        << QStringLiteral("//tmp//x//main.html") << QStringLiteral("/main.html");
    QTest::newRow("not in the file") << QStringLiteral("/tmp/x/index.html") << QString();
    QTest::newRow("folder only") << QStringLiteral("/tmp/x/") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestHelpFile::resolveTopic()
{
    QFETCH(QString, path);
    QFETCH(QString, object);

    HelpFile help;
    QVERIFY(help.open(QStringLiteral(TALLYVANE_HELP_CHM)));
    QCOMPARE(help.resolveTopic(path), object);
}

void TestHelpFile::mapEntry_data()
{
    QTest::addColumn<QByteArray>("ivb");
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<quint32>("context");
    QTest::addColumn<QByteArray>("entry"); // "-" for none

    // The 27-byte strings block holds a NUL at offset 0, "/a/main.html" at offsets 1 to 12 with
    // its NUL at 13, and "/a/load.html" at offsets 14 to 25 with its NUL at 26.
    const QByteArray strings("\0/a/main.html\0/a/load.html\0", 27);
    QTest::newRow("first pair") << ivb({{100, 1}, {200, 14}}) << strings << quint32(100)
                                << QByteArray("/a/main.html");
    QTest::newRow("second pair") << ivb({{100, 1}, {200, 14}}) << strings << quint32(200)
                                 << QByteArray("/a/load.html");
    QTest::newRow("context not mapped")
        << ivb({{100, 1}, {200, 14}}) << strings << quint32(300) << QByteArray("-");
    QTest::newRow("empty map") << ivb({}) << strings << quint32(100) << QByteArray("-");
    // Without even a count there is nothing to search.
    QTest::newRow("no map at all") << QByteArray() << strings << quint32(100) << QByteArray("-");
    // Three bytes cannot hold the four-byte count, so no pair is read.
    QTest::newRow("shorter than the count")
        << QByteArray("\x08\0\0", 3) << strings << quint32(100) << QByteArray("-");
    {
        // The count claims two pairs, the map holds one and a half.
        QByteArray map = le32(16) + le32(100) + le32(1) + le32(200);
        // With count 16 but only 12 bytes after it, the first pair is read whole and the 4
        // leftover bytes of the second pair are ignored.
        QTest::newRow("count beyond the map: whole pair read")
            << map << strings << quint32(100) << QByteArray("/a/main.html");
        QTest::newRow("count beyond the map: half pair ignored")
            << map << strings << quint32(200) << QByteArray("-");
    }
    {
        // The count covers only the first pair; the second lies beyond it.
        QByteArray map = le32(8) + le32(100) + le32(1) + le32(200) + le32(14);
        // Count 8 covers only the first pair, so context 200 is not found although its bytes are
        // present.
        QTest::newRow("pair beyond the count") << map << strings << quint32(200) << QByteArray("-");
    }
    // Offset 27 is one past the last byte of the strings block.
    QTest::newRow("offset beyond the strings")
        << ivb({{100, 27}}) << strings << quint32(100) << QByteArray("-");
    QTest::newRow("huge offset") << ivb({{100, 0xFFFFFFFF}}) << strings << quint32(100)
                                 << QByteArray("-");
    // This 13-byte block ends right after "/a/main.html" without a NUL, so the string at offset 1
    // is refused.
    QTest::newRow("string without terminator")
        << ivb({{100, 1}}) << QByteArray("\0/a/main.html", 13) << quint32(100) << QByteArray("-");
    // Offset 0 lands on the leading NUL: the entry exists but is empty, which the test
    // distinguishes from "-".
    QTest::newRow("empty string") << ivb({{100, 0}}) << strings << quint32(100) << QByteArray();
}

void TestHelpFile::mapEntry()
{
    QFETCH(QByteArray, ivb);
    QFETCH(QByteArray, strings);
    QFETCH(quint32, context);
    QFETCH(QByteArray, entry);

    const std::optional<QByteArray> found = HelpFile::mapEntry(ivb, strings, context);
    // "-" marks rows that expect no entry, because an empty QByteArray is itself a valid expected
    // entry.
    if (entry == "-") {
        QVERIFY(!found.has_value());
    } else {
        QVERIFY(found.has_value());
        QCOMPARE(*found, entry);
    }
}

void TestHelpFile::systemRecord_data()
{
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("record"); // "-" for none

    // Every row except "empty" starts with this four-byte version field before the records.
    const QByteArray version = le32(3);
    const QByteArray records = makeSystemRecord(9, QByteArray("HHA\0", 4)) +
                               makeSystemRecord(2, QByteArray("main.html\0", 10)) +
                               makeSystemRecord(3, QByteArray("Title\0", 6));
    QTest::newRow("default topic") << version + records << 2 << QByteArray("main.html");
    QTest::newRow("title") << version + records << 3 << QByteArray("Title");
    QTest::newRow("absent code") << version + records << 7 << QByteArray("-");
    // A record without a NUL is taken whole: the length 6 covers "a.html" exactly.
    QTest::newRow("no terminator")
        << version + makeSystemRecord(2, "a.html") << 2 << QByteArray("a.html");
    // The length field claims 200 bytes while only nine follow, so the record is refused rather
    // than read short.
    QTest::newRow("length beyond the end")
        << version + le16(2) + le16(200) + QByteArray("main.html") << 2 << QByteArray("-");
    QTest::newRow("record header cut") << version + le16(2) << 2 << QByteArray("-");
    QTest::newRow("version only") << version << 2 << QByteArray("-");
    QTest::newRow("empty") << QByteArray() << 2 << QByteArray("-");
    // The search stops at the wanted record, so a later record whose length runs past the end does
    // not spoil the result.
    QTest::newRow("broken record after the wanted one")
        << version + makeSystemRecord(2, QByteArray("x.html\0", 7)) + le16(3) + le16(999) << 2
        << QByteArray("x.html");
}

void TestHelpFile::systemRecord()
{
    QFETCH(QByteArray, system);
    QFETCH(int, code);
    QFETCH(QByteArray, record);

    const std::optional<QByteArray> found = HelpFile::systemRecord(system, quint16(code));
    if (record == "-") {
        QVERIFY(!found.has_value());
    } else {
        QVERIFY(found.has_value());
        QCOMPARE(*found, record);
    }
}

void TestHelpFile::unreadableFilesDoNotOpen_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Each row must fail to open and then behave like an object that was never opened.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text file") << QByteArray("<html><body>Help</body></html>\n");
    QTest::newRow("cut in the file header") << m_chm.left(50);
    QTest::newRow("cut after the file header") << m_chm.left(96);
}

void TestHelpFile::unreadableFilesDoNotOpen()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("broken.chm"));
    // Each row overwrites the same file, so earlier rows leave nothing behind.
    QVERIFY(writeFile(path, bytes));

    HelpFile help;
    QVERIFY(!help.open(path));
    QVERIFY(!help.isOpen());
    // Queries after a failed open give the same empty results as a closed object.
    QCOMPARE(help.topicForContext(100), QString());
    QVERIFY(!help.read(QStringLiteral("/main.html")).has_value());
}

void TestHelpFile::truncatedFileGivesOnlyReadableTopics()
{
    // Whatever part of a cut file is still readable, a topic handed out can be read whole:
    // the map and the system data are read only when complete.
    const QString path = m_dir.filePath(QStringLiteral("cut.chm"));
    int withTopic = 0;
    int withoutTopic = 0;
    // Cut lengths run 100, 599, 1098 and so on below the full size; copies that fail to open are
    // skipped, since only an opened file can hand out topics.
    for (qsizetype length = 100; length < m_chm.size(); length += 499) {
        QVERIFY(writeFile(path, m_chm.left(length)));
        HelpFile help;
        if (!help.open(path))
            continue;
        // Two mapped contexts, plus context 0, which in the whole file falls back to the default
        // topic.
        for (const quint32 context : {quint32(100), quint32(200), quint32(0)}) {
            const QString topic = help.topicForContext(context);
            if (topic.isEmpty()) {
                ++withoutTopic;
                continue;
            }
            ++withTopic;
            // Any anchor is cut off first, because read takes an object name without one.
            QVERIFY2(help.read(topic.section(QLatin1Char('#'), 0, 0)).has_value(),
                     qPrintable(QStringLiteral("cut at %1: %2").arg(length).arg(topic)));
        }
    }
    // A cut inside the directory leaves nothing to show.
    QVERIFY(writeFile(path, m_chm.left(500)));
    HelpFile help;
    // The 500-byte cut still opens, yet gives neither a mapped topic nor a default one.
    QVERIFY(help.open(path));
    QCOMPARE(help.topicForContext(100), QString());
    QCOMPARE(help.defaultTopic(), QString());
    // At least one cut must lose its topics, which shows the loop covered the incomplete case and
    // not only whole maps.
    QVERIFY(withoutTopic > 0);
}

void TestHelpFile::damagedFileGivesOnlyReadableTopics()
{
    // Bytes overwritten in the headers and the directory; a fixed seed keeps the run repeatable.
    QRandomGenerator random(20240311);
    const QString path = m_dir.filePath(QStringLiteral("damaged.chm"));
    // Damage lands within the first 9000 bytes, or anywhere in the file when it is shorter.
    const int front = int(std::min<qsizetype>(m_chm.size(), 9000));
    for (int round = 0; round < 60; ++round) {
        QByteArray bytes = m_chm;
        // Between one and eight bytes are overwritten per round, because the upper bound of
        // bounded is exclusive.
        const int changes = random.bounded(1, 9);
        for (int i = 0; i < changes; ++i)
            bytes[random.bounded(front)] = char(random.bounded(256));
        QVERIFY(writeFile(path, bytes));
        HelpFile help;
        // A damaged copy may fail to open; what must not happen is a handed-out topic that cannot
        // be read.
        if (!help.open(path))
            continue;
        const QString topic = help.topicForContext(200);
        if (!topic.isEmpty())
            QVERIFY(help.read(topic.section(QLatin1Char('#'), 0, 0)).has_value());
    }
}

void TestHelpFile::closedFileGivesNothing()
{
    // Before any open, each query gives an empty result.
    HelpFile help;
    QCOMPARE(help.topicForContext(100), QString());
    QCOMPARE(help.defaultTopic(), QString());
    QCOMPARE(help.title(), QString());
    QVERIFY(!help.contains(QStringLiteral("/main.html")));
    QVERIFY(help.open(QStringLiteral(TALLYVANE_HELP_CHM)));
    QVERIFY(help.open(QStringLiteral(TALLYVANE_HELP_CHM))); // opening again replaces it
    help.close();
    QVERIFY(!help.isOpen());
    QVERIFY(!help.read(QStringLiteral("/main.html")).has_value());
    // Opening a path that does not exist fails.
    QVERIFY(!help.open(m_dir.filePath(QStringLiteral("absent.chm"))));
}

QTEST_GUILESS_MAIN(TestHelpFile)
#include "tst_helpfile.moc"
