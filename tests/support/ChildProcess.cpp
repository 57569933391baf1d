/*
 * Runs a test body in a forked child and brings its result back through a pipe. The child applies
 * the optional file size limit and root drop, runs the body, writes one status byte followed by
 * either the serialised lines or an error text, then leaves through _exit. The parent reads until
 * end of file or a poll timeout, kills the child on timeout, reaps it, and turns the exit status
 * and report into a Result whose problem stays empty only for a complete 'K' report.
 */
#include "support/ChildProcess.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tv {
namespace {

constexpr uid_t unprivileged = 65534;

// Retries on EINTR and resumes after partial writes; any other error stops silently, so the parent
// sees a short or empty report.
void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

// The child's report: 'K' and the serialised lines, or 'E' and what went wrong.
[[noreturn]] void report(int fd, char status, const QByteArray &payload)
{
    writeAll(fd, QByteArray(1, status) + payload);
    ::close(fd);
    // No exit handlers: they belong to the parent (the test log, the leak check).
    ::_exit(0);
}

QByteArray serialise(const QStringList &lines)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << lines;
    return bytes;
}

QByteArray failure(const char *what)
{
    // Called right after the failing call, so errno still holds that call's error.
    return QByteArray(what) + ": " + std::strerror(errno);
}

[[noreturn]] void runChild(int fd, const ChildProcess::Options &options,
                           const std::function<QStringList()> &body)
{
    if (options.fileSizeLimit) {
        // Set before the limit is lowered, so the chosen disposition already holds for the first
        // oversized write.
        std::signal(SIGXFSZ, options.fileSizeSignalToBody ? SIG_DFL : SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit changes; the hard limit stays as read.
        limit.rlim_cur = *options.fileSizeLimit;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            report(fd, 'E', failure("setrlimit"));
    }
    if (options.dropRoot && geteuid() == 0) {
        // Groups go before the user, since after setuid the process could no longer change them.
        if (setgroups(0, nullptr) != 0 || setgid(unprivileged) != 0 || setuid(unprivileged) != 0)
            report(fd, 'E', failure("dropping root"));
    }
    // Exceptions become an 'E' report instead of unwinding through the forked copy of the parent.
    try {
        report(fd, 'K', serialise(body()));
    } catch (const std::exception &error) {
        report(fd, 'E', QByteArray("exception: ") + error.what());
    } catch (...) {
        report(fd, 'E', "unknown exception");
    }
}

} // namespace

ChildProcess::Result ChildProcess::run(const Options &options,
                                       const std::function<QStringList()> &body)
{
    Result result;
    int fds[2];
    if (::pipe(fds) != 0) {
        result.problem = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return result;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        result.problem = QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], options, body);
    }
    ::close(fds[1]);

    QByteArray received;
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        pollfd waiting{fds[0], POLLIN, 0};
        // The timeout restarts with each poll, so a child that keeps writing can run longer than
        // timeoutSeconds in total.
        const int ready = ::poll(&waiting, 1, options.timeoutSeconds * 1000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file comes only once every write end is closed, which is why the parent closed
        // its own copy before reading.
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    ::close(fds[0]);

    int status = 0;
    rusage usage{};
    // Reaping also follows a SIGKILL, so no zombie is left, and fills usage for the child.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.maxRssKb = usage.ru_maxrss;

    if (timedOut) {
        result.problem = QStringLiteral("the child did not finish in %1 s and was killed")
                             .arg(options.timeoutSeconds);
    } else if (WIFSIGNALED(status)) {
        result.problem = QStringLiteral("the child died of signal %1 (%2)")
                             .arg(WTERMSIG(status))
                             .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.isEmpty()) {
        result.problem = QStringLiteral("the child exited with status %1 without a report")
                             .arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    } else if (received.front() != 'K') {
        result.problem = QString::fromUtf8(received.mid(1));
    } else {
        QDataStream stream(received.mid(1));
        stream >> result.lines;
        // A stream that ends early leaves a non-Ok status, so cut lines are not taken as the
        // body's result.
        if (stream.status() != QDataStream::Ok)
            result.problem = QStringLiteral("the child's report is cut");
    }
    return result;
}

} // namespace tv
