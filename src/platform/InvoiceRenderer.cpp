#include "InvoiceRenderer.h"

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

#include <algorithm>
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

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

// The raw value of a pseudo-attribute in a declaration or processing instruction; names
// compare ignoring case, values stand in double or single quotes.
std::optional<QString> pseudoAttribute(const QString &content, QLatin1String name)
{
    const qsizetype n = content.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isBlank(content[i]))
            ++i;
        if (i >= n)
            break;
        const qsizetype start = i;
        while (i < n && !isBlank(content[i]) && content[i] != QLatin1Char('='))
            ++i;
        const QString attribute = content.mid(start, i - start);
        while (i < n && isBlank(content[i]))
            ++i;
        if (i >= n || content[i] != QLatin1Char('='))
            return std::nullopt;
        ++i;
        while (i < n && isBlank(content[i]))
            ++i;
        if (i >= n || (content[i] != QLatin1Char('"') && content[i] != QLatin1Char('\'')))
            return std::nullopt;
        const QChar quote = content[i++];
        const qsizetype close = content.indexOf(quote, i);
        if (close < 0)
            return std::nullopt;
        const QString value = content.mid(i, close - i);
        i = close + 1;
        if (attribute.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// Decodes the five named references and numeric ones up to 65534, as the invoice reader
// does; any other reference stays as written.
QString decodeReferences(const QString &text)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i++];
            continue;
        }
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        if (semicolon < 0) {
            out += text.mid(i);
            break;
        }
        const QString name = text.mid(i + 1, semicolon - i - 1);
        std::optional<char16_t> decoded;
        if (name == QLatin1String("amp"))
            decoded = u'&';
        else if (name == QLatin1String("lt"))
            decoded = u'<';
        else if (name == QLatin1String("gt"))
            decoded = u'>';
        else if (name == QLatin1String("apos"))
            decoded = u'\'';
        else if (name == QLatin1String("quot"))
            decoded = u'"';
        else if (name.startsWith(QLatin1Char('#')) && name.size() > 1) {
            const bool hex = name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X');
            const QString digits = name.mid(hex ? 2 : 1);
            bool allDigits = !digits.isEmpty();
            for (QChar c : digits) {
                const char16_t u = c.unicode();
                const bool decimal = u >= u'0' && u <= u'9';
                const bool letter = (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
                allDigits = allDigits && (decimal || (hex && letter));
            }
            bool ok = false;
            const qulonglong code = allDigits ? digits.toULongLong(&ok, hex ? 16 : 10) : 0;
            if (ok && code <= 65534)
                decoded = char16_t(code);
        }
        if (!decoded) {
            out += QLatin1Char('&');
            ++i;
            continue;
        }
        out += QChar(*decoded);
        i = semicolon + 1;
    }
    return out;
}

// The invoice reader takes a file without byte-order mark as Windows-1252 unless its
// declaration names UTF-8, where libxml2 would assume UTF-8. Such a file is converted to
// UTF-8 here so that both read the same characters.
bool needsWindows1252(const QByteArray &bytes)
{
    static const char *const marks[] = {"\xEF\xBB\xBF", "\xFE\xFF", "\xFF\xFE"};
    for (const char *mark : marks)
        if (bytes.startsWith(mark))
            return false;
    if (bytes.startsWith(QByteArray("\x00\x3C\x00\x3F", 4)) ||
        bytes.startsWith(QByteArray("\x3C\x00\x3F\x00", 4)))
        return false;
    if (bytes.startsWith("<?xml") && bytes.size() > 5 && isBlank(QChar(bytes[5]))) {
        const qsizetype end = bytes.indexOf("?>");
        if (end > 0) {
            const QString declaration = QString::fromLatin1(bytes.mid(5, end - 5));
            const auto encoding = pseudoAttribute(declaration, QLatin1String("encoding"));
            if (encoding && encoding->compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    return true;
}

QByteArray windows1252ToUtf8(const QByteArray &bytes)
{
    // 0x80 to 0x9F; the five unassigned bytes keep their own code points.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text += QChar(code >= 0x80 && code <= 0x9F ? high[code - 0x80] : char16_t(code));
    }
    return text.toUtf8();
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

// The href of the document's top-level xml-stylesheet instruction, decoded.
std::optional<QString> styleSheetHref(xmlDocPtr doc)
{
    for (xmlNodePtr node = doc->children; node != nullptr; node = node->next) {
        if (node->type != XML_PI_NODE ||
            !xmlStrEqual(node->name, reinterpret_cast<const xmlChar *>("xml-stylesheet")))
            continue;
        const QString content = QString::fromUtf8(reinterpret_cast<const char *>(node->content));
        const auto href = pseudoAttribute(content, QLatin1String("href"));
        if (!href)
            return std::nullopt;
        return decodeReferences(*href);
    }
    return std::nullopt;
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

} // namespace

RenderResult renderInvoice(const QString &invoicePath, const QString &styleDir,
                           const QString &outputDir)
{
    initialiseLibraries();

    const QFileInfo invoiceInfo(invoicePath);
    const QString invoiceName = invoiceInfo.fileName();

    QFile invoiceFile(invoicePath);
    if (invoiceInfo.isDir())
        return failure(QStringLiteral("The invoice file \"%1\" is a folder.").arg(invoiceName));
    if (!invoiceFile.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("The invoice file \"%1\" cannot be read: %2.")
                           .arg(invoiceName, invoiceFile.errorString()));
    QByteArray invoiceBytes = invoiceFile.readAll();
    invoiceFile.close();

    RenderState state;
    LibraryGuard guard(&state);

    // No entity substitution and no DTD loading: the invoice's own text is all that counts.
    int invoiceOptions = XML_PARSE_NONET;
    const char *invoiceEncoding = nullptr;
    if (needsWindows1252(invoiceBytes)) {
        invoiceBytes = windows1252ToUtf8(invoiceBytes);
        invoiceEncoding = "UTF-8";
        invoiceOptions |= XML_PARSE_IGNORE_ENC;
    }
    QString error;
    DocPtr invoice = parseDocument(invoiceBytes, invoiceInfo.absoluteFilePath(), invoiceEncoding,
                                   invoiceOptions, state, &error);
    if (!invoice)
        return failure(withReason(
            QStringLiteral("The invoice file \"%1\" is not well-formed XML").arg(invoiceName),
            error));

    const std::optional<QString> href = styleSheetHref(invoice.get());
    if (!href)
        return failure(
            QStringLiteral("The invoice file \"%1\" names no style sheet.").arg(invoiceName));
    const qsizetype cut =
        std::max(href->lastIndexOf(QLatin1Char('/')), href->lastIndexOf(QLatin1Char('\\')));
    const QString styleName = href->mid(cut + 1);
    if (styleName.isEmpty() || styleName == QLatin1String(".") ||
        styleName == QLatin1String("..") || styleName.contains(QChar(0)))
        return failure(QStringLiteral("The invoice file \"%1\" names no style sheet file (\"%2\").")
                           .arg(invoiceName, *href));

    const QString stylePath = QDir::cleanPath(QDir(styleDir).absoluteFilePath(styleName));
    if (!QFileInfo(stylePath).isFile())
        return failure(QStringLiteral("The style sheet \"%1\" was not found in the style sheet "
                                      "folder.")
                           .arg(styleName));
    QFile styleFile(stylePath);
    if (!styleFile.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("The style sheet \"%1\" cannot be read: %2.")
                           .arg(styleName, styleFile.errorString()));
    const QByteArray styleBytes = styleFile.readAll();
    styleFile.close();
    state.styleSheetPath = stylePath;

    DocPtr styleDoc = parseDocument(styleBytes, stylePath, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOCDATA, state, &error);
    if (!styleDoc)
        return failure(withReason(
            QStringLiteral("The style sheet \"%1\" is not well-formed XML").arg(styleName), error));
    state.messages.clear();
    std::unique_ptr<xsltStylesheet, StyleDeleter> style(xsltParseStylesheetDoc(styleDoc.get()));
    if (!style)
        return failure(withReason(
            QStringLiteral("The style sheet \"%1\" is not a valid XSLT style sheet").arg(styleName),
            summary(state.messages)));
    styleDoc.release(); // the style sheet owns it now

    std::unique_ptr<xsltSecurityPrefs, PrefsDeleter> prefs(xsltNewSecurityPrefs());
    std::unique_ptr<xsltTransformContext, TransformDeleter> transform(
        xsltNewTransformContext(style.get(), invoice.get()));
    if (!prefs || !transform)
        return failure(QStringLiteral("Out of memory while rendering the invoice."));
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_FILE, checkRead);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_FILE, refuseWrite);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_CREATE_DIRECTORY, refuseFolder);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_NETWORK, refuseNetworkRead);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_NETWORK, refuseNetworkWrite);
    xsltSetCtxtSecurityPrefs(prefs.get(), transform.get());
    xsltSetCtxtParseOptions(transform.get(), XML_PARSE_NONET | XML_PARSE_NOCDATA);
    xsltSetTransformErrorFunc(transform.get(), &state, collectMessage);

    state.messages.clear();
    DocPtr page(xsltApplyStylesheetUser(style.get(), invoice.get(), nullptr, nullptr, nullptr,
                                        transform.get()));
    if (!state.refusal.isEmpty())
        return failure(QStringLiteral("The style sheet \"%1\" was stopped: it tried to %2.")
                           .arg(styleName, state.refusal));
    if (!page || transform->state == XSLT_STATE_ERROR || transform->state == XSLT_STATE_STOPPED)
        return failure(
            withReason(QStringLiteral("The style sheet \"%1\" could not be applied").arg(styleName),
                       summary(state.messages)));

    const QString dataDir = invoiceInfo.absolutePath();
    insertBase(page.get(), QUrl::fromLocalFile(dataDir + QLatin1Char('/')).toEncoded());

    xmlChar *text = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&text, &length, page.get(), style.get()) != 0)
        return failure(
            QStringLiteral("The rendered invoice \"%1\" cannot be saved.").arg(invoiceName));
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

QString renderedInvoiceDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Tallyvane-XXXXXX"));
    return dir.isValid() ? dir.path() : QString();
}

} // namespace tv
