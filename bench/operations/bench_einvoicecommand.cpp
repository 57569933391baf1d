// Export E-Invoice against Export PDF, both through the output commands as the menu runs
// them, for the same saved invoice in the same run: from the command's start to the file in place,
// with the dialog answered at once. Export E-Invoice adds the check and the CII XML, and the
// engine's PDF/A-3b with the XML embedded.
//
//   tallyvane_bench_einvoicecommand [--runs 10]
//
// A throw-away program folder with the bundled Standard.xsl and the tests' sample e-invoice
// (two items at 19 % and the VAT line), saved as Data/bench.xml. The render worker and the
// PDF engine wait between commands (one second idle before each, as after a first PDF); the
// kinds alternate, each pair in turn order, so that a drift of the machine falls on both; a
// first Export PDF, not counted, starts the engines.

#include "einvoice/SampleInvoice.h"
#include "operations/DocumentCommands.h"
#include "operations/OutputCommands.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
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

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString seconds(const QList<double> &values)
{
    QStringList texts;
    for (double value : values)
        texts << QString::number(value, 'f', 3);
    return texts.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    int runs = 10;
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--runs")); at > 0)
        runs = qMax(1, arguments.value(at + 1).toInt());

    tv::TempProgramFolder folder;
    QFile sheet(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/styles/Standard.xsl"));
    if (!folder.isValid() || !sheet.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the program folder or Standard.xsl is missing\n");
        return 1;
    }
    folder.putStyle(QStringLiteral("Standard.xsl"), sheet.readAll());
    QDir().mkpath(folder.programDir() + "out");
    const tv::Installation installation = folder.installation();
    tv::FakeEditors editors;
    tv::FakeCommandWindow window;
    tv::DocumentCommands document(editors, window, installation);
    tv::OutputCommands commands(editors, window, installation, document);
    editors.values = tv::sampleInvoice();
    editors.values.setText(tv::Field::O_Style, QStringLiteral("Standard.xsl"));
    if (!document.save(folder.dataDir() + "bench.xml", false)) {
        std::fprintf(stderr, "the invoice was not saved\n");
        return 1;
    }
    editors.dateiName = QStringLiteral("bench.xml");
    const QString plainTarget = folder.programDir() + "out/bench.pdf";
    const QString eInvoiceTarget = folder.programDir() + "E-Invoices/bench.pdf";
    window.pdfName = tv::answering(plainTarget);
    window.eInvoiceName = tv::answering(eInvoiceTarget);
    tv::ScriptedMessages messages;

    // Not counted: the first command of a run starts both engines.
    commands.exportPdf();
    if (!messages.texts().isEmpty() || !QFile::exists(plainTarget)) {
        std::fprintf(stderr, "the first export failed\n");
        return 1;
    }
    QList<double> plain, eInvoice;
    for (int run = 0; run < runs; ++run) {
        for (const bool hybrid : {run % 2 == 0, run % 2 != 0}) {
            const QString target = hybrid ? eInvoiceTarget : plainTarget;
            QFile::remove(target);
            // The engines are ready again, as for a later export.
            idle(1000);
            QElapsedTimer clock;
            clock.start();
            if (hybrid)
                commands.exportEInvoice();
            else
                commands.exportPdf();
            const double elapsed = clock.nsecsElapsed() / 1e9;
            if (!messages.texts().isEmpty() || !QFile::exists(target)) {
                std::fprintf(stderr, "the export failed: %s\n",
                             qPrintable(messages.texts().join(u'\n')));
                return 1;
            }
            (hybrid ? eInvoice : plain) << elapsed;
        }
    }
    std::printf("Export PDF and Export E-Invoice through the output commands, %d pairs\n", runs);
    std::printf("  %-30s median %.3f s  (%s)\n", "Export PDF", median(plain),
                qPrintable(seconds(plain)));
    std::printf("  %-30s median %.3f s  (%s)\n", "Export E-Invoice (Factur-X)", median(eInvoice),
                qPrintable(seconds(eInvoice)));
    std::printf("  %-30s %.2f\n", "ratio of the medians", median(eInvoice) / median(plain));
    QList<double> pairs;
    for (qsizetype i = 0; i < qMin(plain.size(), eInvoice.size()); ++i)
        pairs << eInvoice[i] / plain[i];
    std::printf("  %-30s %.2f\n", "median of the pairs' ratios", median(pairs));
    return 0;
}
