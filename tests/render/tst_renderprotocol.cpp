/*
 * Tests the render protocol's two wire formats: the one-line JSON request that describes a page or
 * a view job, and the command-line options that carry resource limits. Request rows are encoded
 * with requestLine and decoded again with readRequestLine. Hand-written lines are also fed to
 * readRequestLine to show which keys are required and which lines are refused. Limits are turned
 * into arguments by limitArguments and read back by readLimitArguments, with extra rows for unset,
 * malformed and out-of-range options.
 */
#include "render/RenderProtocol.h"

#include <QTest>

using namespace tv;
using namespace tv::renderprotocol;

// Registers both types with Qt's metatype system so QTest columns and QFETCH can hold them.
Q_DECLARE_METATYPE(tv::RenderRequest)
Q_DECLARE_METATYPE(tv::RenderLimits)

namespace {

// Builds a view request with a German locale whose separators are '.' for dates, ',' for decimals
// and a no-break space for grouping, which the "view" row of readLine_data confirms key by key;
// only the received path varies between callers.
ViewRequest germanView(const QString &receivedPath)
{
    return {receivedPath, QStringLiteral("/usr/lib/tallyvane/ViewStyles/"),
            QStringLiteral("/tmp/p/bill.html"),
            ViewLocale{QStringLiteral("de"), QStringLiteral("dmy"), u'.', u',', u'\u00A0'}};
}

} // namespace

class TestRenderProtocol : public QObject
{
    Q_OBJECT

private slots:
    void requestRoundTrip_data();
    void requestRoundTrip();
    void readLine_data();
    void readLine();
    void limitsRoundTrip_data();
    void limitsRoundTrip();
    void readLimits_data();
    void readLimits();
};

void TestRenderProtocol::requestRoundTrip_data()
{
    QTest::addColumn<RenderRequest>("request");

    // Only the three paths are given, so every other member keeps its default and the defaults
    // must survive the round trip.
    QTest::newRow("page, the least") << RenderRequest(
        PageRequest{QStringLiteral("/home/u/Data/a.xml"), QStringLiteral("/home/u/Styles/"),
                    QStringLiteral("/tmp/p/a.html")});
    // Every member is set, including two signature names, one with a space.
    PageRequest full{QStringLiteral("/home/u/Data/a.xml"),
                     QStringLiteral("/home/u/Styles/"),
                     QStringLiteral("/tmp/p/a.html"),
                     {QStringLiteral("Jane Doe.png"), QStringLiteral("sig.png")},
                     QStringLiteral("T.xsl"),
                     QStringLiteral("/usr/lib/tallyvane/Styles/"),
                     QStringLiteral("/usr/lib/tallyvane/Signatures/"),
                     u','};
    QTest::newRow("page, everything set") << RenderRequest(full);
    // A file name may hold anything but "/" and NUL; the request stays one line.
    full.invoicePath = QStringLiteral("/home/u/Data/\"M\u00FCller\" \\ 2\nline \U0001F600.xml");
    // An empty second name checks that an empty string in the list is kept rather than dropped.
    full.signatureNames = {QStringLiteral("a\nb.png"), QString()};
    QTest::newRow("page, quotes, backslash, line break and emoji in names") << RenderRequest(full);

    // Without a ViewLocale argument the view uses its default locale, which must also survive
    // encoding.
    QTest::newRow("view, the default locale") << RenderRequest(ViewRequest{
        QStringLiteral("/home/u/bill.pdf"), QStringLiteral("/usr/lib/tallyvane/ViewStyles/"),
        QStringLiteral("/tmp/p/bill.html")});
    QTest::newRow("view, German with a no-break space")
        << RenderRequest(germanView(QStringLiteral("/home/u/bill.xml")));
    QTest::newRow("view, line break in the name")
        << RenderRequest(germanView(QStringLiteral("/home/u/a\nb.xml")));
}

void TestRenderProtocol::requestRoundTrip()
{
    QFETCH(RenderRequest, request);

    // The request must end in exactly one '\n', so line breaks inside names have to be escaped;
    // otherwise a reader that stops at the first newline would cut the request short.
    const QByteArray line = requestLine(request);
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1);
    const std::optional<RenderRequest> read = readRequestLine(line);
    QVERIFY(read.has_value());
    // Comparing the variant index first gives a readable failure when a page comes back as a view,
    // which the plain == check below would only report as false.
    QCOMPARE(read->index(), request.index());
    QVERIFY(*read == request);
}

// Lines as the worker's tests and older programs write them by hand.
void TestRenderProtocol::readLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<RenderRequest>("expected");

    const PageRequest page{QStringLiteral("/d/a.xml"), QStringLiteral("/s/"),
                           QStringLiteral("/o/a.html")};
    const ViewRequest view = germanView(QStringLiteral("/in/bill.pdf"));
    // A default-constructed request fills the expected column of refused rows; readLine never
    // compares it because those rows have read set to false.
    const RenderRequest none;

    // An empty signatures array reads the same as a page given no signatures at all.
    QTest::newRow("page") << QByteArray("{\"invoice\":\"/d/a.xml\",\"styles\":\"/s/\","
                                        "\"page\":\"/o/a.html\",\"signatures\":[],"
                                        "\"decimalSeparator\":\".\"}\n")
                          << true << RenderRequest(page);
    // Key order does not matter, the signatures key may be left out, an unknown key is ignored and
    // no trailing newline is needed.
    QTest::newRow("page, keys in another order, no signatures, a key of no meaning")
        << QByteArray("{\"decimalSeparator\":\".\",\"page\":\"/o/a.html\",\"verbose\":true,"
                      "\"styles\":\"/s/\",\"invoice\":\"/d/a.xml\"}")
        << true << RenderRequest(page);
    // Reading stops at the first '\n', so the second, incomplete object is never parsed.
    QTest::newRow("only the first line counts")
        << QByteArray("{\"invoice\":\"/d/a.xml\",\"styles\":\"/s/\",\"page\":\"/o/a.html\","
                      "\"decimalSeparator\":\".\"}\n{\"invoice\":\"/d/b.xml\"}\n")
        << true << RenderRequest(page);
    // The group separator is written as the UTF-8 bytes of the no-break space that germanView puts
    // in its locale.
    QTest::newRow("view") << QByteArray("{\"dateOrder\":\"dmy\",\"dateSeparator\":\".\","
                                        "\"decimalSeparator\":\",\",\"groupSeparator\":"
                                        "\"\xC2\xA0\",\"lang\":\"de\",\"page\":\"/tmp/p/"
                                        "bill.html\",\"received\":\"/in/bill.pdf\","
                                        "\"viewStyles\":\"/usr/lib/tallyvane/ViewStyles/\"}\n")
                          << true << RenderRequest(view);

    // A line that is not JSON, or JSON that is not an object, is refused.
    QTest::newRow("not JSON") << QByteArray("Data/a.xml\n") << false << none;
    QTest::newRow("an array") << QByteArray("[\"/d/a.xml\"]\n") << false << none;
    // A page needs invoice, styles, page and decimalSeparator; leaving out any one of them refuses
    // the whole line.
    QTest::newRow("page without its page")
        << QByteArray("{\"invoice\":\"/d/a.xml\",\"styles\":\"/s/\",\"decimalSeparator\":\".\"}")
        << false << none;
    QTest::newRow("page without a style folder")
        << QByteArray("{\"invoice\":\"/d/a.xml\",\"page\":\"/o/a.html\","
                      "\"decimalSeparator\":\".\"}")
        << false << none;
    QTest::newRow("page without a decimal separator")
        << QByteArray("{\"invoice\":\"/d/a.xml\",\"styles\":\"/s/\",\"page\":\"/o/a.html\"}")
        << false << none;
    // A separator must be exactly one character, so a two-character value is refused.
    QTest::newRow("page with a separator of two characters")
        << QByteArray("{\"invoice\":\"/d/a.xml\",\"styles\":\"/s/\",\"page\":\"/o/a.html\","
                      "\"decimalSeparator\":\",.\"}")
        << false << none;
    // A path must be a JSON string; a number in its place is refused.
    QTest::newRow("page with a number for a path")
        << QByteArray("{\"invoice\":7,\"styles\":\"/s/\",\"page\":\"/o/a.html\","
                      "\"decimalSeparator\":\".\"}")
        << false << none;

    // A valid view line that the following rows each change in one place, so every refusal traces
    // back to a single key; each row copies it first because replace edits the array in place.
    const QByteArray viewLine = "{\"dateOrder\":\"dmy\",\"dateSeparator\":\".\","
                                "\"decimalSeparator\":\",\",\"groupSeparator\":\",\","
                                "\"lang\":\"de\",\"page\":\"/o/b.html\",\"received\":\"/in/b.xml\","
                                "\"viewStyles\":\"/v/\"}";
    QTest::newRow("view, the line the rows below change")
        << viewLine << true
        << RenderRequest(ViewRequest{
               QStringLiteral("/in/b.xml"), QStringLiteral("/v/"), QStringLiteral("/o/b.html"),
               ViewLocale{QStringLiteral("de"), QStringLiteral("dmy"), u'.', u',', u','}});
    // "de" is accepted but "fr" is refused.
    QTest::newRow("view in a language without sheets")
        << QByteArray(viewLine).replace("\"de\"", "\"fr\"") << false << none;
    // "dym" is not an accepted date order.
    QTest::newRow("view in no date order")
        << QByteArray(viewLine).replace("\"dmy\"", "\"dym\"") << false << none;
    // The trailing comma goes with the removed key so that the rest is still valid JSON.
    QTest::newRow("view without a group separator")
        << QByteArray(viewLine).replace("\"groupSeparator\":\",\",", "") << false << none;
    // An empty separator is refused just as a missing one is.
    QTest::newRow("view with an empty date separator")
        << QByteArray(viewLine).replace("\"dateSeparator\":\".\"", "\"dateSeparator\":\"\"")
        << false << none;
    // An empty path to the view sheets is refused.
    QTest::newRow("view without its sheets")
        << QByteArray(viewLine).replace("\"viewStyles\":\"/v/\"", "\"viewStyles\":\"\"") << false
        << none;
    // The received file makes it a view; the invoice's keys do not make up for its own.
    QTest::newRow("received file with an invoice's keys")
        << QByteArray("{\"received\":\"/in/b.xml\",\"invoice\":\"/d/a.xml\",\"styles\":\"/s/\","
                      "\"page\":\"/o/a.html\",\"decimalSeparator\":\".\"}")
        << false << none;
}

// The result is compared only when a read is expected; for refused rows, having no value is the
// whole check.
void TestRenderProtocol::readLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, read);
    QFETCH(RenderRequest, expected);

    const std::optional<RenderRequest> request = readRequestLine(line);
    QCOMPARE(request.has_value(), read);
    if (read) {
        QCOMPARE(request->index(), expected.index());
        QVERIFY(*request == expected);
    }
}

void TestRenderProtocol::limitsRoundTrip_data()
{
    QTest::addColumn<RenderLimits>("limits");
    QTest::addColumn<QStringList>("arguments");

    // The defaults are 1 GiB of memory (1 << 30 = 1073741824), 20 CPU seconds and 50,000,000 page
    // bytes.
    QTest::newRow("the defaults") << RenderLimits() << QStringList{"--memory-bytes", "1073741824",
                                                                   "--cpu-seconds",  "20",
                                                                   "--page-bytes",   "50000000"};
    // 256LL << 20 = 268435456 bytes; a limit of 1 is the smallest value the reader accepts.
    QTest::newRow("small")
        << RenderLimits{.memoryBytes = 256LL << 20, .cpuSeconds = 1, .pageBytes = 1}
        << QStringList{"--memory-bytes", "268435456", "--cpu-seconds", "1", "--page-bytes", "1"};
    // The LL suffixes keep 64 << 30 = 68719476736 from overflowing int; 2147483647 is the largest
    // CPU value, and readLimits_data refuses one more.
    QTest::newRow("beyond 32 bits")
        << RenderLimits{.memoryBytes = 64LL << 30,
                        .cpuSeconds = 2147483647,
                        .pageBytes = 5'000'000'000LL}
        << QStringList{"--memory-bytes", "68719476736",  "--cpu-seconds",
                       "2147483647",     "--page-bytes", "5000000000"};
}

void TestRenderProtocol::limitsRoundTrip()
{
    QFETCH(RenderLimits, limits);
    QFETCH(QStringList, arguments);

    // QStringList comparison is order-sensitive, so the arguments must come out as memory, CPU and
    // then page.
    QCOMPARE(limitArguments(limits), arguments);
    const std::optional<RenderLimits> read = readLimitArguments(arguments);
    QVERIFY(read.has_value());
    QCOMPARE(read->memoryBytes, limits.memoryBytes);
    QCOMPARE(read->cpuSeconds, limits.cpuSeconds);
    QCOMPARE(read->pageBytes, limits.pageBytes);
}

void TestRenderProtocol::readLimits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("read");
    QTest::addColumn<RenderLimits>("expected");

    // Options that are left out keep their defaults, so an empty list yields RenderLimits() and a
    // single option changes only its own field.
    QTest::newRow("none: the defaults") << QStringList() << true << RenderLimits();
    QTest::newRow("one: the others at their defaults")
        << QStringList{"--cpu-seconds", "5"} << true << RenderLimits{.cpuSeconds = 5};

    // Each of these lists is refused as a whole: a non-number, zero, a negative value, a fraction,
    // a value past int, an unknown option or an option missing its value.
    QTest::newRow("no number") << QStringList{"--cpu-seconds", "x"} << false << RenderLimits();
    QTest::newRow("zero") << QStringList{"--page-bytes", "0"} << false << RenderLimits();
    QTest::newRow("below zero") << QStringList{"--memory-bytes", "-1"} << false << RenderLimits();
    QTest::newRow("a fraction") << QStringList{"--cpu-seconds", "1.5"} << false << RenderLimits();
    QTest::newRow("seconds past an int")
        << QStringList{"--cpu-seconds", "2147483648"} << false << RenderLimits();
    QTest::newRow("an option of no meaning")
        << QStringList{"--cpu-seconds", "5", "--verbose", "1"} << false << RenderLimits();
    QTest::newRow("an option without its value")
        << QStringList{"--cpu-seconds", "5", "--page-bytes"} << false << RenderLimits();
}

// The fields are compared one by one because these rows show no operator== for RenderLimits.
void TestRenderProtocol::readLimits()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, read);
    QFETCH(RenderLimits, expected);

    const std::optional<RenderLimits> limits = readLimitArguments(arguments);
    QCOMPARE(limits.has_value(), read);
    if (read) {
        QCOMPARE(limits->memoryBytes, expected.memoryBytes);
        QCOMPARE(limits->cpuSeconds, expected.cpuSeconds);
        QCOMPARE(limits->pageBytes, expected.pageBytes);
    }
}

QTEST_GUILESS_MAIN(TestRenderProtocol)
#include "tst_renderprotocol.moc"
