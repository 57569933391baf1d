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
#include <optional>

using namespace tv;

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 1 mm is about 2.835 pt. For example, 20 mm works
// out to 56.69 pt.
constexpr double pointsPerMm = 72.0 / 25.4;
// The window of the envelope, in points from the page's top left.
constexpr double windowLeft = 20 * pointsPerMm;
constexpr double windowRight = 105 * pointsPerMm;
// The window's top lies 45 mm below the page's top edge, 127.56 pt. pdftotext also measures y
// downward from the top.
constexpr double windowTop = 45 * pointsPerMm;
// The window is 45 mm high from its top at 45 mm, so its bottom is at 90 mm, or 255.12 pt.
constexpr double windowBottom = 90 * pointsPerMm;
// The text's right margin, 20 mm from the edge of the A4 page.
constexpr double rightMargin = 190 * pointsPerMm;
// pdftotext's box of a word in DejaVu Sans is 1.163 em high: 9.30 pt at 8 pt.
constexpr double eightPointBox = 9.30;

// A file that can't be opened gives an empty array, and so does an empty file. Callers check
// isEmpty for both.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// TALLYVANE_SOURCE_DIR must be a string literal, because it is joined to "/" at compile time.
// Files are read from the source tree, not from an installed program.
QString sourceFile(const char *relative)
{
    return QStringLiteral(TALLYVANE_SOURCE_DIR "/") + QLatin1String(relative);
}

// One word as pdftotext reports it. The box is in points, x grows to the right and y grows
// downward from the page's top left.
struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of every page, with their boxes in points from the page's top left.
QList<QList<Word>> pagesOf(const QString &pdf)
{
    // pdftotext writes its HTML to standard output because the output file is given as "-".
    // Nothing is written to disk.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // If pdftotext can't be started, the result is an empty list. Every caller's isEmpty or size
    // check then fails the test with this warning in the log.
    if (!process.waitForStarted()) {
        qWarning("pdftotext is missing: scripts/install-deps.sh installs poppler-utils");
        return {};
    }
    // Waits up to 60 seconds. The exit status is not read; only what arrived on standard output is
    // parsed.
    process.waitForFinished(60'000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // The regex is built once for all calls. Its groups are xMin, yMin, xMax, yMax and the text,
    // in the attribute order pdftotext writes. A word whose text held '<' would not match, but
    // pdftotext writes that as an entity.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<QList<Word>> pages;
    // The piece before the first "<page " holds only the HTML head, so it is skipped. A page
    // without words still adds an empty list, which keeps page numbers aligned with list
    // positions.
    const QStringList parts = html.split(QStringLiteral("<page "));
    for (const QString &part : parts.mid(1)) {
        QList<Word> words;
        for (auto it = word.globalMatch(part); it.hasNext();) {
            const auto match = it.next();
            QString text = match.captured(5);
            // Only "&amp;" is turned back into '&'. The test addresses contain ampersands and are
            // compared with plain text.
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            // The captures are turned into numbers in the field order of Word. A malformed number
            // would become 0.
            words.append({text, match.captured(1).toDouble(), match.captured(2).toDouble(),
                          match.captured(3).toDouble(), match.captured(4).toDouble()});
        }
        // Words keep pdftotext's reading order here. linesOf reorders them by position.
        pages.append(words);
    }
    return pages;
}

// Words on one line: the same top within half a point, left to right.
QList<QList<Word>> linesOf(QList<Word> words)
{
    // Tops closer than half a point count as one line and are ordered left to right. Otherwise the
    // higher word comes first. This gives top-to-bottom lines with their words in reading order.
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        return qAbs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    QList<QList<Word>> lines;
    for (const Word &w : words) {
        // A word opens a new line when its top is more than 0.5 pt from the first word of the
        // current line. For tops 100.0, 100.3 and 100.6, the third word starts a new line. No line
        // is ever empty, so callers may take first() and last().
        if (lines.isEmpty() || qAbs(lines.last().first().yMin - w.yMin) > 0.5)
            lines.append(QList<Word>());
        lines.last().append(w);
    }
    return lines;
}

// Joins the words with single spaces, whatever gap the page shows between them. A line therefore
// reads as plain text for comparisons.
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
    // Pages are counted from 1, so 0 can mean "not found". Matching is against whole words as
    // pdftotext splits them, so a word followed by a comma must be looked up with its comma.
    for (int page = 0; page < pages.size(); ++page) {
        for (const Word &w : pages[page]) {
            if (w.text == text)
                return page + 1;
        }
    }
    return 0;
}

// The value is HTML-escaped, so '&', '<' and '>' become entities and the XML stays well formed.
// The name is written as given. An empty value gives an empty element, not an absent one.
QByteArray element(const char *name, const QString &value)
{
    return "<" + QByteArray(name) + ">" + value.toHtmlEscaped().toUtf8() + "</" + name + ">";
}

// One element per value, in order. An empty list writes nothing at all, so an absent field differs
// from an empty element.
QByteArray elements(const char *name, const QStringList &values)
{
    QByteArray bytes;
    for (const QString &value : values)
        bytes += element(name, value);
    return bytes;
}

// The fields are written by withCustomer as the children of <Customer>, in this order.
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
    // Both tags must occur in the example; initTestCase checks the opening one. The replaced range
    // runs from the opening tag up to the closing tag, so "</Customer>" stays in place and the new
    // children end right before it.
    const qsizetype from = invoice.indexOf("<Customer>");
    const qsizetype to = invoice.indexOf("</Customer>");
    // An empty state or country is still written as an empty element. The customer always gets an
    // empty <ATU/>.
    const QByteArray customer = "<Customer>" + element("Salutation", address.salutation) +
                                elements("Name", address.names) +
                                elements("Street", address.streets) + element("ZIP", address.zip) +
                                element("City", address.city) + element("State", address.state) +
                                element("Country", address.country) + "<ATU/>";
    // This replaces only the first <Customer> in the document.
    return invoice.replace(from, to - from, customer);
}

// The first element of that name is replaced. Its old content is dropped, the closing tag is kept,
// and the new value is inserted unescaped. Callers pass bytes that are already valid, such as the
// multi-line text from numberedLines.
QByteArray replaced(QByteArray invoice, const QByteArray &name, const QByteArray &value)
{
    const qsizetype from = invoice.indexOf("<" + name + ">");
    const qsizetype to = invoice.indexOf("</" + name + ">");
    return invoice.replace(from, to - from, "<" + name + ">" + value);
}

// Each line fills %1 with its number. With count 3 the result is "…L1\n…L2\n…L3"; a count of 0
// gives empty bytes.
QByteArray numberedLines(const QString &text, int count)
{
    QStringList lines;
    for (int number = 1; number <= count; ++number)
        lines << text.arg(number);
    return lines.join(QLatin1Char('\n')).toUtf8();
}

// The example's line items replaced by these <Pos> elements and its total by this one.
QByteArray withItems(QByteArray invoice, const QByteArray &items, const QByteArray &total)
{
    // Everything from the first <Pos> up to <TotalName> is dropped, which removes all of the
    // example's items. The new items take their place. This relies on the items coming before
    // <TotalName> in the example.
    const qsizetype from = invoice.indexOf("<Pos>");
    const qsizetype to = invoice.indexOf("<TotalName>");
    invoice.replace(from, to - from, items);
    // Only the total's value changes. Callers give a total that matches their items; for example,
    // 1234.00 plus 116.00 is 1350.00.
    return replaced(invoice, "Total", total);
}

// Children are written in the order given, each with an escaped value. This lets a test put any
// mix of item fields in one <Pos>.
QByteArray pos(const QList<std::pair<const char *, QString>> &children)
{
    QByteArray bytes = "<Pos>";
    for (const auto &[name, value] : children)
        bytes += element(name, value);
    return bytes + "</Pos>";
}

// The example with these e-invoice data after its signature.
QByteArray withEInvoice(QByteArray invoice, const QByteArray &children)
{
    // QByteArray::replace changes every "</Signature>". The <EInvoice> element follows directly
    // after the signature.
    return invoice.replace("</Signature>", "</Signature><EInvoice>" + children + "</EInvoice>");
}

// All words of all pages, one space apart, no-break spaces as spaces.
QString allText(const QList<QList<Word>> &pages)
{
    // Spaces replace no-break spaces so that expected texts written with ordinary spaces, such as
    // a "§ 19" note, match across pdftotext's word splits.
    QStringList texts;
    for (const QList<Word> &page : pages) {
        for (const Word &w : page)
            texts << w.text;
    }
    return texts.join(QLatin1Char(' ')).replace(QChar(0xA0), QLatin1Char(' '));
}

// An amount as printed ("1234.56", "-0.50") in cents, read digit by digit; nothing when the
// text is no such amount.
std::optional<qint64> printedCents(const QString &text)
{
    // The amount has an optional minus, digits, a '.' or ',' separator and exactly two decimals.
    // Thousands separators don't match. For "-0.50", the digits give 0 * 100 + 50 = 50, and the
    // sign makes it -50. "1234,56" gives 123456.
    static const QRegularExpression amount(QStringLiteral(R"(^(-?)(\d+)[.,](\d\d)$)"));
    const auto match = amount.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 cents = match.captured(2).toLongLong() * 100 + match.captured(3).toLongLong();
    return match.captured(1).isEmpty() ? cents : -cents;
}

} // namespace

// Registers Address with the meta-type system, which QTest::addColumn<Address> and QFETCH need.
Q_DECLARE_METATYPE(Address)

class TestInvoicePage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other slot. If one of its checks fails, none of the tests run.
    void initTestCase();
    // Each _data slot fills the rows of the slot after it. QTest runs that slot once per row.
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
    void columnsApart_data();
    void columnsApart();
    void mixedRates_data();
    void mixedRates();
    void vatNotes_data();
    void vatNotes();
    void taxNumber_data();
    void taxNumber();
    void longInvoiceCarriesItsSums_data();
    void longInvoiceCarriesItsSums();
    void creditNote_data();
    void creditNote();

private:
    // The words of each page of the PDF that Export PDF makes of the invoice; empty when the
    // worker or the engine failed (the reason goes to the log).
    QList<QList<Word>> printed(const QByteArray &invoice,
                               const QString &sheet = QStringLiteral("Standard.xsl"),
                               QChar separator = u'.');
    // The PDF itself, kept for the caller; empty when the worker or the engine failed.
    QString printedPdf(const QByteArray &invoice, const QString &sheet, QChar separator);

    // One temporary program folder is shared by all the tests. Each print overwrites the same
    // letter.xml in it.
    TempProgramFolder m_folder;
    // The example invoice as read from the source tree. Tests edit copies of it and never this
    // member.
    QByteArray m_example;
};

// Copies both style sheets and the signature image into the folder, then loads the example. A
// sheet that is missing or empty stops the whole run here.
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
    // The check for <Customer> guards withCustomer, which needs that tag to find where to splice.
    QVERIFY(m_example.contains("<Customer>"));
}

// Printing takes two stages, and the second needs the first's output. RenderJob turns the XML and
// the sheet into a page, and PdfJob turns that page into a PDF. Each stage is awaited with
// waitForJob; on failure it warns and returns an empty path.
QString TestInvoicePage::printedPdf(const QByteArray &invoice, const QString &sheet,
                                    QChar separator)
{
    const Installation installation = m_folder.installation();
    // letter.xml is rewritten on every call. Two prints in one test, as in
    // amountsStayWithQuantities, therefore reuse the same input path one after the other.
    m_folder.putData(QStringLiteral("letter.xml"), invoice);
    const QString path = m_folder.dataDir() + QStringLiteral("letter.xml");
    PageRequest request{path,
                        m_folder.styleDir(),
                        pagePathIn(m_folder.path(QStringLiteral("out")), path),
                        {QStringLiteral("example-signature.png")},
                        sheet};
    // The separator is set after construction. mixedRates passes ',' for the German sheet; the
    // other tests keep '.'.
    request.decimalSeparator = separator;
    RenderJob render(request, installation);
    const JobResult page = waitForJob(render);
    if (!page.ok()) {
        qWarning("render: %s", qPrintable(page.error));
        return {};
    }
    // The engine gets the rendered page, the output folder, and three directories: styles,
    // signatures and the page's own folder.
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
    // On success the job's value is the path of the PDF that was made.
    return made.value;
}

// Reads the words, then deletes the PDF so the output folder doesn't fill up across rows.
// creditNote calls printedPdf directly because it still needs the file after reading.
QList<QList<Word>> TestInvoicePage::printed(const QByteArray &invoice, const QString &sheet,
                                            QChar separator)
{
    const QString pdf = printedPdf(invoice, sheet, separator);
    if (pdf.isEmpty())
        return {};
    const QList<QList<Word>> pages = pagesOf(pdf);
    QFile::remove(pdf);
    return pages;
}

void TestInvoicePage::addressInTheWindow_data()
{
    // The customer's address as the test writes it into the invoice.
    QTest::addColumn<Address>("address");
    // The issuer's street lines, which go into the return line above the address.
    QTest::addColumn<QStringList>("issuerStreets");
    // The return line, then the address lines, top to bottom.
    QTest::addColumn<QStringList>("lines");

    // The issuer's street as the example already has it, so most rows leave the return line
    // unchanged.
    const QStringList street{"Werkstattweg 7"};
    // 64 characters: at the smaller size, with the street.
    const QString returnLine =
        QStringLiteral("Lindenholz Joinery, Anna Lindner, Werkstattweg 7, 79098 Freiburg");
    // The expected lines leave out this salutation. A salutation like this one is not printed in
    // the window, while a short one like "Firma" in the next rows is.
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
    // With no country, the window ends at the line with the postcode and city.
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
    // For this country, city, state and postcode share one line in that order, and the country
    // follows below.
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
    // With an empty salutation, no line is printed for it; the first window line after the return
    // line is the name.
    QTest::newRow("Canada")
        << Address{"", {"Maple Ltd."}, {"24 Sussex Drive"}, "K1M 1M4", "Ottawa", "ON", "Canada"}
        << street
        << QStringList{returnLine, "Maple Ltd.", "24 Sussex Drive", "Ottawa, ON K1M 1M4", "Canada"};
    // Here the city and the postcode stand on separate lines, and the state, being empty, is left
    // out.
    QTest::newRow("United Kingdom")
        << Address{"", {"John Smith"},  {"10 Downing Street"}, "SW1A 2AA", "London",
                   "", "United Kingdom"}
        << street << QStringList{returnLine, "John Smith", "10 Downing Street",
                                 "London",   "SW1A 2AA",   "United Kingdom"};
    // Here the postcode comes before the city, and the state goes on a line of its own below them.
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

// Builds the row's invoice, prints it, and reads back the words in and around the window. The
// expected lines, the window's bounds and the 8 pt minimum are then checked on them.
void TestInvoicePage::addressInTheWindow()
{
    QFETCH(Address, address);
    QFETCH(QStringList, issuerStreets);
    QFETCH(QStringList, lines);

    QByteArray invoice = withCustomer(m_example, address);
    // indexOf finds the first element with the issuer's street. The check fails the row if the
    // example no longer holds it.
    const qsizetype street = invoice.indexOf("<Street>Werkstattweg 7</Street>");
    QVERIFY(street > 0);
    // qstrlen of the same literal gives the length of the element to cut, so only that one element
    // is swapped for the row's street elements.
    invoice.replace(street, qstrlen("<Street>Werkstattweg 7</Street>"),
                    elements("Street", issuerStreets));
    const QList<QList<Word>> pages = printed(invoice);
    QVERIFY(!pages.isEmpty());

    // Everything between the letterhead and the letter's text, left of the information block.
    QList<Word> window;
    for (const Word &w : pages.first()) {
        // The area searched is wider than the window: from 44 mm instead of 45 mm, and down to 97
        // mm instead of 90 mm. A word that strays slightly out of the window is still collected
        // and then fails the bounds check. Words right of 120 mm belong to the information block.
        if (w.xMin < 120 * pointsPerMm && w.yMin > 44 * pointsPerMm && w.yMax < 97 * pointsPerMm)
            window.append(w);
    }
    const QList<QList<Word>> printedLines = linesOf(window);
    QStringList texts;
    for (const QList<Word> &line : printedLines)
        texts << textOf(line);
    // Comparing whole line texts checks the content, the order and the line breaks together. The
    // return line comes first because it is topmost.
    QCOMPARE(texts, lines);

    for (const Word &w : window) {
        const QString where = QStringLiteral("%1 at %2,%3 .. %4,%5")
                                  .arg(w.text)
                                  .arg(w.xMin)
                                  .arg(w.yMin)
                                  .arg(w.xMax)
                                  .arg(w.yMax);
        // The failure message gives the word and its box in points, so a row shows which word left
        // the window.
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
    // The address has no spaces, so the sheet can't wrap it at word breaks. It has to fit within
    // the margin some other way.
    const QString email =
        QStringLiteral("anna.lindner-accounting.department@lindenholz-joinery-freiburg.example");
    // replaced writes the value unescaped; this address contains no characters that need escaping.
    const QByteArray invoice = replaced(m_example, "Email", email.toUtf8());
    QVERIFY(invoice.contains(email.toUtf8()));
    const QList<QList<Word>> pages = printed(invoice, sheet);
    QVERIFY(!pages.isEmpty());

    QString block;
    for (const Word &w : pages.first()) {
        // Only words in the information block are checked: from 124 mm rightward and between 49 mm
        // and 95 mm from the top.
        if (w.xMin < 124 * pointsPerMm || w.yMin < 49 * pointsPerMm || w.yMax > 95 * pointsPerMm)
            continue;
        // The message converts the overrun back to millimetres, which can be compared directly
        // with the 190 mm margin.
        QVERIFY2(
            w.xMax <= rightMargin,
            qPrintable(QStringLiteral("%1 ends at %2 mm").arg(w.text).arg(w.xMax / pointsPerMm)));
        // Words are joined without spaces. A value that was broken across words or lines, like the
        // long address or the phone number, is still found in one piece.
        block += w.text;
    }
    // All of it is there, on lines of its own.
    QVERIFY2(block.contains(email), qPrintable(block));
    QVERIFY2(block.contains(QStringLiteral("+49761555")), qPrintable(block));
}

void TestInvoicePage::openingKeepsWithTheItems_data()
{
    // The number of lines the subject is given in each row.
    QTest::addColumn<int>("subjectLines");
    // Without the rule the opening ended page one at 26 and 27 lines, its items on page two.
    for (int lines = 25; lines <= 28; ++lines)
        QTest::addRow("subject of %d lines", lines) << lines;
}

void TestInvoicePage::openingKeepsWithTheItems()
{
    QFETCH(int, subjectLines);
    // A subject of many numbered lines pushes the opening and the item table toward the end of
    // page one.
    const QList<QList<Word>> pages = printed(replaced(
        m_example, "Subject",
        numberedLines(QStringLiteral("Line L%1 of the work done this month"), subjectLines)));
    // The page must break, otherwise the rule under test is never exercised.
    QVERIFY(pages.size() >= 2);
    // The page of a word from the letter's salutation marks the page where the opening was
    // printed.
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
    // The example's comment becomes 2 to 5 numbered lines, which moves the closing toward the foot
    // of page one.
    QFETCH(int, commentLines);
    const QList<QList<Word>> pages = printed(replaced(
        m_example, "Comment",
        numberedLines(QStringLiteral("Note N%1 on the work done this month"), commentLines)));
    // Exactly two pages: the closing has moved over, but the letter has not grown further.
    QCOMPARE(pages.size(), 2);
    const int greeting = pageOf(pages, QStringLiteral("regards"));
    // The greeting's page is fixed at 2, so the check below ties the last comment line to that
    // page.
    QCOMPARE(greeting, 2);
    // The comment's last line goes with it.
    QCOMPARE(pageOf(pages, QStringLiteral("N%1").arg(commentLines)), greeting);
}

void TestInvoicePage::amountsStayWithQuantities_data()
{
    QTest::addColumn<QString>("sheet");
    // The expected line shows the sheet's unit word for the code HUR before the item's text, which
    // stays as the example writes it.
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
    // Each of the three item amounts must occur as an element; otherwise the insertion after it
    // would silently do nothing. Quantity 14 with unit HUR is added after each amount.
    for (const char *amount : {"2480.00", "860.00", "812.00"}) {
        const QByteArray element = "<Amount>" + QByteArray(amount) + "</Amount>";
        QVERIFY(invoice.contains(element));
        invoice.replace(element, element + "<Quantity>14</Quantity><Unit>HUR</Unit>");
    }
    // Adds a delivery date to the e-invoice data, so quantities and the date are printed together.
    invoice.replace("</Signature>", "</Signature><EInvoice><DeliveryDate>2026-12-05"
                                    "</DeliveryDate></EInvoice>");
    // The unchanged example, printed with the same sheet, gives the right edges to compare
    // against.
    const QList<QList<Word>> plain = printed(m_example, sheet);
    const QList<QList<Word>> withQuantities = printed(invoice, sheet);
    QVERIFY(!plain.isEmpty());
    QVERIFY(!withQuantities.isEmpty());

    // Finds the first word with exactly this text on any page and returns its right edge. It
    // returns -1 when none is found, which makes the before > 0 check fail for that amount.
    const auto rightEdge = [](const QList<QList<Word>> &pages, const QString &text) {
        for (const QList<Word> &page : pages) {
            for (const Word &w : page) {
                if (w.text == text)
                    return w.xMax;
            }
        }
        return -1.0;
    };
    // The three item amounts and two further amounts of the example must each end within 0.1 pt of
    // where they ended without quantities.
    for (const char *text : {"2480.00", "860.00", "812.00", "788.88", "4940.88"}) {
        const QString amount = QLatin1String(text);
        const double before = rightEdge(plain, amount);
        QVERIFY2(before > 0, qPrintable(amount));
        QVERIFY2(qAbs(rightEdge(withQuantities, amount) - before) < 0.1, qPrintable(amount));
    }
    bool found = false;
    // The third item's first line is recognised by its number "3" and by its text's first word in
    // fourth place, after the quantity and the unit. The whole line is then compared.
    for (const QList<Word> &line : linesOf(withQuantities.first())) {
        if (!line.isEmpty() && line.first().text == QStringLiteral("3") && line.size() > 3 &&
            line[3].text == QStringLiteral("Fitting,")) {
            QCOMPARE(textOf(line), fitting.join(QLatin1Char(' ')));
            found = true;
        }
    }
    // Without this check, a missing line would pass silently.
    QVERIFY(found);
}

void TestInvoicePage::columnsApart_data()
{
    QTest::addColumn<QString>("sheet");
    // As the file writes it, always with '.'. The German sheet prints it with ','.
    QTest::addColumn<QString>("quantity"); // as the file writes it
    QTest::addColumn<QString>("unit");     // the code
    QTest::addColumn<QString>("shownQuantity");
    // A unit may print as more than one word, so the test takes exactly that many words from the
    // line.
    QTest::addColumn<QStringList>("shownUnit");

    QTest::newRow("short quantity") << "Standard.xsl"
                                    << "1"
                                    << "C62"
                                    << "1" << QStringList{"piece"};
    // The unit LS prints as two words in English but as one word in German.
    QTest::newRow("long quantity, long unit") << "Standard.xsl"
                                              << "1234.567"
                                              << "LS"
                                              << "1234.567" << QStringList{"lump", "sums"};
    QTest::newRow("German, short quantity") << "Standard-Deutsch.xsl"
                                            << "1"
                                            << "C62"
                                            << "1" << QStringList{"Stk."};
    QTest::newRow("German, long quantity, long unit") << "Standard-Deutsch.xsl"
                                                      << "1234.567"
                                                      << "LS"
                                                      << "1234,567" << QStringList{"pauschal"};
}

// Items with quantities, units, prices, two rates and a description: every column's words,
// the head's among them, stand left of the next column's on every row.
void TestInvoicePage::columnsApart()
{
    QFETCH(QString, sheet);
    QFETCH(QString, quantity);
    QFETCH(QString, unit);
    QFETCH(QString, shownQuantity);
    QFETCH(QStringList, shownUnit);

    // Six words, all of which must be found below the first item's text.
    const QString description = QStringLiteral("Solid oak, oiled twice, edges rounded");
    const QByteArray items =
        pos({{"Text", "Oak counter made to measure and fitted in the caf\u00E9"},
             {"Amount", "1234.00"},
             {"Quantity", quantity},
             {"Unit", unit},
             {"VatRate", "19"},
             {"UnitPrice", "1234.00"},
             {"Description", description}}) +
        pos({{"Text", "Fitting"},
             {"Amount", "116.00"},
             {"Quantity", "2"},
             {"Unit", "HUR"},
             {"VatRate", "7"},
             {"UnitPrice", "58.00"}});
    // The total, 1350.00, is the sum of the two amounts, 1234.00 and 116.00.
    const QList<QList<Word>> pages = printed(withItems(m_example, items, "1350.00"), sheet);
    QVERIFY(!pages.isEmpty());
    const QList<QList<Word>> lines = linesOf(pages.first());

    // The columns from left to right. Columns is their count and sizes the array.
    enum Column
    {
        Number,
        Quantity,
        Unit,
        Text,
        Price,
        Rate,
        Amount,
        Currency,
        Columns
    };
    QList<Word> columns[Columns];
    // The quantity head stands over both the quantity and the unit, so it is compared only with
    // the number and text columns.
    QList<Word> quantityHead;
    int row = -1; // the line of the first item
    // The last line that starts with "1" and ends with "EUR" is taken as the first item's line,
    // and the head is the line just above it.
    for (int l = 0; l < lines.size(); ++l) {
        const QList<Word> &line = lines[l];
        if (line.first().text == QStringLiteral("1") && line.last().text == QStringLiteral("EUR"))
            row = l;
    }
    QVERIFY(row > 0);
    // The head: number, quantity (over quantity and unit), text, price, rate, amount.
    const QList<Word> &head = lines[row - 1];
    // The price head is two words in English and one word in German. That gives 7 or 6 words, and
    // head.mid(3, size - 5) takes 2 or 1 of them.
    QVERIFY2(head.size() == 6 || head.size() == 7, qPrintable(textOf(head)));
    columns[Number] << head[0];
    quantityHead << head[1];
    columns[Text] << head[2];
    columns[Price] << head.mid(3, head.size() - 5); // "Unit price" or "Einzelpreis"
    columns[Rate] << head[head.size() - 2];
    columns[Amount] << head.last();
    // The items' first lines: fixed columns from both ends, the text between them.
    QList<Word> descriptionWords;
    int l = row;
    // l counts lines and goes on from the first item. The inner loop may move it past the first
    // item's continuation lines.
    for (int item = 1; item <= 2; ++item, ++l) {
        QList<Word> line = lines[l];
        const QString where = textOf(line);
        QCOMPARE(line.first().text, QString::number(item));
        QCOMPARE(line.last().text, QStringLiteral("EUR"));
        // Number, currency and amount are taken from the fixed ends of the line. The rate and
        // price follow from the right, leaving the quantity, the unit and the text.
        columns[Number] << line.takeFirst();
        columns[Currency] << line.takeLast();
        columns[Amount] << line.takeLast();
        // "19 %": the no-break space may or may not part the words.
        if (line.last().text == QStringLiteral("%"))
            columns[Rate] << line.takeLast();
        columns[Rate] << line.takeLast();
        columns[Price] << line.takeLast();
        const QString itemQuantity = item == 1 ? shownQuantity : QStringLiteral("2");
        const QStringList itemUnit =
            item == 1 ? shownUnit
                      : QStringList{sheet == QStringLiteral("Standard.xsl") ? "hours" : "Std."};
        // What remains must hold the quantity, every unit word and at least one word of text.
        QVERIFY2(line.size() > 1 + itemUnit.size(), qPrintable(where));
        QCOMPARE(line.first().text, itemQuantity);
        columns[Quantity] << line.takeFirst();
        for (const QString &word : itemUnit) {
            QCOMPARE(line.first().text, word);
            columns[Unit] << line.takeFirst();
        }
        columns[Text] << line;
        // The first item's text goes on, its description under it, up to the second item.
        while (item == 1 && lines[l + 1].first().text != QStringLiteral("2")) {
            ++l;
            for (const Word &w : lines[l]) {
                columns[Text] << w;
                if (description.contains(w.text))
                    descriptionWords << w;
            }
        }
    }
    QCOMPARE(descriptionWords.size(), 6);

    // Takes the rightmost end among the left words and the leftmost start among the right words.
    // It returns an empty string when they don't overlap, and a message naming both words when
    // they do. An empty list can't cause an overlap, because it yields 0 or 1e9.
    const auto apart = [](const QList<Word> &left, const QList<Word> &right) {
        double end = 0, start = 1e9;
        QString last, first;
        for (const Word &w : left) {
            if (w.xMax > end)
                end = w.xMax, last = w.text;
        }
        for (const Word &w : right) {
            if (w.xMin < start)
                start = w.xMin, first = w.text;
        }
        return end <= start ? QString()
                            : QStringLiteral("\"%1\" ends at %2, \"%3\" begins at %4")
                                  .arg(last)
                                  .arg(end)
                                  .arg(first)
                                  .arg(start);
    };
    // Each pair is two neighbouring columns. Including the head's words makes the head keep its
    // columns apart as well.
    const QList<std::pair<const QList<Word> *, const QList<Word> *>> pairs{
        {&columns[Number], &columns[Quantity]}, {&columns[Number], &quantityHead},
        {&columns[Quantity], &columns[Unit]},   {&columns[Unit], &columns[Text]},
        {&quantityHead, &columns[Text]},        {&columns[Text], &columns[Price]},
        {&columns[Price], &columns[Rate]},      {&columns[Rate], &columns[Amount]},
        {&columns[Amount], &columns[Currency]}};
    for (const auto &[left, right] : pairs) {
        const QString overlap = apart(*left, *right);
        QVERIFY2(overlap.isEmpty(), qPrintable(overlap));
    }
    // The description in smaller type under the item's text.
    const Word &text = columns[Text][1];
    for (const Word &w : descriptionWords) {
        // The description's box must be at least 0.5 pt lower than the text's, and it must begin
        // below the text's bottom, with 0.5 pt of tolerance.
        QVERIFY2(w.yMax - w.yMin < text.yMax - text.yMin - 0.5, qPrintable(w.text));
        QVERIFY2(w.yMin >= text.yMax - 0.5, qPrintable(w.text));
    }
}

void TestInvoicePage::mixedRates_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("vatTexts");
    // Each row runs from the first item to the total, with no-break spaces read as spaces.
    QTest::addColumn<QStringList>("lines"); // the table's rows, as printed

    QTest::newRow("English") << "Standard.xsl" << QChar(u'.') << QStringList{"VAT 19 %", "VAT 7 %"}
                             << QStringList{"1 Oak counter 19 % 1234.00 EUR",
                                            "2 Books on wood care 7 % 100.00 EUR",
                                            "Net amount 1334.00 EUR",
                                            "3 VAT 19 % of 1234.00 234.46 EUR",
                                            "4 VAT 7 % of 100.00 7.00 EUR",
                                            "Total 1575.46 EUR"};
    QTest::newRow("German")
        << "Standard-Deutsch.xsl" << QChar(u',') << QStringList{"USt. 19 %", "USt. 7 %"}
        << QStringList{"1 Oak counter 19 % 1234,00 EUR", "2 Books on wood care 7 % 100,00 EUR",
                       "Nettobetrag 1334,00 EUR",        "3 USt. 19 % auf 1234,00 234,46 EUR",
                       "4 USt. 7 % auf 100,00 7,00 EUR", "Total 1575,46 EUR"};
}

// Items of two rates: each shows its rate, the net amount comes before the VAT lines, and
// each VAT line says what it is the VAT of.
void TestInvoicePage::mixedRates()
{
    QFETCH(QString, sheet);
    QFETCH(QChar, separator);
    QFETCH(QStringList, vatTexts);
    QFETCH(QStringList, lines);

    // Swaps the point for the row's separator, so "1234.00" is written as "1234,00" for the German
    // sheet.
    const auto amount = [separator](const char *text) {
        return QString::fromLatin1(text).replace(u'.', separator);
    };
    // Two plain items carry a rate. Two VAT lines use VatFor to name the rate whose base they
    // print: 19 % of 1234.00 is 234.46, and 7 % of 100.00 is 7.00.
    const QByteArray items =
        pos({{"Text", "Oak counter"}, {"Amount", amount("1234.00")}, {"VatRate", "19"}}) +
        pos({{"Text", "Books on wood care"}, {"Amount", amount("100.00")}, {"VatRate", "7"}}) +
        pos({{"Text", vatTexts[0]}, {"Amount", amount("234.46")}, {"VatFor", "19"}}) +
        pos({{"Text", vatTexts[1]}, {"Amount", amount("7.00")}, {"VatFor", "7"}});
    const QList<QList<Word>> pages =
        printed(withItems(m_example, items, amount("1575.46").toUtf8()), sheet, separator);
    QVERIFY(!pages.isEmpty());

    QStringList table;
    // Collection starts at the first line beginning with "1" and stops after the line beginning
    // with "Total". linesOf always gives lines with at least one word, so first() has a word to
    // read.
    for (const QList<Word> &line : linesOf(pages.first())) {
        const QString text = textOf(line).replace(QChar(0xA0), QLatin1Char(' '));
        if (!table.isEmpty() || line.first().text == QStringLiteral("1"))
            table << text;
        if (line.first().text == QStringLiteral("Total"))
            break;
    }
    QCOMPARE(table, lines);
}

void TestInvoicePage::vatNotes_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("treatment");
    // Empty when the row gives no reason, so the sheet's own note alone is expected.
    QTest::addColumn<QString>("reason"); // the user's, printed as written
    QTest::addColumn<QString>("note");   // printed once

    const QString english = QStringLiteral("Standard.xsl");
    const QString german = QStringLiteral("Standard-Deutsch.xsl");
    const QString reverse = QStringLiteral("Reverse charge: the recipient is liable for the VAT");
    const QString umkehr = QStringLiteral("Steuerschuldnerschaft des Leistungsempf\u00E4ngers");
    const QString small = QStringLiteral("No VAT is charged (small business, \u00A7 19 UStG)");
    const QString klein =
        QStringLiteral("Gem\u00E4\u00DF \u00A7 19 UStG wird keine Umsatzsteuer berechnet");
    const QString exempt = QStringLiteral("Tax-exempt intra-community supply");
    const QString steuerfrei = QStringLiteral("Steuerfreie innergemeinschaftliche Lieferung");

    QTest::newRow("reverse charge") << english << "AE"
                                    << "" << reverse;
    QTest::newRow("reverse charge, German") << german << "AE"
                                            << "" << umkehr;
    // Here the reason is exactly the note. It must then be printed once, not repeated by the
    // sheet.
    QTest::newRow("reverse charge, said by the reason") << english << "AE" << reverse << reverse;
    // Here the reason contains the note and goes on. It is printed in full, so the note occurs
    // once, inside it.
    QTest::newRow("reverse charge, German, said by the reason")
        << german << "AE" << umkehr + QStringLiteral(" (\u00A7 13b UStG)") << umkehr;
    QTest::newRow("small business") << english << "E"
                                    << "" << small;
    QTest::newRow("small business, German") << german << "E"
                                            << "" << klein;
    QTest::newRow("small business, said by the reason") << german << "E" << klein << klein;
    QTest::newRow("intra-community supply") << english << "K"
                                            << "" << exempt;
    QTest::newRow("intra-community supply, German") << german << "K"
                                                    << "" << steuerfrei;
    QTest::newRow("intra-community supply, said by the reason")
        << german << "K" << steuerfrei + QStringLiteral(" nach \u00A7 4 Nr. 1b UStG") << steuerfrei;
}

void TestInvoicePage::vatNotes()
{
    QFETCH(QString, sheet);
    QFETCH(QString, treatment);
    QFETCH(QString, reason);
    QFETCH(QString, note);

    // The treatment is always written. ExemptionReason is added only when the row has one.
    QByteArray data = element("VatTreatment", treatment);
    if (!reason.isEmpty())
        data += element("ExemptionReason", reason);
    const QList<QList<Word>> pages = printed(withEInvoice(m_example, data), sheet);
    QVERIFY(!pages.isEmpty());
    const QString text = allText(pages);
    // count finds non-overlapping matches in the text of all pages, so printing the note twice
    // anywhere fails.
    QCOMPARE(text.count(note), 1);
    if (!reason.isEmpty())
        QVERIFY2(text.contains(reason), qPrintable(text));
}

void TestInvoicePage::taxNumber_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("label");

    QTest::newRow("English") << "Standard.xsl"
                             << "06471/12345"
                             << "Tax number";
    QTest::newRow("German") << "Standard-Deutsch.xsl"
                            << "06471/12345"
                            << "Steuernummer";
    // Without a tax number, the label must not appear at all.
    QTest::newRow("none set") << "Standard.xsl"
                              << ""
                              << "Tax number";
}

void TestInvoicePage::taxNumber()
{
    QFETCH(QString, sheet);
    QFETCH(QString, number);
    QFETCH(QString, label);

    // With no number, the unchanged example is printed, with no e-invoice data added.
    const QByteArray invoice =
        number.isEmpty() ? m_example : withEInvoice(m_example, element("SellerTaxNumber", number));
    const QList<QList<Word>> pages = printed(invoice, sheet);
    QVERIFY(!pages.isEmpty());
    const QString text = allText(pages);
    if (number.isEmpty())
        QVERIFY2(!text.contains(label), qPrintable(text));
    else
        QVERIFY2(text.contains(label + QStringLiteral(": ") + number), qPrintable(text));
}

void TestInvoicePage::longInvoiceCarriesItsSums_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("carried");
    // Filled with the page and the page count, for example "Page 2 of 4".
    QTest::addColumn<QString>("numbering"); // "Page %1 of %2"

    QTest::newRow("English") << "Standard.xsl"
                             << "No. Description Amount"
                             << "Carried forward"
                             << "Page %1 of %2";
    QTest::newRow("German") << "Standard-Deutsch.xsl"
                            << "Pos. Beschreibung Betrag"
                            << "\u00DCbertrag"
                            << "Seite %1 von %2";
}

// Sixty items: the table runs over several pages, its head on each, the sum of the items
// above carried to the foot of each page and to the top of the next.
void TestInvoicePage::longInvoiceCarriesItsSums()
{
    QFETCH(QString, sheet);
    QFETCH(QString, head);
    QFETCH(QString, carried);
    QFETCH(QString, numbering);

    // Writes cents as euros with two decimals: 1737 becomes "17.37", and 5 becomes "0.05".
    const auto written = [](qint64 cents) {
        return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    };
    QByteArray items;
    qint64 total = 0;
    for (int item = 1; item <= 60; ++item) {
        // Item 1 costs 17 * 100 + 37 = 1737 cents, and item 3 costs 31 * 100 + 11 = 3111 cents.
        // Each amount differs, so a misplaced line changes a sum.
        const qint64 cents = (10 + 7 * item) * 100 + (37 * item) % 100;
        total += cents;
        items += pos({{"Text", QStringLiteral("Work item %1, planed oak board").arg(item)},
                      {"Amount", written(cents)}});
    }
    // 10 * 60 + 7 * 1830 whole euros, and the cents 37 * item modulo 100: 30.10 in all.
    QCOMPARE(written(total), QStringLiteral("13440.10"));
    const QList<QList<Word>> pages = printed(withItems(m_example, items, "13440.10"), sheet);
    // Three pages or more give at least one page that both opens and closes with a carried sum.
    const int count = int(pages.size());
    QVERIFY2(count >= 3, qPrintable(QString::number(count)));

    // Item numbers must run on from page to page with no gap or repeat.
    int nextItem = 1;
    // The sum at the foot of the page before, which must reappear at the top of this one.
    std::optional<qint64> carriedIn;
    for (int page = 1; page <= count; ++page) {
        const QList<QList<Word>> lines = linesOf(pages[page - 1]);
        const QString where = QStringLiteral("page %1").arg(page);
        int headLine = -1, firstItem = -1, lastItem = -1;
        QList<int> carriedLines;
        QList<qint64> carriedSums;
        qint64 itemsSum = 0;
        bool numbered = false;
        bool anyNumber = false;
        for (int l = 0; l < lines.size(); ++l) {
            const QList<Word> &line = lines[l];
            const QString text = textOf(line);
            // The first line that equals the head text is taken as the head.
            if (text == head && headLine < 0)
                headLine = l;
            if (text == numbering.arg(page).arg(count))
                numbered = true;
            // Any line starting with the numbering's first word, such as "Page" or "Seite", counts
            // as a page number.
            if (line.first().text == numbering.section(QLatin1Char(' '), 0, 0))
                anyNumber = true;
            // Only lines that end in "EUR" and have a word for the amount before it can hold a sum
            // or an item.
            if (line.size() < 3 || line.last().text != QStringLiteral("EUR"))
                continue;
            // The amount is the second-to-last word. printedCents gives nothing when it isn't one.
            const std::optional<qint64> amount = printedCents(line[line.size() - 2].text);
            if (text.startsWith(carried + QLatin1Char(' '))) {
                QVERIFY2(amount, qPrintable(text));
                carriedLines << l;
                carriedSums << *amount;
            } else if (text.contains(QStringLiteral("Work item"))) {
                QCOMPARE(line.first().text, QString::number(nextItem));
                ++nextItem;
                QVERIFY2(amount, qPrintable(text));
                itemsSum += *amount;
                if (firstItem < 0)
                    firstItem = l;
                lastItem = l;
            }
        }
        QVERIFY2(headLine >= 0, qPrintable(where));
        QVERIFY2(firstItem > headLine, qPrintable(where));
        // The number from the second page on; the letter's first page has none.
        QVERIFY2(page == 1 ? !anyNumber : numbered, qPrintable(where));

        // Every page but the first opens with a carried sum, and every page but the last closes
        // with one. A middle page has two such lines, and the first and last pages have one each.
        const bool opens = page > 1;
        const bool closes = page < count;
        QCOMPARE(carriedLines.size(), int(opens) + int(closes));
        qint64 sum = itemsSum;
        if (opens) {
            // The opening carried line must sit directly under the head and repeat the previous
            // page's closing sum.
            QVERIFY2(carriedLines.first() == headLine + 1, qPrintable(where));
            QCOMPARE(carriedSums.first(), *carriedIn);
            sum += carriedSums.first();
        }
        if (closes) {
            // The closing carried line must follow the page's last item directly. Its sum is the
            // opening sum plus this page's items.
            QVERIFY2(carriedLines.last() == lastItem + 1, qPrintable(where));
            QCOMPARE(carriedSums.last(), sum);
            carriedIn = carriedSums.last();
        } else {
            // The last page carries nothing on, so its opening sum plus its items must reach the
            // total.
            QCOMPARE(sum, total);
        }
    }
    // After the last item, nextItem is one past 60.
    QCOMPARE(nextItem, 61);
    // The total and the request to pay end the letter, on its last page.
    QCOMPARE(pageOf(pages, QStringLiteral("13440.10")), count);
    QCOMPARE(pageOf(pages, QStringLiteral("transfer")), count);
}

void TestInvoicePage::creditNote_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title"); // under the heading
    // Whether a payment code is expected on the page.
    QTest::addColumn<bool>("code");

    QTest::newRow("invoice: a payment code")
        << "Standard-Deutsch.xsl"
        << "380"
        << "Bezieht sich auf Rechnung 16 vom 01.02.2012" << true;
    QTest::newRow("credit note: no payment code")
        << "Standard-Deutsch.xsl"
        << "381"
        << "Rechnungskorrektur zu Rechnung 16 vom 01.02.2012" << false;
    QTest::newRow("credit note, English")
        << "Standard.xsl"
        << "381"
        << "Credit note for invoice 16 of 1 February 2012" << false;
}

// A credit note asks for no payment: the page shows no code to pay with, read back from the
// printed page as a phone would.
void TestInvoicePage::creditNote()
{
    QFETCH(QString, sheet);
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(bool, code);

    // Adds the document type, the preceding invoice's number and its date. The sheet prints these
    // as the title under the heading.
    const QByteArray invoice = withEInvoice(
        m_example, element("Type", type) + element("PrecedingInvoice", QStringLiteral("16")) +
                       element("PrecedingDate", QStringLiteral("2012-02-01")));
    // printedPdf is used because the PDF must outlive the reading of its words; pdftoppm needs it
    // below.
    const QString pdf = printedPdf(invoice, sheet, u'.');
    QVERIFY(!pdf.isEmpty());
    const QList<QList<Word>> pages = pagesOf(pdf);
    QVERIFY(!pages.isEmpty());
    QVERIFY2(allText(pages).contains(title), qPrintable(allText(pages)));

    // pdftoppm names each image with this prefix, a dash, the page number and ".png". The list of
    // images below is built the same way.
    const QString prefix = m_folder.path(QStringLiteral("out/credit"));
    QProcess render;
    // Renders every page as a PNG at 200 dpi for zbarimg to scan.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"),
                                              QStringLiteral("-png"), pdf, prefix});
    QVERIFY2(render.waitForFinished(60'000) && render.exitCode() == 0,
             qPrintable(render.readAllStandardError()));
    QStringList images;
    for (int page = 1; page <= pages.size(); ++page)
        images << QStringLiteral("%1-%2.png").arg(prefix).arg(page);
    QProcess zbar;
    // --raw prints only the decoded data, with no symbol type, so the first line can be compared
    // directly. -q silences the summary.
    zbar.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--raw"), QStringLiteral("-q"),
                                                      QStringLiteral("--nodbus")} +
                                              images);
    // If zbarimg can't start, the message names the package that provides it.
    QVERIFY2(zbar.waitForStarted(),
             "zbarimg is missing: scripts/install-deps.sh installs zbar-tools");
    QVERIFY(zbar.waitForFinished(60'000));
    const QByteArray found = zbar.readAllStandardOutput();
    // zbarimg ends with 4 when a picture holds no symbol, as a page without the code does.
    QVERIFY2(zbar.exitCode() == 0 || zbar.exitCode() == 4, qPrintable(zbar.readAllStandardError()));
    // The payment code's first line.
    QCOMPARE(found.startsWith("BCD\n"), code);
    // The page images and the PDF are removed only when every check has passed.
    for (const QString &image : images)
        QFile::remove(image);
    QFile::remove(pdf);
}

// QTEST_MAIN makes main() run every private slot. The moc file is included because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestInvoicePage)
#include "tst_invoicepage.moc"
