#include "platform/Claim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace tv {
namespace {

constexpr qint64 StaleAfterSeconds = 24 * 60 * 60;

QString userName()
{
    if (const passwd *entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::geteuid());
}

QByteArray contentOf(const ClaimHolder &holder)
{
    return "host=" + holder.host.toUtf8() + "\nuser=" + holder.user.toUtf8() +
           "\npid=" + QByteArray::number(holder.pid) +
           "\ntime=" + holder.since.toUTC().toString(Qt::ISODate).toUtf8() + '\n';
}

// What a claim file says; nothing when it is not a claim's content.
std::optional<ClaimHolder> parse(const QByteArray &content)
{
    ClaimHolder holder;
    bool pidFound = false;
    for (const QByteArray &line : content.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (key == "host")
            holder.host = value;
        else if (key == "user")
            holder.user = value;
        else if (key == "pid")
            holder.pid = value.toLongLong(&pidFound);
        else if (key == "time")
            holder.since = QDateTime::fromString(value, Qt::ISODate);
    }
    if (!pidFound || !holder.since.isValid())
        return std::nullopt;
    return holder;
}

bool runsHere(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// The claim at path, read; stale claims (a program gone from this host, a day old, or a file
// that is no claim and a day old) count as none.
std::optional<ClaimHolder> liveHolder(const QString &path, bool *exists)
{
    QFile file(path);
    *exists = file.exists();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::optional<ClaimHolder> holder = parse(file.read(4096));
    if (!holder) {
        // Being written this moment, or garbage: only its age tells.
        const QDateTime written = QFileInfo(path).lastModified().toUTC();
        if (written.secsTo(now) > StaleAfterSeconds)
            return std::nullopt;
        return ClaimHolder{QString(), QString(), 0, written};
    }
    if (holder->since.secsTo(now) > StaleAfterSeconds)
        return std::nullopt;
    if (holder->host == QSysInfo::machineHostName() && !runsHere(holder->pid))
        return std::nullopt;
    return holder;
}

} // namespace

Claim::Claim(Claim &&other) noexcept
    : m_path(std::exchange(other.m_path, QString())), m_content(std::move(other.m_content))
{
}

Claim &Claim::operator=(Claim &&other) noexcept
{
    if (this != &other) {
        release();
        m_path = std::exchange(other.m_path, QString());
        m_content = std::move(other.m_content);
    }
    return *this;
}

Claim::~Claim()
{
    release();
}

Claim Claim::take(const QString &path, std::optional<ClaimHolder> *heldBy)
{
    if (heldBy)
        heldBy->reset();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const ClaimHolder me{QSysInfo::machineHostName(), userName(), qint64(::getpid()),
                         QDateTime::currentDateTimeUtc()};
    const QByteArray content = contentOf(me);
    const QByteArray name = QFile::encodeName(path);
    // Twice at most: a stale claim is removed once, and a second program taking it over at
    // the same moment wins the race fairly.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool written =
                ::write(fd, content.constData(), size_t(content.size())) == ssize_t(content.size());
            ::close(fd);
            if (!written) {
                ::unlink(name.constData());
                return Claim();
            }
            Claim claim;
            claim.m_path = path;
            claim.m_content = content;
            return claim;
        }
        if (errno != EEXIST)
            return Claim();
        bool exists = false;
        const std::optional<ClaimHolder> holder = liveHolder(path, &exists);
        if (holder) {
            if (heldBy)
                *heldBy = holder;
            return Claim();
        }
        if (exists)
            ::unlink(name.constData());
    }
    return Claim();
}

std::optional<ClaimHolder> Claim::holderOf(const QString &path)
{
    bool exists = false;
    return liveHolder(path, &exists);
}

void Claim::release()
{
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    // Taken over meanwhile (after a day, say): the file is the other program's now.
    if (file.open(QIODevice::ReadOnly) && file.read(m_content.size() + 1) == m_content) {
        file.close();
        QFile::remove(m_path);
    }
    m_path.clear();
    m_content.clear();
}

} // namespace tv
