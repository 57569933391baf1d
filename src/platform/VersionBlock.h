#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tv {

// The fixed version block that the build writes into the section ".tallyvane_version" of the
// program's ELF file (cmake/VersionBlock.cmake). Laid out like the start of the Windows fixed
// file info: signature, structure version, then the file and product version words, each a
// 32-bit word in the file's byte order.
struct VersionBlock
{
    static constexpr quint32 Signature = 0xFEEF04BD;
    static constexpr const char *SectionName = ".tallyvane_version";
    static constexpr qint64 Size = 24; // six 32-bit words

    quint32 fileVersionMS = 0;    // major << 16 | minor
    quint32 fileVersionLS = 0;    // release << 16 | build
    quint32 productVersionMS = 0; // laid out like fileVersionMS
    quint32 productVersionLS = 0; // laid out like fileVersionLS

    // Reads the block from an ELF file (32 or 64 bits, either byte order). Nothing when the
    // file cannot be read, is no ELF file, has no such section, or anything in it is out of
    // bounds or inconsistent. Reads only the headers and the one section, not the whole file.
    static std::optional<VersionBlock> readFromFile(const QString &path);
};

} // namespace tv
