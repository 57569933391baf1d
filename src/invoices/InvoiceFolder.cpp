#include "invoices/InvoiceFolder.h"

#include "document/Texts.h"
#include "invoices/InvoiceNumber.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <QSet>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace {

// A batch goes to the window when it is this large or this old, whichever comes first: few
// enough deliveries to keep the window's work small, often enough to see the list grow.
constexpr std::size_t BatchSize = 256;
constexpr qint64 BatchMilliseconds = 40;

bool isInvoiceName(const QString &name)
{
    return !name.startsWith(u'.') && name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) &&
           name != Texts::templateFileName();
}

// The summary's texts without spare room: thousands of them stay in memory.
void compact(InvoiceSummary &summary)
{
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

void InvoiceFolderReader::scan()
{
    QHash<QString, Stamp> seen;
    seen.reserve(m_stamps.size());
    std::vector<InvoiceSummary> batch;
    QElapsedTimer sinceBatch;
    sinceBatch.start();

    const QByteArray folder = QFile::encodeName(m_dataDir);
    if (DIR *dir = ::opendir(folder.constData())) {
        const int dirFd = ::dirfd(dir);
        while (const dirent *entry = ::readdir(dir)) {
            // The folder is going away: what was read is of no use to anybody.
            if (QThread::currentThread()->isInterruptionRequested()) {
                ::closedir(dir);
                return;
            }
            const QString name = QFile::decodeName(entry->d_name);
            if (!isInvoiceName(name))
                continue;
            struct stat status;
            if (::fstatat(dirFd, entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode))
                continue;
            const Stamp stamp{qint64(status.st_size),
                              qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                              quint64(status.st_ino)};
            seen.insert(name, stamp);
            const auto known = m_stamps.constFind(name);
            if (known != m_stamps.cend() && *known == stamp)
                continue;
            InvoiceSummary summary = readInvoiceSummary(m_dataDir + name);
            compact(summary);
            batch.push_back(std::move(summary));
            ++m_filesRead;
            if (batch.size() >= BatchSize || sinceBatch.elapsed() >= BatchMilliseconds) {
                emit batchRead(batch);
                batch.clear();
                sinceBatch.restart();
            }
        }
        ::closedir(dir);
    }
    if (!batch.empty())
        emit batchRead(batch);
    m_stamps = std::move(seen);
    emit listed(m_stamps.keys());
    emit scanned();
}

InvoiceFolder::InvoiceFolder(const QString &dataDir, QObject *parent)
    : QObject(parent), m_dataDir(dataDir)
{
    qRegisterMetaType<std::vector<InvoiceSummary>>();
    m_thread.setObjectName(QStringLiteral("InvoiceFolder"));
    m_reader = new InvoiceFolderReader(m_dataDir, m_filesRead);
    m_reader->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    connect(m_reader, &InvoiceFolderReader::batchRead, this, &InvoiceFolder::takeBatch);
    connect(m_reader, &InvoiceFolderReader::listed, this, &InvoiceFolder::takeListing);
    connect(m_reader, &InvoiceFolderReader::scanned, this, &InvoiceFolder::scanDone);
}

InvoiceFolder::~InvoiceFolder()
{
    // A scan under way ends with the thread; what it still sends is dropped with this object.
    m_thread.requestInterruption();
    m_thread.quit();
    m_thread.wait();
}

void InvoiceFolder::start()
{
    if (m_started)
        return;
    m_started = true;
    m_thread.start(QThread::LowPriority);
    m_watcher = new QFileSystemWatcher(this);
    // The program saves by writing a new file and renaming it over the old one, which the
    // folder's own watch sees.
    if (!m_dataDir.isEmpty())
        m_watcher->addPath(QDir::cleanPath(m_dataDir));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &InvoiceFolder::rescan);
    rescan();
}

void InvoiceFolder::rescan()
{
    m_complete = false;
    // Changes during a scan are seen by one more scan after it, however many came.
    if (m_scanning) {
        m_scanAgain = true;
        return;
    }
    m_scanning = true;
    QMetaObject::invokeMethod(m_reader, &InvoiceFolderReader::scan, Qt::QueuedConnection);
}

void InvoiceFolder::takeBatch(const std::vector<InvoiceSummary> &batch)
{
    std::vector<InvoiceSummary> added;
    for (const InvoiceSummary &summary : batch) {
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
    const int first = count();
    const int last = first + int(added.size()) - 1;
    emit rowsAboutToBeAdded(first, last);
    m_rows.reserve(m_rows.size() + added.size());
    for (InvoiceSummary &summary : added) {
        m_rowByName.insert(summary.fileName, count());
        m_rows.push_back(std::move(summary));
    }
    emit rowsAdded(first, last);
}

void InvoiceFolder::takeListing(const QStringList &names)
{
    const QSet<QString> present(names.cbegin(), names.cend());
    // From the end, so that the rows still to look at keep their numbers.
    int lowest = -1;
    for (int row = count() - 1; row >= 0; --row) {
        if (present.contains(at(row).fileName))
            continue;
        emit rowAboutToBeRemoved(row);
        m_rowByName.remove(at(row).fileName);
        m_rows.erase(m_rows.begin() + row);
        lowest = row;
        emit rowRemoved(row);
    }
    if (lowest >= 0)
        reindex(lowest);
}

void InvoiceFolder::reindex(int from)
{
    for (int row = from; row < count(); ++row)
        m_rowByName.insert(at(row).fileName, row);
}

void InvoiceFolder::scanDone()
{
    m_scanning = false;
    if (m_scanAgain) {
        m_scanAgain = false;
        rescan();
        return;
    }
    m_complete = true;
    emit complete();
}

std::vector<InvoiceSummary> InvoiceFolder::newestFirst() const
{
    std::vector<InvoiceSummary> sorted = m_rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const InvoiceSummary &a, const InvoiceSummary &b) {
                         if (a.date.isValid() != b.date.isValid())
                             return a.date.isValid();
                         if (a.date != b.date)
                             return a.date > b.date;
                         return naturalSortKey(a.number) > naturalSortKey(b.number);
                     });
    return sorted;
}

} // namespace tv
