/*
 * Reads compiled HTML Help files through chmlib, which is loaded on first use rather than linked.
 * A HelpFile holds one open chmFile handle. read and contains resolve object paths. The topic
 * lookups parse the /#IVB, /#STRINGS and /#SYSTEM objects by hand, checking every offset against
 * the bytes actually read. topicForContext goes through the context map and resolveTopic, and
 * falls back to defaultTopic, which resolves the system record's topic the same way.
 */
#include "help/HelpFile.h"

#include <QFile>
#include <QLibrary>

#include <algorithm>

#include <chm_lib.h>

namespace tv {

namespace {

// Larger objects are not expected in a help file; a claim beyond this is a broken file.
constexpr LONGUINT64 MaxObjectSize = 64 * 1024 * 1024;
// Codes of the system data's records.
constexpr quint16 SystemDefaultTopic = 2;
constexpr quint16 SystemTitle = 3;

// Builds the value from the least significant byte up, so it reads the same on any host byte
// order; the caller must make sure four bytes exist from at.
quint32 readLe32(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 readLe16(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

// The object path as chmlib takes it, or nothing when it cannot name an object.
// The object part of a topic, without its "#anchor".
QString withoutAnchor(const QString &topic)
{
    // Everything before the first '#', or the whole string when there is none: "a.html#top" gives
    // "a.html".
    return topic.section(QLatin1Char('#'), 0, 0);
}

std::optional<QByteArray> chmPath(const QString &objectPath)
{
    QByteArray path = objectPath.toUtf8();
    if (!path.startsWith('/'))
        path.prepend('/');
    // The C API would stop at an interior zero and name a different object, and longer paths do
    // not fit chmlib's path limit.
    if (path.size() > CHM_MAX_PATHLEN || path.contains('\0'))
        return std::nullopt;
    return path;
}

// chmlib, loaded at the first help file instead of with the program.
struct ChmLib
{
    decltype(&chm_open) open = nullptr;
    decltype(&chm_close) close = nullptr;
    decltype(&chm_resolve_object) resolve = nullptr;
    decltype(&chm_retrieve_object) retrieve = nullptr;
};

const ChmLib *chmLib()
{
    // Runs once as a function-local static, so a failed load also stays failed for the rest of the
    // run. QLibrary asks for major version 1, and its destructor does not unload the library, so
    // the resolved pointers stay usable.
    static const std::optional<ChmLib> lib = []() -> std::optional<ChmLib> {
        QLibrary library(QStringLiteral("chm"), 1);
        if (!library.load())
            return std::nullopt;
        ChmLib functions;
        functions.open = reinterpret_cast<decltype(&chm_open)>(library.resolve("chm_open"));
        functions.close = reinterpret_cast<decltype(&chm_close)>(library.resolve("chm_close"));
        functions.resolve =
            reinterpret_cast<decltype(&chm_resolve_object)>(library.resolve("chm_resolve_object"));
        functions.retrieve = reinterpret_cast<decltype(&chm_retrieve_object)>(
            library.resolve("chm_retrieve_object"));
        if (!functions.open || !functions.close || !functions.resolve || !functions.retrieve)
            return std::nullopt;
        return functions;
    }();
    // Null when the library or any of the four functions is missing.
    return lib ? &*lib : nullptr;
}

} // namespace

HelpFile::~HelpFile()
{
    close();
}

bool HelpFile::open(const QString &path)
{
    // Closing first means a failed open leaves the object closed, not holding the earlier file.
    close();
    const QByteArray name = QFile::encodeName(path);
    const ChmLib *chm = chmLib();
    if (name.isEmpty() || chm == nullptr)
        return false;
    m_file = chm->open(name.constData());
    return m_file != nullptr;
}

void HelpFile::close()
{
    if (m_file) {
        // m_file is only ever set after chmLib() returned a library, so chmLib() is not null here.
        chmLib()->close(m_file);
        m_file = nullptr;
    }
}

std::optional<QByteArray> HelpFile::read(const QString &objectPath) const
{
    if (!m_file)
        return std::nullopt;
    const std::optional<QByteArray> path = chmPath(objectPath);
    if (!path)
        return std::nullopt;
    chmUnitInfo info{};
    if (chmLib()->resolve(m_file, path->constData(), &info) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // The length is checked before allocating, so a corrupt size claim cannot force a huge
    // allocation.
    if (info.length > MaxObjectSize)
        return std::nullopt;
    QByteArray bytes(qsizetype(info.length), Qt::Uninitialized);
    // A zero-length object is valid and comes back as empty bytes without calling retrieve.
    if (bytes.isEmpty())
        return bytes;
    const LONGINT64 got = chmLib()->retrieve(
        m_file, &info, reinterpret_cast<unsigned char *>(bytes.data()), 0, LONGINT64(info.length));
    // A short read gives nothing rather than a partial object.
    if (got != LONGINT64(info.length))
        return std::nullopt;
    return bytes;
}

bool HelpFile::contains(const QString &objectPath) const
{
    if (!m_file)
        return false;
    const std::optional<QByteArray> path = chmPath(objectPath);
    chmUnitInfo info{};
    // A path that chmPath rejects counts as absent.
    return path && chmLib()->resolve(m_file, path->constData(), &info) == CHM_RESOLVE_SUCCESS;
}

QString HelpFile::resolveTopic(const QString &topicPath) const
{
    QString path = topicPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString anchor;
    // The anchor keeps its '#' so it can be appended unchanged to the found object path.
    if (const qsizetype hash = path.indexOf(QLatin1Char('#')); hash >= 0) {
        anchor = path.mid(hash);
        path.truncate(hash);
    }
    // Drops one leading folder per round: "/a/b/main.html", "/b/main.html", "/main.html".
    qsizetype from = 0;
    // "/home/x/help/main.html" is tried as itself, then as "/x/help/main.html", "/help/main.html"
    // and "/main.html". After the last try indexOf finds no slash and the loop ends.
    while (from < path.size()) {
        while (from < path.size() && path.at(from) == QLatin1Char('/'))
            ++from;
        const QString candidate = QLatin1Char('/') + path.mid(from);
        // The size check skips a bare "/", which a path ending in '/' would produce.
        if (candidate.size() > 1 && contains(candidate))
            return candidate + anchor;
        const qsizetype slash = path.indexOf(QLatin1Char('/'), from);
        if (slash < 0)
            break;
        from = slash;
    }
    return {};
}

std::optional<QByteArray> HelpFile::mapEntry(const QByteArray &ivb, const QByteArray &strings,
                                             quint32 context)
{
    if (ivb.size() < 4)
        return std::nullopt;
    // The count may claim more than the object holds; only whole pairs inside both are read.
    const qsizetype claimed = qsizetype(readLe32(ivb, 0));
    // available counts the bytes after the count, capped by the claim. A claim of 100 in a 20-byte
    // object gives 16, which is two pairs; a claim of 8 gives one pair.
    const qsizetype available = std::min(claimed, ivb.size() - 4);
    for (qsizetype at = 4; at + 8 <= 4 + available; at += 8) {
        if (readLe32(ivb, at) != context)
            continue;
        const quint32 offset = readLe32(ivb, at + 4);
        // The first pair with the context decides: an offset outside the strings, or a string
        // without a terminating zero, gives nothing.
        if (offset >= quint32(strings.size()))
            return std::nullopt;
        const qsizetype end = strings.indexOf('\0', qsizetype(offset));
        if (end < 0)
            return std::nullopt;
        return strings.mid(qsizetype(offset), end - qsizetype(offset));
    }
    return std::nullopt;
}

std::optional<QByteArray> HelpFile::systemRecord(const QByteArray &system, quint16 code)
{
    qsizetype at = 4; // past the version
    // Each round needs four bytes for code and length. A length running past the end stops the
    // search instead of reading outside the object.
    while (at + 4 <= system.size()) {
        const quint16 recordCode = readLe16(system, at);
        const qsizetype length = readLe16(system, at + 2);
        at += 4;
        if (length > system.size() - at)
            return std::nullopt;
        if (recordCode == code) {
            QByteArray data = system.mid(at, length);
            if (const qsizetype zero = data.indexOf('\0'); zero >= 0)
                data.truncate(zero);
            return data;
        }
        at += length;
    }
    return std::nullopt;
}

QString HelpFile::defaultTopic() const
{
    // The system data is read again on each call; nothing is cached.
    const std::optional<QByteArray> system = read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return {};
    const std::optional<QByteArray> topic = systemRecord(*system, SystemDefaultTopic);
    if (!topic || topic->isEmpty())
        return {};
    const QString resolved = resolveTopic(QString::fromUtf8(*topic));
    // A topic that resolves but cannot be read counts as no default.
    if (resolved.isEmpty() || !read(withoutAnchor(resolved)))
        return {};
    return resolved;
}

QString HelpFile::title() const
{
    const std::optional<QByteArray> system = read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return {};
    // A missing title record becomes an empty byte array and so an empty string.
    return QString::fromUtf8(systemRecord(*system, SystemTitle).value_or(QByteArray()));
}

QString HelpFile::topicForContext(quint32 context) const
{
    if (!m_file)
        return {};
    const std::optional<QByteArray> ivb = read(QStringLiteral("/#IVB"));
    const std::optional<QByteArray> strings = read(QStringLiteral("/#STRINGS"));
    // When either object is missing, the context map is skipped and the default topic is used.
    if (ivb && strings) {
        if (const std::optional<QByteArray> entry = mapEntry(*ivb, *strings, context);
            entry && !entry->isEmpty()) {
            const QString topic = resolveTopic(QString::fromUtf8(*entry));
            if (!topic.isEmpty() && read(withoutAnchor(topic)))
                return topic;
        }
    }
    return defaultTopic();
}

} // namespace tv
