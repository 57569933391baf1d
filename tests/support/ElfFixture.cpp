/*
 * Builds the bytes of a small ELF file for tests, in either word size and either byte order. A
 * local Writer appends integers in the chosen byte order and pads to alignments. build() fills it
 * in file order: the header, four code bytes, the data section's bytes, the section-name table,
 * zero padding to 8, then four section headers. Every offset is worked out before anything is
 * written, so the header can already point at the section header table, and asserts check that the
 * writing landed on those offsets. versionBlock uses the same Writer for the six words it returns.
 */
#include "support/ElfFixture.h"

#include <QFile>

namespace tv {

namespace {

class Writer
{
public:
    explicit Writer(bool bigEndian) : m_bigEndian(bigEndian) {}

    void put(quint64 value, int width)
    {
        for (int i = 0; i < width; ++i) {
            // Example: width 4 and value 0x01020304 give 04 03 02 01 little-endian and 01 02 03 04
            // big-endian; bits above width bytes are dropped.
            const int shift = m_bigEndian ? (width - 1 - i) * 8 : i * 8;
            m_bytes.append(char((value >> shift) & 0xFF));
        }
    }
    void putBytes(const QByteArray &bytes) { m_bytes.append(bytes); }
    void alignTo(int alignment)
    {
        // Pads with zeros up to the next multiple of alignment; a size that is already a multiple
        // gets nothing.
        while (m_bytes.size() % alignment)
            m_bytes.append('\0');
    }
    qsizetype size() const { return m_bytes.size(); }
    QByteArray bytes() const { return m_bytes; }

private:
    bool m_bigEndian;
    QByteArray m_bytes;
};

} // namespace

QByteArray ElfFixture::versionBlock(quint32 fileMS, quint32 fileLS, quint32 productMS,
                                    quint32 productLS, bool bigEndian, quint32 signature)
{
    Writer w(bigEndian);
    w.put(signature, 4);
    // The second word is fixed; only the signature and the four version words vary.
    w.put(0x00010000, 4);
    w.put(fileMS, 4);
    w.put(fileLS, 4);
    w.put(productMS, 4);
    w.put(productLS, 4);
    return w.bytes();
}

QByteArray ElfFixture::build() const
{
    // ELF64 and ELF32 differ in header size, section entry size and the width of address-sized
    // fields.
    const int headerSize = elf64 ? 64 : 52;
    const int entrySize = elf64 ? 64 : 40;
    const int word = elf64 ? 8 : 4;

    // Section names: "", ".text", the data section's name, ".shstrtab".
    QByteArray names;
    names.append('\0');
    // Each name's offset is the table's size before it is appended: with the default data name, 0
    // for the empty name, 1 for .text, 7 for .shstrtab and 17 for the data section.
    const quint32 textName = quint32(names.size());
    names.append(".text");
    names.append('\0');
    const quint32 shstrtabName = quint32(names.size());
    names.append(".shstrtab");
    names.append('\0');
    const quint32 dataName = quint32(names.size());
    names.append(sectionName);
    // Without the final zero, the data section's name ends at the table's last byte with no
    // terminator inside the table's size.
    if (terminateNameTable)
        names.append('\0');

    const QByteArray text("\x90\x90\x90\xC3", 4);
    const quint64 textOffset = quint64(headerSize);
    const quint64 dataOffset = textOffset + quint64(text.size());
    const quint64 namesOffset = dataOffset + quint64(sectionData.size());
    // Rounds up to a multiple of 8. Example for ELF64 with 24 data bytes and the default 36-byte
    // name table: code at 64, data at 68, names at 92, and 92 + 36 = 128 is already aligned, so
    // the table starts at 128.
    const quint64 tableOffset = (namesOffset + quint64(names.size()) + 7) / 8 * 8;
    const quint16 count = 4;

    Writer w(bigEndian);
    w.putBytes(QByteArray("\x7F"
                          "ELF",
                          4));
    // EI_CLASS is 2 for 64-bit and 1 for 32-bit; EI_DATA is 2 for big-endian and 1 for
    // little-endian.
    w.put(elf64 ? 2 : 1, 1);
    w.put(bigEndian ? 2 : 1, 1);
    w.put(1, 1); // EI_VERSION
    // The zeros fill e_ident out to 16 bytes: 4 magic bytes, 3 set bytes and 9 of padding.
    w.putBytes(QByteArray(9, '\0'));
    w.put(2, 2);              // ET_EXEC
    w.put(elf64 ? 62 : 3, 2); // x86-64 or i386
    w.put(1, 4);              // e_version
    w.put(0, word);           // e_entry
    w.put(0, word);           // e_phoff
    w.put(tableOffset, word); // e_shoff
    w.put(0, 4);              // e_flags
    w.put(quint64(headerSize), 2);
    w.put(0, 2); // e_phentsize
    w.put(0, 2); // e_phnum
    w.put(quint64(entrySize), 2);
    // The overrides change only the header's count and name-table index; the table below still
    // holds the same four entries with the name table at index 3.
    w.put(sectionCount.value_or(count), 2);
    w.put(nameTableIndex.value_or(3), 2);
    // 16 + 2 + 2 + 4 + three words + 4 + six 2-byte fields comes to 52 for ELF32 and 64 for ELF64.
    Q_ASSERT(w.size() == headerSize);

    w.putBytes(text);
    w.putBytes(sectionData);
    w.putBytes(names);
    w.alignTo(8);
    // Checks that the padding ended exactly at the offset already stored in e_shoff.
    Q_ASSERT(quint64(w.size()) == tableOffset);

    // Writes one section header in ELF field order, with address, link, info and entry size zero
    // and alignment 1.
    auto section = [&](quint32 name, quint32 type, quint64 flags, quint64 offset, quint64 size) {
        w.put(name, 4);
        w.put(type, 4);
        w.put(flags, word);
        w.put(0, word); // sh_addr
        w.put(offset, word);
        w.put(size, word);
        w.put(0, 4);    // sh_link
        w.put(0, 4);    // sh_info
        w.put(1, word); // sh_addralign
        w.put(0, word); // sh_entsize
    };
    // Entry 0 is the null section.
    section(0, 0, 0, 0, 0);
    // Type 1 is PROGBITS; flags 6 are alloc and exec.
    section(textName, 1, 6, textOffset, quint64(text.size()));
    // The data section takes sectionType and flag 2 (alloc); sectionOffset can move its offset
    // while its size stays the data's length.
    section(dataName, sectionType, 2, sectionOffset.value_or(dataOffset),
            quint64(sectionData.size()));
    // Type 3 is a string table.
    section(shstrtabName, 3, 0, namesOffset, quint64(names.size()));
    return w.bytes();
}

bool ElfFixture::write(const QString &path) const
{
    return writeBytes(path, build());
}

bool ElfFixture::writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when every byte was written and the flush succeeded; a short write gives false.
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace tv
