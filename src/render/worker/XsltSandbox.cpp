#include "render/worker/XsltSandbox.h"

#include "render/worker/ResolvedFile.h"
#include "render/worker/WorkerExit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxslt/documents.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>

namespace tv {
namespace {

using namespace libxml;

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

} // namespace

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

namespace {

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

bool inAnyStyleFolder(const QString &canonical)
{
    for (const QString &folder : g_state->styleDirs) {
        if (canonical.startsWith(folder))
            return true;
    }
    return false;
}

// The resolved path of a file of the style folders that a URL or path names, or nothing:
// style sheets may read, import and include files of the style folders, and nothing else. A
// name the user's folder lacks is the installed folder's file of that name, so that a user's
// copy of a bundled sheet still finds what that sheet imports.
QString resolvedInStyleFolder(const char *urlOrPath)
{
    if (g_state == nullptr || g_state->styleDirs.isEmpty())
        return QString();
    const QString path = localPath(urlOrPath);
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (info.isFile() && inAnyStyleFolder(canonical))
        return canonical;
    const QString &first = g_state->styleDirs.first();
    if (info.exists() || info.isSymLink() || !path.startsWith(first))
        return QString();
    const QString relative = path.mid(first.size());
    for (qsizetype i = 1; i < g_state->styleDirs.size(); ++i) {
        const QFileInfo other(g_state->styleDirs.at(i) + relative);
        const QString otherCanonical = other.canonicalFilePath();
        if (other.isFile() && otherCanonical.startsWith(g_state->styleDirs.at(i)))
            return otherCanonical;
    }
    return QString();
}

bool inStyleFolder(const char *urlOrPath)
{
    return !resolvedInStyleFolder(urlOrPath).isEmpty();
}

// Parses a checked file's bytes as libxslt's own loader parses the file, sharing its
// dictionary; the URI stays the document's, for what it imports and includes.
xmlDocPtr parseLoaded(const QByteArray &bytes, const xmlChar *uri, xmlDictPtr dict, int options)
{
    std::unique_ptr<xmlParserCtxt, ParserDeleter> context(
        xmlCreateMemoryParserCtxt(bytes.constData(), int(bytes.size())));
    if (!context)
        return nullptr;
    if (dict != nullptr) {
        if (context->dict != nullptr)
            xmlDictFree(context->dict);
        context->dict = dict;
        xmlDictReference(dict);
    }
    xmlCtxtUseOptions(context.get(), options);
    if (context->input != nullptr && context->input->filename == nullptr)
        context->input->filename = reinterpret_cast<char *>(xmlStrdup(uri));
    if (context->directory == nullptr)
        context->directory = xmlParserGetDirectory(reinterpret_cast<const char *>(uri));
    xmlParseDocument(context.get());
    xmlDocPtr doc = context->myDoc;
    context->myDoc = nullptr;
    if (!context->wellFormed) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    return doc;
}

xmlParserInputPtr guardedEntityLoader(const char *url, const char *id, xmlParserCtxtPtr context)
{
    return guarded<xmlParserInputPtr>(nullptr, [&]() -> xmlParserInputPtr {
        const QByteArray resolved = QFile::encodeName(resolvedInStyleFolder(url));
        if (!resolved.isEmpty())
            return xmlNoNetExternalEntityLoader(resolved.constData(), id, context);
        const QByteArray text =
            QByteArrayLiteral("Refused to load ") + (url != nullptr ? url : id) + '\n';
        g_state->messages.append(text.constData(), std::size_t(text.size()));
        return nullptr;
    });
}

// Documents and imported style sheets are parsed without entity substitution and without
// loading a DTD, whatever libxslt asks for.
xmlDocPtr guardedDocumentLoader(const xmlChar *uri, xmlDictPtr dict, int options, void *,
                                xsltLoadType)
{
    return guarded<xmlDocPtr>(nullptr, [&]() -> xmlDocPtr {
        const char *path = reinterpret_cast<const char *>(uri);
        const QString resolved = resolvedInStyleFolder(path);
        if (resolved.isEmpty()) {
            noteRefusal(QStringLiteral("read the file %1").arg(localPath(path)));
            return nullptr;
        }
        // Read by the path just checked, so that nothing swapped in since is followed.
        QByteArray bytes;
        if (readResolvedFile(resolved, &bytes) != 0 || bytes.size() > INT_MAX) {
            noteRefusal(QStringLiteral("read the file %1").arg(localPath(path)));
            return nullptr;
        }
        options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID);
        return parseLoaded(bytes, uri, dict, options | XML_PARSE_NONET);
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

} // namespace

LibraryGuard::LibraryGuard(RenderState *state) : m_prefs(newSecurityPrefs())
{
    xmlInitParser();
    xsltInit();
    g_state = state;
    m_previousEntityLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(guardedEntityLoader);
    xmlSetGenericErrorFunc(nullptr, collectMessage);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xsltSetGenericErrorFunc(nullptr, collectMessage);
    xsltSetLoaderFunc(guardedDocumentLoader);
    xsltSetDefaultSecurityPrefs(m_prefs.get());
}

LibraryGuard::~LibraryGuard()
{
    xsltSetDefaultSecurityPrefs(nullptr);
    xsltSetLoaderFunc(nullptr);
    xsltSetGenericErrorFunc(nullptr, nullptr);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xmlSetExternalEntityLoader(m_previousEntityLoader);
    g_state = nullptr;
}

} // namespace tv
