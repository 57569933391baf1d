#include "platform/VersionBlock.h"

#include <QByteArray>
#include <QFile>

namespace tv {

namespace {

// Sizes and field offsets of the ELF headers that the reader needs.
constexpr int IdentSize = 16;
// "\x7F" and "ELF" apart, or the escape would swallow the "E".
constexpr char Magic[] = "\x7F"
                         "ELF";
constexpr char ClassElf32 = 1;
constexpr char ClassElf64 = 2;
constexpr char DataLittle = 1;
constexpr char DataBig = 2;
constexpr quint32 SectionNoBits = 8;            // SHT_NOBITS: the section has no bytes in the file
constexpr quint32 SectionIndexInExtra = 0xFFFF; // SHN_XINDEX
// Real name tables are a few hundred bytes; a larger claim is a broken file.
constexpr quint64 MaxNameTable = 1 << 20;

// The shape of one ELF class: where the header keeps the section table, and where a section
// header keeps its name, type, offset and size.
struct Layout
{
    int headerSize;
    int shoffAt, shoffWidth;
    int shentsizeAt, shnumAt, shstrndxAt;
    int minSectionHeader;
    int nameAt, typeAt, linkAt;
    int offsetAt, sizeAt, wordWidth;
};

constexpr Layout Elf32Layout{52, 0x20, 4, 0x2E, 0x30, 0x32, 40, 0, 4, 24, 16, 20, 4};
constexpr Layout Elf64Layout{64, 0x28, 8, 0x3A, 0x3C, 0x3E, 64, 0, 4, 40, 24, 32, 8};

// Reads unsigned fields of a byte buffer in the file's byte order. Every read is checked
// against the buffer; a read past its end makes ok false and gives 0.
class FieldReader
{
public:
    FieldReader(const QByteArray &bytes, bool bigEndian) : m_bytes(bytes), m_bigEndian(bigEndian) {}

    quint64 read(qint64 at, int width)
    {
        if (at < 0 || width <= 0 || at > m_bytes.size() - width) {
            m_ok = false;
            return 0;
        }
        quint64 value = 0;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData()) + at;
        for (int i = 0; i < width; ++i) {
            const int index = m_bigEndian ? i : width - 1 - i;
            value = (value << 8) | p[index];
        }
        return value;
    }

    bool ok() const { return m_ok; }

private:
    const QByteArray &m_bytes;
    bool m_bigEndian;
    bool m_ok = true;
};

// Reads exactly length bytes at offset, or nothing when the file is shorter.
std::optional<QByteArray> readExactly(QFile &file, quint64 offset, quint64 length)
{
    const auto fileSize = static_cast<quint64>(file.size());
    if (offset > fileSize || length > fileSize - offset)
        return std::nullopt;
    if (!file.seek(static_cast<qint64>(offset)))
        return std::nullopt;
    QByteArray bytes = file.read(static_cast<qint64>(length));
    if (static_cast<quint64>(bytes.size()) != length)
        return std::nullopt;
    return bytes;
}

struct Section
{
    quint32 name = 0;
    quint32 type = 0;
    quint32 link = 0;
    quint64 offset = 0;
    quint64 size = 0;
};

Section sectionAt(FieldReader &reader, const Layout &layout, qint64 at)
{
    Section s;
    s.name = static_cast<quint32>(reader.read(at + layout.nameAt, 4));
    s.type = static_cast<quint32>(reader.read(at + layout.typeAt, 4));
    s.link = static_cast<quint32>(reader.read(at + layout.linkAt, 4));
    s.offset = reader.read(at + layout.offsetAt, layout.wordWidth);
    s.size = reader.read(at + layout.sizeAt, layout.wordWidth);
    return s;
}

} // namespace

std::optional<VersionBlock> VersionBlock::readFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;

    const std::optional<QByteArray> ident = readExactly(file, 0, IdentSize);
    if (!ident || !ident->startsWith(Magic))
        return std::nullopt;
    const char elfClass = ident->at(4);
    const char data = ident->at(5);
    if ((elfClass != ClassElf32 && elfClass != ClassElf64) ||
        (data != DataLittle && data != DataBig))
        return std::nullopt;
    const Layout &layout = elfClass == ClassElf64 ? Elf64Layout : Elf32Layout;
    const bool bigEndian = data == DataBig;

    const std::optional<QByteArray> header = readExactly(file, 0, layout.headerSize);
    if (!header)
        return std::nullopt;
    FieldReader headerReader(*header, bigEndian);
    const quint64 shoff = headerReader.read(layout.shoffAt, layout.shoffWidth);
    const quint64 shentsize = headerReader.read(layout.shentsizeAt, 2);
    quint64 shnum = headerReader.read(layout.shnumAt, 2);
    quint64 shstrndx = headerReader.read(layout.shstrndxAt, 2);
    if (!headerReader.ok() || shoff == 0 || shentsize < quint64(layout.minSectionHeader))
        return std::nullopt;

    // With very many sections the count and the name table's index live in section 0.
    if (shnum == 0 || shstrndx == SectionIndexInExtra) {
        const std::optional<QByteArray> first = readExactly(file, shoff, shentsize);
        if (!first)
            return std::nullopt;
        FieldReader firstReader(*first, bigEndian);
        const Section zero = sectionAt(firstReader, layout, 0);
        if (shnum == 0)
            shnum = zero.size;
        if (shstrndx == SectionIndexInExtra)
            shstrndx = zero.link;
    }
    const auto fileSize = static_cast<quint64>(file.size());
    if (shnum == 0 || shnum > fileSize / shentsize || shstrndx >= shnum)
        return std::nullopt;

    const std::optional<QByteArray> table = readExactly(file, shoff, shnum * shentsize);
    if (!table)
        return std::nullopt;
    FieldReader tableReader(*table, bigEndian);

    const Section names = sectionAt(tableReader, layout, qint64(shstrndx * shentsize));
    if (!tableReader.ok() || names.type == SectionNoBits || names.size > MaxNameTable)
        return std::nullopt;
    const std::optional<QByteArray> nameTable = readExactly(file, names.offset, names.size);
    if (!nameTable)
        return std::nullopt;

    const QByteArray wanted(SectionName);
    for (quint64 i = 0; i < shnum; ++i) {
        const Section s = sectionAt(tableReader, layout, qint64(i * shentsize));
        if (!tableReader.ok())
            return std::nullopt;
        if (s.name >= quint64(nameTable->size()))
            continue;
        // The name must end in a terminator inside the table.
        const qsizetype end = nameTable->indexOf('\0', s.name);
        if (end < 0 || nameTable->mid(s.name, end - s.name) != wanted)
            continue;

        if (s.type == SectionNoBits || s.size < quint64(Size))
            return std::nullopt;
        const std::optional<QByteArray> bytes = readExactly(file, s.offset, Size);
        if (!bytes)
            return std::nullopt;
        FieldReader blockReader(*bytes, bigEndian);
        if (blockReader.read(0, 4) != Signature)
            return std::nullopt;
        VersionBlock block;
        block.fileVersionMS = static_cast<quint32>(blockReader.read(8, 4));
        block.fileVersionLS = static_cast<quint32>(blockReader.read(12, 4));
        block.productVersionMS = static_cast<quint32>(blockReader.read(16, 4));
        block.productVersionLS = static_cast<quint32>(blockReader.read(20, 4));
        if (!blockReader.ok())
            return std::nullopt;
        return block;
    }
    return std::nullopt;
}

} // namespace tv
