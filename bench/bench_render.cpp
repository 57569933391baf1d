// Show Invoice from Ctrl+P to the page handed to the system's opener, against a bare xsltproc
// of the same style sheet and invoice.
//
//   tallyvane_bench_render [--runs 20] [--pause 500] [--invoice FILE] [--load]
//
// The main window runs offscreen on a throw-away program folder with Styles/Standard.xsl and
// the invoice (by default the tests' example invoice) saved as Data/<its name>, named in the
// window; with --load the window opens it first, as a user would have, with the example
// signature in its list and folder. The clock starts when Ctrl+P is sent to the window and
// stops when the opener hook receives the page. "warm" is every Show Invoice after the first
// of a window: it finds the worker that the one before started. "cold" is the first Show
// Invoice of a new window, which starts its worker. Against them,
// `xsltproc --nonet --stringparam ... -o page.html Standard.xsl invoice.xml` with the three
// parameters the worker passes (the payment code, the net amount and the VAT lines' bases,
// worked out from the file as the worker does), started with QProcess and waited for with
// waitForFinished(), as bare as it gets, and once more
// waited for in an event loop, the way the program waits for its worker. The worker alone,
// sent the request by hand, shows what of the path is the worker's.
//
// Each round takes one sample of each, in an order that rotates from round to round, with an
// idle pause before each sample (a user reading the page; the next worker starts meanwhile).
// Prints the medians and the ratios; exits 1 when warm Show Invoice takes more than twice the
// bare xsltproc's median. Run a Release build.

#include "document/AmountRules.h"
#include "document/InvoiceSource.h"
#include "document/InvoiceXml.h"
#include "document/LineSums.h"
#include "paymentcode/EpcPayload.h"
#include "paymentcode/EpcQrCode.h"
#include "platform/Installation.h"
#include "platform/MessageDialog.h"
#include "platform/Shell.h"
#include "render/RenderJob.h"
#include "render/RenderProtocol.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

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

bool copy(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool isPage(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() > 0 && file.read(1) == "<";
}

// The style sheet parameters the worker passes for the invoice file, as xsltproc takes them.
QStringList sheetParameters(const QString &invoice)
{
    QFile file(invoice);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    tv::InvoiceFields fields;
    tv::readInvoiceFields(tv::readInvoiceSource(file.readAll()).document, fields);
    const QChar separator = tv::localeDecimalSeparator();
    const std::optional<QString> payload = tv::epcPayload(fields, separator);
    const tv::VatLineBases bases = tv::vatLineBases(fields, separator);
    return {QStringLiteral("--stringparam"),
            QStringLiteral("qr"),
            payload ? tv::epcQrDataUri(*payload) : QString(),
            QStringLiteral("--stringparam"),
            QStringLiteral("net"),
            bases.net,
            QStringLiteral("--stringparam"),
            QStringLiteral("vatBases"),
            bases.bases};
}

// One window with the saved invoice named in it, opened in it when asked; the opener hook
// stops the clock.
class ShowInvoice
{
public:
    ShowInvoice(const tv::Installation &installation, const QString &invoiceName, bool load)
    {
        m_form.setInstallation(installation);
        m_form.O_Style()->addItems({QStringLiteral("Standard.xsl")});
        m_form.I_Signature()->addItems({QStringLiteral("<no signature>")});
        if (load) {
            m_form.I_Signature()->addItems({QStringLiteral("example-signature.png")});
            m_form.LoadXML(installation.dataDir + invoiceName);
        }
        m_form.SetDateiName(invoiceName);
        m_form.show();
        m_ready = QTest::qWaitForWindowExposed(&m_form);
    }

    bool isReady() const { return m_ready; }

    // Milliseconds from Ctrl+P to the page at the opener; negative when no page came.
    double run()
    {
        // The shortcut reaches the active window only; a closed window leaves none.
        m_form.activateWindow();
        if (!QTest::qWaitForWindowActive(&m_form))
            return -1;
        QString page;
        double at = -1;
        QElapsedTimer clock;
        tv::setOpenHook([&](const QString &path) {
            at = clock.nsecsElapsed() / 1e6;
            page = path;
        });
        clock.start();
        QTest::keyClick(&m_form, Qt::Key_P, Qt::ControlModifier);
        tv::setOpenHook({});
        return isPage(page) ? at : -1;
    }

private:
    tv::TForm1 m_form;
    bool m_ready = false;
};

struct Measure
{
    const char *name;
    std::function<double()> sample; // milliseconds, negative on failure
    QList<double> values;
};

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless told otherwise (xcb under Xvfb adds the X server's round trips).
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
    const QString invoiceSource = option("--invoice").isEmpty()
                                      ? QStringLiteral(TALLYVANE_TEST_DATA "/example-invoice.xml")
                                      : option("--invoice");
    const bool load = arguments.contains(QStringLiteral("--load"));
    // A question or warning would change what is measured.
    bool messaged = false;
    tv::setMessageAnswerer([&messaged](const tv::MessageRequest &request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        messaged = true;
        return tv::MessageResult::Cancel;
    });

    QTemporaryDir program;
    if (!program.isValid())
        return 1;
    const QString root = program.path() + QLatin1Char('/');
    for (const char *folder : {"Styles", "Data", "Signatures", "out"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    const QString invoiceName = QFileInfo(invoiceSource).fileName();
    const QString invoice = root + QStringLiteral("Data/") + invoiceName;
    const QString styleSheet = root + QStringLiteral("Styles/Standard.xsl");
    if (!copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/styles/Standard.xsl"), styleSheet) ||
        !copy(invoiceSource, invoice) ||
        !copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/signatures/example-signature.png"),
              root + QStringLiteral("Signatures/example-signature.png"))) {
        std::fprintf(stderr, "the style sheet or the invoice is missing\n");
        return 1;
    }
    tv::Installation installation = tv::Installation::fromProgramFile(root + "Tallyvane");
    installation.renderWorker = QStringLiteral(TALLYVANE_RENDER_WORKER);

    // The window of the warm runs; its first Show Invoice starts the worker the next one takes.
    ShowInvoice warm(installation, invoiceName, load);
    if (!warm.isReady() || warm.run() < 0 || messaged) {
        std::fprintf(stderr, "Ctrl+P handed no page to the opener\n");
        return 1;
    }

    const QStringList xsltprocArguments =
        QStringList{QStringLiteral("--nonet")} + sheetParameters(invoice) +
        QStringList{QStringLiteral("-o"), root + QStringLiteral("out/xsltproc.html"), styleSheet,
                    invoice};
    const auto xsltprocPage = [&] { return isPage(root + QStringLiteral("out/xsltproc.html")); };
    // The request Show Invoice sends, for the worker alone.
    const QByteArray request = tv::renderprotocol::requestLine(
        tv::PageRequest{invoice, installation.styleDir, root + QStringLiteral("out/worker.html")});
    const auto workerPage = [&] { return isPage(root + QStringLiteral("out/worker.html")); };
    std::unique_ptr<QProcess> waitingWorker;

    QList<Measure> measures{
        {"Show Invoice, warm", [&] { return warm.run(); }, {}},
        {"Show Invoice, cold (new window)",
         [&] {
             ShowInvoice cold(installation, invoiceName, load);
             if (!cold.isReady())
                 return -1.0;
             idle(pause);
             return cold.run();
         },
         {}},
        {"xsltproc, waitForFinished",
         [&] {
             QFile::remove(root + QStringLiteral("out/xsltproc.html"));
             QElapsedTimer clock;
             clock.start();
             QProcess process;
             process.start(QStringLiteral(TALLYVANE_XSLTPROC), xsltprocArguments);
             const bool ok = process.waitForFinished(30'000) && process.exitCode() == 0;
             const double ms = clock.nsecsElapsed() / 1e6;
             return ok && xsltprocPage() ? ms : -1;
         },
         {}},
        {"xsltproc, event loop",
         [&] {
             QFile::remove(root + QStringLiteral("out/xsltproc.html"));
             QElapsedTimer clock;
             clock.start();
             QProcess process;
             QEventLoop loop;
             QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
             process.start(QStringLiteral(TALLYVANE_XSLTPROC), xsltprocArguments);
             loop.exec();
             const double ms = clock.nsecsElapsed() / 1e6;
             return process.exitCode() == 0 && xsltprocPage() ? ms : -1;
         },
         {}},
        {"worker alone, waiting (request to exit)",
         [&] {
             QFile::remove(root + QStringLiteral("out/worker.html"));
             if (!waitingWorker) {
                 waitingWorker.reset(tv::startRenderWorker(installation, {}, nullptr));
                 idle(pause);
             }
             QElapsedTimer clock;
             clock.start();
             waitingWorker->write(request);
             waitingWorker->closeWriteChannel();
             const bool ok =
                 waitingWorker->waitForFinished(30'000) && waitingWorker->exitCode() == 0;
             const double ms = clock.nsecsElapsed() / 1e6;
             waitingWorker.reset(tv::startRenderWorker(installation, {}, nullptr));
             return ok && workerPage() ? ms : -1;
         },
         {}},
        {"worker alone, started (start to exit)",
         [&] {
             QFile::remove(root + QStringLiteral("out/worker.html"));
             QElapsedTimer clock;
             clock.start();
             std::unique_ptr<QProcess> worker(tv::startRenderWorker(installation, {}, nullptr));
             worker->write(request);
             worker->closeWriteChannel();
             const bool ok = worker->waitForFinished(30'000) && worker->exitCode() == 0;
             const double ms = clock.nsecsElapsed() / 1e6;
             return ok && workerPage() ? ms : -1;
         },
         {}},
    };

    for (int round = 0; round < runs; ++round) {
        for (qsizetype i = 0; i < measures.size(); ++i) {
            Measure &measure = measures[(round + i) % measures.size()];
            idle(pause);
            const double ms = measure.sample();
            if (ms < 0 || messaged) {
                std::fprintf(stderr, "%s failed in round %d\n", measure.name, round + 1);
                return 1;
            }
            measure.values << ms;
        }
    }

    // End of input ends the waiting worker quietly.
    if (waitingWorker) {
        waitingWorker->closeWriteChannel();
        waitingWorker->waitForFinished(30'000);
    }

    std::printf("%d rounds, %d ms pause before each sample, invoice %s (%lld bytes)%s\n", runs,
                pause, qPrintable(invoiceName), QFileInfo(invoice).size(),
                load ? ", opened in the window" : "");
    std::printf("%-42s %8s %8s %8s %8s\n", "", "median", "p25", "p75", "min");
    for (const Measure &measure : measures)
        std::printf("%-42s %8.2f %8.2f %8.2f %8.2f\n", measure.name, median(measure.values),
                    quartile(measure.values, 1), quartile(measure.values, 3),
                    *std::min_element(measure.values.cbegin(), measure.values.cend()));
    const double bare = median(measures[2].values);
    const double warmRatio = median(measures[0].values) / bare;
    std::printf("ratio Show Invoice warm / xsltproc: %.2f (goal: at most 2)\n", warmRatio);
    std::printf("ratio Show Invoice cold / xsltproc: %.2f\n", median(measures[1].values) / bare);
    for (const Measure &measure : measures) {
        QStringList texts;
        for (double value : measure.values)
            texts << QString::number(value, 'f', 1);
        std::printf("%s: %s\n", measure.name, qPrintable(texts.join(QLatin1Char(' '))));
    }
    return warmRatio <= 2 ? 0 : 1;
}
