/*
 * Tests VersionBlock::readFromFile, which reads four 32-bit version words from one named section
 * of an ELF file, using images that ElfFixture builds. goodFixture makes a valid image in any
 * class and byte order, with fixed file and product versions in its section. readsTheBlock writes
 * that image into the shared temporary folder and expects the same four words back. The broken,
 * truncated and missing file cases each expect an empty optional rather than a partial block. The
 * last case reads the running test executable and compares its block with the build's version
 * macros.
 */
#include "support/ElfFixture.h"
#include "platform/VersionBlock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;

namespace {

// 2.10.0.7 as file version, 3.4.5.6 as product version.
constexpr quint32 FileMS = 0x0002000A;
// Each MS word packs the first two parts of a version as its high and low 16 bits, and each LS
// word packs the last two. So 0x0002000A gives 2 and 10, and 0x00000007 gives 0 and 7, which
// spells the file version in the comment above.
constexpr quint32 FileLS = 0x00000007;
constexpr quint32 ProductMS = 0x00030004;
constexpr quint32 ProductLS = 0x00050006;

// Builds a fixture whose version section holds exactly the block. The refusal rows start from this
// image and change a single thing, so a refusal there comes from that change alone.
ElfFixture goodFixture(bool elf64, bool bigEndian)
{
    ElfFixture elf;
    elf.elf64 = elf64;
    elf.bigEndian = bigEndian;
    // The block is encoded in the file's own byte order. The "signature in the other byte order"
    // row shows that a block written the other way is refused.
    elf.sectionData = ElfFixture::versionBlock(FileMS, FileLS, ProductMS, ProductLS, bigEndian);
    return elf;
}

} // namespace

class TestVersionBlock : public QObject
{
    Q_OBJECT

private slots:
    void readsTheBlock_data();
    void readsTheBlock();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void truncatedFilesGiveNothing();
    void missingFileGivesNothing();
    void ownProgramCarriesTheProjectVersion();

private:
    // One temporary folder serves all tests. Files reuse fixed names ("good", "broken", "cut"), so
    // each data row overwrites the file of the row before it.
    QTemporaryDir m_dir;
};

void TestVersionBlock::readsTheBlock_data()
{
    QTest::addColumn<bool>("elf64");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QByteArray>("trailing");

    QTest::newRow("64 bits, little endian") << true << false << QByteArray();
    QTest::newRow("32 bits, little endian") << false << false << QByteArray();
    QTest::newRow("64 bits, big endian") << true << true << QByteArray();
    QTest::newRow("32 bits, big endian") << false << true << QByteArray();
    // A padded section (as a sanitizer's red zone makes it) still starts with the block.
    QTest::newRow("section longer than the block") << true << false << QByteArray(32, '\xAA');
}

void TestVersionBlock::readsTheBlock()
{
    QFETCH(bool, elf64);
    QFETCH(bool, bigEndian);
    QFETCH(QByteArray, trailing);

    ElfFixture elf = goodFixture(elf64, bigEndian);
    // The trailing bytes go after the block, so the reader has to take the block from the
    // section's start and accept a section that is longer than the block.
    elf.sectionData += trailing;
    const QString path = m_dir.filePath(QStringLiteral("good"));
    QVERIFY(elf.write(path));

    const std::optional<VersionBlock> block = VersionBlock::readFromFile(path);
    QVERIFY(block.has_value());
    QCOMPARE(block->fileVersionMS, FileMS);
    QCOMPARE(block->fileVersionLS, FileLS);
    QCOMPARE(block->productVersionMS, ProductMS);
    QCOMPARE(block->productVersionLS, ProductLS);
}

void TestVersionBlock::refusesBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("image");

    // Applies one change to the good 64-bit little-endian fixture and returns the built image.
    // Each row built this way differs from a readable file in a single field.
    auto built = [](auto change) {
        ElfFixture elf = goodFixture(true, false);
        change(elf);
        return elf.build();
    };

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not an ELF file") << QByteArray("#!/bin/sh\necho hello\n");
    {
        // These two rows patch the built bytes directly, because the class and byte order are
        // header bytes that the fixture writes from its own flags.
        QByteArray image = goodFixture(true, false).build();
        image[4] = 3; // no such ELF class
        QTest::newRow("unknown class") << image;
    }
    {
        QByteArray image = goodFixture(true, false).build();
        image[5] = 0; // no byte order
        QTest::newRow("unknown byte order") << image;
    }
    QTest::newRow("wrong signature") << built([](ElfFixture &e) {
        e.sectionData =
            ElfFixture::versionBlock(FileMS, FileLS, ProductMS, ProductLS, false, 0xFEEF04BC);
    });
    QTest::newRow("signature in the other byte order") << built([](ElfFixture &e) {
        e.sectionData = ElfFixture::versionBlock(FileMS, FileLS, ProductMS, ProductLS, true);
    });
    // Cutting the section to 20 bytes leaves less than a whole block, and the reader must refuse
    // it rather than read part of it.
    QTest::newRow("section shorter than the block")
        << built([](ElfFixture &e) { e.sectionData.truncate(20); });
    // One name is a character short and one is a character too long, so the name must match
    // exactly and not by prefix in either direction.
    QTest::newRow("no version section")
        << built([](ElfFixture &e) { e.sectionName = ".tallyvane_versio"; });
    QTest::newRow("longer section name")
        << built([](ElfFixture &e) { e.sectionName = ".tallyvane_version2"; });
    QTest::newRow("section without bytes in the file")
        << built([](ElfFixture &e) { e.sectionType = 8; });
    // An offset beyond the file's length. The next row picks ~0 - 4, where adding any section size
    // above 4 wraps past zero in 64-bit arithmetic, and that case must also be refused even though
    // the wrapped end is small.
    QTest::newRow("section offset past the end")
        << built([](ElfFixture &e) { e.sectionOffset = 0x10000; });
    QTest::newRow("section offset wraps around")
        << built([](ElfFixture &e) { e.sectionOffset = ~quint64(0) - 4; });
    // Index 4 lies past the fixture's section table, and index 1 names a section that exists but
    // is not the name table; both must give nothing.
    QTest::newRow("name table index out of range")
        << built([](ElfFixture &e) { e.nameTableIndex = 4; });
    QTest::newRow("name table index points at the code")
        << built([](ElfFixture &e) { e.nameTableIndex = 1; });
    // A section count far larger than the table in the file must not lead the reader past the
    // file's end.
    QTest::newRow("section count beyond the table")
        << built([](ElfFixture &e) { e.sectionCount = 200; });
    // Without the final NUL byte the last name has no terminator inside the table, so name
    // matching must stop at the table's end.
    QTest::newRow("name runs to the end of the table")
        << built([](ElfFixture &e) { e.terminateNameTable = false; });
}

void TestVersionBlock::refusesBrokenFiles()
{
    QFETCH(QByteArray, image);
    const QString path = m_dir.filePath(QStringLiteral("broken"));
    QVERIFY(ElfFixture::writeBytes(path, image));
    QVERIFY(!VersionBlock::readFromFile(path).has_value());
}

void TestVersionBlock::truncatedFilesGiveNothing()
{
    // Cut inside the header, the code, the block, the name table and the section table.
    const QByteArray image = goodFixture(true, false).build();
    const QString path = m_dir.filePath(QStringLiteral("cut"));
    // These lengths fall inside each region listed above for the 64-bit image. A length at or past
    // the image size is skipped, so no cut ever turns into the whole file.
    for (const qsizetype length : {1, 15, 16, 40, 63, 64, 70, 90, 120, 200, 250, 300}) {
        if (length >= image.size())
            continue;
        QVERIFY(ElfFixture::writeBytes(path, image.left(length)));
        QVERIFY2(!VersionBlock::readFromFile(path).has_value(),
                 qPrintable(QStringLiteral("cut at %1").arg(length)));
    }
    // Dropping only the last byte must also fail. The full image, written to the same path, must
    // still succeed, which shows that the earlier refusals come from the cuts and not from the
    // fixture.
    QVERIFY(ElfFixture::writeBytes(path, image.left(image.size() - 1)));
    QVERIFY(!VersionBlock::readFromFile(path).has_value());
    QVERIFY(ElfFixture::writeBytes(path, image));
    QVERIFY(VersionBlock::readFromFile(path).has_value());
}

void TestVersionBlock::missingFileGivesNothing()
{
    QVERIFY(!VersionBlock::readFromFile(m_dir.filePath(QStringLiteral("absent"))).has_value());
    // A directory can be opened as a path but holds no ELF data, and it must also give an empty
    // result.
    QVERIFY(!VersionBlock::readFromFile(m_dir.path()).has_value()); // a folder
}

void TestVersionBlock::ownProgramCarriesTheProjectVersion()
{
    // This test program is linked with the build's version block, like the program itself.
    // The version is the CMake project's.
    const std::optional<VersionBlock> block =
        VersionBlock::readFromFile(QCoreApplication::applicationFilePath());
    QVERIFY(block.has_value());
    // The same macros are compared with both the file words and the product words, so the build
    // writes one project version into both.
    QCOMPARE(block->fileVersionMS, quint32(TALLYVANE_VERSION_MS));
    QCOMPARE(block->fileVersionLS, quint32(TALLYVANE_VERSION_LS));
    QCOMPARE(block->productVersionMS, quint32(TALLYVANE_VERSION_MS));
    QCOMPARE(block->productVersionLS, quint32(TALLYVANE_VERSION_LS));
}

QTEST_GUILESS_MAIN(TestVersionBlock)
#include "tst_versionblock.moc"
