/*
 * Checks GetModuleVersion, which fills a TModuleVersion from the version block of a program file
 * that ElfFixture writes into a temporary folder. Each test first writes the file and then calls
 * resetModuleVersionCacheForTest with its path, so the next call reads that file and not a result
 * kept from an earlier test; that order of write, reset, call is what the tests depend on. The
 * struct is pre-filled with a byte pattern, so a failed read can be shown to leave every byte
 * alone and a good read to overwrite the fields compared. The cache tests pin down that a good
 * read is kept, while a failed read and the all-ones high file word are read again.
 */
#include "support/ElfFixture.h"
#include "ui/ModulVer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace tv;

namespace {

QString moduleFileName(const TModuleVersion &info)
{
    // fromUtf16 without a length stops at the terminating zero, so only the path is compared and
    // not the rest of the buffer.
    return QString::fromUtf16(info.ModuleFileName);
}

// Writes a program file whose version block holds the given words.
bool writeProgram(const QString &path, quint32 fileMS, quint32 fileLS, quint32 productMS = 0,
                  quint32 productLS = 0)
{
    ElfFixture elf;
    elf.sectionData = ElfFixture::versionBlock(fileMS, fileLS, productMS, productLS);
    return elf.write(path);
}

bool writeProgramWithoutVersion(const QString &path)
{
    ElfFixture elf;
    // A section under another name holding 24 zero bytes gives a well-formed program in which
    // GetModuleVersion finds no version, as failedReadIsTriedAgain relies on.
    elf.sectionName = ".data";
    elf.sectionData = QByteArray(24, '\0');
    return elf.write(path);
}

TModuleVersion filled(unsigned char byte)
{
    TModuleVersion info;
    // memset covers every byte, padding included, so same() can compare whole objects with memcmp.
    std::memset(&info, byte, sizeof info);
    return info;
}

bool same(const TModuleVersion &a, const TModuleVersion &b)
{
    // A byte-wise comparison catches a change anywhere, including in the file name buffer.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TestModulVer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void readsTheVersionBlock();
    void failureLeavesInfoAlone_data();
    void failureLeavesInfoAlone();
    void failedReadIsTriedAgain();
    void versionIsReadOnce();
    void notReadMarkIsReadAtEveryCall();
    void pathIsCutAt260Characters();
    void runningProgramCarriesTheProjectVersion();

private:
    QTemporaryDir m_dir;
    QString m_program;
};

void TestModulVer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // cleanup removes this file after each test, so no test sees the file an earlier one wrote.
    m_program = m_dir.filePath(QStringLiteral("Tallyvane"));
}

void TestModulVer::cleanup()
{
    QFile::remove(m_program);
}

void TestModulVer::readsTheVersionBlock()
{
    // File version 2.10.0.7, product version 3.4.5.6.
    QVERIFY(writeProgram(m_program, 0x0002000A, 0x00000007, 0x00030004, 0x00050006));
    // The reset comes after the write: it drops any cached result and points the next read at
    // m_program.
    resetModuleVersionCacheForTest(m_program);

    // The 0xAB fill differs from every expected word, so equal values prove that the call wrote
    // them.
    TModuleVersion info = filled(0xAB);
    QVERIFY(GetModuleVersion(info));
    QCOMPARE(info.FileVersionMS, quint32(0x0002000A));
    QCOMPARE(info.FileVersionLS, quint32(0x00000007));
    QCOMPARE(info.ProductVersionMS, quint32(0x00030004));
    QCOMPARE(info.ProductVersionLS, quint32(0x00050006));
    QCOMPARE(moduleFileName(info), m_program);
}

void TestModulVer::failureLeavesInfoAlone_data()
{
    // "-" means no file is written; any other value is the whole file, written byte for byte.
    QTest::addColumn<QByteArray>("program"); // "-": no file at all

    ElfFixture wrongSignature;
    wrongSignature.sectionData =
        ElfFixture::versionBlock(0x0002000A, 7, 0x0002000A, 7, false, 0x12345678);
    ElfFixture cut;
    cut.sectionData = ElfFixture::versionBlock(0x0002000A, 7, 0x0002000A, 7);

    QTest::newRow("no file") << QByteArray("-");
    QTest::newRow("not a program") << QByteArray("plain text");
    QTest::newRow("wrong signature") << wrongSignature.build();
    // The same valid program cut to its first 100 bytes, so the read has to fail partway and not
    // at the first byte.
    QTest::newRow("cut short") << cut.build().left(100);
}

void TestModulVer::failureLeavesInfoAlone()
{
    QFETCH(QByteArray, program);
    if (program != "-")
        QVERIFY(ElfFixture::writeBytes(m_program, program));
    resetModuleVersionCacheForTest(m_program);

    TModuleVersion info = filled(0xAB);
    // Copy taken before the call: same() then proves that the failure wrote nothing, not even the
    // file name.
    const TModuleVersion before = info;
    QVERIFY(!GetModuleVersion(info));
    QVERIFY(same(info, before));
}

void TestModulVer::failedReadIsTriedAgain()
{
    QVERIFY(writeProgramWithoutVersion(m_program));
    resetModuleVersionCacheForTest(m_program);
    TModuleVersion info = filled(0);
    QVERIFY(!GetModuleVersion(info));
    // A second failure means the first one was not kept as a result.
    QVERIFY(!GetModuleVersion(info));

    // There is no reset here, so success can only come from the call reading the file again after
    // the failures.
    QVERIFY(writeProgram(m_program, 0x0002000A, 0x00000007));
    QVERIFY(GetModuleVersion(info));
    QCOMPARE(info.FileVersionMS, quint32(0x0002000A));
    QCOMPARE(info.FileVersionLS, quint32(0x00000007));
}

void TestModulVer::versionIsReadOnce()
{
    QVERIFY(writeProgram(m_program, 0x0002000A, 0x00000007));
    resetModuleVersionCacheForTest(m_program);
    TModuleVersion first = filled(0);
    QVERIFY(GetModuleVersion(first));

    // Neither a new version in the file nor its removal changes what was read.
    QVERIFY(writeProgram(m_program, 0x00090009, 0x00090009));
    // Each call gets a different fill, so same() fails if any byte of the fill were left behind.
    TModuleVersion second = filled(0x11);
    QVERIFY(GetModuleVersion(second));
    QVERIFY(same(second, first));
    QVERIFY(QFile::remove(m_program));
    TModuleVersion third = filled(0x22);
    QVERIFY(GetModuleVersion(third));
    QVERIFY(same(third, first));
}

void TestModulVer::notReadMarkIsReadAtEveryCall()
{
    // Major and minor 65535 make the high word all ones: the cache's "not read" mark.
    QVERIFY(writeProgram(m_program, 0xFFFFFFFF, 0x00010002));
    resetModuleVersionCacheForTest(m_program);
    TModuleVersion info = filled(0);
    QVERIFY(GetModuleVersion(info));
    QCOMPARE(info.FileVersionMS, quint32(0xFFFFFFFF));
    QCOMPARE(info.FileVersionLS, quint32(0x00010002));
    // Because the value equals the "not read" mark, this second call reads the file again instead
    // of using the cache.
    QVERIFY(GetModuleVersion(info));
    QCOMPARE(info.FileVersionMS, quint32(0xFFFFFFFF));
    QCOMPARE(info.FileVersionLS, quint32(0x00010002));

    // So the file is read again: a changed file shows through.
    QVERIFY(writeProgram(m_program, 0x0002000A, 0x00000007));
    QVERIFY(GetModuleVersion(info));
    QCOMPARE(info.FileVersionMS, quint32(0x0002000A));
    QCOMPARE(info.FileVersionLS, quint32(0x00000007));
}

void TestModulVer::pathIsCutAt260Characters()
{
    // A program deeper than 260 characters is looked for under the cut path and not found.
    QString folder = m_dir.path();
    // Adds 27-character segments until the folder alone exceeds 260 characters, so the program
    // path is surely longer than the limit.
    while (folder.size() <= 260)
        folder += QStringLiteral("/abcdefghijklmnopqrstuvwxyz");
    QVERIFY(QDir().mkpath(folder));
    const QString deep = folder + QStringLiteral("/Tallyvane");
    QVERIFY(writeProgram(deep, 0x0002000A, 0x00000007));
    resetModuleVersionCacheForTest(deep);
    TModuleVersion info = filled(0);
    QVERIFY(!GetModuleVersion(info));

    // At exactly 260 characters it is found.
    QString exact = m_dir.path() + QLatin1Char('/');
    // Pads with 'p' up to 260 characters, counting the separator: a 40-character temporary path
    // plus '/' gets 219 of them.
    exact += QString(260 - exact.size(), QLatin1Char('p'));
    QCOMPARE(exact.size(), 260);
    QVERIFY(writeProgram(exact, 0x0002000A, 0x00000007));
    resetModuleVersionCacheForTest(exact);
    QVERIFY(GetModuleVersion(info));
    // The full 260-character path comes back in ModuleFileName, so nothing is cut at the limit
    // itself.
    QCOMPARE(moduleFileName(info), exact);
}

void TestModulVer::runningProgramCarriesTheProjectVersion()
{
    // Without a path given, the running program's own file is read; this test program is
    // linked with the build's version block. Its version is the
    // CMake project's.
    resetModuleVersionCacheForTest(QString());
    TModuleVersion info = filled(0);
    QVERIFY(GetModuleVersion(info));
    // The expected words are the build's defines, so the test follows the project version without
    // being edited.
    QCOMPARE(info.FileVersionMS, quint32(TALLYVANE_VERSION_MS));
    QCOMPARE(info.FileVersionLS, quint32(TALLYVANE_VERSION_LS));
    QCOMPARE(moduleFileName(info), QCoreApplication::applicationFilePath());
}

QTEST_GUILESS_MAIN(TestModulVer)
#include "tst_modulver.moc"
