// The printed invoice as the program makes it: the bundled style sheets through the render
// worker, the page through the PDF engine, and the PDF measured with pdftotext -bbox. The
// customer's address in the DIN 5008 window (form B: 20 mm from the left, 45 mm from the
// top, 85 x 45 mm), the return line on one line, the information block inside the right
// margin, what a page break may not separate, and the amounts in their column when the items
// have quantities.
#include "pdf/PdfJob.h"
#include "platform/WaitForJob.h"
#include "render/RenderJob.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace tv;

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;
// The window of the envelope, in points from the page's top left.
constexpr double windowLeft = 20 * pointsPerMm;
constexpr double windowRight = 105 * pointsPerMm;
constexpr double windowTop = 45 * pointsPerMm;
constexpr double windowBottom = 90 * pointsPerMm;
// The text's right margin, 20 mm from the edge of the A4 page.
constexpr double rightMargin = 190 * pointsPerMm;
// pdftotext's box of a word in DejaVu Sans is 1.163 em high: 9.30 pt at 8 pt.
constexpr double eightPointBox = 9.30;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sourceFile(const char *relative)
{
    return QStringLiteral(TALLYVANE_SOURCE_DIR "/") + QLatin1String(relative);
}

struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of every page, with their boxes in points from the page's top left.
QList<QList<Word>> pagesOf(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForStarted()) {
        qWarning("pdftotext is missing: scripts/install-deps.sh installs poppler-utils");
        return {};
    }
    process.waitForFinished(60'000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<QList<Word>> pages;
    const QStringList parts = html.split(QStringLiteral("<page "));
    for (const QString &part : parts.mid(1)) {
        QList<Word> words;
        for (auto it = word.globalMatch(part); it.hasNext();) {
            const auto match = it.next();
            QString text = match.captured(5);
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            words.append({text, match.captured(1).toDouble(), match.captured(2).toDouble(),
                          match.captured(3).toDouble(), match.captured(4).toDouble()});
        }
        pages.append(words);
    }
    return pages;
}

// Words on one line: the same top within half a point, left to right.
QList<QList<Word>> linesOf(QList<Word> words)
{
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        return qAbs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    QList<QList<Word>> lines;
    for (const Word &w : words) {
        if (lines.isEmpty() || qAbs(lines.last().first().yMin - w.yMin) > 0.5)
            lines.append(QList<Word>());
        lines.last().append(w);
    }
    return lines;
}

QString textOf(const QList<Word> &line)
{
    QStringList texts;
    for (const Word &w : line)
        texts << w.text;
    return texts.join(QLatin1Char(' '));
}

// The page of the first word that is text, or 0.
int pageOf(const QList<QList<Word>> &pages, const QString &text)
{
    for (int page = 0; page < pages.size(); ++page) {
        for (const Word &w : pages[page]) {
            if (w.text == text)
                return page + 1;
        }
    }
    return 0;
}

QByteArray element(const char *name, const QString &value)
{
    return "<" + QByteArray(name) + ">" + value.toHtmlEscaped().toUtf8() + "</" + name + ">";
}

QByteArray elements(const char *name, const QStringList &values)
{
    QByteArray bytes;
    for (const QString &value : values)
        bytes += element(name, value);
    return bytes;
}

struct Address
{
    QString salutation;
    QStringList names;
    QStringList streets;
    QString zip, city, state, country;
};

// The shipped example invoice with another customer.
QByteArray withCustomer(QByteArray invoice, const Address &address)
{
    const qsizetype from = invoice.indexOf("<Customer>");
    const qsizetype to = invoice.indexOf("</Customer>");
    const QByteArray customer = "<Customer>" + element("Salutation", address.salutation) +
                                elements("Name", address.names) +
                                elements("Street", address.streets) + element("ZIP", address.zip) +
                                element("City", address.city) + element("State", address.state) +
                                element("Country", address.country) + "<ATU/>";
    return invoice.replace(from, to - from, customer);
}

QByteArray replaced(QByteArray invoice, const QByteArray &name, const QByteArray &value)
{
    const qsizetype from = invoice.indexOf("<" + name + ">");
    const qsizetype to = invoice.indexOf("</" + name + ">");
    return invoice.replace(from, to - from, "<" + name + ">" + value);
}

QByteArray numberedLines(const QString &text, int count)
{
    QStringList lines;
    for (int number = 1; number <= count; ++number)
        lines << text.arg(number);
    return lines.join(QLatin1Char('\n')).toUtf8();
}

} // namespace

Q_DECLARE_METATYPE(Address)

class TestInvoicePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addressInTheWindow_data();
    void addressInTheWindow();
    void informationInsideTheMargin_data();
    void informationInsideTheMargin();
    void openingKeepsWithTheItems_data();
    void openingKeepsWithTheItems();
    void closingKeepsWithTheText_data();
    void closingKeepsWithTheText();
    void amountsStayWithQuantities_data();
    void amountsStayWithQuantities();

private:
    // The words of each page of the PDF that Export PDF makes of the invoice; empty when the
    // worker or the engine failed (the reason goes to the log).
    QList<QList<Word>> printed(const QByteArray &invoice,
                               const QString &sheet = QStringLiteral("Standard.xsl"));

    TempProgramFolder m_folder;
    QByteArray m_example;
};

void TestInvoicePage::initTestCase()
{
    QVERIFY(m_folder.isValid());
    for (const char *sheet : {"Standard.xsl", "Standard-Deutsch.xsl"}) {
        const QByteArray bytes = readFile(sourceFile("data/styles/") + QLatin1String(sheet));
        QVERIFY(!bytes.isEmpty());
        m_folder.putStyle(QLatin1String(sheet), bytes);
    }
    const QByteArray signature = readFile(sourceFile("data/signatures/example-signature.png"));
    QVERIFY(!signature.isEmpty());
    m_folder.putSignature(QStringLiteral("example-signature.png"), signature);
    m_example = readFile(sourceFile("data/template/Example.xml"));
    QVERIFY(m_example.contains("<Customer>"));
}

QList<QList<Word>> TestInvoicePage::printed(const QByteArray &invoice, const QString &sheet)
{
    const Installation installation = m_folder.installation();
    m_folder.putData(QStringLiteral("letter.xml"), invoice);
    const QString path = m_folder.dataDir() + QStringLiteral("letter.xml");
    RenderJob render(PageRequest{path,
                                 m_folder.styleDir(),
                                 pagePathIn(m_folder.path(QStringLiteral("out")), path),
                                 {QStringLiteral("example-signature.png")},
                                 sheet},
                     installation);
    const JobResult page = waitForJob(render);
    if (!page.ok()) {
        qWarning("render: %s", qPrintable(page.error));
        return {};
    }
    PdfJob pdf(
        {page.value,
         m_folder.path(QStringLiteral("out")),
         {m_folder.styleDir(), m_folder.signatureDir(), QFileInfo(page.value).absolutePath()}},
        installation);
    const JobResult made = waitForJob(pdf);
    if (!made.ok()) {
        qWarning("PDF: %s", qPrintable(made.error));
        return {};
    }
    const QList<QList<Word>> pages = pagesOf(made.value);
    QFile::remove(made.value);
    return pages;
}

void TestInvoicePage::addressInTheWindow_data()
{
    QTest::addColumn<Address>("address");
    QTest::addColumn<QStringList>("issuerStreets");
    // The return line, then the address lines, top to bottom.
    QTest::addColumn<QStringList>("lines");

    const QStringList street{"Werkstattweg 7"};
    // 64 characters: at the smaller size, with the street.
    const QString returnLine =
        QStringLiteral("Lindenholz Joinery, Anna Lindner, Werkstattweg 7, 79098 Freiburg");
    QTest::newRow("six lines, the salutation opens the letter")
        << Address{"Dear Ms Keller,",
                   {"Caf\u00E9 Morgenrot", "Attn. Lena Keller"},
                   {"Marktplatz 12", "Hinterhaus"},
                   "79098",
                   "Freiburg",
                   "",
                   "Deutschland"}
        << street
        << QStringList{returnLine,   "Caf\u00E9 Morgenrot", "Attn. Lena Keller", "Marktplatz 12",
                       "Hinterhaus", "79098 Freiburg",      "Deutschland"};
    QTest::newRow("salutation in the note zone")
        << Address{"Firma", {"Lindner GmbH"}, {"Leopoldstra\u00DFe 244"},
                   "80802", "M\u00FCnchen",   "",
                   ""}
        << street
        << QStringList{returnLine, "Firma", "Lindner GmbH", "Leopoldstra\u00DFe 244",
                       "80802 M\u00FCnchen"};
    // The letter that once lost its last two lines.
    QTest::newRow("nine lines") << Address{"Firma",
                                           {"Lindner & Partner", "Ingenieurgesellschaft mbH",
                                            "z. Hd. Frau Keller"},
                                           {"Leopoldstra\u00DFe 244", "Aufgang C, 3. OG"},
                                           "80802",
                                           "M\u00FCnchen",
                                           "Bayern",
                                           "Deutschland"}
                                << street
                                << QStringList{returnLine,
                                               "Firma",
                                               "Lindner & Partner",
                                               "Ingenieurgesellschaft mbH",
                                               "z. Hd. Frau Keller",
                                               "Leopoldstra\u00DFe 244",
                                               "Aufgang C, 3. OG",
                                               "80802 M\u00FCnchen",
                                               "Bayern",
                                               "Deutschland"};
    // The program refuses to print it; the window shows the nine that the warning does not
    // name.
    QTest::newRow("ten lines: nine in the window")
        << Address{"Firma",
                   {"Lindner & Partner", "Ingenieurgesellschaft mbH", "z. Hd. Frau Keller",
                    "Einkauf"},
                   {"Leopoldstra\u00DFe 244", "Aufgang C, 3. OG"},
                   "80802",
                   "M\u00FCnchen",
                   "Bayern",
                   "Deutschland"}
        << street << QStringList{returnLine,
                                 "Firma",
                                 "Lindner & Partner",
                                 "Ingenieurgesellschaft mbH",
                                 "z. Hd. Frau Keller",
                                 "Einkauf",
                                 "Leopoldstra\u00DFe 244",
                                 "Aufgang C, 3. OG",
                                 "80802 M\u00FCnchen",
                                 "Bayern"};
    QTest::newRow("United States") << Address{"Mr",
                                              {"Acme Corp.", "Purchasing"},
                                              {"1600 Main Street"},
                                              "62704",
                                              "Springfield",
                                              "IL",
                                              "USA"}
                                   << street << QStringList{returnLine,
                                                            "Mr",
                                                            "Acme Corp.",
                                                            "Purchasing",
                                                            "1600 Main Street",
                                                            "Springfield, IL 62704",
                                                            "USA"};
    QTest::newRow("Canada")
        << Address{"", {"Maple Ltd."}, {"24 Sussex Drive"}, "K1M 1M4", "Ottawa", "ON", "Canada"}
        << street
        << QStringList{returnLine, "Maple Ltd.", "24 Sussex Drive", "Ottawa, ON K1M 1M4", "Canada"};
    QTest::newRow("United Kingdom")
        << Address{"", {"John Smith"},  {"10 Downing Street"}, "SW1A 2AA", "London",
                   "", "United Kingdom"}
        << street << QStringList{returnLine, "John Smith", "10 Downing Street",
                                 "London",   "SW1A 2AA",   "United Kingdom"};
    QTest::newRow("Germany, the state below the city")
        << Address{"",       {"Lindner GmbH"}, {"Leopoldstra\u00DFe 244"}, "80802", "M\u00FCnchen",
                   "Bayern", "Germany"}
        << street << QStringList{returnLine,           "Lindner GmbH", "Leopoldstra\u00DFe 244",
                                 "80802 M\u00FCnchen", "Bayern",       "Germany"};
    // Too long for the window even at the smaller size: the street is left out.
    QTest::newRow("long return line: one line without the street")
        << Address{"Firma", {"Lindner GmbH"}, {"Leopoldstra\u00DFe 244"},
                   "80802", "M\u00FCnchen",   "",
                   ""}
        << QStringList{"Werkstattweg 7", "Hinterhof, Geb\u00E4ude B, 2. Stock"}
        << QStringList{"Lindenholz Joinery, Anna Lindner, 79098 Freiburg", "Firma", "Lindner GmbH",
                       "Leopoldstra\u00DFe 244", "80802 M\u00FCnchen"};
}

void TestInvoicePage::addressInTheWindow()
{
    QFETCH(Address, address);
    QFETCH(QStringList, issuerStreets);
    QFETCH(QStringList, lines);

    QByteArray invoice = withCustomer(m_example, address);
    const qsizetype street = invoice.indexOf("<Street>Werkstattweg 7</Street>");
    QVERIFY(street > 0);
    invoice.replace(street, qstrlen("<Street>Werkstattweg 7</Street>"),
                    elements("Street", issuerStreets));
    const QList<QList<Word>> pages = printed(invoice);
    QVERIFY(!pages.isEmpty());

    // Everything between the letterhead and the letter's text, left of the information block.
    QList<Word> window;
    for (const Word &w : pages.first()) {
        if (w.xMin < 120 * pointsPerMm && w.yMin > 44 * pointsPerMm && w.yMax < 97 * pointsPerMm)
            window.append(w);
    }
    const QList<QList<Word>> printedLines = linesOf(window);
    QStringList texts;
    for (const QList<Word> &line : printedLines)
        texts << textOf(line);
    QCOMPARE(texts, lines);

    for (const Word &w : window) {
        const QString where = QStringLiteral("%1 at %2,%3 .. %4,%5")
                                  .arg(w.text)
                                  .arg(w.xMin)
                                  .arg(w.yMin)
                                  .arg(w.xMax)
                                  .arg(w.yMax);
        QVERIFY2(w.xMin >= windowLeft && w.xMax <= windowRight, qPrintable(where));
        QVERIFY2(w.yMin >= windowTop && w.yMax <= windowBottom, qPrintable(where));
    }
    // The address, not the return line, is never under 8 pt.
    for (const QList<Word> &line : printedLines.mid(1)) {
        for (const Word &w : line)
            QVERIFY2(w.yMax - w.yMin >= eightPointBox, qPrintable(textOf(line)));
    }
}

void TestInvoicePage::informationInsideTheMargin_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("English") << "Standard.xsl";
    QTest::newRow("German") << "Standard-Deutsch.xsl";
}

void TestInvoicePage::informationInsideTheMargin()
{
    QFETCH(QString, sheet);
    const QString email =
        QStringLiteral("anna.lindner-accounting.department@lindenholz-joinery-freiburg.example");
    const QByteArray invoice = replaced(m_example, "Email", email.toUtf8());
    QVERIFY(invoice.contains(email.toUtf8()));
    const QList<QList<Word>> pages = printed(invoice, sheet);
    QVERIFY(!pages.isEmpty());

    QString block;
    for (const Word &w : pages.first()) {
        if (w.xMin < 124 * pointsPerMm || w.yMin < 49 * pointsPerMm || w.yMax > 95 * pointsPerMm)
            continue;
        QVERIFY2(
            w.xMax <= rightMargin,
            qPrintable(QStringLiteral("%1 ends at %2 mm").arg(w.text).arg(w.xMax / pointsPerMm)));
        block += w.text;
    }
    // All of it is there, on lines of its own.
    QVERIFY2(block.contains(email), qPrintable(block));
    QVERIFY2(block.contains(QStringLiteral("+49761555")), qPrintable(block));
}

void TestInvoicePage::openingKeepsWithTheItems_data()
{
    QTest::addColumn<int>("subjectLines");
    // Without the rule the opening ended page one at 26 and 27 lines, its items on page two.
    for (int lines = 25; lines <= 28; ++lines)
        QTest::addRow("subject of %d lines", lines) << lines;
}

void TestInvoicePage::openingKeepsWithTheItems()
{
    QFETCH(int, subjectLines);
    const QList<QList<Word>> pages = printed(replaced(
        m_example, "Subject",
        numberedLines(QStringLiteral("Line L%1 of the work done this month"), subjectLines)));
    QVERIFY(pages.size() >= 2);
    const int opening = pageOf(pages, QStringLiteral("Keller,"));
    QVERIFY(opening > 0);
    // The first item row.
    QCOMPARE(pageOf(pages, QStringLiteral("counter,")), opening);
    // And at least the subject's last line with it.
    QCOMPARE(pageOf(pages, QStringLiteral("L%1").arg(subjectLines)), opening);
}

void TestInvoicePage::closingKeepsWithTheText_data()
{
    QTest::addColumn<int>("commentLines");
    // Without the rule the greeting and signature stood alone on page two.
    for (int lines = 2; lines <= 5; ++lines)
        QTest::addRow("comment of %d lines", lines) << lines;
}

void TestInvoicePage::closingKeepsWithTheText()
{
    QFETCH(int, commentLines);
    const QList<QList<Word>> pages = printed(replaced(
        m_example, "Comment",
        numberedLines(QStringLiteral("Note N%1 on the work done this month"), commentLines)));
    QCOMPARE(pages.size(), 2);
    const int greeting = pageOf(pages, QStringLiteral("regards"));
    QCOMPARE(greeting, 2);
    // The comment's last line goes with it.
    QCOMPARE(pageOf(pages, QStringLiteral("N%1").arg(commentLines)), greeting);
}

void TestInvoicePage::amountsStayWithQuantities_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("fitting"); // the third item's line as printed

    QTest::newRow("English") << "Standard.xsl"
                             << QStringList{"3",     "14", "hours", "Fitting,", "14",
                                            "hours", "at", "58.00", "812.00",   "EUR"};
    QTest::newRow("German") << "Standard-Deutsch.xsl"
                            << QStringList{"3",     "14", "Std.",  "Fitting,", "14",
                                           "hours", "at", "58.00", "812.00",   "EUR"};
}

// The example with quantities and a delivery date: each amount ends where it ends without
// them, and the quantity stands on its item's line before the text.
void TestInvoicePage::amountsStayWithQuantities()
{
    QFETCH(QString, sheet);
    QFETCH(QStringList, fitting);

    QByteArray invoice = m_example;
    for (const char *amount : {"2480.00", "860.00", "812.00"}) {
        const QByteArray element = "<Amount>" + QByteArray(amount) + "</Amount>";
        QVERIFY(invoice.contains(element));
        invoice.replace(element, element + "<Quantity>14</Quantity><Unit>HUR</Unit>");
    }
    invoice.replace("</Signature>", "</Signature><EInvoice><DeliveryDate>2026-12-05"
                                    "</DeliveryDate></EInvoice>");
    const QList<QList<Word>> plain = printed(m_example, sheet);
    const QList<QList<Word>> withQuantities = printed(invoice, sheet);
    QVERIFY(!plain.isEmpty());
    QVERIFY(!withQuantities.isEmpty());

    const auto rightEdge = [](const QList<QList<Word>> &pages, const QString &text) {
        for (const QList<Word> &page : pages) {
            for (const Word &w : page) {
                if (w.text == text)
                    return w.xMax;
            }
        }
        return -1.0;
    };
    for (const char *text : {"2480.00", "860.00", "812.00", "788.88", "4940.88"}) {
        const QString amount = QLatin1String(text);
        const double before = rightEdge(plain, amount);
        QVERIFY2(before > 0, qPrintable(amount));
        QVERIFY2(qAbs(rightEdge(withQuantities, amount) - before) < 0.1, qPrintable(amount));
    }
    bool found = false;
    for (const QList<Word> &line : linesOf(withQuantities.first())) {
        if (!line.isEmpty() && line.first().text == QStringLiteral("3") && line.size() > 3 &&
            line[3].text == QStringLiteral("Fitting,")) {
            QCOMPARE(textOf(line), fitting.join(QLatin1Char(' ')));
            found = true;
        }
    }
    QVERIFY(found);
}

QTEST_MAIN(TestInvoicePage)
#include "tst_invoicepage.moc"
