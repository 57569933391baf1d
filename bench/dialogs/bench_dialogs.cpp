// The load dialog on a data folder of 10,000 invoice files: the full filling of its list
// (search, date texts, collation, rows) and its showing, each against a bare listing of the
// same folder with QDir (name and last-write time of every file).
//
//   QT_QPA_PLATFORM is set to offscreen here; run a Release build.

#include "platform/FileSearch.h"
#include "ui/InvoiceFileList.h"
#include "ui/TLoadMe.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int fileCount = 10000;

QString dataDir;

// Names of mixed case and length, last written at scattered times over twenty years.
bool makeDataFolder(const QString &folder)
{
    QRandomGenerator random(20240517);
    const QDateTime start(QDate(2004, 1, 1), QTime(0, 0));
    const char *words[] = {"Invoice", "invoice", "Rechnung", "credit-note", "Offer", "ANGEBOT"};
    for (int i = 0; i < fileCount; ++i) {
        const QString name = QStringLiteral("%1 %2 %3.xml")
                                 .arg(QString::fromLatin1(words[random.bounded(6)]))
                                 .arg(random.bounded(100000), 5, 10, QLatin1Char('0'))
                                 .arg(i);
        QFile file(folder + name);
        if (!file.open(QIODevice::WriteOnly) || file.write("<Invoice/>") != 10)
            return false;
        const qint64 seconds = random.bounded(20 * 365 * 24 * 3600);
        if (!file.setFileTime(start.addSecs(seconds), QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

void bareListing(benchmark::State &state)
{
    for (auto _ : state) {
        const QFileInfoList entries =
            QDir(dataDir).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::NoSort);
        for (const QFileInfo &entry : entries) {
            const QString name = entry.fileName();
            const QDateTime lastWritten = entry.lastModified();
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(lastWritten);
        }
        if (entries.size() != fileCount)
            state.SkipWithError("wrong number of files listed");
    }
}
BENCHMARK(bareListing)->Unit(benchmark::kMillisecond);

// The platform's search alone, the part of the filling that the listing stands for.
void fileSearch(benchmark::State &state)
{
    for (auto _ : state) {
        const QList<tv::FoundFile> files = tv::findFiles(dataDir, QStringLiteral("*.xml"));
        if (files.size() != fileCount)
            state.SkipWithError("wrong number of files found");
    }
}
BENCHMARK(fileSearch)->Unit(benchmark::kMillisecond);

void loadDialogFill(benchmark::State &state)
{
    tv::TLoadMe dialog(dataDir);
    auto *list = dialog.findChild<tv::InvoiceFileList *>(QStringLiteral("FileList"));
    for (auto _ : state) {
        list->fill(dataDir);
        benchmark::DoNotOptimize(list->topLevelItemCount());
    }
    if (list->topLevelItemCount() != fileCount)
        state.SkipWithError("wrong number of rows");
}
BENCHMARK(loadDialogFill)->Unit(benchmark::kMillisecond);

// Showing runs the filling and the preselection; the dialog is painted before it counts as
// ready.
void loadDialogShow(benchmark::State &state)
{
    tv::TLoadMe dialog(dataDir);
    dialog.setFileName(QStringLiteral("no such file.xml"));
    for (auto _ : state) {
        dialog.show();
        QApplication::processEvents();
        state.PauseTiming();
        dialog.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(loadDialogShow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    if (!folder.isValid() || !makeDataFolder(folder.path() + QLatin1Char('/'))) {
        std::fprintf(stderr, "cannot create the data folder\n");
        return 1;
    }
    dataDir = folder.path() + QLatin1Char('/');

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
