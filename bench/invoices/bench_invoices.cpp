// The list of invoices on a folder of 10,000 generated invoice files: reading the folder against
// reading the files' bytes with cat, a later change of one file until the list shows it, the
// GUI thread's longest stall while the list loads, and the memory one invoice costs.
//
//   tallyvane_bench_invoices [files] [changes]

#include "invoices/InvoiceFolder.h"
#include "ui/InvoiceListWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <malloc.h>
#include <time.h>

namespace {

// Generates a folder of invoice XML files and measures the invoice list against it. invoiceFile
// builds each file's bytes from its index alone, so a rewrite of index n reproduces file n
// exactly. main measures in this order: cat reading the bytes, the heap floor of a window on an
// empty folder, and the real load, during which a 1 ms timer and TimingApplication record the GUI
// thread's stalls. It then rewrites single files until their rows change, and finally prints times
// and heap and RSS per invoice. The floor must be taken before heapBefore, and measuring must be
// set before the folder is constructed, so that its first events are counted.
const char *const Customers[] = {"Smith &amp; Sons",  "Quillfeather Garden Supplies",
                                 "Alder Joinery",     "Birch Surveying",
                                 "Copperleaf Bakery", "Driftwood Marine",
                                 "Elmstead Dental",   "Foxglove Florists",
                                 "Granite Works",     "Hazel &amp; Rowan Architects",
                                 "Ironbridge Cycles", "Juniper Books"};
const char *const Purposes[] = {"Consulting",         "Repairs",          "Plants and soil",
                                "Survey of the site", "Bread deliveries", "Mooring fees",
                                "Annual service"};

// One invoice file as the program writes it, with every element of the format.
QByteArray invoiceFile(int i)
{
    // Dates cycle over 1100 days, so i=1100 repeats 2023-01-01; cents stay within 1000..900999,
    // and i=1 gives 1000+7919 = 8919, written as "89.19".
    const QDate date = QDate(2023, 1, 1).addDays(i % 1100);
    const int cents = 1000 + (i * 7919) % 900000;
    // Twelve customers, so i=13 picks the second; their ampersands are already escaped because the
    // text goes into the XML unchanged.
    const QByteArray customer = Customers[i % std::size(Customers)];
    QByteArray paid;
    // Every third invoice (i=0, 3, 6...) is paid 20 days after its date, written year first, while
    // InvoiceDate is written day first.
    if (i % 3 == 0)
        paid = "  <PaidOn>" + date.addDays(20).toString("yyyy-MM-dd").toUtf8() + "</PaidOn>\r\n";
    // Lines end in CR LF and Subject holds a line break; Amount and Total carry the same value,
    // with the cents padded so that cents 1005 becomes "10.05".
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n"
           "<Invoice>\r\n"
           "  <Me>\r\n    <Name>Example Trading</Name>\r\n    <Street>1 Main Road</Street>\r\n"
           "    <ZIP>12345</ZIP>\r\n    <City>Springfield</City>\r\n    <State/>\r\n"
           "    <Country/>\r\n    <Email>office@example.com</Email>\r\n    <Phone/>\r\n"
           "    <Fax/>\r\n    <Mobile/>\r\n    <AccountNumber/>\r\n    <BankCode/>\r\n"
           "    <BankName>Example Bank</BankName>\r\n    <BIC>EXAMDEFFXXX</BIC>\r\n"
           "    <IBAN>DE02120300000000202051</IBAN>\r\n    <ATU/>\r\n  </Me>\r\n"
           "  <Customer>\r\n    <Salutation>Dear customer</Salutation>\r\n"
           "    <Name>" +
           customer +
           "</Name>\r\n    <Name>Purchasing</Name>\r\n"
           "    <Street>" +
           QByteArray::number(i % 200 + 1) +
           " High Street</Street>\r\n    <ZIP>54321</ZIP>\r\n    <City>Lakeside</City>\r\n"
           "    <State/>\r\n    <Country/>\r\n    <ATU/>\r\n  </Customer>\r\n"
           "  <Kind>Invoice</Kind>\r\n"
           "  <InvoiceNumber>" +
           QByteArray::number(date.year()) + "-" + QByteArray::number(i + 1) +
           "</InvoiceNumber>\r\n"
           "  <InvoiceDate>" +
           date.toString("dd.MM.yyyy").toUtf8() +
           "</InvoiceDate>\r\n"
           "  <Subject>" +
           QByteArray(Purposes[i % std::size(Purposes)]) +
           "\r\nas agreed</Subject>\r\n"
           "  <Currency>" +
           (i % 10 == 0 ? "USD" : "EUR") +
           "</Currency>\r\n"
           "  <Pos>\r\n    <Text>Work</Text>\r\n    <Amount>" +
           QByteArray::number(cents / 100) + "." +
           QByteArray::number(cents % 100).rightJustified(2, '0') +
           "</Amount>\r\n  </Pos>\r\n"
           "  <TotalName>Total</TotalName>\r\n"
           "  <Total>" +
           QByteArray::number(cents / 100) + "." +
           QByteArray::number(cents % 100).rightJustified(2, '0') +
           "</Total>\r\n"
           "  <PleasePayHere>Please pay within 30 days.</PleasePayHere>\r\n"
           "  <Comment/>\r\n  <Greetings>Kind regards</Greetings>\r\n  <Signature/>\r\n" +
           paid + "</Invoice>\r\n";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and the whole array was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// CPU time the calling thread has used, in nanoseconds, which waiting on a lock or on I/O does not
// advance.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Measures how long the GUI thread spends on each event it is given, in wall-clock time and in
// its own CPU time, which other programs on the machine do not stretch.
class TimingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    // Events delivered while another is being handled pass through untimed because m_depth is
    // above zero, so the outer event's time includes them.
    bool notify(QObject *receiver, QEvent *event) override
    {
        // The reading thread's events come here too; only the GUI thread's count.
        if (!measuring || m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer wall;
        wall.start();
        const qint64 cpu = threadCpuNs();
        const bool result = QApplication::notify(receiver, event);
        longestEvent = std::max(longestEvent, wall.nsecsElapsed());
        longestEventCpu = std::max(longestEventCpu, threadCpuNs() - cpu);
        --m_depth;
        return result;
    }

    // Read and reset by main; the two longest values are in nanoseconds.
    bool measuring = false;
    qint64 longestEvent = 0;
    qint64 longestEventCpu = 0;

private:
    int m_depth = 0;
};

// In use in every arena, the reading thread's included.
size_t heapInUse()
{
    // malloc_trim releases free memory first; uordblks counts the bytes handed out and not yet
    // freed.
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Resident set size in kB from the VmRSS line, or -1 when it cannot be read.
long rssKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle value, for example index 2 of four.
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int changes = argc > 2 ? std::atoi(argv[2]) : 20;

    QTemporaryDir dir;
    const QString dataDir = dir.path() + QStringLiteral("/Data/");
    QDir().mkpath(dataDir);
    qint64 bytes = 0;
    // Names are zero-padded to five digits, inv-00000.xml onward, so main can rebuild any file's
    // name from its index.
    for (int i = 0; i < files; ++i) {
        const QByteArray content = invoiceFile(i);
        bytes += content.size();
        if (!writeFile(dataDir + QStringLiteral("inv-%1.xml").arg(i, 5, 10, QChar(u'0')),
                       content)) {
            std::fprintf(stderr, "cannot write the invoice files\n");
            return EXIT_FAILURE;
        }
    }
    std::printf("%d invoice files, %.1f MB\n", files, double(bytes) / 1e6);

    // The bytes alone, as the shell reads them; once to warm the cache, then measured.
    const auto cat = [&] {
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("cd '%1' && cat *.xml > /dev/null").arg(dataDir)});
        return timer.nsecsElapsed() / 1e6;
    };
    // The first run only warms the page cache, so the three measured runs read from memory, as the
    // list's load does after the files were just written.
    cat();
    std::vector<double> catTimes;
    for (int i = 0; i < 3; ++i)
        catTimes.push_back(cat());

    // The floor: the same window over an empty folder.
    size_t floor = 0;
    {
        QTemporaryDir empty;
        const size_t before = heapInUse();
        tv::InvoiceFolder folder(empty.path() + QStringLiteral("/"));
        tv::InvoiceListWindow window(folder);
        window.show();
        QEventLoop loop;
        QObject::connect(&folder, &tv::InvoiceFolder::complete, &loop, &QEventLoop::quit);
        // Checking isComplete first keeps the loop from waiting on a complete signal that was
        // already emitted.
        if (!folder.isComplete())
            loop.exec();
        QCoreApplication::processEvents();
        // The window and folder are destroyed at the end of this block; only their cost beyond the
        // empty heap is kept.
        floor = heapInUse() - before;
    }

    const size_t heapBefore = heapInUse();
    const long rssBefore = rssKilobytes();

    // The GUI thread's longest stall: the largest gap between ticks of a 1 ms timer.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The first gap counts from sinceTick.start, just before the ticker starts; a tick late
        // because of a busy handler widens the gap.
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });

    app.longestEvent = 0;
    app.longestEventCpu = 0;
    app.measuring = true;

    // From the window's making, which starts the reading, to the last row.
    QElapsedTimer loading;
    loading.start();
    tv::InvoiceFolder folder(dataDir);
    tv::InvoiceListWindow window(folder);
    window.show();
    QEventLoop loop;
    QObject::connect(&folder, &tv::InvoiceFolder::complete, &loop, &QEventLoop::quit);
    sinceTick.start();
    ticker.start();
    if (!folder.isComplete())
        loop.exec();
    const double loadMs = loading.nsecsElapsed() / 1e6;
    ticker.stop();
    app.measuring = false;
    // Rows are counted only after complete, so this is the full list.
    const int rows = window.findChild<QTableView *>()->model()->rowCount();
    QCoreApplication::processEvents();

    const size_t heapAfter = heapInUse();
    const long rssAfter = rssKilobytes();

    // A later change of one file, until the row shows it.
    std::vector<double> changeTimes;
    for (int i = 0; i < changes; ++i) {
        // The stride of 4973 spreads the changes over the folder; with 10,000 files the fourth
        // change (i=3) hits 14919 % 10000 = 4919.
        const int index = (i * 4973) % files;
        const QString name = QStringLiteral("inv-%1.xml").arg(index, 5, 10, QChar(u'0'));
        QByteArray content = invoiceFile(index);
        const QByteArray number = "changed-" + QByteArray::number(i);
        // The prefixed number lets the rowChanged handler tell the new content from the row's old
        // one.
        content.replace("<InvoiceNumber>", "<InvoiceNumber>" + number);
        QElapsedTimer change;
        QEventLoop shown;
        const int row = folder.rowOf(name);
        const auto connection =
            QObject::connect(&folder, &tv::InvoiceFolder::rowChanged, [&](int changed) {
                if (changed == row && folder.at(row).number.startsWith(QString::fromUtf8(number)))
                    shown.quit();
            });
        // After 5 s the loop ends regardless, so a change the list never shows is recorded as
        // about 5000 ms instead of hanging.
        QTimer::singleShot(5000, &shown, &QEventLoop::quit);
        change.start();
        const QString temporary = dataDir + QStringLiteral("new.tmp");
        // The content goes into a temporary file that is then renamed over the name, so the folder
        // never sees a partly written invoice.
        writeFile(temporary, content);
        QFile::remove(dataDir + name);
        ::rename(QFile::encodeName(temporary).constData(),
                 QFile::encodeName(dataDir + name).constData());
        shown.exec();
        changeTimes.push_back(change.nsecsElapsed() / 1e6);
        QObject::disconnect(connection);
        // The next change comes after the folder has settled.
        QEventLoop settle;
        QObject::connect(&folder, &tv::InvoiceFolder::complete, &settle, &QEventLoop::quit);
        // Waiting for complete keeps one change's rereading from overlapping the next change's
        // clock.
        if (!folder.isComplete())
            settle.exec();
    }

    const double catMs = median(catTimes);
    std::printf("cat Data/*.xml (median of 3): %.1f ms\n", catMs);
    // Each change makes the folder read one more file, so the changes are subtracted to leave the
    // files of the first load.
    std::printf("list filled: %.1f ms (%.2f x cat), %d rows, %d files read\n", loadMs,
                loadMs / catMs, rows, folder.filesRead() - changes);
    std::printf("GUI thread while loading: longest gap between 1 ms ticks %.1f ms; longest "
                "single event %.1f ms wall-clock, %.1f ms of the thread's CPU time\n",
                longestGap / 1e6, app.longestEvent / 1e6, app.longestEventCpu / 1e6);
    std::sort(changeTimes.begin(), changeTimes.end());
    std::printf("one file changed until the list shows it (%d changes): median %.1f ms, max "
                "%.1f ms\n",
                changes, median(changeTimes), changeTimes.back());
    // Heap per invoice is the growth across the load minus the empty-window floor, divided by the
    // file count; RSS growth is converted from kB to bytes.
    std::printf("heap: %.0f bytes per invoice beyond the floor (the window on an empty folder, "
                "%.1f kB); RSS %ld kB -> %ld kB, %.0f bytes per invoice\n",
                (double(heapAfter - heapBefore) - double(floor)) / files, double(floor) / 1024,
                rssBefore, rssAfter, double(rssAfter - rssBefore) * 1024 / files);
    return EXIT_SUCCESS;
}
