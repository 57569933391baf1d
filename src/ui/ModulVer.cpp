/*
 * Reads the running program's version block once and keeps it in g_cache. A FileVersionMS equal to
 * NotRead marks the cache as not yet filled. The program path is stored in a fixed buffer at the
 * first call and copied into every result. The test reset clears the cache and can put a different
 * path in that buffer.
 */
#include "ui/ModulVer.h"

#include "platform/VersionBlock.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace tv {

namespace {

constexpr quint32 NotRead = 0xFFFFFFFF;
constexpr qsizetype MaxPath = 260;

// Constant-initialised, so the not-read mark is in place before any code runs.
TModuleVersion g_cache = {0, NotRead, 0, 0, {}};
// The program file's path, fetched at the first read and kept from then on.
char16_t g_modulePath[MaxPath + 1] = {};

// Cuts a longer path to MaxPath UTF-16 units and always writes the terminating zero, so the buffer
// holds at most 261 units.
void storePath(char16_t (&buffer)[MaxPath + 1], const QString &path)
{
    const qsizetype length = std::min(path.size(), MaxPath);
    std::copy_n(reinterpret_cast<const char16_t *>(path.utf16()), length, buffer);
    buffer[length] = 0;
}

} // namespace

bool GetModuleVersion(TModuleVersion &info)
{
    if (g_cache.FileVersionMS != NotRead) {
        info = g_cache;
        return true;
    }

    if (g_modulePath[0] == 0)
        storePath(g_modulePath, QCoreApplication::applicationFilePath());
    // The path goes into the cache before the read, so the cache holds it even when the read
    // fails.
    std::copy(std::begin(g_modulePath), std::end(g_modulePath), g_cache.ModuleFileName);

    const std::optional<VersionBlock> block =
        VersionBlock::readFromFile(QString::fromUtf16(g_modulePath));
    // On failure FileVersionMS is still NotRead, so the next call tries the file again, and info
    // is left untouched.
    if (!block)
        return false;

    g_cache.FileVersionLS = block->fileVersionLS;
    g_cache.FileVersionMS = block->fileVersionMS;
    g_cache.ProductVersionLS = block->productVersionLS;
    g_cache.ProductVersionMS = block->productVersionMS;
    info = g_cache;
    return true;
}

void resetModuleVersionCacheForTest(const QString &path)
{
    g_cache = TModuleVersion{0, NotRead, 0, 0, {}};
    storePath(g_modulePath, path);
}

} // namespace tv
