// The e-invoice PDF (Factur-X, PDF/A-3b with the CII XML embedded) against the plain PDF of
// the same invoice, in the same run, through the steps Export PDF takes after its dialog:
// the page from the render worker, the PDF from the PDF engine, the PDF read and written into
// place as a whole.
//
//   tallyvane_bench_facturx [--runs 10]
//
// A throw-away program folder holds the example invoice, its signature and
// Styles/Standard.xsl; the XML is the official EN 16931 example of the tests (34 KB, larger
// than a Tallyvane invoice's). Two passes: with the render worker and the PDF engine waiting,
// as after a first PDF (each is started again after its job, then the program idles a
// second), and with both started as the command begins, as for the first PDF of a program
// run. Within a pass the kinds alternate, each pair in turn order, so that a drift of the
// machine falls on both.

#include "platform/ReplaceFile.h"
#include "pdf/PdfEngine.h"
#include "pdf/PdfJob.h"
#include "platform/Installation.h"
#include "platform/WaitForJob.h"
#include "render/RenderJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool copy(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

QString seconds(const QList<double> &values)
{
    QStringList texts;
    for (double value : values)
        texts << QString::number(value, 'f', 3);
    return texts.join(QLatin1Char(' '));
}

struct Timing
{
    double total = -1; // render, PDF and the file in place
    double pdf = -1;   // the PDF job alone
};

// One export: the page, the PDF, the file in place. Negative times when a step failed.
Timing exportOnce(const tv::Installation &installation, tv::RenderEngine &renderEngine,
                  tv::PdfEngine &pdfEngine, const QString &root,
                  const std::optional<tv::EInvoiceXml> &eInvoice, const QString &target)
{
    Timing timing;
    QElapsedTimer clock;
    clock.start();
    tv::PageRequest page;
    page.invoicePath = root + "Data/Example.xml";
    page.styleDir = installation.styleDir;
    page.pagePath = tv::pagePathIn(root + "private", page.invoicePath);
    page.signatureNames = {QStringLiteral("example-signature.png")};
    tv::RenderJob render(page, installation, &renderEngine);
    const tv::JobResult html = tv::waitForJob(render);
    if (!html.ok()) {
        std::fprintf(stderr, "render: %s\n", qPrintable(html.error));
        return timing;
    }
    QElapsedTimer pdfClock;
    pdfClock.start();
    tv::PdfRequest request{
        html.value,
        root + "private",
        {installation.styleDir, installation.signatureDir, QFileInfo(html.value).absolutePath()},
        eInvoice};
    tv::PdfJob job(request, installation, &pdfEngine);
    const tv::JobResult pdf = tv::waitForJob(job);
    timing.pdf = pdfClock.nsecsElapsed() / 1e9;
    if (!pdf.ok()) {
        std::fprintf(stderr, "pdf: %s\n", qPrintable(pdf.error));
        timing.pdf = -1;
        return timing;
    }
    const QByteArray bytes = readAll(pdf.value);
    QFile::remove(pdf.value);
    if (bytes.isEmpty() || tv::replaceFile(target, bytes) != 0) {
        std::fprintf(stderr, "the PDF was not put in place\n");
        return timing;
    }
    timing.total = clock.nsecsElapsed() / 1e9;
    return timing;
}

void report(const char *title, const QList<Timing> &plain, const QList<Timing> &facturX)
{
    QList<double> plainTotal, plainPdf, facturXTotal, facturXPdf;
    for (const Timing &t : plain) {
        plainTotal << t.total;
        plainPdf << t.pdf;
    }
    for (const Timing &t : facturX) {
        facturXTotal << t.total;
        facturXPdf << t.pdf;
    }
    std::printf("%s\n", title);
    std::printf("  %-34s median %.3f s  (%s)\n", "Export PDF, render to file", median(plainTotal),
                qPrintable(seconds(plainTotal)));
    std::printf("  %-34s median %.3f s  (%s)\n", "Factur-X PDF, render to file",
                median(facturXTotal), qPrintable(seconds(facturXTotal)));
    std::printf("  %-34s %.2f\n", "ratio of the medians",
                median(facturXTotal) / median(plainTotal));
    // The two of a pair ran back to back, so their ratio is the least touched by the
    // machine's drift.
    QList<double> pairs;
    for (qsizetype i = 0; i < qMin(plainTotal.size(), facturXTotal.size()); ++i)
        pairs << facturXTotal[i] / plainTotal[i];
    std::printf("  %-34s %.2f\n", "median of the pairs' ratios", median(pairs));
    std::printf("  %-34s median %.3f s against %.3f s, ratio %.2f\n", "the PDF job alone",
                median(facturXPdf), median(plainPdf), median(facturXPdf) / median(plainPdf));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 10;
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--runs")); at > 0)
        runs = qMax(1, arguments.value(at + 1).toInt());

    QTemporaryDir program;
    if (!program.isValid())
        return 1;
    const QString root = program.path() + QLatin1Char('/');
    for (const char *folder : {"Styles", "Data", "Signatures", "private", "out"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    if (!copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/styles/Standard.xsl"),
              root + "Styles/Standard.xsl") ||
        !copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/template/Example.xml"),
              root + "Data/Example.xml") ||
        !copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/signatures/example-signature.png"),
              root + "Signatures/example-signature.png")) {
        std::fprintf(stderr, "the example files are missing\n");
        return 1;
    }
    const QByteArray xml =
        readAll(QStringLiteral(TALLYVANE_SOURCE_DIR "/tests/data/einvoice/cii-CII_example1.xml"));
    if (xml.isEmpty()) {
        std::fprintf(stderr, "the example e-invoice is missing\n");
        return 1;
    }
    tv::Installation installation = tv::Installation::fromProgramFile(root + "Tallyvane");
    installation.renderWorker = QStringLiteral(TALLYVANE_RENDER_WORKER);
    installation.pdfScript = QStringLiteral(TALLYVANE_SOURCE_DIR "/src/pdf/tallyvane-pdf.py");
    const std::optional<tv::EInvoiceXml> eInvoice = tv::EInvoiceXml{xml, tv::FacturXLevel::En16931};

    for (const bool waiting : {true, false}) {
        QList<Timing> plain, facturX;
        for (int run = 0; run < runs; ++run) {
            for (const bool hybrid : {run % 2 == 0, run % 2 != 0}) {
                tv::RenderEngine renderEngine(installation);
                tv::PdfEngine pdfEngine(installation);
                if (waiting) {
                    renderEngine.prepare();
                    pdfEngine.prepare();
                    idle(1000);
                } else {
                    // As the command begins: the PDF engine loads while the page is rendered.
                    pdfEngine.prepare();
                }
                const Timing timing = exportOnce(
                    installation, renderEngine, pdfEngine, root, hybrid ? eInvoice : std::nullopt,
                    root + (hybrid ? "out/Example-facturx.pdf" : "out/Example.pdf"));
                if (timing.total < 0)
                    return 1;
                (hybrid ? facturX : plain) << timing;
                idle(500);
            }
        }
        report(waiting ? "Render worker and PDF engine waiting (a later PDF)"
                       : "PDF engine started with the command (the first PDF of a run)",
               plain, facturX);
    }
    return 0;
}
