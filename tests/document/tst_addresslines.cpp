// The customer's address lines in print order, as the window of the printed letter shows
// them and as the output commands count them.
#include "document/AddressLines.h"

#include <QTest>

using namespace tv;

// Registers the enum with Qt's meta-type system so order_data can store it in a column and order
// can fetch it.
Q_DECLARE_METATYPE(AddressLines::Order)

namespace {

// One customer address used as test input; each member feeds one customer field, and an empty
// string or list leaves that field without text.
struct Address
{
    QString salutation;
    QStringList names;
    QStringList streets;
    QString zip, city, state, country;
};

// Builds the fields AddressLines reads, so every row starts from the same field set and differs
// only in the address.
InvoiceFields fieldsOf(const Address &address)
{
    InvoiceFields fields;
    fields.setText(Field::C_Salutation, address.salutation);
    fields.setLines(Field::C_Name, address.names);
    fields.setLines(Field::C_Street, address.streets);
    fields.setText(Field::C_ZIP, address.zip);
    fields.setText(Field::C_City, address.city);
    fields.setText(Field::C_State, address.state);
    fields.setText(Field::C_Country, address.country);
    // Not part of the address.
    fields.setText(Field::C_ATU, QStringLiteral("DE123456789"));
    // The sender's own name lines are filled too, so each row also expects them never to turn up
    // among the address lines.
    fields.setLines(Field::Me_Name, {QStringLiteral("Lindenholz Joinery")});
    return fields;
}

} // namespace

// Qt needs this at global scope; it lets the Address struct travel through a QTest data column.
Q_DECLARE_METATYPE(Address)

class TestAddressLines : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void order_data();
    void order();
};

void TestAddressLines::lines_data()
{
    QTest::addColumn<Address>("address");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("overflow");

    // Row helper where overflow defaults to empty, meaning the row expects every line to fit.
    const auto row = [](const char *name, const Address &address, const QStringList &lines,
                        const QStringList &overflow = {}) {
        QTest::newRow(name) << address << lines << overflow;
    };

    row("empty: no line", Address{}, {});
    // With no country the German order applies: ZIP and city share one line, joined by one blank.
    row("German order",
        {"", {"Caf\u00E9 Morgenrot"}, {"Marktplatz 12"}, "79098", "Freiburg", "", ""},
        {"Caf\u00E9 Morgenrot", "Marktplatz 12", "79098 Freiburg"});
    // In the German order a state and a country each get a line of their own after the ZIP and
    // city.
    row("German order: state and country on their own lines",
        {"", {"Smith & Sons"}, {"2 High Street"}, "54321", "Lakeside", "Carinthia", "Slovenia"},
        {"Smith & Sons", "2 High Street", "54321 Lakeside", "Carinthia", "Slovenia"});
    row("salutation in the address",
        {"Firma", {"Lindner GmbH"}, {"Hauptstra\u00DFe 1"}, "80802", "M\u00FCnchen", "", ""},
        {"Firma", "Lindner GmbH", "Hauptstra\u00DFe 1", "80802 M\u00FCnchen"});
    // A salutation that ends in a comma is left out of the address, so only the name and city
    // lines remain.
    row("salutation ending in a comma opens the letter instead",
        {"Dear Ms Smith,", {"Ann Smith"}, {}, "", "Leeds", "", ""}, {"Ann Smith", "Leeds"});
    // The blanks around the salutation are trimmed before the trailing comma is looked for, so
    // this one is dropped too.
    row("salutation ending in a comma and a blank",
        {" Dear all, ", {"Ann Smith"}, {}, "", "", "", ""}, {"Ann Smith"});
    // Each text is trimmed and inner runs of blanks and tabs shrink to one blank; a line that is
    // empty or blank, even a bare line break, is dropped, and a ZIP without a city stands alone.
    row("blanks collapsed, empty and blank lines left out",
        {"  Herrn ", {" Anna \t Lindner ", "", "   "}, {"\r\n", "Weg  3"}, " 1010", "", "", " "},
        {"Herrn", "Anna Lindner", "Weg 3", "1010"});
    // In the North American order the city, a comma, then state and ZIP share one line, and the
    // country follows.
    row("United States: City, State ZIP",
        {"", {"Acme Corp."}, {"1600 Main Street"}, "62704", "Springfield", "IL", "USA"},
        {"Acme Corp.", "1600 Main Street", "Springfield, IL 62704", "USA"});
    // Without a state the comma still follows the city and the ZIP comes after it.
    row("United States without a state", {"", {}, {}, "62704", "Springfield", "", "U.S.A."},
        {"Springfield, 62704", "U.S.A."});
    // Without a city there is no comma, and the lower-case country still selects this order.
    row("United States, only state and ZIP", {"", {}, {}, "62704", "", "IL", "usa"},
        {"IL 62704", "usa"});
    row("Canada: City, Province postcode",
        {"", {"Maple Ltd."}, {"24 Sussex Drive"}, "K1M 1M4", "Ottawa", "ON", "Canada"},
        {"Maple Ltd.", "24 Sussex Drive", "Ottawa, ON K1M 1M4", "Canada"});
    // The British order puts town, county and postcode each on its own line after the street.
    row("United Kingdom: town, county and postcode on their own lines",
        {"Mr",
         {"John Smith"},
         {"10 Downing Street"},
         "SW1A 2AA",
         "London",
         "Greater London",
         "United Kingdom"},
        {"Mr", "John Smith", "10 Downing Street", "London", "Greater London", "SW1A 2AA",
         "United Kingdom"});
    row("United Kingdom without a county",
        {"", {"Ann Smith"}, {"1 Park Row"}, "LS1 5AB", "Leeds", "", "UK"},
        {"Ann Smith", "1 Park Row", "Leeds", "LS1 5AB", "UK"});

    // The letter that did not arrive, and longer ones.
    const Address eight{"Firma",
                        {"Lindner & Partner", "Ingenieurgesellschaft mbH", "z. Hd. Frau Keller"},
                        {"Leopoldstra\u00DFe 244", "Aufgang C, 3. OG"},
                        "80802",
                        "M\u00FCnchen",
                        "",
                        "Deutschland"};
    const QStringList eightLines{"Firma",
                                 "Lindner & Partner",
                                 "Ingenieurgesellschaft mbH",
                                 "z. Hd. Frau Keller",
                                 "Leopoldstra\u00DFe 244",
                                 "Aufgang C, 3. OG",
                                 "80802 M\u00FCnchen",
                                 "Deutschland"};
    // Eight and nine lines both fit, so nine is the most lines the rows expect without overflow.
    row("eight lines fit", eight, eightLines);
    Address withState = eight;
    withState.state = QStringLiteral("Bayern");
    row("nine lines fit", withState,
        {"Firma", "Lindner & Partner", "Ingenieurgesellschaft mbH", "z. Hd. Frau Keller",
         "Leopoldstra\u00DFe 244", "Aufgang C, 3. OG", "80802 M\u00FCnchen", "Bayern",
         "Deutschland"});
    // One more name line makes ten: lines() still returns all ten and overflow() repeats only the
    // tenth.
    Address ten = withState;
    ten.names.append(QStringLiteral("Einkauf"));
    row("ten lines: the last does not fit", ten,
        {"Firma", "Lindner & Partner", "Ingenieurgesellschaft mbH", "z. Hd. Frau Keller", "Einkauf",
         "Leopoldstra\u00DFe 244", "Aufgang C, 3. OG", "80802 M\u00FCnchen", "Bayern",
         "Deutschland"},
        {"Deutschland"});
    // Two more street lines make twelve; names and streets keep their places, so the ZIP and city,
    // state and country lines are the three past nine.
    Address twelve = ten;
    twelve.streets.append({QStringLiteral("Zimmer 12"), QStringLiteral("Postfach 3")});
    row("twelve lines: the last three do not fit", twelve,
        {"Firma", "Lindner & Partner", "Ingenieurgesellschaft mbH", "z. Hd. Frau Keller", "Einkauf",
         "Leopoldstra\u00DFe 244", "Aufgang C, 3. OG", "Zimmer 12", "Postfach 3",
         "80802 M\u00FCnchen", "Bayern", "Deutschland"},
        {"80802 M\u00FCnchen", "Bayern", "Deutschland"});
    // This salutation ends in a comma, so it leaves the address and the count drops back to nine.
    Address tenWithOpening = ten;
    tenWithOpening.salutation = QStringLiteral("Sehr geehrte Frau Keller,");
    row("ten fields' lines, but the salutation opens the letter: nine fit", tenWithOpening,
        {"Lindner & Partner", "Ingenieurgesellschaft mbH", "z. Hd. Frau Keller", "Einkauf",
         "Leopoldstra\u00DFe 244", "Aufgang C, 3. OG", "80802 M\u00FCnchen", "Bayern",
         "Deutschland"});
}

void TestAddressLines::lines()
{
    QFETCH(Address, address);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, overflow);

    const AddressLines printed(fieldsOf(address));
    QCOMPARE(printed.lines(), lines);
    QCOMPARE(printed.overflow(), overflow);
    // fit() must be true exactly when no line is over.
    QCOMPARE(printed.fit(), overflow.isEmpty());
}

// Any country name not recognised falls back to the German order.
void TestAddressLines::order_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<AddressLines::Order>("order");

    const auto german = AddressLines::Order::German;
    const auto northAmerican = AddressLines::Order::NorthAmerican;
    const auto british = AddressLines::Order::British;
    QTest::newRow("none") << "" << german;
    QTest::newRow("Germany") << "Germany" << german;
    QTest::newRow("Austria") << "\u00D6sterreich" << german;
    QTest::newRow("USA") << "USA" << northAmerican;
    // Points are ignored when the name is matched, so U.S.A. reads like USA.
    QTest::newRow("U.S.A. with points") << "U.S.A." << northAmerican;
    // Case is ignored, and blanks around and inside the name are trimmed and collapsed before
    // matching.
    QTest::newRow("United States in capitals, blanks around")
        << "  UNITED   STATES " << northAmerican;
    QTest::newRow("United States of America") << "United States of America" << northAmerican;
    // German names of the countries are recognised alongside the English ones.
    QTest::newRow("German name of the United States") << "Vereinigte Staaten" << northAmerican;
    QTest::newRow("Canada") << "Canada" << northAmerican;
    QTest::newRow("Kanada") << "KANADA" << northAmerican;
    QTest::newRow("United Kingdom") << "United Kingdom" << british;
    QTest::newRow("U.K.") << "U.K." << british;
    QTest::newRow("Great Britain") << "Great Britain" << british;
    QTest::newRow("Scotland") << "Scotland" << british;
    // Case folding also covers the umlaut.
    QTest::newRow("German name with an umlaut in capitals")
        << "VEREINIGTES K\u00D6NIGREICH" << british;
    QTest::newRow("Gro\u00DFbritannien") << "Gro\u00DFbritannien" << british;
    // Only whole names: a word of one is no country.
    QTest::newRow("United States Minor Outlying Islands: not the mainland order")
        << "United States Minor Outlying Islands" << german;
    // The whole name must match; a text that merely contains recognised names gets the default.
    QTest::newRow("a name that holds one of the others") << "USA|UK" << german;
    QTest::newRow("Ireland is not the United Kingdom") << "Ireland" << german;
}

void TestAddressLines::order()
{
    QFETCH(QString, country);
    QFETCH(AddressLines::Order, order);
    // Only the country text decides the order here; no fields are built.
    QCOMPARE(AddressLines::orderOf(country), order);
}

QTEST_APPLESS_MAIN(TestAddressLines)
#include "tst_addresslines.moc"
