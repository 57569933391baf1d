// Show Invoice's rendering in the worker process against a bare xsltproc of the same style
// sheet and invoice: both start a process, read the two files and write the page.

#include "InvoiceRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct Folder
{
    QTemporaryDir dir;
    QString styles;
    QString invoice;
    QString out;

    Folder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Styles"));
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        styles = dir.filePath(QStringLiteral("Styles"));
        invoice = dir.filePath(QStringLiteral("Data/example-invoice.xml"));
        out = dir.filePath(QStringLiteral("out"));
        QFile::copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/styles/Standard.xsl"),
                    styles + QStringLiteral("/Standard.xsl"));
        QFile::copy(QStringLiteral(TALLYVANE_TEST_DATA "/example-invoice.xml"), invoice);
    }
};

Folder &folder()
{
    static Folder instance;
    return instance;
}

void BM_WorkerRender(benchmark::State &state)
{
    tv::setRenderWorkerPath(QStringLiteral(TALLYVANE_RENDER_WORKER));
    for (auto _ : state) {
        const tv::RenderResult result =
            tv::renderInvoice(folder().invoice, folder().styles, folder().out, {});
        if (!result.ok) {
            state.SkipWithError(result.error.toUtf8().constData());
            break;
        }
    }
}
BENCHMARK(BM_WorkerRender)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Xsltproc(benchmark::State &state)
{
    QDir().mkpath(folder().out);
    const QStringList arguments{QStringLiteral("--nonet"), QStringLiteral("-o"),
                                folder().out + QStringLiteral("/xsltproc.html"),
                                folder().styles + QStringLiteral("/Standard.xsl"),
                                folder().invoice};
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(TALLYVANE_XSLTPROC), arguments);
        if (!process.waitForFinished(30'000) || process.exitCode() != 0) {
            state.SkipWithError("xsltproc failed");
            break;
        }
    }
}
BENCHMARK(BM_Xsltproc)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
