#include "PageRenderer.h"

#include "EpcPayload.h"
#include "EpcQrCode.h"
#include "InvoiceFields.h"
#include "InvoiceSource.h"
#include "InvoiceXml.h"
#include "SameText.h"
#include "WorkerExit.h"
#include "XmlReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <libxml/HTMLtree.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxslt/documents.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <unistd.h>
#include <vector>

namespace tv {

namespace {

const char contentSecurityPolicy[] =
    "default-src 'none'; img-src file: data:; style-src 'unsafe-inline' file:";

// The libraries' messages, kept in a fixed buffer: collecting them never allocates, so a
// style sheet that floods messages cannot grow memory, and nothing can throw here.
class MessageBuffer
{
public:
    void clear() { m_size = 0; }
    void append(const char *text, std::size_t length)
    {
        const std::size_t room = sizeof m_text - m_size;
        if (length > room)
            length = room;
        std::memcpy(m_text + m_size, text, length);
        m_size += length;
    }
    // As one short line.
    QString summary() const
    {
        QString text = QString::fromUtf8(m_text, qsizetype(m_size)).simplified();
        if (text.size() > 300)
            text = text.left(297) + QStringLiteral("...");
        return text;
    }

private:
    char m_text[4096] = {};
    std::size_t m_size = 0;
};

// What one rendering collects from the libraries' callbacks.
struct RenderState
{
    QString styleSheetPath; // canonical
    QString styleName;      // as the style folder names it
    QString styleDir;       // canonical, ending in "/"
    MessageBuffer messages;
    QString refusal; // what the style sheet tried and was refused
    bool callbackFailed = false;
};

RenderState *g_state = nullptr;

// Every callback the libraries call runs through here: no C++ exception may unwind through
// their C frames. Running out of memory ends the worker with its own exit code; anything
// else fails the rendering.
template <typename Result, typename Function> Result guarded(Result fallback, Function function)
{
    try {
        return function();
    } catch (const std::bad_alloc &) {
        exitWorker(renderprotocol::Exit::OutOfMemory);
    } catch (...) {
        if (g_state != nullptr)
            g_state->callbackFailed = true;
    }
    return fallback;
}

void collectMessage(void *, const char *format, ...)
{
    if (g_state == nullptr)
        return;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length > 0)
        g_state->messages.append(line, std::min(std::size_t(length), sizeof line - 1));
}

void noteRefusal(const QString &what)
{
    if (g_state != nullptr && g_state->refusal.isEmpty())
        g_state->refusal = what;
}

// The local path a URL or path that the libraries want to load names; empty for anything
// else (the network).
QString localPath(const char *urlOrPath)
{
    if (urlOrPath == nullptr)
        return QString();
    const QString text = QString::fromUtf8(urlOrPath);
    if (text.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(text);
    const QUrl url(text);
    return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
}

// Style sheets may read, import and include files of the style folder, and nothing else.
bool inStyleFolder(const char *urlOrPath)
{
    if (g_state == nullptr)
        return false;
    const QString path = localPath(urlOrPath);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return info.isFile() && canonical.startsWith(g_state->styleDir);
}

xmlParserInputPtr guardedEntityLoader(const char *url, const char *id, xmlParserCtxtPtr context)
{
    return guarded<xmlParserInputPtr>(nullptr, [&]() -> xmlParserInputPtr {
        if (inStyleFolder(url))
            return xmlNoNetExternalEntityLoader(url, id, context);
        const QByteArray text =
            QByteArrayLiteral("Refused to load ") + (url != nullptr ? url : id) + '\n';
        g_state->messages.append(text.constData(), std::size_t(text.size()));
        return nullptr;
    });
}

xsltDocLoaderFunc g_libraryLoader = nullptr;

// Documents and imported style sheets are parsed without entity substitution and without
// loading a DTD, whatever libxslt asks for.
xmlDocPtr guardedDocumentLoader(const xmlChar *uri, xmlDictPtr dict, int options, void *context,
                                xsltLoadType type)
{
    return guarded<xmlDocPtr>(nullptr, [&]() -> xmlDocPtr {
        const char *path = reinterpret_cast<const char *>(uri);
        if (!inStyleFolder(path)) {
            noteRefusal(QStringLiteral("read the file %1").arg(localPath(path)));
            return nullptr;
        }
        options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID);
        return g_libraryLoader(uri, dict, options | XML_PARSE_NONET, context, type);
    });
}

int checkRead(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *value)
{
    return guarded(0, [&] {
        if (inStyleFolder(value))
            return 1;
        noteRefusal(QStringLiteral("read the file %1").arg(QString::fromUtf8(value)));
        return 0;
    });
}

// What the style sheet tried, for the refusal's text; %1 is the file or address.
constexpr char writeFileAction[] = "write the file %1";
constexpr char createFolderAction[] = "create the folder %1";
constexpr char networkReadAction[] = "read %1 from the network";
constexpr char networkWriteAction[] = "write %1 to the network";

template <const char *Action>
int refuse(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *value)
{
    return guarded(0, [&] {
        noteRefusal(QString::fromLatin1(Action).arg(QString::fromUtf8(value)));
        return 0;
    });
}

struct DocDeleter
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

struct StyleDeleter
{
    void operator()(xsltStylesheet *style) const { xsltFreeStylesheet(style); }
};
using StylePtr = std::unique_ptr<xsltStylesheet, StyleDeleter>;

struct TransformDeleter
{
    void operator()(xsltTransformContext *context) const { xsltFreeTransformContext(context); }
};

struct PrefsDeleter
{
    void operator()(xsltSecurityPrefs *prefs) const { xsltFreeSecurityPrefs(prefs); }
};
using PrefsPtr = std::unique_ptr<xsltSecurityPrefs, PrefsDeleter>;

struct ParserDeleter
{
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

PrefsPtr newSecurityPrefs()
{
    PrefsPtr prefs(xsltNewSecurityPrefs());
    if (prefs) {
        xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_FILE, checkRead);
        xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_FILE, refuse<writeFileAction>);
        xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_CREATE_DIRECTORY,
                             refuse<createFolderAction>);
        xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_NETWORK, refuse<networkReadAction>);
        xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_NETWORK, refuse<networkWriteAction>);
    }
    return prefs;
}

// Sets libxml2's and libxslt's global handlers for the one rendering of the worker: errors
// go into the state; imports and documents pass the checks, also while the style sheet is
// compiled (libxslt then uses its default security preferences).
class LibraryGuard
{
public:
    explicit LibraryGuard(RenderState *state) : m_prefs(newSecurityPrefs())
    {
        xmlInitParser();
        xsltInit();
        g_state = state;
        xmlSetExternalEntityLoader(guardedEntityLoader);
        xmlSetGenericErrorFunc(nullptr, collectMessage);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, collectMessage);
        if (g_libraryLoader == nullptr)
            g_libraryLoader = xsltDocDefaultLoader;
        xsltSetLoaderFunc(guardedDocumentLoader);
        xsltSetDefaultSecurityPrefs(m_prefs.get());
    }
    ~LibraryGuard()
    {
        xsltSetDefaultSecurityPrefs(nullptr);
        xsltSetLoaderFunc(nullptr);
        g_state = nullptr;
    }
    LibraryGuard(const LibraryGuard &) = delete;
    LibraryGuard &operator=(const LibraryGuard &) = delete;

    xsltSecurityPrefsPtr prefs() const { return m_prefs.get(); }

private:
    PrefsPtr m_prefs;
};

QString withReason(const QString &sentence, const QString &reason)
{
    if (reason.isEmpty())
        return sentence + QLatin1Char('.');
    return sentence + QStringLiteral(": ") + reason +
           (reason.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}

PageOutcome refused(const QString &reason)
{
    return PageOutcome{PageOutcome::Status::Refused, reason};
}

const xmlChar *xml(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

bool hasName(xmlNodePtr node, const char *name)
{
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           xmlStrcasecmp(node->name, xml(name)) == 0;
}

// The Signature value the style sheet may see: "../Signatures/" and a file of the signature
// list, spelt as the list spells it (the last that matches, as Open selects it); else empty.
QString allowedSignature(QStringView value, const QStringList &signatureNames)
{
    const QLatin1String folder("../Signatures/");
    if (!value.startsWith(folder))
        return QString();
    const QStringView name = value.sliced(folder.size());
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\'))
        return QString();
    QString allowed;
    for (const QString &entry : signatureNames) {
        if (sameText(entry, name.toString()) && !entry.contains(u'/') && !entry.contains(u'\\') &&
            entry != QLatin1String("..") && entry != QLatin1String("."))
            allowed = folder + entry;
    }
    return allowed;
}

// Line ends as an XML parser hands them to a style sheet: CR LF and a lone CR become LF.
// The reader keeps them as written, for the editors.
QByteArray xmlLineEnds(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.contains('\r'))
        bytes.replace("\r\n", "\n").replace('\r', '\n');
    return bytes;
}

void addText(xmlNodePtr element, const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray bytes = xmlLineEnds(text);
    xmlNodeAddContentLen(element, xml(bytes.constData()), int(bytes.size()));
}

// The invoice as the style sheet sees it: a libxml2 tree built from the reader's tree, so
// that the file contributes its elements, attributes and values and nothing else (no DTD,
// no entity declarations, no text the reader dropped). Built without recursion, as the
// reader reads.
DocPtr buildInvoiceTree(const XmlDocument &document, const QByteArray &url,
                        const QStringList &signatureNames)
{
    DocPtr doc(xmlNewDoc(xml("1.0")));
    doc->URL = xmlStrdup(xml(url.constData()));
    const XmlNode *root = document.root();
    if (root == nullptr)
        return doc;

    struct Pending
    {
        const XmlNode *node;
        xmlNodePtr parent;
    };
    std::vector<Pending> pending{{root, reinterpret_cast<xmlNodePtr>(doc.get())}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const QByteArray name = next.node->name().toUtf8();
        xmlNodePtr element = xmlNewDocNode(doc.get(), nullptr, xml(name.constData()), nullptr);
        if (next.parent == reinterpret_cast<xmlNodePtr>(doc.get()))
            xmlDocSetRootElement(doc.get(), element);
        else
            xmlAddChild(next.parent, element);
        for (const XmlNode::Attribute &attribute : next.node->attributes()) {
            const QByteArray attributeName = attribute.name.toUtf8();
            const QByteArray value = xmlLineEnds(attribute.value);
            xmlNewProp(element, xml(attributeName.constData()), xml(value.constData()));
        }
        if (next.node != root && next.parent == xmlDocGetRootElement(doc.get()) &&
            next.node->name().compare(u"Signature", Qt::CaseInsensitive) == 0) {
            // Its children would be its text to the style sheet; the value alone counts.
            addText(element, allowedSignature(next.node->valueView(), signatureNames));
            continue;
        }
        const auto &children = next.node->children();
        if (children.empty())
            addText(element, next.node->value());
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back({child->get(), element});
    }
    return doc;
}

// First step: the style sheet, parsed and compiled.
StylePtr loadStyleSheet(RenderState &state, QString *error)
{
    const QString &styleName = state.styleName;
    QFile styleFile(state.styleSheetPath);
    if (!styleFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The style sheet \"%1\" cannot be read: %2.")
                     .arg(styleName, styleFile.errorString());
        return nullptr;
    }
    const QByteArray styleBytes = styleFile.readAll();
    styleFile.close();
    if (styleBytes.size() > INT_MAX) {
        *error = QStringLiteral("The style sheet \"%1\" is not well-formed XML: the file is too "
                                "large.")
                     .arg(styleName);
        return nullptr;
    }

    // A file URL, so that imports resolve against it also when the path holds blanks.
    const QByteArray url = QUrl::fromLocalFile(state.styleSheetPath).toEncoded();
    std::unique_ptr<xmlParserCtxt, ParserDeleter> context(xmlNewParserCtxt());
    DocPtr styleDoc(xmlCtxtReadMemory(context.get(), styleBytes.constData(), int(styleBytes.size()),
                                      url.constData(), nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOCDATA));
    if (!styleDoc) {
        const xmlError *parseError = xmlCtxtGetLastError(context.get());
        QString reason = state.messages.summary();
        if (parseError != nullptr && parseError->message != nullptr) {
            reason = QString::fromUtf8(parseError->message).trimmed();
            if (parseError->line > 0)
                reason += QStringLiteral(" (line %1)").arg(parseError->line);
        }
        *error = withReason(
            QStringLiteral("The style sheet \"%1\" is not well-formed XML").arg(styleName), reason);
        return nullptr;
    }
    state.messages.clear();
    StylePtr style(xsltParseStylesheetDoc(styleDoc.get()));
    if (style)
        styleDoc.release(); // the style sheet owns it now
    if (!state.refusal.isEmpty()) {
        *error = QStringLiteral("The style sheet \"%1\" was stopped: it tried to %2.")
                     .arg(styleName, state.refusal);
        return nullptr;
    }
    if (!style || style->errors > 0 || state.callbackFailed) {
        *error = withReason(
            QStringLiteral("The style sheet \"%1\" is not a valid XSLT style sheet").arg(styleName),
            state.messages.summary());
        return nullptr;
    }
    return style;
}

// Text that disable-output-escaping would write as markup is written as text: markup of the
// style sheet's own goes into the tree, where the page's policy comes first.
void escapeAllText(xmlDocPtr page)
{
    std::vector<xmlNodePtr> refreshes;
    xmlNodePtr node = page->children;
    while (node != nullptr) {
        if (node->type == XML_TEXT_NODE && node->name == xmlStringTextNoenc)
            node->name = xmlStringText;
        // A refresh would take the viewer to another page, which no policy stops.
        if (hasName(node, "meta")) {
            xmlChar *equiv = xmlGetProp(node, xml("http-equiv"));
            if (equiv != nullptr && xmlStrcasecmp(equiv, xml("refresh")) == 0)
                refreshes.push_back(node);
            xmlFree(equiv);
        }
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            node = node->children;
            continue;
        }
        while (node != nullptr && node->next == nullptr) {
            node = node->parent;
            if (node == reinterpret_cast<xmlNodePtr>(page))
                node = nullptr;
        }
        if (node != nullptr)
            node = node->next;
    }
    for (xmlNodePtr refresh : refreshes) {
        xmlUnlinkNode(refresh);
        xmlFreeNode(refresh);
    }
}

// The page's <html> element, the only thing at the top of the page besides a document type
// and comments; a page of another shape is moved into the body of a new one, so that nothing
// comes before the policy.
xmlNodePtr ensureHtmlRoot(xmlDocPtr page)
{
    xmlNodePtr html = nullptr;
    bool alone = true;
    for (xmlNodePtr node = page->children; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            if (html == nullptr && hasName(node, "html"))
                html = node;
            else
                alone = false;
        } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            alone &= xmlIsBlankNode(node) != 0;
        } else if (node->type != XML_DTD_NODE && node->type != XML_COMMENT_NODE) {
            alone = false;
        }
    }
    if (html != nullptr && alone)
        return html;

    xmlNodePtr newHtml = xmlNewDocNode(page, nullptr, xml("html"), nullptr);
    xmlNodePtr body = xmlNewDocNode(page, nullptr, xml("body"), nullptr);
    xmlAddChild(newHtml, body);
    xmlNodePtr node = page->children;
    while (node != nullptr) {
        xmlNodePtr next = node->next;
        if (node->type != XML_DTD_NODE) {
            xmlUnlinkNode(node);
            xmlAddChild(body, node);
        }
        node = next;
    }
    xmlAddChild(reinterpret_cast<xmlNodePtr>(page), newHtml);
    return newHtml;
}

void insertFirst(xmlNodePtr parent, xmlNodePtr child)
{
    if (parent->children != nullptr)
        xmlAddPrevSibling(parent->children, child);
    else
        xmlAddChild(parent, child);
}

// The head of the page first in <html>, and in it first the policy, then a <base> of the
// invoice's folder so that the invoice's relative paths ("../Signatures/...") resolve.
void insertPolicyAndBase(xmlDocPtr page, const QByteArray &baseUrl, bool htmlMethod,
                         const xmlChar *encoding)
{
    xmlNodePtr html = ensureHtmlRoot(page);
    xmlNodePtr head = html->children;
    while (head != nullptr && !hasName(head, "head"))
        head = head->next;
    if (head == nullptr)
        head = xmlNewDocNode(page, html->ns, xml("head"), nullptr);
    else
        xmlUnlinkNode(head);
    insertFirst(html, head);
    // The serialiser would put its Content-Type first; it leaves one it finds in place.
    if (htmlMethod)
        htmlSetMetaEncoding(page, encoding != nullptr ? encoding : xml("UTF-8"));

    xmlNodePtr base = xmlNewDocNode(page, head->ns, xml("base"), nullptr);
    xmlNewProp(base, xml("href"), xml(baseUrl.constData()));
    insertFirst(head, base);
    xmlNodePtr policy = xmlNewDocNode(page, head->ns, xml("meta"), nullptr);
    xmlNewProp(policy, xml("http-equiv"), xml("Content-Security-Policy"));
    xmlNewProp(policy, xml("content"), xml(contentSecurityPolicy));
    insertFirst(head, policy);
}

// Second step: the invoice tree through the style sheet.
DocPtr transformInvoice(xsltStylesheetPtr style, xmlDocPtr invoice, xsltSecurityPrefsPtr prefs,
                        const QByteArray &qrCode, RenderState &state, QString *error)
{
    const QString &styleName = state.styleName;
    std::unique_ptr<xsltTransformContext, TransformDeleter> transform(
        xsltNewTransformContext(style, invoice));
    if (!transform) {
        *error = QStringLiteral("Out of memory while rendering the invoice.");
        return nullptr;
    }
    xsltSetCtxtSecurityPrefs(prefs, transform.get());
    xsltSetCtxtParseOptions(transform.get(), XML_PARSE_NONET | XML_PARSE_NOCDATA);
    xsltSetTransformErrorFunc(transform.get(), nullptr, collectMessage);
    // Passed as a string, never evaluated as an expression; a sheet without the parameter
    // does not see it.
    if (xsltQuoteOneUserParam(transform.get(), xml("qr"), xml(qrCode.constData())) != 0) {
        *error = QStringLiteral("Out of memory while rendering the invoice.");
        return nullptr;
    }

    state.messages.clear();
    DocPtr page(
        xsltApplyStylesheetUser(style, invoice, nullptr, nullptr, nullptr, transform.get()));
    if (!state.refusal.isEmpty()) {
        *error = QStringLiteral("The style sheet \"%1\" was stopped: it tried to %2.")
                     .arg(styleName, state.refusal);
        return nullptr;
    }
    if (!page || transform->state == XSLT_STATE_ERROR || transform->state == XSLT_STATE_STOPPED ||
        state.callbackFailed) {
        *error =
            withReason(QStringLiteral("The style sheet \"%1\" could not be applied").arg(styleName),
                       state.messages.summary());
        return nullptr;
    }
    return page;
}

// The payment code of the saved invoice as an image the style sheet can show, or empty when
// the invoice does not qualify for one.
QByteArray paymentCode(const XmlDocument &document, QChar decimalSeparator)
{
    InvoiceFields fields;
    readInvoiceFields(document, fields);
    const std::optional<QString> payload = epcPayload(fields, decimalSeparator);
    return payload ? epcQrDataUri(*payload).toLatin1() : QByteArray();
}

// Where the page goes while it is written: counted, and stopped at the limit.
struct PageSink
{
    int fd = -1;
    long long written = 0;
    long long limit = 0;
    bool tooLarge = false;
    int error = 0;
};

int writeToSink(void *context, const char *buffer, int length)
{
    auto *sink = static_cast<PageSink *>(context);
    if (length < 0 || sink->written > sink->limit - length) {
        sink->tooLarge = true;
        return -1;
    }
    int done = 0;
    while (done < length) {
        const ssize_t n = ::write(sink->fd, buffer + done, std::size_t(length - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            sink->error = n < 0 ? errno : ENOSPC;
            return -1;
        }
        done += int(n);
    }
    sink->written += length;
    return length;
}

int closeSink(void *)
{
    return 0;
}

// Third step: the page as the style sheet's output method writes it, to
// outputDir/<invoice base name>.html, through a file of its own that is renamed when whole.
PageOutcome writePage(xmlDocPtr page, xsltStylesheetPtr style, const QString &invoicePath,
                      const QString &outputDir, long long pageLimit)
{
    const QFileInfo invoiceInfo(invoicePath);
    if (outputDir.isEmpty())
        return refused(QStringLiteral("There is no folder for the rendered invoice."));
    QDir().mkpath(outputDir);
    const QString htmlPath =
        QDir(outputDir).absoluteFilePath(invoiceInfo.completeBaseName() + QStringLiteral(".html"));
    const auto cannotWrite = [&](int error) {
        return refused(QStringLiteral("The rendered invoice cannot be written to \"%1\": %2.")
                           .arg(htmlPath, QString::fromLocal8Bit(std::strerror(error))));
    };

    QByteArray partial = QFile::encodeName(htmlPath) + ".XXXXXX";
    PageSink sink;
    sink.limit = pageLimit;
    sink.fd = ::mkstemp(partial.data());
    if (sink.fd < 0)
        return cannotWrite(errno);
    setPartialPage(partial.constData());

    const xmlChar *encoding = nullptr;
    XSLT_GET_IMPORT_PTR(encoding, style, encoding)
    xmlCharEncodingHandlerPtr encoder = nullptr;
    if (encoding != nullptr) {
        encoder = xmlFindCharEncodingHandler(reinterpret_cast<const char *>(encoding));
        if (encoder != nullptr && xmlStrEqual(xml(encoder->name), xml("UTF-8")))
            encoder = nullptr;
    }
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(writeToSink, closeSink, &sink, encoder);
    int result = -1;
    if (buffer != nullptr) {
        xsltSaveResultTo(buffer, page, style);
        result = xmlOutputBufferClose(buffer);
    }
    const int closed = ::close(sink.fd);
    const auto discard = [&] {
        ::unlink(partial.constData());
        setPartialPage(nullptr);
    };
    if (sink.tooLarge) {
        discard();
        return PageOutcome{PageOutcome::Status::PageTooLarge, QString()};
    }
    if (result < 0 || sink.error != 0 || closed != 0) {
        const int error = sink.error != 0 ? sink.error : closed != 0 ? errno : EIO;
        discard();
        return cannotWrite(error);
    }
    if (::rename(partial.constData(), QFile::encodeName(htmlPath).constData()) != 0) {
        const int error = errno;
        discard();
        return cannotWrite(error);
    }
    setPartialPage(nullptr);
    return PageOutcome{PageOutcome::Status::Written, htmlPath};
}

// The style sheet for the invoice, from the style folder only, or the reason why there is
// none.
std::optional<QString> chooseStyleSheet(const InvoiceSource &source, const QString &chosen,
                                        const QString &invoiceName, const QString &styleDir,
                                        QString *error)
{
    QString styleName = MyExtractFileName(chosen);
    if (chosen.isEmpty()) {
        if (!source.hasHref) {
            *error =
                QStringLiteral("The invoice file \"%1\" names no style sheet.").arg(invoiceName);
            return std::nullopt;
        }
        styleName = source.styleSheetName;
        if (styleName.isEmpty() || styleName == QLatin1String(".") ||
            styleName == QLatin1String("..") || styleName.contains(QChar(0))) {
            *error = QStringLiteral("The invoice file \"%1\" names no style sheet file (\"%2\").")
                         .arg(invoiceName, source.href);
            return std::nullopt;
        }
    }
    const QString stylePath = QDir::cleanPath(QDir(styleDir).absoluteFilePath(styleName));
    // An empty name, "." and ".." name folders, which this refuses too.
    if (!QFileInfo(stylePath).isFile()) {
        *error = QStringLiteral("The style sheet \"%1\" was not found in the style sheet folder.")
                     .arg(styleName);
        return std::nullopt;
    }
    return stylePath;
}

// The output method the page is written with, as libxslt's serialiser decides it.
QByteArray outputMethod(xsltStylesheetPtr style, xmlDocPtr page)
{
    const xmlChar *method = nullptr;
    XSLT_GET_IMPORT_PTR(method, style, method)
    if (method == nullptr && page->type == XML_HTML_DOCUMENT_NODE)
        return QByteArrayLiteral("html");
    return method != nullptr ? QByteArray(reinterpret_cast<const char *>(method)) : "xml";
}

} // namespace

PageOutcome renderPage(const PageRequest &request)
{
    const QFileInfo invoiceInfo(request.invoicePath);
    const QString invoiceName = invoiceInfo.fileName();
    if (invoiceInfo.isDir())
        return refused(QStringLiteral("The invoice file \"%1\" is a folder.").arg(invoiceName));
    // As on Open: a pipe would block the read and a device would never end.
    if (invoiceInfo.exists() && !invoiceInfo.isFile())
        return refused(
            QStringLiteral("The invoice file \"%1\" is not a regular file.").arg(invoiceName));
    QFile invoiceFile(request.invoicePath);
    if (!invoiceFile.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("The invoice file \"%1\" cannot be read: %2.")
                           .arg(invoiceName, invoiceFile.errorString()));
    const QByteArray invoiceBytes = invoiceFile.readAll();
    invoiceFile.close();

    InvoiceSource source;
    try {
        source = readInvoiceSource(invoiceBytes);
    } catch (const XmlError &error) {
        return refused(withReason(
            QStringLiteral("The invoice file \"%1\" is not well-formed XML").arg(invoiceName),
            error.message()));
    }
    QString error;
    const std::optional<QString> stylePath =
        chooseStyleSheet(source, request.styleSheetName, invoiceName, request.styleDir, &error);
    if (!stylePath)
        return refused(error);

    RenderState state;
    const QFileInfo styleInfo(*stylePath);
    state.styleSheetPath = styleInfo.canonicalFilePath();
    state.styleName = styleInfo.fileName();
    state.styleDir = QFileInfo(request.styleDir).canonicalFilePath() + QLatin1Char('/');
    LibraryGuard guard(&state);

    const StylePtr style = loadStyleSheet(state, &error);
    if (!style)
        return refused(error);
    const DocPtr invoice = buildInvoiceTree(
        source.document, QUrl::fromLocalFile(invoiceInfo.absoluteFilePath()).toEncoded(),
        request.signatureNames);
    const QByteArray qrCode = paymentCode(source.document, request.decimalSeparator);
    source.document = XmlDocument(); // the libxml2 tree holds all the style sheet needs
    const DocPtr page =
        transformInvoice(style.get(), invoice.get(), guard.prefs(), qrCode, state, &error);
    if (!page)
        return refused(error);

    const QByteArray method = outputMethod(style.get(), page.get());
    if (method == "text")
        return refused(QStringLiteral("The style sheet \"%1\" does not write an HTML page.")
                           .arg(styleInfo.fileName()));
    const xmlChar *encoding = nullptr;
    XSLT_GET_IMPORT_PTR(encoding, style.get(), encoding)
    escapeAllText(page.get());
    insertPolicyAndBase(
        page.get(), QUrl::fromLocalFile(invoiceInfo.absolutePath() + QLatin1Char('/')).toEncoded(),
        method == "html", encoding);
    return writePage(page.get(), style.get(), request.invoicePath, request.outputDir,
                     request.pageLimit);
}

} // namespace tv
