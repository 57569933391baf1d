// The view sheets of a received e-invoice (ViewStyles/cii.xsl and ubl.xsl) over the official
// examples: every figure a person checks is on the page as the desktop writes it, the sums are
// checked to the cent and a mismatch is said in words, the labels follow the language, codes
// become words, and text from the file stays text.
#include "render/worker/ViewRenderer.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const QString viewStyles = QStringLiteral(TALLYVANE_VIEWSTYLES);
const QString examples = QStringLiteral(TALLYVANE_TEST_DATA "/einvoice/examples");

// The root namespaces of the two syntaxes; Source registers them as the XPath prefixes rsm, inv
// and cn.
const char *const ciiNamespace = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
const char *const invoiceNamespace = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
const char *const creditNoteNamespace = "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2";

// libxml2 takes unsigned-char strings. This cast only reinterprets the pointer, so the text must
// outlive the call that uses it.
const xmlChar *xml(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// A null pointer, for example from an absent property, gives a null, empty QString.
QString fromXml(const xmlChar *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One character of a parameter; the sheets get exactly one.
QChar charOf(const QMap<QString, QString> &params, const char *name)
{
    // An absent, empty or longer value gives a null QChar, so a missing separator reaches the
    // worker as no character rather than as the first of several.
    const QString value = params.value(QString::fromLatin1(name));
    return value.size() == 1 ? value.front() : QChar();
}

// A one-page PDF carrying the XML as the embedded file named embeddedName.
bool wrapInPdf(const QString &xmlPath, const QString &embeddedName, const QString &pdfPath)
{
    // The script makes a one-page PDF and attaches the XML's bytes under argv[2] with the MIME
    // type text/xml, then saves it to argv[3].
    const char script[] = R"(import sys, pikepdf
pdf = pikepdf.new()
pdf.add_blank_page()
pdf.attachments[sys.argv[2]] = pikepdf.AttachedFileSpec(pdf, open(sys.argv[1], 'rb').read(), mime_type='text/xml')
pdf.save(sys.argv[3])
)";
    QProcess python;
    // The script is passed with -c, followed by its three arguments in order: the XML path, the
    // embedded name and the PDF path.
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromLatin1(script), xmlPath, embeddedName, pdfPath});
    // A timeout or a non-zero exit gives false, so pageOf returns an empty page and the caller's
    // isValid check fails.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("pikepdf failed: %s", python.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The page the program shows for the file: the render worker's view of it, with the desktop
// settings of params, the file named params' fileName and, when embeddedName is set, inside a
// PDF under that name. Empty, with a warning, when the view is refused.
QByteArray pageOf(const QString &xmlPath, const QMap<QString, QString> &params)
{
    // The temporary folder lives until pageOf returns, and the page is read before that, so the
    // returned bytes outlive the files.
    QTemporaryDir dir;
    if (!dir.isValid())
        return QByteArray();
    // The copy is named after params' fileName, so the page's heading shows the name the test
    // chose rather than the example's own name.
    const QString source = dir.filePath(params.value("fileName", QFileInfo(xmlPath).fileName()));
    const QString embeddedName = params.value("embeddedName");
    // An empty embeddedName means a plain copy of the XML; otherwise the XML is wrapped as an
    // attachment of a PDF with that name.
    if (embeddedName.isEmpty() ? !QFile::copy(xmlPath, source)
                               : !wrapInPdf(xmlPath, embeddedName, source))
        return QByteArray();
    tv::ViewRequest request;
    request.receivedPath = source;
    request.viewStyleDir = viewStyles;
    request.pagePath = dir.filePath(QStringLiteral("page.html"));
    // Missing keys give empty strings, which the worker receives as they are.
    request.locale.language = params.value("lang");
    request.locale.dateOrder = params.value("dateOrder");
    request.locale.dateSeparator = charOf(params, "dateSeparator");
    request.locale.decimalSeparator = charOf(params, "decimalSeparator");
    request.locale.groupSeparator = charOf(params, "groupSeparator");
    const tv::PageOutcome outcome = tv::renderView(request);
    // Any outcome other than Written gives an empty result, so Page::isValid fails, and the
    // worker's sentence appears in the warning.
    if (outcome.status != tv::PageOutcome::Status::Written) {
        qWarning("View refused: %s", qPrintable(outcome.text));
        return QByteArray();
    }
    return readFile(request.pagePath);
}

// What the desktop passes: German (14.12.2026, 1.234,50) or English in the US order
// (12/14/2026, 1,234.50), and the ISO order.
QMap<QString, QString> localeParams(const QString &locale)
{
    // fileName defaults to invoice.xml, and the empty embeddedName makes pageOf copy the XML
    // instead of wrapping it.
    QMap<QString, QString> params{{"fileName", "invoice.xml"}, {"embeddedName", ""}};
    if (locale == "de") {
        params.insert({{"lang", "de"},
                       {"dateOrder", "dmy"},
                       {"dateSeparator", "."},
                       {"decimalSeparator", ","},
                       {"groupSeparator", "."}});
    } else if (locale == "en") {
        params.insert({{"lang", "en"},
                       {"dateOrder", "mdy"},
                       {"dateSeparator", "/"},
                       {"decimalSeparator", "."},
                       {"groupSeparator", ","}});
    } else {
        params.insert({{"lang", "en"},
                       {"dateOrder", "ymd"},
                       {"dateSeparator", "-"},
                       {"decimalSeparator", "."},
                       {"groupSeparator", ","}});
    }
    return params;
}

// The page as a browser reads it, through libxml2's HTML parser.
class Page
{
public:
    // HTML_PARSE_NONET keeps the parser off the network, and the two NO flags silence libxml2's
    // diagnostics. On failure the document pointer is null, which isValid reports.
    explicit Page(const QByteArray &html)
        : m_doc(htmlReadMemory(html.constData(), int(html.size()), nullptr, "UTF-8",
                               HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING))
    {
    }
    ~Page() { xmlFreeDoc(m_doc); }
    // Copying is deleted because two Pages would free the same document twice.
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

    // Requires a root element as well as a document, so empty or failed input counts as invalid.
    bool isValid() const { return m_doc && xmlDocGetRootElement(m_doc); }

    // The body's text, white space collapsed.
    QString text() const
    {
        // Element names are matched case-insensitively because HTML is. Only the first body
        // counts, and a page without one gives an empty text.
        const QList<const xmlNode *> bodies = elements(
            [](const xmlNode *node) { return xmlStrcasecmp(node->name, xml("body")) == 0; });
        return bodies.isEmpty() ? QString() : textOf(bodies.first());
    }

    // Counts matching elements anywhere in the document, the head included, so a script element in
    // the title would also be counted.
    int count(const char *elementName) const
    {
        return int(elements([elementName](const xmlNode *node) {
                       return xmlStrcasecmp(node->name, xml(elementName)) == 0;
                   }).size());
    }

    QString attribute(const char *elementName, const char *attributeName) const
    {
        const QList<const xmlNode *> found = elements([elementName](const xmlNode *node) {
            return xmlStrcasecmp(node->name, xml(elementName)) == 0;
        });
        // Only the first element of that name is looked at; a missing element or attribute gives
        // an empty string.
        return found.isEmpty() ? QString() : property(found.first(), attributeName);
    }

    // The texts of the elements of that name.
    QStringList texts(const char *elementName) const
    {
        QStringList found;
        for (const xmlNode *node : elements([elementName](const xmlNode *element) {
                 return xmlStrcasecmp(element->name, xml(elementName)) == 0;
             }))
            found << textOf(node);
        return found;
    }

    // The texts of the elements that have the class.
    QStringList withClass(const QString &name) const
    {
        QStringList texts;
        // The class attribute is split on single spaces. An element without a class gives [""],
        // which matches no non-empty class name. Nested matches are all listed, in document order.
        for (const xmlNode *node : elements([&name](const xmlNode *element) {
                 return property(element, "class").split(' ').contains(name);
             }))
            texts << textOf(node);
        return texts;
    }

    // The texts of the body rows of the tables that have the class.
    QStringList rowsOf(const QString &tableClass) const
    {
        QStringList texts;
        // Only tbody elements that are direct children of the table, and tr elements that are
        // direct children of those, are taken. Rows under a thead, or placed straight under the
        // table, are never counted.
        for (const xmlNode *table : elements([&tableClass](const xmlNode *node) {
                 return xmlStrcasecmp(node->name, xml("table")) == 0 &&
                        property(node, "class").split(' ').contains(tableClass);
             })) {
            for (const xmlNode *body = table->children; body; body = body->next) {
                if (body->type != XML_ELEMENT_NODE || xmlStrcasecmp(body->name, xml("tbody")))
                    continue;
                for (const xmlNode *row = body->children; row; row = row->next) {
                    if (row->type == XML_ELEMENT_NODE && !xmlStrcasecmp(row->name, xml("tr")))
                        texts << textOf(row);
                }
            }
        }
        return texts;
    }

private:
    // The text a reader sees: a line break parts the words on either side.
    static QString textOf(const xmlNode *node)
    {
        QString text;
        // Text and CDATA nodes are appended, a br adds a newline, and any other element is
        // descended into; comments add nothing. simplified() later turns the newline into one
        // space, so "a<br/>b" reads "a b" rather than "ab".
        std::function<void(const xmlNode *)> collect = [&](const xmlNode *at) {
            for (; at; at = at->next) {
                if (at->type == XML_TEXT_NODE || at->type == XML_CDATA_SECTION_NODE)
                    text += fromXml(at->content);
                else if (at->type == XML_ELEMENT_NODE && !xmlStrcasecmp(at->name, xml("br")))
                    text += '\n';
                else if (at->type == XML_ELEMENT_NODE)
                    collect(at->children);
            }
        };
        // A node that is not an element gives an empty text.
        if (node->type == XML_ELEMENT_NODE)
            collect(node->children);
        return text.simplified();
    }

    static QString property(const xmlNode *node, const char *name)
    {
        // xmlGetProp returns an allocated copy, or null when the attribute is absent. It is
        // converted first and then freed.
        xmlChar *value = xmlGetProp(node, xml(name));
        const QString text = value ? fromXml(value) : QString();
        xmlFree(value);
        return text;
    }

    QList<const xmlNode *> elements(const std::function<bool(const xmlNode *)> &match) const
    {
        QList<const xmlNode *> found;
        // A depth-first walk in document order: each node is tested before its children, then its
        // later siblings.
        std::function<void(const xmlNode *)> walk = [&](const xmlNode *node) {
            for (; node; node = node->next) {
                if (node->type == XML_ELEMENT_NODE && match(node))
                    found << node;
                walk(node->children);
            }
        };
        // Starting from the document's children reaches every element; a document that failed to
        // parse gives no elements.
        if (m_doc)
            walk(m_doc->children);
        return found;
    }

    htmlDocPtr m_doc;
};

// What the page calls things: the labels before values (without their colon), the headings
// and the column heads.
QStringList labelsOf(const Page &page)
{
    // Strips one colon at the end of a label, so "Seller:" matches "Seller"; a colon inside a
    // label stays.
    QStringList labels;
    for (const QString &text : page.withClass("label"))
        labels << QString(text).remove(QRegularExpression(":$"));
    // Label texts come first, then h2 texts, then th texts; callers only test membership, so the
    // order does not matter to them.
    return labels + page.texts("h2") + page.texts("th");
}

// A figure of the source file: its text and the currency it names.
struct Figure
{
    QString text;
    QString currency;
};

// The example file itself, read with XPath for the values the page must show.
class Source
{
public:
    // Reads the example without network access. The XPath context exists only when the document
    // parsed, and it gets the prefixes of both syntaxes, so any path from pathsFor can be
    // evaluated.
    explicit Source(const QString &path)
        : m_doc(xmlReadFile(QFile::encodeName(path).constData(), nullptr, XML_PARSE_NONET)),
          m_context(m_doc ? xmlXPathNewContext(m_doc) : nullptr)
    {
        if (!m_context)
            return;
        const QList<QPair<const char *, const char *>> namespaces{
            {"rsm", ciiNamespace},
            {"ram", "urn:un:unece:uncefact:data:standard:"
                    "ReusableAggregateBusinessInformationEntity:100"},
            {"udt", "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100"},
            {"qdt", "urn:un:unece:uncefact:data:standard:QualifiedDataType:100"},
            {"inv", invoiceNamespace},
            {"cn", creditNoteNamespace},
            {"cac", "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"},
            {"cbc", "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"}};
        for (const auto &[prefix, uri] : namespaces)
            xmlXPathRegisterNs(m_context, xml(prefix), xml(uri));
    }
    ~Source()
    {
        xmlXPathFreeContext(m_context);
        xmlFreeDoc(m_doc);
    }
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    bool isValid() const { return m_context; }

    // Each matched node gives its whole text content with white space collapsed, plus its
    // currencyID attribute, if any. A path that matches nothing gives an empty list.
    QList<Figure> figures(const QString &path) const
    {
        QList<Figure> found;
        xmlXPathObjectPtr result =
            xmlXPathEvalExpression(xml(path.toUtf8().constData()), m_context);
        if (result && result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
                const xmlNode *node = result->nodesetval->nodeTab[i];
                xmlChar *content = xmlNodeGetContent(node);
                xmlChar *currency = xmlGetProp(node, xml("currencyID"));
                // A missing currencyID gives an empty currency, and callers then fall back to the
                // invoice's currency.
                found << Figure{fromXml(content).simplified(),
                                currency ? fromXml(currency).simplified() : QString()};
                xmlFree(content);
                xmlFree(currency);
            }
        }
        xmlXPathFreeObject(result);
        return found;
    }

    QStringList all(const QString &path) const
    {
        QStringList texts;
        for (const Figure &figure : figures(path))
            texts << figure.text;
        return texts;
    }

    // An empty result gives an empty string, which callers check before using contains(), since
    // contains("") is always true.
    QString first(const QString &path) const
    {
        const QStringList texts = all(path);
        return texts.isEmpty() ? QString() : texts.first();
    }

private:
    xmlDocPtr m_doc;
    xmlXPathContextPtr m_context;
};

// Where each syntax keeps what the page must show.
struct Paths
{
    QString number;
    QString issueDate;
    QString seller;
    QString buyer;
    QString currency;
    QString lines;
    // The line fields are relative to one line element; examplesShowTheirValues puts an indexed
    // line path in front of them.
    QString lineName; // under a line
    QString lineNet;  // under a line
    QString totals;
};

// The syntax is chosen by the file name's prefix: "cii-" gives the CII paths, and every other name
// the UBL ones.
Paths pathsFor(const QString &file)
{
    if (file.startsWith("cii-")) {
        const QString trade = "/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction";
        return Paths{
            "/rsm:CrossIndustryInvoice/rsm:ExchangedDocument/ram:ID",
            "/rsm:CrossIndustryInvoice/rsm:ExchangedDocument/ram:IssueDateTime/"
            "udt:DateTimeString",
            trade + "/ram:ApplicableHeaderTradeAgreement/ram:SellerTradeParty/ram:Name",
            trade + "/ram:ApplicableHeaderTradeAgreement/ram:BuyerTradeParty/ram:Name",
            trade + "/ram:ApplicableHeaderTradeSettlement/ram:InvoiceCurrencyCode",
            trade + "/ram:IncludedSupplyChainTradeLineItem",
            "ram:SpecifiedTradeProduct/ram:Name",
            "ram:SpecifiedLineTradeSettlement/ram:SpecifiedTradeSettlementLineMonetarySummation/"
            "ram:LineTotalAmount",
            trade + "/ram:ApplicableHeaderTradeSettlement/"
                    "ram:SpecifiedTradeSettlementHeaderMonetarySummation/*"};
    }
    // The root step accepts both an Invoice and a CreditNote, so one set of paths serves both UBL
    // documents.
    const QString root = "/*[self::inv:Invoice or self::cn:CreditNote]";
    return Paths{root + "/cbc:ID",
                 root + "/cbc:IssueDate",
                 root + "/cac:AccountingSupplierParty/cac:Party/cac:PartyLegalEntity/"
                        "cbc:RegistrationName",
                 root + "/cac:AccountingCustomerParty/cac:Party/cac:PartyLegalEntity/"
                        "cbc:RegistrationName",
                 root + "/cbc:DocumentCurrencyCode",
                 root + "/cac:InvoiceLine | " + root + "/cac:CreditNoteLine",
                 "cac:Item/cbc:Name",
                 "cbc:LineExtensionAmount",
                 root + "/cac:LegalMonetaryTotal/* | " + root + "/cac:TaxTotal/cbc:TaxAmount"};
}

// An amount as the page writes it: rounded to the cent, grouped in thousands.
QString amountOnPage(const QString &text, const QString &decimal, const QString &group)
{
    // The text is parsed as a double and rounded to cents; anything that is not a number parses as
    // 0. For example, "1234.5" gives 123450 cents, whole part 1234, and "1,234.50" in English.
    const qint64 cents = qRound64(text.toDouble() * 100);
    const qint64 whole = std::llabs(cents) / 100;
    QString digits = QString::number(whole);
    // Inserts the group separator every three digits from the right: "1234567" takes a comma at 4
    // and then at 1, giving "1,234,567". Four digits or fewer take one or none.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, group);
    // The sign is written separately and both parts use the absolute value, so -5 cents gives
    // "-0.05" rather than "0.-5".
    return QString(cents < 0 ? "-" : "") + digits + decimal +
           QStringLiteral("%1").arg(std::llabs(cents) % 100, 2, 10, QChar('0'));
}

// A date of the file (20150109 or 2015-01-09) in the order and with the separator given.
QString dateOnPage(const QString &text, const QString &order, const QString &separator)
{
    // Dashes are removed first, so "2015-01-09" and "20150109" both become "20150109". The string
    // is then sliced by position, without any check of the date.
    const QString digits = QString(text).remove('-');
    const QString year = digits.left(4);
    const QString month = digits.mid(4, 2);
    const QString day = digits.mid(6, 2);
    if (order == "dmy")
        return day + separator + month + separator + year;
    if (order == "mdy")
        return month + separator + day + separator + year;
    return year + separator + month + separator + day;
}

// The cii-/ubl- prefix of each name chooses its paths in pathsFor, and initTestCase checks that
// every one of these files exists.
const QStringList exampleFiles{"cii-CII_example1.xml",   "cii-CII_example2.xml",
                               "cii-CII_example5.xml",   "ubl-guide-example1.xml",
                               "ubl-guide-example3.xml", "ubl-tc434-creditnote1.xml",
                               "ubl-tc434-example1.xml"};

using Edits = QList<QPair<QByteArray, QByteArray>>;

} // namespace

class TestViewSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void examplesShowTheirValues_data();
    void examplesShowTheirValues();
    void examplesAddUp_data();
    void examplesAddUp();
    void sumsThatDoNotAddUp_data();
    void sumsThatDoNotAddUp();
    void labelsInTheLanguage_data();
    void labelsInTheLanguage();
    void emptyValuesLeaveNoLabel_data();
    void emptyValuesLeaveNoLabel();
    void datesInTheDesktopsOrder_data();
    void datesInTheDesktopsOrder();
    void ibanInGroupsOfFour_data();
    void ibanInGroupsOfFour();
    void codesAsWords_data();
    void codesAsWords();
    void fileTextStaysText_data();
    void fileTextStaysText();
    void attachmentsListedNotOutput();
    void textKeepsItsLines_data();
    void textKeepsItsLines();
    void headingNamesTheFile_data();
    void headingNamesTheFile();
    void hiddenCharactersShown_data();
    void hiddenCharactersShown();
    void accountsChecked_data();
    void accountsChecked();
    void vatChecked_data();
    void vatChecked();

private:
    // The page of the example with the edits made to its bytes (each must match).
    QByteArray editedPage(const QString &file, const Edits &edits,
                          const QMap<QString, QString> &params);

    // editedPage writes edited examples here under their own names, so each row overwrites the
    // previous row's copy.
    QTemporaryDir m_dir;
};

// Checks every example up front, so a missing data file fails once, with its name, instead of in
// every row.
void TestViewSheets::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QString &file : exampleFiles)
        QVERIFY2(QFile::exists(examples + '/' + file), qPrintable(file));
}

// Each edit replaces only the first remaining occurrence, in list order, so listing the same edit
// twice changes the first two occurrences. An edit that does not match gives an empty page and a
// warning, and the row then fails on isValid.
QByteArray TestViewSheets::editedPage(const QString &file, const Edits &edits,
                                      const QMap<QString, QString> &params)
{
    QByteArray bytes = readFile(examples + '/' + file);
    for (const auto &[from, to] : edits) {
        const qsizetype at = bytes.indexOf(from);
        if (at < 0) {
            qWarning("Not in %s: %s", qPrintable(file), from.constData());
            return QByteArray();
        }
        bytes.replace(at, from.size(), to);
    }
    const QString path = m_dir.filePath(file);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return QByteArray();
    out.close();
    return pageOf(path, params);
}

// Every example is run in German and in English, so the amounts are checked with both separator
// sets.
void TestViewSheets::examplesShowTheirValues_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("locale");
    for (const QString &file : exampleFiles) {
        for (const char *locale : {"de", "en"})
            QTest::addRow("%s %s", qPrintable(file), locale) << file << QString(locale);
    }
}

void TestViewSheets::examplesShowTheirValues()
{
    QFETCH(QString, file);
    QFETCH(QString, locale);
    // The separators are read back from the same params that went to the worker, so the expected
    // figures follow whatever localeParams gives.
    const QMap<QString, QString> params = localeParams(locale);
    const QString decimal = params.value("decimalSeparator");
    const QString group = params.value("groupSeparator");
    const Source source(examples + '/' + file);
    QVERIFY(source.isValid());
    const Paths paths = pathsFor(file);
    const Page page(pageOf(examples + '/' + file, params));
    QVERIFY(page.isValid());
    const QString text = page.text();

    const QString number = source.first(paths.number);
    const QString issueDate = source.first(paths.issueDate);
    const QString seller = source.first(paths.seller);
    const QString buyer = source.first(paths.buyer);
    const QString currency = source.first(paths.currency);
    // The empty check guards the contains() checks below, which an empty value would pass without
    // proving anything.
    for (const QString &value : {number, issueDate, seller, buyer, currency})
        QVERIFY(!value.isEmpty());
    QVERIFY2(text.contains(number), qPrintable(number));
    // The expected date is built from the file's date and the same order and separator that were
    // sent, so "20150109" becomes "09.01.2015" for German.
    const QString date =
        dateOnPage(issueDate, params.value("dateOrder"), params.value("dateSeparator"));
    QVERIFY2(text.contains(date), qPrintable(date));
    QVERIFY2(text.contains(seller), qPrintable(seller));
    QVERIFY2(text.contains(buyer), qPrintable(buyer));

    // Each line in its row: its name and its net amount.
    const qsizetype lineCount = source.figures(paths.lines).size();
    QVERIFY(lineCount > 0);
    const QStringList rows = page.rowsOf("lines");
    QCOMPARE(rows.size(), lineCount);
    for (qsizetype i = 0; i < lineCount; ++i) {
        // The parentheses apply the index to the whole node set in document order, so "(A | B)[2]"
        // is the second line of either kind. XPath counts from 1, hence i + 1.
        const QString line = QStringLiteral("(%1)[%2]/").arg(paths.lines).arg(i + 1);
        const QString name = source.first(line + paths.lineName);
        const QString net = amountOnPage(source.first(line + paths.lineNet), decimal, group);
        QVERIFY(!name.isEmpty());
        QVERIFY2(rows.at(i).contains(name), qPrintable(rows.at(i) + " / " + name));
        QVERIFY2(rows.at(i).contains(net), qPrintable(rows.at(i) + " / " + net));
    }

    // Every total with its currency.
    const QList<Figure> totals = source.figures(paths.totals);
    // Every example has at least the sum of lines, the net, the gross and the amount due, so fewer
    // than four totals means the paths went wrong.
    QVERIFY(totals.size() >= 4);
    for (const Figure &total : totals) {
        // An amount with a currencyID is shown with that currency, and one without it, as CII
        // amounts mostly are, with the invoice's currency.
        const QString shown = amountOnPage(total.text, decimal, group) + ' ' +
                              (total.currency.isEmpty() ? currency : total.currency);
        QVERIFY2(text.contains(shown), qPrintable(shown));
    }
}

void TestViewSheets::examplesAddUp_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : exampleFiles)
        QTest::newRow(qPrintable(file)) << file;
}

// Unedited examples must show no mismatch and must state which sums were checked. English settings
// are enough here, because the sentences are compared in English.
void TestViewSheets::examplesAddUp()
{
    QFETCH(QString, file);
    const Page page(pageOf(examples + '/' + file, localeParams("en")));
    QVERIFY(page.isValid());
    QCOMPARE(page.withClass("mismatch"), QStringList());
    QVERIFY(page.text().contains(
        "The lines add up to the sum of lines, net plus VAT makes the gross total, and the "
        "gross total minus prepaid plus rounding makes the amount due."));
    QVERIFY(page.text().contains(
        "Only these sums were checked: this is not a full validation of the e-invoice."));
}

// Each row edits one example's bytes and lists the mismatch sentences the page must give, in
// order; an empty list means the page must report none.
void TestViewSheets::sumsThatDoNotAddUp_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QStringList>("mismatches");

    // Both CII rows with a changed line net rely on this being the first LineTotalAmount of
    // example 1.
    const QByteArray ciiLine1 = "<ram:LineTotalAmount>19.9</ram:LineTotalAmount>";
    // Lowering one line by 0.10 makes the lines add up to 229.50, while the stated sum of lines
    // stays 229.60.
    QTest::newRow("CII line net changed")
        << "cii-CII_example1.xml"
        << "en" << Edits{{ciiLine1, "<ram:LineTotalAmount>19.8</ram:LineTotalAmount>"}}
        << QStringList{"The lines add up to 229.50 EUR, but the invoice gives 229.60 EUR as "
                       "the sum of lines."};
    QTest::newRow("CII line net changed, German")
        << "cii-CII_example1.xml"
        << "de" << Edits{{ciiLine1, "<ram:LineTotalAmount>19.8</ram:LineTotalAmount>"}}
        << QStringList{"Die Positionen ergeben zusammen 229,50 EUR, die Rechnung nennt als "
                       "Summe der Positionen aber 229,60 EUR."};
    // Compared in cents: 229.599 is 229.60, 229.594 is not.
    QTest::newRow("CII lines within the cent")
        << "cii-CII_example1.xml"
        << "en" << Edits{{ciiLine1, "<ram:LineTotalAmount>19.899</ram:LineTotalAmount>"}}
        << QStringList();
    // 229.594 rounds to 229.59, one cent below 229.60, which is a mismatch.
    QTest::newRow("CII lines off by less than a cent")
        << "cii-CII_example1.xml"
        << "en" << Edits{{ciiLine1, "<ram:LineTotalAmount>19.894</ram:LineTotalAmount>"}}
        << QStringList{"The lines add up to 229.59 EUR, but the invoice gives 229.60 EUR as "
                       "the sum of lines."};
    // "19,90" is not a number, so the sentence says so instead of giving a sum.
    QTest::newRow("CII line net no number")
        << "cii-CII_example1.xml"
        << "en" << Edits{{ciiLine1, "<ram:LineTotalAmount>19,90</ram:LineTotalAmount>"}}
        << QStringList{"The lines add up to no number, but the invoice gives 229.60 EUR as the "
                       "sum of lines."};
    // The computed amount 250,33 matches, but the stated "250,33" is no number, so it is quoted as
    // written and marked (keine Zahl).
    QTest::newRow("CII amount due no number, German")
        << "cii-CII_example1.xml"
        << "de"
        << Edits{{"<ram:DuePayableAmount>250.33</ram:DuePayableAmount>",
                  "<ram:DuePayableAmount>250,33</ram:DuePayableAmount>"}}
        << QStringList{"Brutto 250,33 EUR minus bereits gezahlt 0,00 EUR plus Rundung 0,00 EUR "
                       "ergibt 250,33 EUR, die Rechnung nennt als Zahlbetrag aber \"250,33\" "
                       "(keine Zahl)."};
    QTest::newRow("UBL line net changed")
        << "ubl-tc434-example1.xml"
        << "de"
        << Edits{{"<cbc:LineExtensionAmount currencyID=\"EUR\">19.90</cbc:LineExtensionAmount>",
                  "<cbc:LineExtensionAmount currencyID=\"EUR\">19.80</cbc:LineExtensionAmount>"}}
        << QStringList{"Die Positionen ergeben zusammen 229,50 EUR, die Rechnung nennt als "
                       "Summe der Positionen aber 229,60 EUR."};
    // The lines make 800.00, plus 90.00 charges gives 890.00, while the stated net stays 900.00.
    QTest::newRow("UBL charges do not make the net")
        << "ubl-guide-example3.xml"
        << "en"
        << Edits{{"<cbc:ChargeTotalAmount currencyID=\"DKK\">100.00</cbc:ChargeTotalAmount>",
                  "<cbc:ChargeTotalAmount currencyID=\"DKK\">90.00</cbc:ChargeTotalAmount>"}}
        << QStringList{"The sum of lines 800.00 DKK minus allowances 0.00 DKK plus charges "
                       "90.00 DKK makes 890.00 DKK, but the invoice gives 900.00 DKK as the net "
                       "total."};
    // Gross and amount due are both raised by 0.09. The amount-due check starts from the stated
    // gross, 1801.87 minus the prepaid amount, so it still agrees, and only the gross mismatch is
    // expected.
    QTest::newRow("CII net plus VAT is not the gross")
        << "cii-CII_example2.xml"
        << "en"
        << Edits{{"<ram:GrandTotalAmount>1801.78</ram:GrandTotalAmount>",
                  "<ram:GrandTotalAmount>1801.87</ram:GrandTotalAmount>"},
                 {"<ram:DuePayableAmount>801.78</ram:DuePayableAmount>",
                  "<ram:DuePayableAmount>801.87</ram:DuePayableAmount>"}}
        << QStringList{"Net 1,436.50 NOK plus VAT 365.28 NOK makes 1,801.78 NOK, but the "
                       "invoice gives 1,801.87 NOK as the gross total."};
    // As in the CII row, gross and payable move together so that only net plus VAT fails: 100.11
    // plus 0.00 is 100.11, not 100.12.
    QTest::newRow("UBL net plus VAT is not the gross, German")
        << "ubl-tc434-creditnote1.xml"
        << "de"
        << Edits{{"<cbc:TaxInclusiveAmount currencyID=\"EUR\">100.11</cbc:TaxInclusiveAmount>",
                  "<cbc:TaxInclusiveAmount currencyID=\"EUR\">100.12</cbc:TaxInclusiveAmount>"},
                 {"<cbc:PayableAmount currencyID=\"EUR\">100.11</cbc:PayableAmount>",
                  "<cbc:PayableAmount currencyID=\"EUR\">100.12</cbc:PayableAmount>"}}
        << QStringList{"Netto 100,11 EUR plus Umsatzsteuer 0,00 EUR ergibt 100,11 EUR, die "
                       "Rechnung nennt als Gesamtbetrag brutto aber 100,12 EUR."};
    // Gross 4,675.00 minus prepaid 2,337.50 makes 2,337.50, but the stated amount due becomes
    // 2,337.05.
    QTest::newRow("CII amount due after prepaid")
        << "cii-CII_example5.xml"
        << "en"
        << Edits{{"<ram:DuePayableAmount>2337.5</ram:DuePayableAmount>",
                  "<ram:DuePayableAmount>2337.05</ram:DuePayableAmount>"}}
        << QStringList{"Gross 4,675.00 DKK minus prepaid 2,337.50 DKK plus rounding 0.00 DKK "
                       "makes 2,337.50 DKK, but the invoice gives 2,337.05 DKK as the amount "
                       "due."};
    QTest::newRow("CII amount due after prepaid, German")
        << "cii-CII_example5.xml"
        << "de"
        << Edits{{"<ram:DuePayableAmount>2337.5</ram:DuePayableAmount>",
                  "<ram:DuePayableAmount>2337.05</ram:DuePayableAmount>"}}
        << QStringList{"Brutto 4.675,00 DKK minus bereits gezahlt 2.337,50 DKK plus Rundung "
                       "0,00 DKK ergibt 2.337,50 DKK, die Rechnung nennt als Zahlbetrag aber "
                       "2.337,05 DKK."};
    // A rounding of 0.01 is inserted before the unchanged payable amount, so 1,125.00 plus 0.01
    // makes 1,125.01 against a stated 1,125.00.
    QTest::newRow("UBL rounding left out of the amount due")
        << "ubl-guide-example3.xml"
        << "en"
        << Edits{{"<cbc:PayableAmount",
                  "<cbc:PayableRoundingAmount currencyID=\"DKK\">0.01</cbc:PayableRoundingAmount>"
                  "<cbc:PayableAmount"}}
        << QStringList{"Gross 1,125.00 DKK minus prepaid 0.00 DKK plus rounding 0.01 DKK makes "
                       "1,125.01 DKK, but the invoice gives 1,125.00 DKK as the amount due."};
    // The rounding and the amount due change together, so 1,125.00 plus 0.01 matches 1,125.01 and
    // no mismatch is expected.
    QTest::newRow("UBL rounding that makes the amount due")
        << "ubl-guide-example3.xml"
        << "en"
        << Edits{{"<cbc:PayableAmount currencyID=\"DKK\">1125.00</cbc:PayableAmount>",
                  "<cbc:PayableRoundingAmount currencyID=\"DKK\">0.01</cbc:PayableRoundingAmount>"
                  "<cbc:PayableAmount currencyID=\"DKK\">1125.01</cbc:PayableAmount>"}}
        << QStringList();
    // Two independent errors give two sentences, sum of lines first, then amount due. The amount
    // due is checked from the stated gross 250.33, so the line change does not spread into it.
    QTest::newRow("CII two mismatches, in order")
        << "cii-CII_example1.xml"
        << "en"
        << Edits{{ciiLine1, "<ram:LineTotalAmount>19.8</ram:LineTotalAmount>"},
                 {"<ram:DuePayableAmount>250.33</ram:DuePayableAmount>",
                  "<ram:DuePayableAmount>250.30</ram:DuePayableAmount>"}}
        << QStringList{"The lines add up to 229.50 EUR, but the invoice gives 229.60 EUR as "
                       "the sum of lines.",
                       "Gross 250.33 EUR minus prepaid 0.00 EUR plus rounding 0.00 EUR makes "
                       "250.33 EUR, but the invoice gives 250.30 EUR as the amount due."};
}

void TestViewSheets::sumsThatDoNotAddUp()
{
    QFETCH(QString, file);
    QFETCH(QString, locale);
    QFETCH(Edits, edits);
    QFETCH(QStringList, mismatches);
    const QByteArray html = editedPage(file, edits, localeParams(locale));
    const Page page(html);
    QVERIFY(page.isValid());
    // The comparison is of whole lists, so extra sentences or a different order also fail.
    QCOMPARE(page.withClass("mismatch"), mismatches);
    // A mismatch stands at the top, before the invoice's figures.
    if (!mismatches.isEmpty())
        QVERIFY(html.indexOf("class=\"mismatch\"") < html.indexOf("<h2"));
}

// Each language lists its own labels that must appear and the other language's labels that must
// not.
void TestViewSheets::labelsInTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("notShown");

    const QStringList english{"Invoice number", "Issue date", "Seller",       "Buyer",
                              "VAT breakdown",  "Amount due", "Payment terms"};
    const QStringList german{"Rechnungsnummer",
                             "Rechnungsdatum",
                             "Verkäufer",
                             "Käufer",
                             "Aufschlüsselung der Umsatzsteuer",
                             "Zahlbetrag",
                             "Zahlungsbedingungen"};
    QTest::newRow("German") << "de"
                            << "de" << german << english;
    QTest::newRow("English") << "en"
                             << "en" << english << german;
}

void TestViewSheets::labelsInTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, lang);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, notShown);
    // CII example 5 is used in both languages because it has a value for every listed label,
    // payment terms included.
    const Page page(pageOf(examples + "/cii-CII_example5.xml", localeParams(locale)));
    QVERIFY(page.isValid());
    // The html element's lang attribute must follow the language parameter.
    QCOMPARE(page.attribute("html", "lang"), lang);
    const QStringList shown = labelsOf(page);
    for (const QString &label : labels)
        QVERIFY2(shown.contains(label), qPrintable(label));
    for (const QString &label : notShown)
        QVERIFY2(!shown.contains(label), qPrintable(label));
}

// Each row names a label and whether the page shows it for that example; absent and empty elements
// must both leave the label out.
void TestViewSheets::emptyValuesLeaveNoLabel_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("shown");

    QTest::newRow("BIC given") << "cii-CII_example2.xml"
                               << "BIC" << true;
    QTest::newRow("no BIC") << "cii-CII_example1.xml"
                            << "BIC" << false;
    QTest::newRow("buyer reference given") << "cii-CII_example5.xml"
                                           << "Buyer reference" << true;
    QTest::newRow("no buyer reference") << "cii-CII_example1.xml"
                                        << "Buyer reference" << false;
    QTest::newRow("delivery date given") << "cii-CII_example2.xml"
                                         << "Delivery date" << true;
    // Example 1 has a delivery element with no date in it, while the UBL row below has no delivery
    // date at all.
    QTest::newRow("delivery element empty") << "cii-CII_example1.xml"
                                            << "Delivery date" << false;
    QTest::newRow("no delivery date") << "ubl-tc434-example1.xml"
                                      << "Delivery date" << false;
    QTest::newRow("no prepaid amount") << "ubl-tc434-example1.xml"
                                       << "Prepaid" << false;
    QTest::newRow("prepaid amount given") << "cii-CII_example2.xml"
                                          << "Prepaid" << true;
    QTest::newRow("no contact") << "ubl-guide-example3.xml"
                                << "Phone" << false;
}

void TestViewSheets::emptyValuesLeaveNoLabel()
{
    QFETCH(QString, file);
    QFETCH(QString, label);
    QFETCH(bool, shown);
    // English settings, because the labels in the rows are English.
    const Page page(pageOf(examples + '/' + file, localeParams("en")));
    QVERIFY(page.isValid());
    QCOMPARE(labelsOf(page).contains(label), shown);
}

// Each row gives a date order and separator and the text expected on the page, the label included.
void TestViewSheets::datesInTheDesktopsOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("shown");

    QTest::newRow("CII day month year") << "cii-CII_example1.xml"
                                        << "dmy"
                                        << "." << Edits() << "Issue date 09.01.2015";
    QTest::newRow("CII month day year") << "cii-CII_example1.xml"
                                        << "mdy"
                                        << "/" << Edits() << "Issue date 01/09/2015";
    QTest::newRow("CII year month day") << "cii-CII_example1.xml"
                                        << "ymd"
                                        << "-" << Edits() << "Issue date 2015-01-09";
    QTest::newRow("UBL day month year") << "ubl-tc434-creditnote1.xml"
                                        << "dmy"
                                        << "." << Edits() << "Issue date 23.09.2019";
    QTest::newRow("UBL month day year") << "ubl-tc434-creditnote1.xml"
                                        << "mdy"
                                        << "/" << Edits() << "Issue date 09/23/2019";
    // A period is shown as two dates in the same order, joined by an en dash.
    QTest::newRow("UBL period") << "ubl-tc434-creditnote1.xml"
                                << "dmy"
                                << "." << Edits() << "Invoicing period 01.02.2019 – 28.02.2019";
    // The edit hits the first date string ending in 20150109. Month 13 cannot be reordered, so the
    // page must show the digits as written rather than slicing them as dateOnPage would.
    QTest::newRow("CII no thirteenth month, shown as written")
        << "cii-CII_example1.xml"
        << "dmy"
        << "." << Edits{{"20150109</udt:DateTimeString>", "20151309</udt:DateTimeString>"}}
        << "Issue date 20151309";
}

// Starts from the English settings and replaces only the date order and separator, so the number
// separators stay English.
void TestViewSheets::datesInTheDesktopsOrder()
{
    QFETCH(QString, file);
    QFETCH(QString, order);
    QFETCH(QString, separator);
    QFETCH(Edits, edits);
    QFETCH(QString, shown);
    QMap<QString, QString> params = localeParams("en");
    params.insert("dateOrder", order);
    params.insert("dateSeparator", separator);
    const Page page(editedPage(file, edits, params));
    QVERIFY(page.isValid());
    QVERIFY2(page.text().contains(shown), qPrintable(page.text()));
}

// Each row gives text that must appear and text that must not; an empty notShown skips the second
// check.
void TestViewSheets::ibanInGroupsOfFour_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("notShown");

    // The file writes "NL57 RABO 0107307510". The page must regroup it in fours, so the run
    // "0107307510" must be gone.
    QTest::newRow("grouped in the file otherwise")
        << "cii-CII_example1.xml" << Edits() << "IBAN NL57 RABO 0107 3075 10"
        << "0107307510";
    QTest::newRow("written together")
        << "cii-CII_example2.xml" << Edits() << "IBAN NO93 8601 1117 947"
        << "NO9386011117947";
    QTest::newRow("UBL account") << "ubl-tc434-creditnote1.xml" << Edits()
                                 << "IBAN BE91 0000 0014 3476"
                                 << "BE91000000143476";
    // Example 5's IBAN element holds ordinary text, which is shown unchanged under the IBAN label.
    QTest::newRow("not an IBAN, as written")
        << "cii-CII_example5.xml" << Edits() << "IBAN A Remittance information" << QString();
    // With hyphens the value is kept as written, and no grouping may be mixed into it, as "NL57
    // -RAB" would show.
    QTest::newRow("other marks than letters and digits, as written")
        << "cii-CII_example1.xml"
        << Edits{{"<ram:IBANID>NL57 RABO 0107307510</ram:IBANID>",
                  "<ram:IBANID>NL57-RABO-0107-3075-10</ram:IBANID>"}}
        << "IBAN NL57-RABO-0107-3075-10"
        << "NL57 -RAB";
}

void TestViewSheets::ibanInGroupsOfFour()
{
    QFETCH(QString, file);
    QFETCH(Edits, edits);
    QFETCH(QString, shown);
    QFETCH(QString, notShown);
    const Page page(editedPage(file, edits, localeParams("en")));
    QVERIFY(page.isValid());
    const QString text = page.text();
    QVERIFY2(text.contains(shown), qPrintable(text));
    if (!notShown.isEmpty())
        QVERIFY(!text.contains(notShown));
}

// row is an index into the body rows of the lines table, and -1 means the whole page's text.
void TestViewSheets::codesAsWords_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");

    // In example 1, the first line's quantity is 2 with the unit code H87, and the second line's
    // is 1, giving the plural and the singular.
    QTest::newRow("pieces") << "cii-CII_example1.xml"
                            << "en" << Edits() << 0 << "2 pieces";
    QTest::newRow("one piece") << "cii-CII_example1.xml"
                               << "en" << Edits() << 1 << "1 piece";
    QTest::newRow("Stück") << "cii-CII_example1.xml"
                           << "de" << Edits() << 0 << "2 Stück";
    QTest::newRow("metres") << "cii-CII_example2.xml"
                            << "en" << Edits() << 4 << "250 metres";
    // The edit changes both the unit and the quantity of the first H87 line, so a fractional
    // quantity is shown with its unit word.
    QTest::newRow("hours") << "cii-CII_example1.xml"
                           << "en" << Edits{{"unitCode=\"H87\">2<", "unitCode=\"HUR\">2.5<"}} << 0
                           << "2.5 hours";
    QTest::newRow("lump sum, German")
        << "ubl-tc434-creditnote1.xml"
        << "de" << Edits{{"unitCode=\"C62\">1.00<", "unitCode=\"LS\">1.00<"}} << 0 << "1 Pauschale";
    QTest::newRow("unknown unit as the code")
        << "cii-CII_example1.xml"
        << "en" << Edits{{"unitCode=\"H87\">2<", "unitCode=\"XYZ\">2<"}} << 0 << "2 XYZ";
    QTest::newRow("VAT category") << "ubl-tc434-creditnote1.xml"
                                  << "en" << Edits() << 0 << "Exempt from VAT 0 %";
    // The edit is listed twice because editedPage replaces only the first match each time, so the
    // first two <cbc:ID>E</cbc:ID> elements both change.
    QTest::newRow("reverse charge") << "ubl-tc434-creditnote1.xml"
                                    << "de"
                                    << Edits{{"<cbc:ID>E</cbc:ID>", "<cbc:ID>AE</cbc:ID>"},
                                             {"<cbc:ID>E</cbc:ID>", "<cbc:ID>AE</cbc:ID>"}}
                                    << 0 << "Umkehrung der Steuerschuld 0 %";
    QTest::newRow("unknown VAT category as the code")
        << "ubl-tc434-creditnote1.xml"
        << "en"
        << Edits{{"<cbc:ID>E</cbc:ID>", "<cbc:ID>Q</cbc:ID>"},
                 {"<cbc:ID>E</cbc:ID>", "<cbc:ID>Q</cbc:ID>"}}
        << 0 << "Q 0 %";
    // Outside the lines: -1 looks in the whole page.
    QTest::newRow("credit note") << "ubl-tc434-creditnote1.xml"
                                 << "en" << Edits() << -1 << "Type Credit note";
    // With type code 384 the German page names the document by its type, followed by the invoice
    // number.
    QTest::newRow("corrected invoice, German")
        << "cii-CII_example1.xml"
        << "de" << Edits{{"<ram:TypeCode>380</ram:TypeCode>", "<ram:TypeCode>384</ram:TypeCode>"}}
        << -1 << "Korrigierte Rechnung 12115118";
    QTest::newRow("unknown type as the code")
        << "cii-CII_example1.xml"
        << "en" << Edits{{"<ram:TypeCode>380</ram:TypeCode>", "<ram:TypeCode>999</ram:TypeCode>"}}
        << -1 << "Type 999";
    QTest::newRow("SEPA credit transfer")
        << "cii-CII_example5.xml"
        << "en" << Edits() << -1 << "Means of payment SEPA credit transfer – Half prepaid";
    QTest::newRow("SEPA direct debit, German")
        << "cii-CII_example5.xml"
        << "de" << Edits{{"<ram:TypeCode>58</ram:TypeCode>", "<ram:TypeCode>59</ram:TypeCode>"}}
        << -1 << "Zahlungsart SEPA-Lastschrift";
    // The first edit puts a PaymentMeans with a mandate and a debited account before the first
    // TaxTotal. The second matches the file's own newline and tab after AccountingSupplierParty,
    // adding a creditor ID in the SEPA scheme. The account is expected grouped in fours.
    QTest::newRow("UBL direct debit mandate")
        << "ubl-tc434-creditnote1.xml"
        << "en"
        << Edits{{"<cac:TaxTotal>",
                  "<cac:PaymentMeans><cbc:PaymentMeansCode>59</cbc:PaymentMeansCode>"
                  "<cac:PaymentMandate><cbc:ID>MANDATE-1</cbc:ID><cac:PayerFinancialAccount>"
                  "<cbc:ID>DE02120300000000202051</cbc:ID></cac:PayerFinancialAccount>"
                  "</cac:PaymentMandate></cac:PaymentMeans><cac:TaxTotal>"},
                 {"<cac:AccountingSupplierParty>\n\t\t<cac:Party>",
                  "<cac:AccountingSupplierParty><cac:Party><cac:PartyIdentification>"
                  "<cbc:ID schemeID=\"SEPA\">BE12ZZZ0000000196</cbc:ID>"
                  "</cac:PartyIdentification>"}}
        << -1
        << "Means of payment SEPA direct debit Mandate reference MANDATE-1 Debited account "
           "DE02 1203 0000 0000 2020 51 Creditor ID BE12ZZZ0000000196";
    QTest::newRow("direct debit mandate")
        << "cii-CII_example5.xml"
        << "en" << Edits() << -1 << "Mandate reference 123456 Creditor ID DK5678";
}

// rowsOf is always called. For -1 the bound check holds trivially and the whole page is searched.
void TestViewSheets::codesAsWords()
{
    QFETCH(QString, file);
    QFETCH(QString, locale);
    QFETCH(Edits, edits);
    QFETCH(int, row);
    QFETCH(QString, shown);
    const Page page(editedPage(file, edits, localeParams(locale)));
    QVERIFY(page.isValid());
    const QStringList rows = page.rowsOf("lines");
    // A row index beyond the table fails here rather than crashing in at().
    QVERIFY(row < rows.size());
    const QString text = row < 0 ? page.text() : rows.at(row);
    QVERIFY2(text.contains(shown), qPrintable(text));
}

// Each row puts markup-like text into a value read from the file. The page must show it as the
// literal text "<script>alert(1)</script>" and hold no script element.
void TestViewSheets::fileTextStaysText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Edits>("edits");

    // Escaped in the XML, so the parsed value holds the angle brackets as characters.
    const QByteArray script = "&lt;script&gt;alert(1)&lt;/script&gt;";
    QTest::newRow("CII line name") << "cii-CII_example1.xml"
                                   << Edits{{"<ram:Name>PATAT FRITES 10MM 10KG</ram:Name>",
                                             "<ram:Name>" + script + "</ram:Name>"}};
    QTest::newRow("UBL line name") << "ubl-tc434-creditnote1.xml"
                                   << Edits{{"<cbc:Name>Exonération du versement du PP</cbc:Name>",
                                             "<cbc:Name>" + script + "</cbc:Name>"}};
    // The number also goes into the page's title, so a closing title tag in it must stay text
    // there as well.
    QTest::newRow("invoice number, also in the title")
        << "cii-CII_example1.xml"
        << Edits{{"<ram:ID>12115118</ram:ID>",
                  "<ram:ID>&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;</ram:ID>"}};
    QTest::newRow("note in a CDATA section")
        << "ubl-guide-example3.xml"
        << Edits{{"<cbc:Note>Contract was established through our website</cbc:Note>",
                  "<cbc:Note><![CDATA[<script>alert(1)</script>]]></cbc:Note>"}};
}

// count() searches the head as well as the body, so the title is covered too.
void TestViewSheets::fileTextStaysText()
{
    QFETCH(QString, file);
    QFETCH(Edits, edits);
    const Page page(editedPage(file, edits, localeParams("en")));
    QVERIFY(page.isValid());
    QCOMPARE(page.count("script"), 0);
    QVERIFY(page.text().contains("<script>alert(1)</script>"));
}

// The attached file of CII example 2 is named and typed, never output or linked.
void TestViewSheets::attachmentsListedNotOutput()
{
    // The raw HTML is kept for the byte check, and the same bytes are parsed for the text checks.
    const QByteArray html = pageOf(examples + "/cii-CII_example2.xml", localeParams("en"));
    const Page page(html);
    QVERIFY(page.isValid());
    const QString text = page.text();
    QVERIFY(text.contains("Doc1 – Supporting document"));
    QVERIFY(text.contains("Description: Timesheet"));
    QVERIFY(text.contains("Attached file: EHF.pdf (application/pdf)"));
    // The URL of the attachment reference must appear only as text; the element check below rules
    // out a link.
    QVERIFY(text.contains("http://www.suppliersite.eu/sheet001.html"));
    QVERIFY(
        !html.contains("SlZCRVJpMHhMalVOQ2lVTkNqRWdNQ0J2WW1vT3k2SlRaWDliY2dSVnhJVkcuLi50Ykxvc0No"));
    // None of the elements that link to, load or run other content may appear.
    for (const char *element : {"a", "img", "object", "embed", "iframe", "link", "script"})
        QVERIFY2(page.count(element) == 0, element);
}

// Each row gives the number of lines written into one note.
void TestViewSheets::textKeepsItsLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("three lines") << 3;
    // Far more lines than libxslt nests templates (3000).
    QTest::newRow("5000 lines") << 5000;
}

// The note's lines are joined by newlines, and the page must put a br between each pair and none
// after the last one.
void TestViewSheets::textKeepsItsLines()
{
    QFETCH(int, lines);
    QByteArrayList note;
    for (int line = 1; line <= lines; ++line)
        note << "line " + QByteArray::number(line);
    const Page page(
        editedPage("ubl-guide-example3.xml",
                   Edits{{"<cbc:Note>Contract was established through our website</cbc:Note>",
                          "<cbc:Note>" + note.join('\n') + "</cbc:Note>"}},
                   localeParams("en")));
    QVERIFY(page.isValid());
    // Three lines give two br elements, and 5000 give 4999.
    QCOMPARE(page.count("br"), lines - 1);
    const QStringList notes = page.withClass("note");
    QCOMPARE(notes.size(), 1);
    // The first and last lines together show that the text neither lost its start nor was cut
    // short.
    QVERIFY(notes.first().startsWith("line 1 line 2 line 3"));
    QVERIFY(notes.first().endsWith(QStringLiteral("line %1").arg(lines)));
}

// Each row gives the locale, the received file's name, the embedded name (empty for plain XML) and
// the exact source line expected.
void TestViewSheets::headingNamesTheFile_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("embeddedName");
    QTest::addColumn<QString>("shown");

    QTest::newRow("XML file") << "en"
                              << "TOSL108.xml"
                              << ""
                              << "File: TOSL108.xml";
    QTest::newRow("PDF with the XML inside") << "en"
                                             << "rechnung.pdf"
                                             << "factur-x.xml"
                                             << "File: rechnung.pdf (embedded file factur-x.xml)";
    QTest::newRow("PDF with the XML inside, German")
        << "de"
        << "rechnung.pdf"
        << "factur-x.xml"
        << "Datei: rechnung.pdf (eingebettete Datei factur-x.xml)";
    // A file name with angle brackets, quotes and an ampersand must come out as the same
    // characters in text.
    QTest::newRow("marks in the name") << "en"
                                       << "<b>'quoted' & \"double\"<b>.xml"
                                       << ""
                                       << "File: <b>'quoted' & \"double\"<b>.xml";
}

// The file and embedded names are set in params, so pageOf names the copy accordingly, or wraps
// the XML in a PDF when an embedded name is given.
void TestViewSheets::headingNamesTheFile()
{
    QFETCH(QString, locale);
    QFETCH(QString, fileName);
    QFETCH(QString, embeddedName);
    QFETCH(QString, shown);
    QMap<QString, QString> params = localeParams(locale);
    params.insert("fileName", fileName);
    params.insert("embeddedName", embeddedName);
    const QByteArray html = pageOf(examples + "/ubl-guide-example3.xml", params);
    const Page page(html);
    QVERIFY(page.isValid());
    // Exactly one element with class "source" holding exactly that text.
    QCOMPARE(page.withClass("source"), QStringList{shown});
    // No b element means the brackets in the file name did not become markup.
    QCOMPARE(page.count("b"), 0);
}

namespace {

// The page of a small invoice of tests/data/view (cii-invoice.xml or ubl-invoice.xml) with the
// edits made to its bytes (each must match).
QByteArray fixturePage(const QString &fixture, const Edits &edits,
                       const QMap<QString, QString> &params)
{
    // The fixtures are small invoices, one per syntax; an unreadable fixture gives an empty page.
    QByteArray bytes = readFile(QStringLiteral(TALLYVANE_TEST_DATA "/view/") + fixture);
    if (bytes.isEmpty())
        return QByteArray();
    // The same first-match, in-order replacement as editedPage, so a repeated edit changes
    // successive occurrences.
    for (const auto &[from, to] : edits) {
        const qsizetype at = bytes.indexOf(from);
        if (at < 0) {
            qWarning("Not in %s: %s", qPrintable(fixture), from.constData());
            return QByteArray();
        }
        bytes.replace(at, from.size(), to);
    }
    // The folder lives until the function returns, and pageOf reads the page before that, so only
    // the bytes survive.
    QTemporaryDir dir;
    const QString path = dir.filePath(fixture);
    QFile out(path);
    if (!dir.isValid() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QByteArray();
    out.close();
    return pageOf(path, params);
}

// The fixtures' exact IBAN elements, used as edit anchors; both write the IBAN with blanks after
// the first two groups.
const QByteArray ciiIban = "<ram:IBANID>NL57 RABO 0107307510</ram:IBANID>";
const QByteArray ublIban = "<cbc:ID>NL57 RABO 0107307510</cbc:ID>";

// A second means of payment to the account given.
Edits ciiSecondAccount(const QByteArray &iban)
{
    // Inserts a second payment means with code 58 and the given IBAN right after the first one
    // closes, so the fixture names two accounts.
    return {{"</ram:SpecifiedTradeSettlementPaymentMeans>",
             "</ram:SpecifiedTradeSettlementPaymentMeans>"
             "<ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>58</ram:TypeCode>"
             "<ram:PayeePartyCreditorFinancialAccount><ram:IBANID>" +
                 iban +
                 "</ram:IBANID></ram:PayeePartyCreditorFinancialAccount>"
                 "</ram:SpecifiedTradeSettlementPaymentMeans>"}};
}

// The CII fixture's VAT of its one rate, its VAT total, and its gross total and amount due.
Edits ciiVat(const QByteArray &rateVat, const QByteArray &total, const QByteArray &gross)
{
    // Sets the rate's VAT, the VAT total, the gross and the amount due, the last two to the same
    // value. ciiVat("19.00", "29.00", "129.00") keeps net plus VAT equal to the gross (100 + 29 =
    // 129), so only the breakdown-against-total check can fail.
    return {{"<ram:CalculatedAmount>19.00<", "<ram:CalculatedAmount>" + rateVat + "<"},
            {">19.00</ram:TaxTotalAmount>", ">" + total + "</ram:TaxTotalAmount>"},
            {"<ram:GrandTotalAmount>119.00<", "<ram:GrandTotalAmount>" + gross + "<"},
            {"<ram:DuePayableAmount>119.00<", "<ram:DuePayableAmount>" + gross + "<"}};
}

// The CII fixture's net amount (of the line, the lines, the invoice and the rate) and rate.
Edits ciiNetAndRate(const QByteArray &net, const QByteArray &rate)
{
    // LineTotalAmount is listed twice because each edit takes the first remaining "100.00" match,
    // so both occurrences change along with the invoice's and the rate's base.
    Edits edits;
    for (const char *element :
         {"LineTotalAmount", "LineTotalAmount", "TaxBasisTotalAmount", "BasisAmount"}) {
        const QByteArray name(element);
        edits.append({"<ram:" + name + ">100.00<", "<ram:" + name + ">" + net + "<"});
    }
    // The rate appears twice in the fixture, and each pass replaces the next remaining occurrence.
    for (int twice = 0; twice < 2; ++twice)
        edits.append(
            {"<ram:RateApplicablePercent>19<", "<ram:RateApplicablePercent>" + rate + "<"});
    return edits;
}

// The UBL fixture's VAT of its one rate, its VAT total, and its gross total and amount due.
Edits ublVat(const QByteArray &rateVat, const QByteArray &total, const QByteArray &gross)
{
    // Both first edits match the same text. The first takes the first 19.00 TaxAmount and makes it
    // the total; the second takes the next and makes it the rate's VAT, so the order of the two
    // edits matters.
    return {{"<cbc:TaxAmount currencyID=\"EUR\">19.00<",
             "<cbc:TaxAmount currencyID=\"EUR\">" + total + "<"},
            {"<cbc:TaxAmount currencyID=\"EUR\">19.00<",
             "<cbc:TaxAmount currencyID=\"EUR\">" + rateVat + "<"},
            {"<cbc:TaxInclusiveAmount currencyID=\"EUR\">119.00<",
             "<cbc:TaxInclusiveAmount currencyID=\"EUR\">" + gross + "<"},
            {"<cbc:PayableAmount currencyID=\"EUR\">119.00<",
             "<cbc:PayableAmount currencyID=\"EUR\">" + gross + "<"}};
}

// Expected when the IBAN holds hidden or look-alike characters. Other fields use their own
// wording, as the rows below show.
const QString ibanHidden = "The IBAN of this invoice contains hidden or look-alike characters; do "
                           "not pay before checking it with the supplier.";
const QString ibanHiddenGerman = "Die IBAN dieser Rechnung enthält unsichtbare oder "
                                 "verwechselbare Zeichen; Zahlung erst nach Rückfrage beim "
                                 "Lieferanten freigeben.";
// Expected when more than one account to pay to is named.
const QString moreAccounts = "This invoice names more than one account to pay to; do not pay "
                             "before checking with the supplier which one is right.";

} // namespace

// Characters that show nothing or pass for others in what money follows: the value is shown
// with each of them as its code point and never with the character itself, under a warning.
void TestViewSheets::hiddenCharactersShown_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hidden");

    // Shows as NL57 RABO 0107307510 and pays NL57RABO0157037010.
    QTest::newRow("CII IBAN turned round by a right-to-left override")
        << "cii-invoice.xml"
        << "en" << Edits{{ciiIban, "<ram:IBANID>NL57 RABO 01&#x202E;570370&#x202C;10</ram:IBANID>"}}
        << ibanHidden << "IBAN NL57 RABO 01⟨U+202E⟩570370⟨U+202C⟩10"
        << QStringLiteral(u"\u202E\u202C");
    // The characters are written as character references in the XML, so the file's bytes stay
    // ASCII while the parsed value holds the characters.
    QTest::newRow("UBL IBAN turned round by a right-to-left override, German")
        << "ubl-invoice.xml"
        << "de" << Edits{{ublIban, "<cbc:ID>NL57 RABO 01&#x202E;570370&#x202C;10</cbc:ID>"}}
        << ibanHiddenGerman << "IBAN NL57 RABO 01⟨U+202E⟩570370⟨U+202C⟩10"
        << QStringLiteral(u"\u202E\u202C");
    QTest::newRow("CII IBAN with a zero-width space")
        << "cii-invoice.xml"
        << "en" << Edits{{ciiIban, "<ram:IBANID>NL57 RABO 0107&#x200B;307510</ram:IBANID>"}}
        << ibanHidden << "IBAN NL57 RABO 0107⟨U+200B⟩307510" << QStringLiteral(u"\u200B");
    QTest::newRow("CII IBAN with a Cyrillic A, German")
        << "cii-invoice.xml"
        << "de" << Edits{{ciiIban, "<ram:IBANID>NL57 R&#x410;BO 0107307510</ram:IBANID>"}}
        << ibanHiddenGerman << "IBAN NL57 R⟨U+0410⟩BO 0107307510" << QStringLiteral(u"\u0410");
    // U+1D411 lies beyond U+FFFF, so it must be named as one code point and not as two surrogate
    // halves.
    QTest::newRow("UBL IBAN with a mathematical R")
        << "ubl-invoice.xml"
        << "en" << Edits{{ublIban, "<cbc:ID>NL57 &#x1D411;ABO 0107307510</cbc:ID>"}} << ibanHidden
        << "IBAN NL57 ⟨U+1D411⟩ABO 0107307510" << QStringLiteral(u"\U0001D411");
    QTest::newRow("CII BIC with a zero-width joiner")
        << "cii-invoice.xml"
        << "en" << Edits{{"<ram:BICID>RABONL2U<", "<ram:BICID>RABO&#x200D;NL2U<"}}
        << "The BIC of this invoice contains hidden or look-alike characters; do not pay before "
           "checking it with the supplier."
        << "BIC RABO⟨U+200D⟩NL2U" << QStringLiteral(u"\u200D");
    QTest::newRow("UBL BIC with a Greek O, German")
        << "ubl-invoice.xml"
        << "de" << Edits{{"<cbc:ID>RABONL2U<", "<cbc:ID>RAB&#x39F;NL2U<"}}
        << "Die BIC dieser Rechnung enthält unsichtbare oder verwechselbare Zeichen; Zahlung erst "
           "nach Rückfrage beim Lieferanten freigeben."
        << "BIC RAB⟨U+039F⟩NL2U" << QStringLiteral(u"\u039F");
    QTest::newRow("CII account name with a left-to-right isolate")
        << "cii-invoice.xml"
        << "en"
        << Edits{{"<ram:AccountName>Kleiwerk B.V.<", "<ram:AccountName>Kleiwerk&#x2066; B.V.<"}}
        << "The account name of this invoice contains hidden characters; do not pay before "
           "checking it with the supplier."
        << "Account name Kleiwerk⟨U+2066⟩ B.V." << QStringLiteral(u"\u2066");
    // The invoice number's warning has its own wording, and the German label appears before the
    // marked value.
    QTest::newRow("UBL invoice number with a byte order mark, German")
        << "ubl-invoice.xml"
        << "de" << Edits{{"<cbc:ID>R-2026-042<", "<cbc:ID>R-2026-&#xFEFF;042<"}}
        << "Die Rechnungsnummer enthält unsichtbare Zeichen; Zahlung erst nach Rückfrage beim "
           "Lieferanten freigeben."
        << "Rechnungsnummer R-2026-⟨U+FEFF⟩042" << QStringLiteral(u"\uFEFF");
    QTest::newRow("CII amount due with a word joiner")
        << "cii-invoice.xml"
        << "en" << Edits{{"<ram:DuePayableAmount>119.00<", "<ram:DuePayableAmount>119.00&#x2060;<"}}
        << "The amounts of this invoice contain hidden characters; do not pay before checking "
           "them with the supplier."
        << "Amount due 119.00⟨U+2060⟩" << QStringLiteral(u"\u2060");
    // The soft hyphen sits in a line's price, so only the amount fragment is given, and the
    // warning is the one for amounts.
    QTest::newRow("UBL amount with a soft hyphen")
        << "ubl-invoice.xml"
        << "en"
        << Edits{{"<cbc:PriceAmount currencyID=\"EUR\">10.00<",
                  "<cbc:PriceAmount currencyID=\"EUR\">1&#xAD;0.00<"}}
        << "The amounts of this invoice contain hidden characters; do not pay before checking "
           "them with the supplier."
        << "1⟨U+00AD⟩0.00" << QStringLiteral(u"\u00AD");
}

// Renders the edited fixture and checks the one warning, its place, the marked value and the
// absence of each hidden character.
void TestViewSheets::hiddenCharactersShown()
{
    QFETCH(QString, fixture);
    QFETCH(QString, locale);
    QFETCH(Edits, edits);
    QFETCH(QString, warning);
    QFETCH(QString, shown);
    QFETCH(QString, hidden);
    const QByteArray html = fixturePage(fixture, edits, localeParams(locale));
    const Page page(html);
    QVERIFY(page.isValid());
    // Exactly one element with class "warning", holding exactly the expected sentence.
    QCOMPARE(page.withClass("warning"), QStringList{warning});
    // The warning stands at the top, before the invoice's figures.
    QVERIFY(html.indexOf("class=\"warning\"") < html.indexOf("<h2"));
    QVERIFY2(page.text().contains(shown), qPrintable(page.text()));
    const QString wholePage = QString::fromUtf8(html);
    // toUcs4 gives whole code points, and QChar::fromUcs4 rebuilds U+1D411 as its surrogate pair,
    // so a character beyond U+FFFF is searched for as one unit.
    for (const char32_t character : hidden.toUcs4())
        QVERIFY2(!wholePage.contains(QStringView(QChar::fromUcs4(character))),
                 qPrintable(QString::number(character, 16)));
}

// Every account to pay to is shown, one IBAN that breaks the IBAN rule is named, and more than
// one account is warned of.
void TestViewSheets::accountsChecked_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("CII one valid IBAN")
        << "cii-invoice.xml"
        << "en" << Edits() << QStringList() << QStringList{"IBAN NL57 RABO 0107 3075 10"};
    QTest::newRow("UBL one valid IBAN")
        << "ubl-invoice.xml"
        << "en" << Edits() << QStringList() << QStringList{"IBAN NL57 RABO 0107 3075 10"};
    // A valid IBAN written in small letters raises no warning and is shown as written, not
    // regrouped.
    QTest::newRow("valid IBAN in small letters")
        << "cii-invoice.xml"
        << "en" << Edits{{ciiIban, "<ram:IBANID>nl57 rabo 0107307510</ram:IBANID>"}}
        << QStringList() << QStringList{"IBAN nl57 rabo 0107307510"};
    QTest::newRow("CII check digits wrong")
        << "cii-invoice.xml"
        << "en" << Edits{{ciiIban, "<ram:IBANID>DE03120300000000202051</ram:IBANID>"}}
        << QStringList{"The IBAN \"DE03 1203 0000 0000 2020 51\" is not a valid IBAN (its check "
                       "digits do not match); do not pay before checking it with the supplier."}
        << QStringList{"IBAN DE03 1203 0000 0000 2020 51"};
    QTest::newRow("UBL check digits wrong, German")
        << "ubl-invoice.xml"
        << "de" << Edits{{ublIban, "<cbc:ID>NL58RABO0107307510</cbc:ID>"}}
        << QStringList{"Die IBAN „NL58 RABO 0107 3075 10“ ist ungültig (die Prüfziffern stimmen "
                       "nicht); Zahlung erst nach Rückfrage beim Lieferanten freigeben."}
        << QStringList{"IBAN NL58 RABO 0107 3075 10"};
    // A small l for the digit 1 passes for the right IBAN to the eye.
    QTest::newRow("small l for the digit one")
        << "cii-invoice.xml"
        << "en" << Edits{{ciiIban, "<ram:IBANID>NL57 RABO 0l07307510</ram:IBANID>"}}
        << QStringList{"The IBAN \"NL57 RABO 0l07307510\" is not a valid IBAN (its check digits "
                       "do not match); do not pay before checking it with the supplier."}
        << QStringList{"IBAN NL57 RABO 0l07307510"};
    // 21 characters where the country's IBANs have 22; the sentence gives both counts.
    QTest::newRow("one character short, German")
        << "cii-invoice.xml"
        << "de" << Edits{{ciiIban, "<ram:IBANID>DE0212030000000020205</ram:IBANID>"}}
        << QStringList{"Die IBAN „DE02 1203 0000 0000 2020 5“ ist ungültig (eine IBAN aus DE hat "
                       "22 Stellen, diese hat 21); Zahlung erst nach Rückfrage beim Lieferanten "
                       "freigeben."}
        << QStringList{"IBAN DE02 1203 0000 0000 2020 5"};
    // The blank before the last 0 is dropped, so 19 characters are counted, against the 18 of an
    // NL IBAN, and the value is regrouped as "NL57 RABO 0107 3075 100".
    QTest::newRow("one character long")
        << "cii-invoice.xml"
        << "en" << Edits{{ciiIban, "<ram:IBANID>NL57 RABO 0107307510 0</ram:IBANID>"}}
        << QStringList{"The IBAN \"NL57 RABO 0107 3075 100\" is not a valid IBAN (an IBAN for NL "
                       "has 18 characters, this one has 19); do not pay before checking it with "
                       "the supplier."}
        << QStringList{"IBAN NL57 RABO 0107 3075 100"};
    QTest::newRow("country without IBANs")
        << "cii-invoice.xml"
        << "en" << Edits{{ciiIban, "<ram:IBANID>US64SVBKUS6S3300958879</ram:IBANID>"}}
        << QStringList{"The IBAN \"US64 SVBK US6S 3300 9588 79\" is not a valid IBAN (there are "
                       "no IBANs with the country code US); do not pay before checking it with "
                       "the supplier."}
        << QStringList{"IBAN US64 SVBK US6S 3300 9588 79"};
    // Without a country code and check digits the value cannot be checked further, and it is
    // quoted as written.
    QTest::newRow("no country code and check digits")
        << "cii-invoice.xml"
        << "en" << Edits{{ciiIban, "<ram:IBANID>0107307510</ram:IBANID>"}}
        << QStringList{"The IBAN \"0107307510\" is not a valid IBAN (it does not begin with a "
                       "country code and two check digits); do not pay before checking it with "
                       "the supplier."}
        << QStringList{"IBAN 0107307510"};
    QTest::newRow("marks between the groups")
        << "cii-invoice.xml"
        << "en" << Edits{{ciiIban, "<ram:IBANID>NL57-RABO-0107-3075-10</ram:IBANID>"}}
        << QStringList{"The IBAN \"NL57-RABO-0107-3075-10\" is not a valid IBAN (it holds marks "
                       "other than letters and digits); do not pay before checking it with the "
                       "supplier."}
        << QStringList{"IBAN NL57-RABO-0107-3075-10"};
    // UBL names any account number so; one of digits only is no IBAN.
    QTest::newRow("UBL account number, not an IBAN")
        << "ubl-invoice.xml"
        << "en"
        << Edits{{"<cbc:PaymentMeansCode>58<", "<cbc:PaymentMeansCode>30<"},
                 {ublIban, "<cbc:ID>86011117947</cbc:ID>"}}
        << QStringList() << QStringList{"IBAN 86011117947"};
    // The second account is in a second payment means, and both IBANs must appear, grouped.
    QTest::newRow("CII two accounts")
        << "cii-invoice.xml"
        << "en" << ciiSecondAccount("DE02120300000000202051") << QStringList{moreAccounts}
        << QStringList{"IBAN NL57 RABO 0107 3075 10", "IBAN DE02 1203 0000 0000 2020 51"};
    QTest::newRow("UBL two accounts, German")
        << "ubl-invoice.xml"
        << "de"
        << Edits{{"</cac:PaymentMeans>",
                  "</cac:PaymentMeans><cac:PaymentMeans><cbc:PaymentMeansCode>58"
                  "</cbc:PaymentMeansCode><cac:PayeeFinancialAccount><cbc:ID>DE02120300000000202051"
                  "</cbc:ID></cac:PayeeFinancialAccount></cac:PaymentMeans>"}}
        << QStringList{"Diese Rechnung nennt mehrere Empfängerkonten; Zahlung erst freigeben, wenn "
                       "der Lieferant bestätigt hat, welches gilt."}
        << QStringList{"IBAN NL57 RABO 0107 3075 10", "IBAN DE02 1203 0000 0000 2020 51"};
    // A second IBAN inside the same account element also counts as a second account.
    QTest::newRow("CII second IBAN in the same account")
        << "cii-invoice.xml"
        << "en" << Edits{{ciiIban, ciiIban + "<ram:IBANID>DE02120300000000202051</ram:IBANID>"}}
        << QStringList{moreAccounts}
        << QStringList{"IBAN NL57 RABO 0107 3075 10", "IBAN DE02 1203 0000 0000 2020 51"};
    // A second BIC of the same payment means is not a second account: both are shown and no
    // warning is given.
    QTest::newRow("CII second BIC of the same means")
        << "cii-invoice.xml"
        << "en"
        << Edits{{"<ram:BICID>RABONL2U</ram:BICID>",
                  "<ram:BICID>RABONL2U</ram:BICID><ram:BICID>INGBNL2A</ram:BICID>"}}
        << QStringList() << QStringList{"BIC RABONL2U", "BIC INGBNL2A"};
    // The same IBAN in small letters without blanks is the same account, so no warning, though
    // each is shown as written.
    QTest::newRow("the same account written two ways")
        << "cii-invoice.xml"
        << "en" << ciiSecondAccount("nl57rabo0107307510") << QStringList()
        << QStringList{"IBAN NL57 RABO 0107 3075 10", "IBAN nl57rabo0107307510"};
    // The invalid IBAN appears twice, once grouped in the file. It must be named once, so the
    // warnings are matched regardless of blanks.
    QTest::newRow("the same wrong IBAN twice, named once")
        << "cii-invoice.xml"
        << "en"
        << Edits{{ciiIban, "<ram:IBANID>DE03120300000000202051</ram:IBANID>"}} +
               ciiSecondAccount("DE03 1203 0000 0000 2020 51")
        << QStringList{"The IBAN \"DE03 1203 0000 0000 2020 51\" is not a valid IBAN (its check "
                       "digits do not match); do not pay before checking it with the supplier."}
        << QStringList{"IBAN DE03 1203 0000 0000 2020 51"};
}

void TestViewSheets::accountsChecked()
{
    QFETCH(QString, fixture);
    QFETCH(QString, locale);
    QFETCH(Edits, edits);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, shown);
    const Page page(fixturePage(fixture, edits, localeParams(locale)));
    QVERIFY(page.isValid());
    // Compares whole lists, so an extra or missing warning fails the row as well.
    QCOMPARE(page.withClass("warning"), warnings);
    const QString text = page.text();
    for (const QString &value : shown)
        QVERIFY2(text.contains(value), qPrintable(value + " / " + text));
}

// The VAT total in the invoice's currency is the one checked, it is the sum of the breakdown,
// and each rate's VAT is its taxable amount times the rate.
void TestViewSheets::vatChecked_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QStringList>("mismatches");

    QTest::newRow("CII as it is") << "cii-invoice.xml"
                                  << "en" << Edits() << QStringList();
    QTest::newRow("UBL as it is") << "ubl-invoice.xml"
                                  << "en" << Edits() << QStringList();
    // A DKK VAT total is put before the EUR one, so the check must choose the total by its
    // currency and not by its position.
    QTest::newRow("CII VAT also in the accounting currency, given first")
        << "cii-invoice.xml"
        << "en"
        << Edits{{"<ram:InvoiceCurrencyCode>",
                  "<ram:TaxCurrencyCode>DKK</ram:TaxCurrencyCode><ram:InvoiceCurrencyCode>"},
                 {"<ram:TaxTotalAmount currencyID=\"EUR\">",
                  "<ram:TaxTotalAmount currencyID=\"DKK\">141.70</ram:TaxTotalAmount>"
                  "<ram:TaxTotalAmount currencyID=\"EUR\">"}}
        << QStringList();
    // In UBL the DKK amount goes into its own TaxTotal before the fixture's.
    QTest::newRow("UBL VAT also in the accounting currency, given first")
        << "ubl-invoice.xml"
        << "en"
        << Edits{{"</cbc:DocumentCurrencyCode>",
                  "</cbc:DocumentCurrencyCode><cbc:TaxCurrencyCode>DKK</cbc:TaxCurrencyCode>"},
                 {"<cac:TaxTotal>", "<cac:TaxTotal><cbc:TaxAmount currencyID=\"DKK\">141.70"
                                    "</cbc:TaxAmount></cac:TaxTotal><cac:TaxTotal>"}}
        << QStringList();
    // The VAT in another currency is no VAT in the invoice's.
    QTest::newRow("CII VAT only in another currency")
        << "cii-invoice.xml"
        << "en"
        << Edits{{"<ram:TaxTotalAmount currencyID=\"EUR\">19.00<",
                  "<ram:TaxTotalAmount currencyID=\"DKK\">141.70<"}}
        << QStringList{"Net 100.00 EUR plus VAT 0.00 EUR makes 100.00 EUR, but the invoice "
                       "gives 119.00 EUR as the gross total."};
    // The breakdown stays at 19.00 while the total and the gross rise to 29.00 and 129.00, so only
    // the total check fails.
    QTest::newRow("CII VAT total 10.00 above its breakdown")
        << "cii-invoice.xml"
        << "en" << ciiVat("19.00", "29.00", "129.00")
        << QStringList{"The VAT breakdown adds up to 19.00 EUR, but the invoice gives 29.00 EUR "
                       "as the VAT total."};
    QTest::newRow("UBL VAT total 10.00 above its breakdown, German")
        << "ubl-invoice.xml"
        << "de" << ublVat("19.00", "29.00", "129.00")
        << QStringList{"Die Aufschlüsselung der Umsatzsteuer ergibt zusammen 19,00 EUR, die "
                       "Rechnung nennt als Umsatzsteuer gesamt aber 29,00 EUR."};
    // Breakdown and total agree at 29.00, but 100.00 × 19 % is 19.00, so only the rate check
    // fails.
    QTest::newRow("CII 19 % VAT that is not the base times 19 %")
        << "cii-invoice.xml"
        << "en" << ciiVat("29.00", "29.00", "129.00")
        << QStringList{"19 % VAT (Standard rate) on 100.00 EUR makes 19.00 EUR, but the invoice "
                       "gives 29.00 EUR in its VAT breakdown."};
    QTest::newRow("UBL 19 % VAT that is not the base times 19 %, German")
        << "ubl-invoice.xml"
        << "de" << ublVat("29.00", "29.00", "129.00")
        << QStringList{"19 % Umsatzsteuer (Normalsatz) auf 100,00 EUR ergibt 19,00 EUR, die "
                       "Rechnung nennt in der Aufschlüsselung aber 29,00 EUR."};
    // A difference of one cent is allowed as rounding.
    QTest::newRow("a cent off is rounding")
        << "cii-invoice.xml"
        << "en" << ciiVat("19.01", "19.01", "119.01") << QStringList();
    // Two cents off is reported.
    QTest::newRow("two cents off")
        << "cii-invoice.xml"
        << "en" << ciiVat("19.02", "19.02", "119.02")
        << QStringList{"19 % VAT (Standard rate) on 100.00 EUR makes 19.00 EUR, but the invoice "
                       "gives 19.02 EUR in its VAT breakdown."};
    // 100.10 × 5 % is 5.005, which binary fractions make a hair less.
    QTest::newRow("half a cent rounds up")
        << "cii-invoice.xml"
        << "en" << ciiNetAndRate("100.10", "5") + ciiVat("4.99", "4.99", "105.09")
        << QStringList{"5 % VAT (Standard rate) on 100.10 EUR makes 5.01 EUR, but the invoice "
                       "gives 4.99 EUR in its VAT breakdown."};
    // The negative half cent rounds to -5.01, away from zero, so -4.99 is two cents off.
    QTest::newRow("half a cent below zero rounds away from zero")
        << "cii-invoice.xml"
        << "en" << ciiNetAndRate("-100.10", "5") + ciiVat("-4.99", "-4.99", "-105.09")
        << QStringList{"5 % VAT (Standard rate) on -100.10 EUR makes -5.01 EUR, but the invoice "
                       "gives -4.99 EUR in its VAT breakdown."};
    // The rate becomes 0 and both category codes become E, but the VAT stays 19.00, so 0 % on
    // 100.00 makes 0.00 against 19.00.
    QTest::newRow("exempt with VAT")
        << "cii-invoice.xml"
        << "en"
        << ciiNetAndRate("100.00", "0") + Edits{{"<ram:CategoryCode>S<", "<ram:CategoryCode>E<"},
                                                {"<ram:CategoryCode>S<", "<ram:CategoryCode>E<"}}
        << QStringList{"0 % VAT (Exempt from VAT) on 100.00 EUR makes 0.00 EUR, but the invoice "
                       "gives 19.00 EUR in its VAT breakdown."};
}

// With no mismatch, the page must also show two agreement notes and the sentence saying what the
// VAT check covered.
void TestViewSheets::vatChecked()
{
    QFETCH(QString, fixture);
    QFETCH(QString, locale);
    QFETCH(Edits, edits);
    QFETCH(QStringList, mismatches);
    const Page page(fixturePage(fixture, edits, localeParams(locale)));
    QVERIFY(page.isValid());
    QCOMPARE(page.withClass("mismatch"), mismatches);
    if (mismatches.isEmpty()) {
        QCOMPARE(page.withClass("agree").size(), 2);
        QVERIFY(page.text().contains("The VAT breakdown adds up to the VAT total, and the VAT of "
                                     "each rate is its taxable amount times the rate."));
    }
}

QTEST_GUILESS_MAIN(TestViewSheets)
#include "tst_viewsheets.moc"
