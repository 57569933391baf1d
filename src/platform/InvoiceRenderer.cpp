#include "InvoiceRenderer.h"

#include "InvoiceSource.h"
#include "XmlReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <climits>
#include <cstdarg>
#include <memory>
#include <optional>

namespace tv {

namespace {

// What one rendering collects from libxml2's and libxslt's callbacks.
struct RenderState
{
    QString styleSheetPath; // the one file that may be loaded while rendering
    QString messages;       // the libraries' error and warning texts
    QString refusal;        // what the style sheet tried and was refused
};

RenderState *g_state = nullptr;

void collectMessage(void *context, const char *format, ...)
{
    auto *state = static_cast<RenderState *>(context);
    va_list arguments;
    va_start(arguments, format);
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    if (state != nullptr)
        state->messages += text;
}

void noteRefusal(const QString &what)
{
    if (g_state != nullptr && g_state->refusal.isEmpty())
        g_state->refusal = what;
}

// True when a URL or path that libxml2 or libxslt wants to load is the chosen style sheet.
bool isStyleSheet(const char *urlOrPath)
{
    if (g_state == nullptr || urlOrPath == nullptr)
        return false;
    const QString text = QString::fromUtf8(urlOrPath);
    QString path;
    if (text.startsWith(QLatin1Char('/'))) {
        path = text;
    } else {
        const QUrl url(text);
        if (!url.isLocalFile())
            return false;
        path = url.toLocalFile();
    }
    return QDir::cleanPath(path) == g_state->styleSheetPath;
}

xmlParserInputPtr guardedEntityLoader(const char *url, const char *id, xmlParserCtxtPtr context)
{
    if (isStyleSheet(url))
        return xmlNoNetExternalEntityLoader(url, id, context);
    if (g_state != nullptr)
        g_state->messages += QStringLiteral("Refused to load %1\n")
                                 .arg(QString::fromUtf8(url != nullptr ? url : id));
    return nullptr;
}

int checkRead(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *value)
{
    // document('') reads the style sheet itself; nothing else may be read.
    if (isStyleSheet(value))
        return 1;
    noteRefusal(QStringLiteral("read the file %1").arg(QString::fromUtf8(value)));
    return 0;
}

int refuseWrite(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *value)
{
    noteRefusal(QStringLiteral("write the file %1").arg(QString::fromUtf8(value)));
    return 0;
}

int refuseFolder(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *value)
{
    noteRefusal(QStringLiteral("create the folder %1").arg(QString::fromUtf8(value)));
    return 0;
}

int refuseNetworkRead(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *value)
{
    noteRefusal(QStringLiteral("read %1 from the network").arg(QString::fromUtf8(value)));
    return 0;
}

int refuseNetworkWrite(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *value)
{
    noteRefusal(QStringLiteral("write %1 to the network").arg(QString::fromUtf8(value)));
    return 0;
}

// Swaps libxml2's and libxslt's global handlers for the time of one rendering: errors go
// into the state, and no external entity, DTD or document but the style sheet is loaded.
class LibraryGuard
{
public:
    explicit LibraryGuard(RenderState *state)
        : m_loader(xmlGetExternalEntityLoader()), m_generic(xmlGenericError),
          m_genericContext(xmlGenericErrorContext), m_structured(xmlStructuredError),
          m_structuredContext(xmlStructuredErrorContext), m_xslt(xsltGenericError),
          m_xsltContext(xsltGenericErrorContext)
    {
        g_state = state;
        xmlSetExternalEntityLoader(guardedEntityLoader);
        xmlSetGenericErrorFunc(state, collectMessage);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(state, collectMessage);
    }
    ~LibraryGuard()
    {
        xsltSetGenericErrorFunc(m_xsltContext, m_xslt);
        xmlSetStructuredErrorFunc(m_structuredContext, m_structured);
        xmlSetGenericErrorFunc(m_genericContext, m_generic);
        xmlSetExternalEntityLoader(m_loader);
        g_state = nullptr;
    }
    LibraryGuard(const LibraryGuard &) = delete;
    LibraryGuard &operator=(const LibraryGuard &) = delete;

private:
    xmlExternalEntityLoader m_loader;
    xmlGenericErrorFunc m_generic;
    void *m_genericContext;
    xmlStructuredErrorFunc m_structured;
    void *m_structuredContext;
    xmlGenericErrorFunc m_xslt;
    void *m_xsltContext;
};

struct DocDeleter
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

struct StyleDeleter
{
    void operator()(xsltStylesheet *style) const { xsltFreeStylesheet(style); }
};

struct TransformDeleter
{
    void operator()(xsltTransformContext *context) const { xsltFreeTransformContext(context); }
};

struct PrefsDeleter
{
    void operator()(xsltSecurityPrefs *prefs) const { xsltFreeSecurityPrefs(prefs); }
};

struct ParserDeleter
{
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

void initialiseLibraries()
{
    static const bool done = [] {
        xmlInitParser();
        xsltInit();
        return true;
    }();
    Q_UNUSED(done);
}

// The libraries' messages as one short line.
QString summary(const QString &messages)
{
    QString text = messages.simplified();
    if (text.size() > 300)
        text = text.left(297) + QStringLiteral("...");
    return text;
}

QString withReason(const QString &sentence, const QString &reason)
{
    if (reason.isEmpty())
        return sentence + QLatin1Char('.');
    return sentence + QStringLiteral(": ") + reason +
           (reason.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}

RenderResult failure(const QString &error)
{
    RenderResult result;
    result.error = error;
    return result;
}

QString parseErrorText(xmlParserCtxtPtr context, const QString &messages)
{
    const xmlError *error = xmlCtxtGetLastError(context);
    if (error == nullptr || error->message == nullptr)
        return summary(messages);
    QString text = QString::fromUtf8(error->message).trimmed();
    if (error->line > 0)
        text += QStringLiteral(" (line %1)").arg(error->line);
    return text;
}

// Parses bytes into a document, or gives the reason why not.
DocPtr parseDocument(const QByteArray &bytes, const QString &path, const char *encoding,
                     int options, RenderState &state, QString *error)
{
    if (bytes.size() > INT_MAX) {
        *error = QStringLiteral("the file is too large");
        return nullptr;
    }
    std::unique_ptr<xmlParserCtxt, ParserDeleter> context(xmlNewParserCtxt());
    if (!context) {
        *error = QStringLiteral("out of memory");
        return nullptr;
    }
    const QByteArray url = QFile::encodeName(path);
    DocPtr doc(xmlCtxtReadMemory(context.get(), bytes.constData(), int(bytes.size()),
                                 url.constData(), encoding, options));
    if (!doc)
        *error = parseErrorText(context.get(), state.messages);
    return doc;
}

bool hasName(xmlNodePtr node, const char *name)
{
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar *>(name)) == 0;
}

// Puts <base href="..."> first into the page's <head>, making one when there is none, so
// that the invoice's relative paths resolve against its own folder.
void insertBase(xmlDocPtr result, const QByteArray &baseUrl)
{
    xmlNodePtr html = xmlDocGetRootElement(result);
    if (!hasName(html, "html"))
        return;
    xmlNodePtr head = html->children;
    while (head != nullptr && !hasName(head, "head"))
        head = head->next;
    if (head == nullptr) {
        head = xmlNewDocNode(result, html->ns, reinterpret_cast<const xmlChar *>("head"), nullptr);
        if (html->children != nullptr)
            xmlAddPrevSibling(html->children, head);
        else
            xmlAddChild(html, head);
    }
    xmlNodePtr base =
        xmlNewDocNode(result, head->ns, reinterpret_cast<const xmlChar *>("base"), nullptr);
    xmlNewProp(base, reinterpret_cast<const xmlChar *>("href"),
               reinterpret_cast<const xmlChar *>(baseUrl.constData()));
    if (head->children != nullptr)
        xmlAddPrevSibling(head->children, base);
    else
        xmlAddChild(head, base);
}

using StylePtr = std::unique_ptr<xsltStylesheet, StyleDeleter>;

// First step: the style sheet, parsed and compiled.
StylePtr loadStyleSheet(const QString &stylePath, RenderState &state, QString *error)
{
    const QString styleName = QFileInfo(stylePath).fileName();
    QFile styleFile(stylePath);
    if (!styleFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The style sheet \"%1\" cannot be read: %2.")
                     .arg(styleName, styleFile.errorString());
        return nullptr;
    }
    const QByteArray styleBytes = styleFile.readAll();
    styleFile.close();

    QString reason;
    DocPtr styleDoc = parseDocument(styleBytes, stylePath, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOCDATA, state, &reason);
    if (!styleDoc) {
        *error = withReason(
            QStringLiteral("The style sheet \"%1\" is not well-formed XML").arg(styleName), reason);
        return nullptr;
    }
    state.messages.clear();
    StylePtr style(xsltParseStylesheetDoc(styleDoc.get()));
    if (!style) {
        *error = withReason(
            QStringLiteral("The style sheet \"%1\" is not a valid XSLT style sheet").arg(styleName),
            summary(state.messages));
        return nullptr;
    }
    styleDoc.release(); // the style sheet owns it now
    return style;
}

// Second step: the invoice text through the style sheet, into a page whose <base> is the
// invoice's folder.
DocPtr transformInvoice(xsltStylesheetPtr style, const QString &invoiceText,
                        const QString &invoicePath, RenderState &state, QString *error)
{
    const QFileInfo invoiceInfo(invoicePath);
    const QString styleName = QFileInfo(state.styleSheetPath).fileName();

    // The text is decoded already: libxml2 reads it as UTF-8, whatever a declaration would
    // name. No entity substitution and no DTD loading: the invoice's own text is all that
    // counts.
    QString reason;
    state.messages.clear();
    DocPtr invoice = parseDocument(invoiceText.toUtf8(), invoiceInfo.absoluteFilePath(), "UTF-8",
                                   XML_PARSE_NONET | XML_PARSE_IGNORE_ENC, state, &reason);
    if (!invoice) {
        *error = withReason(QStringLiteral("The invoice file \"%1\" is not well-formed XML")
                                .arg(invoiceInfo.fileName()),
                            reason);
        return nullptr;
    }

    std::unique_ptr<xsltSecurityPrefs, PrefsDeleter> prefs(xsltNewSecurityPrefs());
    std::unique_ptr<xsltTransformContext, TransformDeleter> transform(
        xsltNewTransformContext(style, invoice.get()));
    if (!prefs || !transform) {
        *error = QStringLiteral("Out of memory while rendering the invoice.");
        return nullptr;
    }
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_FILE, checkRead);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_FILE, refuseWrite);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_CREATE_DIRECTORY, refuseFolder);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_NETWORK, refuseNetworkRead);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_NETWORK, refuseNetworkWrite);
    xsltSetCtxtSecurityPrefs(prefs.get(), transform.get());
    xsltSetCtxtParseOptions(transform.get(), XML_PARSE_NONET | XML_PARSE_NOCDATA);
    xsltSetTransformErrorFunc(transform.get(), &state, collectMessage);

    state.messages.clear();
    DocPtr page(
        xsltApplyStylesheetUser(style, invoice.get(), nullptr, nullptr, nullptr, transform.get()));
    if (!state.refusal.isEmpty()) {
        *error = QStringLiteral("The style sheet \"%1\" was stopped: it tried to %2.")
                     .arg(styleName, state.refusal);
        return nullptr;
    }
    if (!page || transform->state == XSLT_STATE_ERROR || transform->state == XSLT_STATE_STOPPED) {
        *error =
            withReason(QStringLiteral("The style sheet \"%1\" could not be applied").arg(styleName),
                       summary(state.messages));
        return nullptr;
    }
    insertBase(page.get(),
               QUrl::fromLocalFile(invoiceInfo.absolutePath() + QLatin1Char('/')).toEncoded());
    return page;
}

// Third step: the page as the style sheet's output method writes it, to
// outputDir/<invoice base name>.html.
RenderResult writePage(xmlDocPtr page, xsltStylesheetPtr style, const QString &invoicePath,
                       const QString &outputDir)
{
    const QFileInfo invoiceInfo(invoicePath);
    xmlChar *text = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&text, &length, page, style) != 0)
        return failure(QStringLiteral("The rendered invoice \"%1\" cannot be saved.")
                           .arg(invoiceInfo.fileName()));
    const QByteArray html(reinterpret_cast<const char *>(text), text != nullptr ? length : 0);
    xmlFree(text);

    if (outputDir.isEmpty())
        return failure(QStringLiteral("There is no folder for the rendered invoice."));
    QDir().mkpath(outputDir);
    const QString htmlPath =
        QDir(outputDir).absoluteFilePath(invoiceInfo.completeBaseName() + QStringLiteral(".html"));
    QSaveFile out(htmlPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(html) != html.size() || !out.commit())
        return failure(QStringLiteral("The rendered invoice cannot be written to \"%1\": %2.")
                           .arg(htmlPath, out.errorString()));

    RenderResult result;
    result.ok = true;
    result.htmlPath = htmlPath;
    return result;
}

// The style sheet the invoice names, from styleDir only, or the reason why there is none.
std::optional<QString> chooseStyleSheet(const InvoiceSource &source, const QString &invoiceName,
                                        const QString &styleDir, QString *error)
{
    if (!source.hasHref) {
        *error = QStringLiteral("The invoice file \"%1\" names no style sheet.").arg(invoiceName);
        return std::nullopt;
    }
    const QString &styleName = source.styleSheetName;
    if (styleName.isEmpty() || styleName == QLatin1String(".") ||
        styleName == QLatin1String("..") || styleName.contains(QChar(0))) {
        *error = QStringLiteral("The invoice file \"%1\" names no style sheet file (\"%2\").")
                     .arg(invoiceName, source.href);
        return std::nullopt;
    }
    const QString stylePath = QDir::cleanPath(QDir(styleDir).absoluteFilePath(styleName));
    if (!QFileInfo(stylePath).isFile()) {
        *error = QStringLiteral("The style sheet \"%1\" was not found in the style sheet folder.")
                     .arg(styleName);
        return std::nullopt;
    }
    return stylePath;
}

} // namespace

RenderResult renderInvoice(const QString &invoicePath, const QString &styleDir,
                           const QString &outputDir)
{
    const QFileInfo invoiceInfo(invoicePath);
    const QString invoiceName = invoiceInfo.fileName();
    if (invoiceInfo.isDir())
        return failure(QStringLiteral("The invoice file \"%1\" is a folder.").arg(invoiceName));
    QFile invoiceFile(invoicePath);
    if (!invoiceFile.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("The invoice file \"%1\" cannot be read: %2.")
                           .arg(invoiceName, invoiceFile.errorString()));
    const QByteArray invoiceBytes = invoiceFile.readAll();
    invoiceFile.close();

    InvoiceSource source;
    try {
        source = readInvoiceSource(invoiceBytes);
    } catch (const XmlError &error) {
        return failure(withReason(
            QStringLiteral("The invoice file \"%1\" is not well-formed XML").arg(invoiceName),
            error.message()));
    }
    QString error;
    const std::optional<QString> stylePath =
        chooseStyleSheet(source, invoiceName, styleDir, &error);
    if (!stylePath)
        return failure(error);
    return renderInvoiceText(source.text, invoiceInfo.absoluteFilePath(), *stylePath, outputDir);
}

RenderResult renderInvoiceText(const QString &invoiceText, const QString &invoicePath,
                               const QString &styleSheetPath, const QString &outputDir)
{
    initialiseLibraries();
    RenderState state;
    state.styleSheetPath = QDir::cleanPath(QFileInfo(styleSheetPath).absoluteFilePath());
    LibraryGuard guard(&state);

    QString error;
    const StylePtr style = loadStyleSheet(state.styleSheetPath, state, &error);
    if (!style)
        return failure(error);
    const DocPtr page = transformInvoice(style.get(), invoiceText, invoicePath, state, &error);
    if (!page)
        return failure(error);
    return writePage(page.get(), style.get(), invoicePath, outputDir);
}

QString renderedInvoiceDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Tallyvane-XXXXXX"));
    return dir.isValid() ? dir.path() : QString();
}

} // namespace tv
