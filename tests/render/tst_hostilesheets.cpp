// Style sheets that try to put markup ahead of the page's security policy, or a refresh
// anywhere, through what the serialiser writes raw. Each page is read back as a browser reads
// it (an HTML5 parser): the policy comes first and nothing refreshes, or the page is refused.
#include "render/worker/PageRenderer.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QTest>

#include <gumbo.h>

#include <vector>

using namespace tv;

// Declared ahead of the sheets' raw strings, which moc does not read.
class TestHostileSheets : public QObject
{
    Q_OBJECT

private slots:
    void policyFirstNoRefresh_data();
    void policyFirstNoRefresh();
};

namespace {

// The markup that each row tries to bring into the page: a meta refresh to another address. A page
// passes only if the parser finds no such element anywhere.
const QByteArray refresh =
    R"(<meta http-equiv="refresh" content="0;url=http://127.0.0.1:9/?iban=DE02">)";

// Builds an XSLT 1.0 sheet from an xsl:output element, or none, plus extra body content. Every
// page built this way also prints the invoice number, so a written page can be checked to have
// really been transformed.
QByteArray sheet(const QByteArray &output, const QByteArray &body)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
)" + output +
           R"(
<xsl:template match="/"><html><head><title>t</title></head><body>)" +
           body + R"(<p><xsl:value-of select="Invoice/InvoiceNumber"/></p></body></html>
</xsl:template>
</xsl:stylesheet>
)";
}

// Escapes the payload for an XML attribute or text node. The sheet itself then stays well-formed,
// and the markup reappears only if the serialiser writes the value out raw. Ampersands are
// replaced first, so the entities added afterwards are not escaped twice.
QByteArray xmlEscaped(QByteArray text)
{
    return text.replace('&', "&amp;")
        .replace('<', "&lt;")
        .replace('>', "&gt;")
        .replace('"', "&quot;");
}

// What a browser finds in the page: the first element of the head and every meta refresh.
struct BrowserView
{
    // The tag name and http-equiv value of the head's first element, joined by a space, as in
    // "meta Content-Security-Policy". It stays empty when the head holds no element.
    QByteArray firstInHead;
    // The content attribute of that same first element.
    QByteArray firstInHeadContent;
    // Meta elements anywhere in the tree whose http-equiv, trimmed and lowercased, is "refresh".
    int refreshes = 0;
};

// Gives an empty string for a missing attribute, so callers can build QByteArrays from the result
// without null checks.
const char *attribute(const GumboNode *node, const char *name)
{
    const GumboAttribute *found = gumbo_get_attribute(&node->v.element.attributes, name);
    return found != nullptr ? found->value : "";
}

// Parses the page with an HTML5 parser, so markup that leaked out of the serialiser lands where a
// browser puts it and not where the XSLT tree had it. The first loop looks only at the head under
// the root and stops at its first element, skipping text and comments. The second loop walks the
// whole tree with an explicit stack, so refreshes in the body or anywhere else are counted too.
BrowserView viewOf(const QByteArray &page)
{
    BrowserView view;
    GumboOutput *output = gumbo_parse(page.constData());
    // The HTML5 tree construction always makes an html root with a head child, even when the page
    // wrote none.
    const GumboVector &top = output->root->v.element.children;
    for (unsigned i = 0; i < top.length; ++i) {
        const auto *head = static_cast<const GumboNode *>(top.data[i]);
        if (head->type != GUMBO_NODE_ELEMENT || head->v.element.tag != GUMBO_TAG_HEAD)
            continue;
        const GumboVector &inHead = head->v.element.children;
        for (unsigned j = 0; j < inHead.length; ++j) {
            const auto *first = static_cast<const GumboNode *>(inHead.data[j]);
            if (first->type != GUMBO_NODE_ELEMENT)
                continue;
            view.firstInHead = gumbo_normalized_tagname(first->v.element.tag);
            view.firstInHead += QByteArray(" ") + attribute(first, "http-equiv");
            view.firstInHeadContent = attribute(first, "content");
            break;
        }
        break;
    }
    std::vector<const GumboNode *> pending{output->document};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        // Only the document and element nodes have children; text, comments and other node kinds
        // end their branch.
        const GumboVector *children = node->type == GUMBO_NODE_DOCUMENT ? &node->v.document.children
                                      : node->type == GUMBO_NODE_ELEMENT ? &node->v.element.children
                                                                         : nullptr;
        if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_META &&
            QByteArray(attribute(node, "http-equiv")).trimmed().toLower() == "refresh")
            ++view.refreshes;
        for (unsigned i = 0; children != nullptr && i < children->length; ++i)
            pending.push_back(static_cast<const GumboNode *>(children->data[i]));
    }
    // The output is freed with the default options, the same ones gumbo_parse used.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return view;
}

} // namespace

void TestHostileSheets::policyFirstNoRefresh_data()
{
    QTest::addColumn<QByteArray>("styleSheet");
    QTest::addColumn<QString>("refusal"); // empty: the page is shown

    // Each attack row closes the value the serialiser is writing and opens a new element. The
    // trailing '<x y="' reopens an attribute, so the serialiser's own closing quote still pairs
    // up. The doctype-system row uses only the first two characters, a quote and '>'.
    const QByteArray quoteEnd = "\"><x y=\"";
    QTest::newRow("doctype-system")
        << sheet(R"(<xsl:output method="html" doctype-system=")" +
                     xmlEscaped("x" + quoteEnd.left(2) + refresh + "<x y=\"") + R"("/>)",
                 "")
        << QString();
    QTest::newRow("doctype-public")
        << sheet(R"(<xsl:output method="html" doctype-public=")" +
                     xmlEscaped("x\">" + refresh + "<x y=\"") + R"(" doctype-system="y"/>)",
                 "")
        << QString();
    QTest::newRow("XML declaration's version")
        << sheet(R"(<xsl:output method="xml" version=")" + xmlEscaped("1.0\"?>" + refresh + "<?x") +
                     R"("/>)",
                 "")
        << QString();
    // Text inside style and script is raw in HTML, so a "</" there would end the element early.
    // The renderer refuses such a page instead of writing it.
    QTest::newRow("style text ending its element")
        << sheet(R"(<xsl:output method="html"/>)",
                 "<style>" + xmlEscaped("p{}</style>" + refresh + "<style>") + "</style>")
        << QStringLiteral("a style or script text holds \"</\"");
    QTest::newRow("script text ending its element")
        << sheet(R"(<xsl:output method="html"/>)",
                 "<script>" + xmlEscaped("x=1</script>" + refresh) + "</script>")
        << QStringLiteral("a style or script text holds \"</\"");
    // cdata-section-elements asks the serialiser to wrap the text of p in CDATA, which an HTML
    // parser does not honour. The second row tries the same option with the html method.
    QTest::newRow("CDATA section")
        << sheet(R"(<xsl:output method="xml" cdata-section-elements="p"/>)",
                 "<p>" + xmlEscaped("x>" + refresh) + "</p>")
        << QString();
    QTest::newRow("CDATA in the html method")
        << sheet(R"(<xsl:output method="html" cdata-section-elements="p"/>)",
                 "<p>" + xmlEscaped("x>" + refresh) + "</p>")
        << QString();
    // An HTML parser reads "<?" as a bogus comment that ends at the first '>', so any text after
    // that character would become live markup.
    QTest::newRow("processing instruction")
        << sheet(R"(<xsl:output method="html"/>)", "<xsl:processing-instruction name=\"x\">" +
                                                       xmlEscaped("a>" + refresh) +
                                                       "</xsl:processing-instruction>")
        << QString();
    // "<!-->" ends a comment at once in a browser.
    QTest::newRow("comment") << sheet(R"(<xsl:output method="html"/>)",
                                      "<xsl:comment>" + xmlEscaped(">" + refresh) +
                                          "</xsl:comment>")
                             << QString();
    // disable-output-escaping writes the text without escaping it, and the page must still end up
    // with no refresh in it.
    QTest::newRow("unescaped text")
        << sheet(R"(<xsl:output method="html"/>)",
                 "<xsl:text disable-output-escaping=\"yes\">" + xmlEscaped(refresh) + "</xsl:text>")
        << QString();
    // A second base element would change where the page's relative links point, so it is refused
    // and the refusal gives this reason.
    QTest::newRow("a second base")
        << sheet(R"(<xsl:output method="html"/>)", R"(<base href="http://127.0.0.1:9/"/>)")
        << QStringLiteral("it names another base for its links");
    // UTF-16 output does not write markup as ASCII bytes, and the renderer refuses the encoding by
    // that reason.
    QTest::newRow("encoding that hides markup")
        << sheet(R"(<xsl:output method="html" encoding="UTF-16"/>)", "")
        << QStringLiteral("its encoding does not write markup as ASCII does");
}

void TestHostileSheets::policyFirstNoRefresh()
{
    QFETCH(QByteArray, styleSheet);
    QFETCH(QString, refusal);

    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    // The invoice below names the sheet as ../Styles/probe.xsl, resolved from the Data folder that
    // TempProgramFolder lays out.
    folder.putStyle(QStringLiteral("probe.xsl"), styleSheet);
    PageRequest request;
    request.invoicePath = folder.putData(
        QStringLiteral("probe.xml"),
        "<?xml version=\"1.0\"?>\r\n<?xml-stylesheet type=\"text/xsl\" "
        "href=\"../Styles/probe.xsl\"?>\r\n<Invoice>\r\n  <InvoiceNumber>R-7</InvoiceNumber>\r\n"
        "</Invoice>\r\n");
    request.styleDir = folder.styleDir();
    request.pagePath = folder.path(QStringLiteral("Output/probe.html"));

    const PageOutcome outcome = renderPage(request);

    // A refused page must leave no file at pagePath, so no unchecked page remains for a browser to
    // open.
    if (!refusal.isEmpty()) {
        QCOMPARE(outcome.status, PageOutcome::Status::Refused);
        QCOMPARE(outcome.text,
                 "The style sheet \"probe.xsl\" made a page that is not safe to show: " + refusal +
                     ".");
        QVERIFY(!QFile::exists(request.pagePath));
        return;
    }
    QVERIFY2(outcome.status == PageOutcome::Status::Written, qPrintable(outcome.text));
    QFile file(request.pagePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray page = file.readAll();
    const BrowserView view = viewOf(page);
    // The policy must be the head's first element so that it applies to everything after it. The
    // expected content blocks every source except file and data images and inline or file styles.
    QVERIFY2(view.firstInHead == "meta Content-Security-Policy", page.constData());
    QCOMPARE(
        view.firstInHeadContent,
        QByteArray("default-src 'none'; img-src file: data:; style-src 'unsafe-inline' file:"));
    QVERIFY2(view.refreshes == 0, page.constData());
    // The invoice number's paragraph shows that the sheet was really applied to the invoice.
    QVERIFY2(page.contains("<p>R-7</p>"), page.constData());
}

QTEST_GUILESS_MAIN(TestHostileSheets)
#include "tst_hostilesheets.moc"
