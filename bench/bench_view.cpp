// View E-Invoice from the command to the page handed to the system's opener, with the warm
// render worker, against a bare xsltproc of the same view sheet on the same XML.
//
//   tallyvane_bench_view [--runs 20] [--pause 500] [--invoice FILE] [--sheets FOLDER]
//
// By default the largest of the official examples (tests/data/einvoice/examples), and the
// view sheets of data/viewstyles when they are there, else the tests' stand-ins
// (tests/data/render/viewstyles), copied into a throw-away program folder's ViewStyles/. The
// command runs as the menu runs it (OutputCommands::viewEInvoice) with the tests' stand-ins for
// the window and its editors, the file dialog answered at once. The clock starts at the
// command and stops when the opener hook receives the page. Every sample after the first
// finds the worker that the one before started (warm). Against it:
// `xsltproc --nonet --stringparam ... -o page.html <sheet> <invoice>` started with QProcess
// and waited for with waitForFinished(). The two alternate, in turn order, after an idle
// pause. Prints the medians and the ratio; exits 1 when the view takes more than twice the
// bare xsltproc's median. Run a Release build.

#include "operations/DocumentCommands.h"
#include "operations/OutputCommands.h"
#include "platform/Shell.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

double quartile(QList<double> values, int which)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[(values.size() - 1) * which / 4];
}

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool isPage(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() > 0 && file.read(1) == "<";
}

QString largestExample()
{
    const QFileInfoList files =
        QDir(QStringLiteral(TALLYVANE_SOURCE_DIR "/tests/data/einvoice/examples"))
            .entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Size);
    return files.isEmpty() ? QString() : files.constFirst().absoluteFilePath();
}

struct Measure
{
    const char *name;
    std::function<double()> sample; // milliseconds, negative on failure
    QList<double> values;
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const auto option = [&arguments](const char *name) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at > 0 ? arguments.value(at + 1) : QString();
    };
    const int runs = qMax(1, option("--runs").isEmpty() ? 20 : option("--runs").toInt());
    const int pause = qMax(0, option("--pause").isEmpty() ? 500 : option("--pause").toInt());
    const QString invoiceSource =
        option("--invoice").isEmpty() ? largestExample() : option("--invoice");
    QString sheets = option("--sheets");
    if (sheets.isEmpty())
        sheets = QFileInfo::exists(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/viewstyles/cii.xsl"))
                     ? QStringLiteral(TALLYVANE_SOURCE_DIR "/data/viewstyles")
                     : QStringLiteral(TALLYVANE_SOURCE_DIR "/tests/data/render/viewstyles");

    tv::TempProgramFolder folder;
    if (!folder.isValid() || invoiceSource.isEmpty())
        return 1;
    for (const QFileInfo &sheet :
         QDir(sheets).entryInfoList({QStringLiteral("*.xsl")}, QDir::Files)) {
        QFile file(sheet.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        folder.putFile(QStringLiteral("ViewStyles/") + sheet.fileName(), file.readAll());
    }
    const QString invoice =
        folder.path(QStringLiteral("Received/") + QFileInfo(invoiceSource).fileName());
    QDir().mkpath(QFileInfo(invoice).absolutePath());
    QDir().mkpath(folder.path(QStringLiteral("out")));
    if (!QFile::copy(invoiceSource, invoice)) {
        std::fprintf(stderr, "the invoice %s is missing\n", qPrintable(invoiceSource));
        return 1;
    }
    // The sheet the worker picks for it, by its root.
    QFile probe(invoice);
    probe.open(QIODevice::ReadOnly);
    const QString sheet =
        folder.path(QStringLiteral("ViewStyles/")) +
        (probe.read(4096).contains("CrossIndustryInvoice") ? QStringLiteral("cii.xsl")
                                                           : QStringLiteral("ubl.xsl"));

    const tv::Installation installation = folder.installation();
    tv::FakeEditors editors;
    tv::FakeCommandWindow window;
    window.receivedName = tv::answering(invoice);
    tv::DocumentCommands document(editors, window, installation);
    tv::OutputCommands commands(editors, window, installation, document);
    const tv::ViewLocale locale = tv::ViewLocale::of(QLocale());

    const auto view = [&] {
        QString page;
        double at = -1;
        QElapsedTimer clock;
        tv::setOpenHook([&](const QString &path) {
            at = clock.nsecsElapsed() / 1e6;
            page = path;
        });
        clock.start();
        commands.viewEInvoice();
        tv::setOpenHook({});
        return isPage(page) ? at : -1;
    };
    // The first view starts the worker that the next one takes.
    if (view() < 0) {
        std::fprintf(stderr, "View E-Invoice handed no page to the opener\n");
        return 1;
    }

    const QString xsltprocPage = folder.path(QStringLiteral("out/xsltproc.html"));
    QStringList xsltprocArguments{QStringLiteral("--nonet")};
    const QList<std::pair<QString, QString>> parameters{
        {"lang", locale.language},
        {"dateOrder", locale.dateOrder},
        {"dateSeparator", QString(locale.dateSeparator)},
        {"decimalSeparator", QString(locale.decimalSeparator)},
        {"groupSeparator", QString(locale.groupSeparator)},
        {"fileName", QFileInfo(invoice).fileName()},
        {"embeddedName", QString()}};
    for (const auto &[name, value] : parameters)
        xsltprocArguments << QStringLiteral("--stringparam") << name << value;
    xsltprocArguments << QStringLiteral("-o") << xsltprocPage << sheet << invoice;

    QList<Measure> measures{
        {"View E-Invoice, warm", view, {}},
        {"xsltproc, waitForFinished",
         [&] {
             QFile::remove(xsltprocPage);
             QElapsedTimer clock;
             clock.start();
             QProcess process;
             process.start(QStringLiteral(TALLYVANE_XSLTPROC), xsltprocArguments);
             const bool ok = process.waitForFinished(30'000) && process.exitCode() == 0;
             const double ms = clock.nsecsElapsed() / 1e6;
             return ok && isPage(xsltprocPage) ? ms : -1;
         },
         {}},
    };
    for (int round = 0; round < runs; ++round) {
        for (qsizetype i = 0; i < measures.size(); ++i) {
            Measure &measure = measures[(round + i) % measures.size()];
            idle(pause);
            const double ms = measure.sample();
            if (ms < 0) {
                std::fprintf(stderr, "%s failed in round %d\n", measure.name, round + 1);
                return 1;
            }
            measure.values << ms;
        }
    }

    std::printf("%d rounds, %d ms pause before each sample, invoice %s (%lld bytes), sheet %s\n",
                runs, pause, qPrintable(QFileInfo(invoice).fileName()), QFileInfo(invoice).size(),
                qPrintable(QDir::cleanPath(sheets)));
    std::printf("%-30s %8s %8s %8s %8s\n", "", "median", "p25", "p75", "min");
    for (const Measure &measure : measures)
        std::printf("%-30s %8.2f %8.2f %8.2f %8.2f\n", measure.name, median(measure.values),
                    quartile(measure.values, 1), quartile(measure.values, 3),
                    *std::min_element(measure.values.cbegin(), measure.values.cend()));
    const double ratio = median(measures[0].values) / median(measures[1].values);
    std::printf("ratio View E-Invoice warm / xsltproc: %.2f (goal: at most 2)\n", ratio);
    return ratio <= 2 ? 0 : 1;
}
