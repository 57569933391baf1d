#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tv {

// A minimal ELF file (header, a code section, one named data section, the section-name
// table and the section header table) for tests of the version block reader. Every knob
// breaks or varies one thing; build() lays the file out, write() puts it on disk.
//
//   ElfFixture elf;
//   elf.sectionData = ElfFixture::versionBlock(0x0002000A, 0x00000007, 0x0002000A, 0x7);
//   elf.write(path);
struct ElfFixture
{
    bool elf64 = true;
    bool bigEndian = false;
    QByteArray sectionName = ".tallyvane_version";
    QByteArray sectionData;
    quint32 sectionType = 1; // SHT_PROGBITS; 8 (SHT_NOBITS) has no bytes in the file
    // Overrides of single fields, each breaking the file in one way.
    std::optional<quint64> sectionOffset;  // sh_offset of the data section
    std::optional<quint16> nameTableIndex; // e_shstrndx
    std::optional<quint16> sectionCount;   // e_shnum
    bool terminateNameTable = true;        // false: the last name runs to the table's end

    // The six words of a version block in the byte order given.
    static QByteArray versionBlock(quint32 fileMS, quint32 fileLS, quint32 productMS,
                                   quint32 productLS, bool bigEndian = false,
                                   quint32 signature = 0xFEEF04BD);

    QByteArray build() const;
    // Writes build() to path, replacing a file there; false on failure.
    bool write(const QString &path) const;
    // Writes the given bytes to path, replacing a file there; false on failure.
    static bool writeBytes(const QString &path, const QByteArray &bytes);
};

} // namespace tv
