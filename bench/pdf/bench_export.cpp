// Export PDF in the main window, from the command to the PDF written, against headless
// Chromium printing the same rendered page.
//
//   tallyvane_bench_export [--runs 5] [--invoice FILE]
//
// The window runs offscreen on a throw-away program folder with the example invoice, its
// signature and Styles/Standard.xsl; the PDF question answers at once. With --invoice, FILE
// is copied into Data/ and opened in the window, as a user would have it open before the
// export. The exports come as a user's
// would: after each one the program idles two seconds, then Chromium prints the page once (timed on
// its own), then the next export starts. The first export of a program run starts the PDF
// engine as the command begins; the later ones find it waiting. Chromium gets a fresh profile
// each time and no network use. Run a Release build; chromium must be installed.

#include "platform/Installation.h"
#include "platform/MessageDialog.h"
#include "platform/WaitForJob.h"
#include "render/RenderJob.h"
#include "ui/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

bool isPdf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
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

// The window with the PDF's name answered at once, as a user takes the proposal.
class ExportForm : public tv::TForm1
{
public:
    std::optional<QString> askPdfName(const QString &proposed) override { return proposed; }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--runs")); at > 0)
        runs = qMax(1, arguments.value(at + 1).toInt());
    QString invoiceSource;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--invoice")); at > 0)
        invoiceSource = arguments.value(at + 1);
    const bool load = !invoiceSource.isEmpty();
    if (!load)
        invoiceSource = QStringLiteral(TALLYVANE_SOURCE_DIR "/data/template/Example.xml");
    const QString invoiceName = QFileInfo(invoiceSource).fileName();
    // A question or warning would change what is measured.
    bool messaged = false;
    tv::setMessageAnswerer([&messaged](const tv::MessageRequest &request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        messaged = true;
        return tv::MessageResult::Cancel;
    });
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        std::fprintf(stderr, "chromium is needed for this benchmark\n");
        return 1;
    }

    QTemporaryDir program;
    if (!program.isValid())
        return 1;
    const QString root = program.path() + QLatin1Char('/');
    for (const char *folder : {"Styles", "Data", "Signatures", "chromium"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    if (!copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/styles/Standard.xsl"),
              root + "Styles/Standard.xsl") ||
        !copy(invoiceSource, root + "Data/" + invoiceName) ||
        !copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/signatures/example-signature.png"),
              root + "Signatures/example-signature.png")) {
        std::fprintf(stderr, "the example files are missing\n");
        return 1;
    }
    tv::Installation installation = tv::Installation::fromProgramFile(root + "Tallyvane");
    installation.renderWorker = QStringLiteral(TALLYVANE_RENDER_WORKER);
    installation.pdfScript = QStringLiteral(TALLYVANE_SOURCE_DIR "/src/pdf/tallyvane-pdf.py");

    const QString signature = QStringLiteral("example-signature.png");
    // Chromium prints the page the program renders.
    tv::PageRequest request;
    request.invoicePath = root + "Data/" + invoiceName;
    request.styleDir = installation.styleDir;
    request.pagePath = tv::pagePathIn(root + "chromium", request.invoicePath);
    request.signatureNames = {signature};
    tv::RenderJob render(request, installation);
    const tv::JobResult page = tv::waitForJob(render);
    if (!page.ok()) {
        std::fprintf(stderr, "render: %s\n", qPrintable(page.error));
        return 1;
    }

    ExportForm form;
    form.setInstallation(installation);
    form.O_Style()->addItems({QStringLiteral("Standard.xsl")});
    form.I_Signature()->addItems({QStringLiteral("<no signature>"), signature});
    // The saved file is what gets exported; the editors need only its name, unless the
    // invoice was asked for, which the window holds as after Open.
    if (load)
        form.LoadXML(root + "Data/" + invoiceName);
    form.SetDateiName(invoiceName);
    form.show();
    auto *exportPdf = form.findChild<QAction *>(QStringLiteral("M_ExportPdf"));
    if (!exportPdf)
        return 1;
    const QString baseName = QFileInfo(invoiceName).completeBaseName();
    const QString target = root + "Data/" + baseName + ".pdf";
    const QString chromiumPdf = root + "chromium/" + baseName + ".pdf";

    QList<double> tallyvane;
    QList<double> chrome;
    for (int run = 0; run < runs; ++run) {
        QFile::remove(target);
        QElapsedTimer clock;
        clock.start();
        exportPdf->trigger();
        tallyvane << clock.nsecsElapsed() / 1e9;
        if (!isPdf(target) || messaged) {
            std::fprintf(stderr, "Export PDF wrote no PDF in run %d\n", run + 1);
            return 1;
        }
        idle(2000);

        QDir(root + "chromium/profile").removeRecursively();
        QFile::remove(chromiumPdf);
        QProcess browser;
        browser.setStandardOutputFile(QProcess::nullDevice());
        browser.setStandardErrorFile(QProcess::nullDevice());
        clock.restart();
        browser.start(chromium,
                      {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                       QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--disable-gpu"),
                       QStringLiteral("--user-data-dir=") + root + "chromium/profile",
                       QStringLiteral("--print-to-pdf=") + chromiumPdf,
                       QStringLiteral("file://") + page.value});
        browser.waitForFinished(120'000);
        chrome << clock.nsecsElapsed() / 1e9;
        if (!isPdf(chromiumPdf)) {
            std::fprintf(stderr, "chromium wrote no PDF in run %d\n", run + 1);
            return 1;
        }
        idle(1000);
    }

    std::printf("invoice %s (%lld bytes)%s; PDFs of %lld and %lld bytes\n", qPrintable(invoiceName),
                QFileInfo(root + "Data/" + invoiceName).size(),
                load ? ", opened in the window" : "", QFileInfo(target).size(),
                QFileInfo(chromiumPdf).size());
    std::printf("%-40s median %.3f s  (%s)\n", "Tallyvane Export PDF, all runs", median(tallyvane),
                qPrintable(seconds(tallyvane)));
    std::printf("%-40s %.3f s\n", "  first of the program run", tallyvane.first());
    if (tallyvane.size() > 1)
        std::printf("%-40s median %.3f s\n", "  later ones (engine waiting)",
                    median(tallyvane.mid(1)));
    std::printf("%-40s median %.3f s  (%s)\n", "chromium --print-to-pdf", median(chrome),
                qPrintable(seconds(chrome)));
    std::printf("%-40s %.2f\n", "ratio of the medians", median(tallyvane) / median(chrome));
    return 0;
}
