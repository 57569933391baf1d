/*
 * Keeps rows of invoice summaries in step with the data folder. InvoiceFolder owns the rows and an
 * inotify watch on its own thread. Through queued calls it has an InvoiceFolderReader, moved to a
 * thread of its own, scan the whole folder or check named files, one job at a time. The reader
 * stamps each file by size, modification time and inode, reads only files whose stamp changed, and
 * sends summaries in batches, then listed() or gone(), then scanned(). takeBatch(), takeListing()
 * and takeGone() apply these to m_rows and m_rowByName, and scanDone() starts the next job or
 * emits complete().
 */
#include "invoices/InvoiceFolder.h"

#include "invoices/InvoiceFileName.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QSet>
#include <QSocketNotifier>

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace {

// A batch goes to the window when it is this large or this old, whichever comes first: few
// enough deliveries to keep the window's work small, often enough to see the list grow.
constexpr std::size_t BatchSize = 256;
constexpr qint64 BatchMilliseconds = 40;

// The summary's texts without spare room: thousands of them stay in memory.
void compact(InvoiceSummary &summary)
{
    // An empty text becomes a default QString that holds no buffer; squeeze() drops the spare
    // capacity of the others.
    for (QString *text : {&summary.fileName, &summary.failure, &summary.number, &summary.dateText,
                          &summary.customer, &summary.purpose, &summary.totalText,
                          &summary.currencyText, &summary.currency, &summary.paidOnText}) {
        if (text->isEmpty())
            *text = QString();
        else
            text->squeeze();
    }
}

} // namespace

InvoiceFolderReader::InvoiceFolderReader(const QString &dataDir, std::atomic<int> &filesRead)
    : m_dataDir(dataDir), m_filesRead(filesRead)
{
}

bool InvoiceFolderReader::look(int dirFd, const char *name, std::vector<InvoiceSummary> &batch)
{
    // The raw name bytes are decoded with the file-name encoding QFile uses, as encodeName() turns
    // them back.
    const QString fileName = QFile::decodeName(name);
    if (!isInvoiceFileName(fileName))
        return false;
    // A link is listed, as a link: the summary reader does not follow it.
    struct stat status;
    // A name that is gone, or is neither a regular file nor a link, loses its stamp, so a file
    // that later takes that name is read anew.
    if (::fstatat(dirFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(S_ISREG(status.st_mode) || S_ISLNK(status.st_mode))) {
        m_stamps.remove(fileName);
        return false;
    }
    // The inode is part of the stamp because a save renames a new file over the name; that changes
    // the inode even when size and time come out alike.
    const Stamp stamp{qint64(status.st_size),
                      qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                      quint64(status.st_ino)};
    const auto known = m_stamps.find(fileName);
    // An unchanged file still counts as present for the listing, but is neither read nor sent.
    if (known != m_stamps.end() && *known == stamp)
        return true;
    // The stamp is kept whatever the read gives, so a file that fails to read is not tried again
    // until its stamp changes.
    m_stamps.insert(fileName, stamp);
    if (m_readHook)
        m_readHook(fileName);
    InvoiceSummary summary = readInvoiceSummary(m_dataDir + fileName);
    compact(summary);
    batch.push_back(std::move(summary));
    // Atomic, because the window's thread reads it through filesRead() while this one counts.
    ++m_filesRead;
    return true;
}

void InvoiceFolderReader::sendSoon(std::vector<InvoiceSummary> &batch, QElapsedTimer &sinceBatch)
{
    // Checked once per file, so a slow file can make a batch older than 40 ms before it goes.
    if (batch.size() >= BatchSize || sinceBatch.elapsed() >= BatchMilliseconds) {
        // Signal arguments crossing to another thread are copied into the queued event, so
        // clearing the vector afterwards leaves what was sent intact.
        emit batchRead(batch);
        batch.clear();
        sinceBatch.restart();
    }
}

void InvoiceFolderReader::scan()
{
    // The names found in this pass; stamps of all other names are dropped at the end.
    QSet<QString> seen;
    seen.reserve(m_stamps.size());
    std::vector<InvoiceSummary> batch;
    QElapsedTimer sinceBatch;
    sinceBatch.start();

    const QByteArray folder = QFile::encodeName(m_dataDir);
    if (DIR *dir = ::opendir(folder.constData())) {
        const int dirFd = ::dirfd(dir);
        // Interruption is only requested by the destructor, which is why returning here sends
        // neither listed() nor scanned().
        while (const dirent *entry = ::readdir(dir)) {
            // The folder is going away: what was read is of no use to anybody.
            if (QThread::currentThread()->isInterruptionRequested()) {
                ::closedir(dir);
                return;
            }
            // Entries such as ".", "..", directories and non-invoice names are skipped and not
            // counted as present.
            if (!look(dirFd, entry->d_name, batch))
                continue;
            seen.insert(QFile::decodeName(entry->d_name));
            sendSoon(batch, sinceBatch);
        }
        ::closedir(dir);
    }
    if (!batch.empty())
        emit batchRead(batch);
    // m_stamps then holds exactly the invoice files found in this pass, which listed() sends.
    m_stamps.removeIf([&seen](const auto &entry) { return !seen.contains(entry.key()); });
    emit listed(m_stamps.keys());
    emit scanned();
}

void InvoiceFolderReader::check(const QStringList &names)
{
    std::vector<InvoiceSummary> batch;
    QStringList vanished;
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    const QByteArray folder = QFile::encodeName(m_dataDir);
    // If the folder cannot be opened, every asked-for name is reported gone.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString &name : names) {
        if (QThread::currentThread()->isInterruptionRequested())
            break;
        // A name that is no invoice file any more forgets its stamp and is reported in gone().
        if (dirFd < 0 || !look(dirFd, QFile::encodeName(name).constData(), batch)) {
            m_stamps.remove(name);
            vanished.append(name);
        }
        sendSoon(batch, sinceBatch);
    }
    if (dirFd >= 0)
        ::close(dirFd);
    if (!batch.empty())
        emit batchRead(batch);
    if (!vanished.isEmpty())
        emit gone(vanished);
    // A check also ends with scanned(), so scanDone() follows either kind of job.
    emit scanned();
}

InvoiceFolder::InvoiceFolder(const QString &dataDir, QObject *parent)
    : QObject(parent), m_dataDir(dataDir)
{
    // Registering the vector type lets batchRead() carry it through a queued connection.
    qRegisterMetaType<std::vector<InvoiceSummary>>();
    m_thread.setObjectName(QStringLiteral("InvoiceFolder"));
    m_reader = new InvoiceFolderReader(m_dataDir, m_filesRead);
    m_reader->moveToThread(&m_thread);
    // Once the thread finishes, the reader is deleted on it.
    connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    // The reader lives on another thread, so these connections are queued and the take functions
    // run on this object's thread.
    connect(m_reader, &InvoiceFolderReader::batchRead, this, &InvoiceFolder::takeBatch);
    connect(m_reader, &InvoiceFolderReader::listed, this, &InvoiceFolder::takeListing);
    connect(m_reader, &InvoiceFolderReader::gone, this, &InvoiceFolder::takeGone);
    connect(m_reader, &InvoiceFolderReader::scanned, this, &InvoiceFolder::scanDone);
}

InvoiceFolder::~InvoiceFolder()
{
    // A scan under way ends with the thread; what it still sends is dropped with this object.
    m_thread.requestInterruption();
    // Interruption stops a job at its next file; quit() then ends the thread's event loop, and
    // wait() blocks until the thread has ended.
    m_thread.quit();
    m_thread.wait();
    // A thread that never ran never finished, and never took the reader with it.
    if (!m_started)
        delete m_reader;
    if (m_inotify >= 0)
        ::close(m_inotify);
}

void InvoiceFolder::setReadHook(std::function<void(const QString &)> hook)
{
    // Before the thread runs, so that nothing reads it meanwhile.
    Q_ASSERT(!m_started);
    // The hook is set directly on the reader, which is only sound while its thread is not running.
    m_reader->setReadHook(std::move(hook));
}

void InvoiceFolder::start()
{
    if (m_started)
        return;
    m_started = true;
    m_thread.start(QThread::LowPriority);
    // Watching begins before the first scan, so a change made during it still arrives as an event
    // and is looked at afterwards.
    watch();
    rescan();
}

void InvoiceFolder::watch()
{
    if (m_dataDir.isEmpty())
        return;
    // Non-blocking, so readEvents() can read until nothing is left.
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0)
        return;
    // A save renames a new file over the name; other programs may write the file itself.
    const uint32_t events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE |
                            IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
    // Without a watch, the folder is read once by start() and not followed after that.
    if (::inotify_add_watch(m_inotify, QFile::encodeName(m_dataDir).constData(), events) < 0) {
        ::close(m_inotify);
        m_inotify = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InvoiceFolder::readEvents);
}

void InvoiceFolder::readEvents()
{
    QStringList names;
    bool whole = false;
    // Aligned so that the events read into the buffer can be used as inotify_event in place.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        // Reads until read() returns 0 or -1, which under IN_NONBLOCK includes having nothing
        // more, so every queued event is taken in one call.
        const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Each event is its fixed header followed by len bytes of name, padding included.
            at += ssize_t(sizeof(inotify_event) + event->len);
            // Events were lost, or the folder itself moved: only a new look at all of it helps.
            if (event->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                whole = true;
            else if (event->len > 0)
                names.append(QFile::decodeName(event->name));
        }
    }
    // A whole rescan also covers any single names, so those are dropped.
    if (whole)
        rescan();
    else if (!names.isEmpty())
        recheck(names);
}

void InvoiceFolder::rescan()
{
    m_complete = false;
    m_scanAgain = true;
    // Names waiting to be checked are dropped, since the scan looks at them anyway.
    m_namesToCheck.clear();
    startNext();
}

void InvoiceFolder::recheck(const QStringList &names)
{
    m_complete = false;
    for (const QString &name : names) {
        if (isInvoiceFileName(name))
            m_namesToCheck.insert(name);
    }
    startNext();
}

// One look at a time; what changes meanwhile is looked at after it, however much came.
void InvoiceFolder::startNext()
{
    // One job on the reader at a time; scanDone() clears m_scanning and comes back here.
    if (m_scanning)
        return;
    // A whole scan goes before any names to check.
    if (m_scanAgain) {
        m_scanAgain = false;
        m_scanning = true;
        QMetaObject::invokeMethod(m_reader, &InvoiceFolderReader::scan, Qt::QueuedConnection);
        return;
    }
    if (!m_namesToCheck.isEmpty()) {
        // The names are taken out of the set, so names arriving meanwhile gather for the next
        // check, each only once.
        const QStringList names(m_namesToCheck.cbegin(), m_namesToCheck.cend());
        m_namesToCheck.clear();
        m_scanning = true;
        QMetaObject::invokeMethod(
            m_reader, [reader = m_reader, names] { reader->check(names); }, Qt::QueuedConnection);
        return;
    }
    // Reached only when no job runs and nothing waits.
    m_complete = true;
    emit complete();
}

void InvoiceFolder::takeBatch(const std::vector<InvoiceSummary> &batch)
{
    std::vector<InvoiceSummary> added;
    for (const InvoiceSummary &summary : batch) {
        // A file that already has a row is replaced in place, so row numbers stay as they are.
        const int row = rowOf(summary.fileName);
        if (row < 0) {
            added.push_back(summary);
            continue;
        }
        m_rows[std::size_t(row)] = summary;
        emit rowChanged(row);
    }
    if (added.empty())
        return;
    // Example: with 10 rows and 3 new summaries, first is 10 and last is 12.
    const int first = count();
    const int last = first + int(added.size()) - 1;
    emit rowsAboutToBeAdded(first, last);
    for (InvoiceSummary &summary : added) {
        // count() before push_back() is the index the new row gets.
        m_rowByName.insert(summary.fileName, count());
        m_rows.push_back(std::move(summary));
    }
    emit rowsAdded(first, last);
}

void InvoiceFolder::takeListing(const QStringList &names)
{
    // A listing comes from a whole scan, so any row whose file is not listed is removed.
    const QSet<QString> present(names.cbegin(), names.cend());
    // From the end, so that the rows still to look at keep their numbers.
    int lowest = -1;
    for (int row = count() - 1; row >= 0; --row) {
        if (present.contains(at(row).fileName))
            continue;
        removeRow(row);
        // Only rows at or after the lowest removed one change their numbers, so one reindex from
        // there fixes the hash.
        lowest = row;
    }
    if (lowest >= 0)
        reindex(lowest);
}

void InvoiceFolder::takeGone(const QStringList &names)
{
    for (const QString &name : names) {
        // A name with no row, such as one never read, is skipped.
        const int row = rowOf(name);
        if (row < 0)
            continue;
        removeRow(row);
        // Reindexed after each removal, because rowOf() for the next name reads the hash.
        reindex(row);
    }
}

void InvoiceFolder::removeRow(int row)
{
    emit rowAboutToBeRemoved(row);
    // The name is taken from the row before the row is erased.
    m_rowByName.remove(at(row).fileName);
    m_rows.erase(m_rows.begin() + row);
    emit rowRemoved(row);
}

void InvoiceFolder::reindex(int from)
{
    // insert() overwrites each name's old row number.
    for (int row = from; row < count(); ++row)
        m_rowByName.insert(at(row).fileName, row);
}

void InvoiceFolder::scanDone()
{
    m_scanning = false;
    startNext();
}

} // namespace tv
