// The main window with an invoice of 1,000 lines: Open and Save of its file, and a key typed
// into a line's amount while the total follows.
//
//   tallyvane_bench_lines [--runs 9] [--keys 200] [--lines 1000] [--write FILE]
//
// The invoice is made once per run: the example invoice's parties and texts, 998 items
// (product and service texts of 30 to 70 characters; nine in ten with a quantity, a unit and
// a unit price from which the amount is computed, the others a flat amount; 19 % VAT on three
// in four, 7 % on the rest; a description of two lines on every seventh) followed by their two
// VAT lines, the total their sum. A window saves it as Data/Lines1000.xml, so the file is what
// the program writes; --write copies it to FILE for the Show Invoice and Export PDF benches.
//
// Open: LoadXML of that file into a second window (offscreen, shown), then the events it left
// (the e-invoice page's review, the repaint). Save: SaveXML of the loaded invoice over the same
// file. The two alternate, with an idle pause before each. Keys: with the invoice loaded, the
// caret at the start of the first line's amount, "1" and Backspace in turn, each sent with
// QTest::keyClick; its time runs until the key's handling has returned (the total follows
// synchronously) and, separately, until the events it posted are processed too (wall-clock and
// the thread's CPU time). Any message box fails the run. Run a Release build.

#include "document/AmountRules.h"
#include "document/LineSums.h"
#include "platform/Installation.h"
#include "platform/MessageDialog.h"
#include "ui/LineWindow.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <time.h>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// The value below which the given share of the values lie (nearest rank).
double percentile(QList<double> values, double share)
{
    std::sort(values.begin(), values.end());
    if (values.isEmpty())
        return 0;
    const auto rank = qsizetype(share * double(values.size()) + 0.999999);
    return values[std::clamp<qsizetype>(rank - 1, 0, values.size() - 1)];
}

// This thread's CPU time in milliseconds, which other programs on the machine do not stretch.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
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

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char *const Goods[] = {
    "Oak board, oiled, cut to size",
    "Beech dowels, 8 mm, pack of 50",
    "Wall shelf bracket, black steel, heavy duty",
    "Countersunk wood screws 4 x 40, stainless",
    "Hardwax oil, natural, 0.75 l tin",
    "Birch plywood sheet 18 mm, sanded both sides",
    "Drawer runner, full extension, soft close, 450 mm",
    "Cabinet hinge with damper, 110 degrees",
    "Edge banding, oak veneer, 22 mm roll",
    "Sanding discs P120, 125 mm, box of 25",
};
const char *const Services[] = {
    "Fitting on site",
    "Joinery work in the workshop",
    "Measuring and planning the shelving",
    "Delivery with the van, Freiburg area",
    "Removal and disposal of the old counter",
};
const char *const Units[] = {"C62", "H87", "MTR", "KGM"};

QString priceText(int cents, QChar separator)
{
    return QString::number(cents / 100) + separator +
           QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// count items, then a VAT line per rate; the amounts are the program's own computation.
std::vector<tv::LineItem> itemLines(int count, QChar separator)
{
    std::vector<tv::LineItem> lines;
    lines.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        tv::LineItem line;
        const bool service = i % 6 == 5;
        if (service) {
            line.text = QString::fromLatin1(Services[i % std::size(Services)]) +
                        QStringLiteral(", week %1").arg(1 + i % 52);
            line.details.unit = QStringLiteral("HUR");
        } else {
            line.text = QString::fromLatin1(Goods[i % std::size(Goods)]) +
                        QStringLiteral(", item %1").arg(1000 + i);
            line.details.unit = QString::fromLatin1(Units[i % std::size(Units)]);
        }
        line.details.vatRate = i % 4 == 3 ? QStringLiteral("7") : QStringLiteral("19");
        if (i % 7 == 2)
            line.details.description =
                QStringLiteral("Delivered with the order of %1 March; colour as sample %2.\r\n"
                               "Fixings and spare parts are included.")
                    .arg(1 + i % 28)
                    .arg(100 + i % 37);
        if (i % 10 == 9) {
            // A flat amount, no quantity or price.
            line.details.unit.clear();
            line.amount = priceText(5000 + (i * 317) % 40000, separator);
        } else {
            line.details.quantity =
                i % 5 == 0 ? QStringLiteral("%1.5").arg(1 + i % 9) : QString::number(1 + i % 24);
            line.details.unitPrice = priceText(95 + (i * 7919) % 25000, separator);
            line.amount = tv::computedLineAmount(line.details, separator).value_or(QString());
        }
        lines.push_back(line);
    }
    return lines;
}

// A window on the throw-away program folder, with the lists the invoice's choices name.
class Window : public tv::TForm1
{
public:
    explicit Window(const tv::Installation &installation)
    {
        setInstallation(installation);
        O_Style()->addItems({QStringLiteral("Standard.xsl")});
        I_Signature()->addItems(
            {QStringLiteral("<no signature>"), QStringLiteral("example-signature.png")});
    }
};

QString ms(const QList<double> &values)
{
    return QStringLiteral("median %1  p90 %2  max %3  min %4")
        .arg(median(values), 8, 'f', 2)
        .arg(percentile(values, 0.9), 8, 'f', 2)
        .arg(*std::max_element(values.cbegin(), values.cend()), 8, 'f', 2)
        .arg(*std::min_element(values.cbegin(), values.cend()), 8, 'f', 2);
}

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
    const int runs = qMax(1, option("--runs").isEmpty() ? 9 : option("--runs").toInt());
    const int keys = qMax(2, option("--keys").isEmpty() ? 200 : option("--keys").toInt());
    const int lineCount = qMax(10, option("--lines").isEmpty() ? 1000 : option("--lines").toInt());

    // Every box is a failure here: the measured paths are the ones without a question.
    QStringList messages;
    tv::setMessageAnswerer([&messages](const tv::MessageRequest &request) {
        messages << request.text;
        return tv::MessageResult::Cancel;
    });
    const auto noMessages = [&messages](const char *where) {
        if (messages.isEmpty())
            return true;
        std::fprintf(stderr, "%s: a message came: %s\n", where, qPrintable(messages.join("; ")));
        return false;
    };

    QTemporaryDir program;
    if (!program.isValid())
        return 1;
    const QString root = program.path() + QLatin1Char('/');
    for (const char *folder : {"Styles", "Data", "Signatures"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    if (!copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/styles/Standard.xsl"),
              root + "Styles/Standard.xsl") ||
        !copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/signatures/example-signature.png"),
              root + "Signatures/example-signature.png")) {
        std::fprintf(stderr, "the example files are missing\n");
        return 1;
    }
    const tv::Installation installation = tv::Installation::fromProgramFile(root + "Tallyvane");
    const QChar separator = tv::localeDecimalSeparator();
    const QString name = QStringLiteral("Lines%1.xml").arg(lineCount);
    const QString path = root + "Data/" + name;

    // The invoice, written by a window as Save writes it.
    {
        Window writer(installation);
        writer.LoadXML(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/template/Example.xml"));
        tv::InvoiceFields fields = writer.fields();
        fields.setText(tv::Field::I_InvoiceNumber, QStringLiteral("2026-100"));
        fields.setLineItems(itemLines(lineCount - 2, separator));
        tv::followVatLines(fields, separator, false);
        fields.setText(tv::Field::I_Total, tv::linesTotal(fields, separator));
        writer.setFields(fields);
        writer.SetDateiName(name);
        if (!writer.SaveXML(path, false) || !noMessages("writing the invoice"))
            return 1;
    }
    const QByteArray written = bytesOf(path);
    std::printf("invoice %s: %lld bytes, %lld <Pos> elements, total %s\n", qPrintable(name),
                qint64(written.size()), qint64(written.count("<Pos>")),
                qPrintable(QString::fromUtf8(written.mid(written.indexOf("<Total>") + 7, 12))
                               .section(QLatin1Char('<'), 0, 0)));
    if (written.count("<Pos>") != lineCount) {
        std::fprintf(stderr, "the file holds %lld lines, not %d\n", qint64(written.count("<Pos>")),
                     lineCount);
        return 1;
    }
    if (const QString copyTo = option("--write"); !copyTo.isEmpty()) {
        if (!copy(path, copyTo)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(copyTo));
            return 1;
        }
        std::printf("written to %s\n", qPrintable(copyTo));
    }

    Window form(installation);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.SetDateiName(name);

    // Open and Save, alternating, each after an idle pause.
    QList<double> open, openSettled, save;
    bool sameBytes = true;
    for (int run = 0; run < runs; ++run) {
        idle(300);
        QElapsedTimer clock;
        clock.start();
        form.LoadXML(path);
        open << clock.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        openSettled << clock.nsecsElapsed() / 1e6;
        if (form.lineItems().size() != std::size_t(lineCount) || !noMessages("Open"))
            return 1;

        idle(300);
        clock.restart();
        const bool saved = form.SaveXML(path, false);
        save << clock.nsecsElapsed() / 1e6;
        if (!saved || !noMessages("Save"))
            return 1;
        sameBytes = sameBytes && bytesOf(path) == written;
    }

    // Keys into the tenth line's amount, the invoice loaded and its events done: a flat amount
    // (the first nine are quantity times price, which cannot be typed into) of a rated item,
    // so that its VAT line follows each key. The rows scroll to it as the user's keys would.
    form.LoadXML(path);
    idle(300);
    auto *lines = form.findChild<tv::LineWindow *>();
    auto *total = qobject_cast<QLineEdit *>(form.editor(tv::indexOf(tv::Field::I_Total)));
    if (!lines || !total)
        return 1;
    form.activateWindow();
    constexpr int typedLine = 9;
    lines->focusLine(typedLine, true);
    QLineEdit *amount = lines->amountEditor(typedLine - lines->firstShown());
    if (amount->isReadOnly())
        return 1;
    amount->setFocus();
    amount->setCursorPosition(0);
    const QString amountBefore = amount->text();
    const QString totalBefore = total->text();
    QList<double> keyHandled, keySettled, keyCpu;
    for (int key = 0; key < keys; ++key) {
        idle(20);
        const bool digit = key % 2 == 0;
        const double cpuBefore = cpuMs();
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(amount, digit ? Qt::Key_1 : Qt::Key_Backspace);
        keyHandled << clock.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        keySettled << clock.nsecsElapsed() / 1e6;
        keyCpu << cpuMs() - cpuBefore;
        // The key took effect and the total followed it.
        const bool ok = digit ? amount->text() == QLatin1Char('1') + amountBefore &&
                                    total->text() != totalBefore
                              : amount->text() == amountBefore && total->text() == totalBefore;
        if (!ok || !noMessages("typing")) {
            std::fprintf(stderr, "key %d: amount %s, total %s (before %s, %s)\n", key + 1,
                         qPrintable(amount->text()), qPrintable(total->text()),
                         qPrintable(amountBefore), qPrintable(totalBefore));
            return 1;
        }
    }

    std::printf("%d runs of Open and Save, %d keys, milliseconds\n", runs, keys);
    std::printf("%-42s %s\n", "Open (LoadXML)", qPrintable(ms(open)));
    std::printf("%-42s %s\n", "Open, with the events it left", qPrintable(ms(openSettled)));
    std::printf("%-42s %s\n", "Save (SaveXML)", qPrintable(ms(save)));
    std::printf("%-42s %s\n", "key, handled (total followed)", qPrintable(ms(keyHandled)));
    std::printf("%-42s %s\n", "key, with the events it posted", qPrintable(ms(keySettled)));
    std::printf("%-42s %s\n", "  the same, CPU time of the thread", qPrintable(ms(keyCpu)));
    std::printf("Save wrote the bytes it read: %s\n", sameBytes ? "yes" : "no");
    std::printf("Open and Save at most 1 s (median): %s; key below 16 ms (median): %s\n",
                median(openSettled) <= 1000 && median(save) <= 1000 ? "met" : "not met",
                median(keySettled) < 16 ? "met" : "not met");
    for (const auto &[label, values] :
         {std::pair{"open", &openSettled}, std::pair{"save", &save}}) {
        QStringList texts;
        for (double value : *values)
            texts << QString::number(value, 'f', 1);
        std::printf("%s: %s\n", label, qPrintable(texts.join(QLatin1Char(' '))));
    }
    return 0;
}
