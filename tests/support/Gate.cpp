#include "support/Gate.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

Gate::Gate(QString path) : m_path(std::move(path))
{
    // Mode 0600; isValid() stays false when mkfifo fails, for example when the path already
    // exists.
    m_valid = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
}

QByteArray Gate::waitCommand() const
{
    // The path is single-quoted into the shell line, so it must hold no single quote.
    return "read _ < '" + QFile::encodeName(m_path) + "'\n";
}

void Gate::open()
{
    // Opening for writing without blocking succeeds once the stand-in waits at the gate.
    const QByteArray name = QFile::encodeName(m_path);
    int fd = -1;
    // Retries every 10 ms for up to 30 seconds, running the event loop in between.
    QDeadlineTimer deadline(30'000);
    while ((fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
           !deadline.hasExpired())
        QTest::qWait(10);
    QVERIFY2(fd >= 0, "nothing came to the gate");
    const ssize_t written = ::write(fd, "go\n", 3);
    ::close(fd);
    QCOMPARE(written, ssize_t(3));
}

} // namespace tv
