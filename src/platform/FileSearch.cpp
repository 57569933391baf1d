#include "platform/FileSearch.h"

#include <QFile>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <optional>

namespace tv {
namespace {

struct DirCloser
{
    void operator()(DIR *dir) const { closedir(dir); }
};

// Only what a regular file can be without a stat: a symbolic link or an unknown type still
// needs one.
bool mayBeRegularFile(unsigned char type)
{
    return type == DT_REG || type == DT_LNK || type == DT_UNKNOWN;
}

// The same wildcard rules as QDir's name filters, ignoring case. The program's own patterns,
// "*.ext" and "*.*", are matched directly, so that the start compiles no regular expression.
class NameMatcher
{
public:
    explicit NameMatcher(const QString &pattern)
    {
        if (pattern == u"*.*") {
            m_anyDot = true;
        } else if (pattern.startsWith(u"*.") && !hasWildcard(QStringView(pattern).sliced(1))) {
            m_suffix = pattern.sliced(1);
        } else {
            m_expression.emplace(QRegularExpression::wildcardToRegularExpression(pattern),
                                 QRegularExpression::CaseInsensitiveOption);
        }
    }

    bool matches(const QString &name) const
    {
        if (m_anyDot)
            return name.contains(u'.');
        if (m_expression)
            return m_expression->match(name).hasMatch();
        return name.endsWith(m_suffix, Qt::CaseInsensitive);
    }

private:
    static bool hasWildcard(QStringView text)
    {
        return text.contains(u'*') || text.contains(u'?') || text.contains(u'[');
    }

    bool m_anyDot = false;
    QString m_suffix; // ".ext" of "*.ext"
    std::optional<QRegularExpression> m_expression;
};

} // namespace

QList<FoundFile> findFiles(const QString &folder, const QString &pattern)
{
    const NameMatcher matcher(pattern);

    QList<FoundFile> found;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(folder).constData()));
    if (!dir)
        return found;
    const int dirFd = dirfd(dir.get());

    // Read straight from the folder: one stat per matching candidate, relative to the open
    // folder, so that a folder of many thousand files is listed quickly.
    while (const dirent *entry = readdir(dir.get())) {
        // Dot files are the hidden files here; this also skips "." and "..".
        if (entry->d_name[0] == '.' || !mayBeRegularFile(entry->d_type))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (!matcher.matches(name))
            continue;
        // Follows links: a link to a file counts as the file, a broken link as nothing.
        struct stat info;
        if (fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        const qint64 msecs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
        found.append(FoundFile{name, QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime)});
    }
    return found;
}

} // namespace tv
