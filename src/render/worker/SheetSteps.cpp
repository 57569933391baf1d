/*
 * Holds the steps shared by both renderers. loadStyleSheet reads the sheet by its resolved path,
 * parses it with no network access and CDATA merged into text, and compiles it. applyStyleSheet
 * runs the compiled sheet with string-only parameters. finishPage checks the output method and
 * encoding, strips declarations, escapes text, inserts the policy and <base>, and writes the page
 * with a last check on the written bytes. RenderState carries what the library callbacks report (a
 * refusal, collected messages, a failed callback), and its messages are cleared before compiling
 * and before applying so that each summary covers that call only.
 */
#include "render/worker/SheetSteps.h"

#include "render/worker/PageCheck.h"
#include "render/worker/PageFile.h"
#include "render/worker/PageHardening.h"
#include "render/worker/ResolvedFile.h"

#include <QFileInfo>
#include <QUrl>

#include <libxml/parser.h>
#include <libxslt/imports.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltutils.h>

#include <climits>
#include <cstring>

namespace tv {

using namespace libxml;

namespace {

// The serialiser writes the style sheet's document type and its XML declaration's version as
// they are, without refusing ">"; the page's own take their place.
void dropDeclarations(xsltStylesheetPtr style, xmlDocPtr page)
{
    // The version is replaced by a fixed "1.0", so the version written comes from this string, not
    // from the sheet.
    xmlFree(const_cast<xmlChar *>(page->version));
    page->version = xmlStrdup(xml("1.0"));
    // The declarations are cleared on every sheet of the import chain, so that no imported sheet's
    // value is found instead when the serialiser looks through the chain.
    for (xsltStylesheetPtr sheet = style; sheet != nullptr; sheet = xsltNextImport(sheet)) {
        for (xmlChar **text : {&sheet->doctypePublic, &sheet->doctypeSystem, &sheet->version}) {
            xmlFree(*text);
            *text = nullptr;
        }
    }
}
// The output method the page is written with, as libxslt's serialiser decides it.
QByteArray outputMethod(xsltStylesheetPtr style, xmlDocPtr page)
{
    const xmlChar *method = nullptr;
    // XSLT_GET_IMPORT_PTR takes the first non-null method along the sheet and its imports.
    XSLT_GET_IMPORT_PTR(method, style, method)
    if (method == nullptr && page->type == XML_HTML_DOCUMENT_NODE)
        return QByteArrayLiteral("html");
    return method != nullptr ? QByteArray(reinterpret_cast<const char *>(method)) : "xml";
}

} // namespace

QString withReason(const QString &sentence, const QString &reason)
{
    // For example ("X", "") gives "X.", ("X", "bad tag") gives "X: bad tag." and ("X", "done.")
    // gives "X: done.", with no doubled period.
    if (reason.isEmpty())
        return sentence + QLatin1Char('.');
    return sentence + QStringLiteral(": ") + reason +
           (reason.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}
PageOutcome refused(const QString &reason)
{
    return PageOutcome{PageOutcome::Status::Refused, reason};
}
StylePtr loadStyleSheet(RenderState &state, QString *error)
{
    const QString &styleName = state.styleName;
    // By the path the choice resolved: a link swapped in since is not followed.
    QByteArray styleBytes;
    // The error number from readResolvedFile becomes the reason, for example ELOOP when a link now
    // stands at the path.
    if (const int readError = readResolvedFile(state.styleSheetPath, &styleBytes)) {
        *error = QStringLiteral("The style sheet \"%1\" cannot be read: %2.")
                     .arg(styleName, QString::fromLocal8Bit(std::strerror(readError)));
        return nullptr;
    }
    // xmlCtxtReadMemory takes an int length, so a larger file could not be passed whole.
    if (styleBytes.size() > INT_MAX) {
        *error = QStringLiteral("The style sheet \"%1\" is not well-formed XML: the file is too "
                                "large.")
                     .arg(styleName);
        return nullptr;
    }

    // A file URL, so that imports resolve against it also when the path holds blanks.
    const QByteArray url = QUrl::fromLocalFile(state.styleSheetPath).toEncoded();
    std::unique_ptr<xmlParserCtxt, ParserDeleter> context(xmlNewParserCtxt());
    // The URL is the document's base, so imports and includes resolve against the sheet's own
    // folder.
    DocPtr styleDoc(xmlCtxtReadMemory(context.get(), styleBytes.constData(), int(styleBytes.size()),
                                      url.constData(), nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOCDATA));
    if (!styleDoc) {
        const xmlError *parseError = xmlCtxtGetLastError(context.get());
        // The collected messages are the fallback reason when libxml2 gives no last error with a
        // message.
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
    // Clearing here keeps parse messages out of a compile failure's summary.
    state.messages.clear();
    StylePtr style(xsltParseStylesheetDoc(styleDoc.get()));
    // On success the compiled sheet frees the tree. On failure styleDoc still holds it and frees
    // it.
    if (style)
        styleDoc.release(); // the style sheet owns it now
    // A sandbox refusal is reported first, even when compiling also failed, so that the user
    // learns what the sheet tried.
    if (!state.refusal.isEmpty()) {
        *error = QStringLiteral("The style sheet \"%1\" was stopped: it tried to %2.")
                     .arg(styleName, state.refusal);
        return nullptr;
    }
    // errors counts compile errors, and callbackFailed marks a sandbox callback that could not do
    // its work.
    if (!style || style->errors > 0 || state.callbackFailed) {
        *error = withReason(
            QStringLiteral("The style sheet \"%1\" is not a valid XSLT style sheet").arg(styleName),
            state.messages.summary());
        return nullptr;
    }
    return style;
}
DocPtr applyStyleSheet(xsltStylesheetPtr style, xmlDocPtr source, xsltSecurityPrefsPtr prefs,
                       const SheetParameters &parameters, RenderState &state, QString *error)
{
    const QString &styleName = state.styleName;
    std::unique_ptr<xsltTransformContext, TransformDeleter> transform(
        xsltNewTransformContext(style, source));
    if (!transform) {
        *error = QStringLiteral("Out of memory while rendering the invoice.");
        return nullptr;
    }
    // The guard's security preferences apply to this run, including files that the sheet opens
    // with document().
    xsltSetCtxtSecurityPrefs(prefs, transform.get());
    // Documents loaded during the run get the same parse options as the sheet itself.
    xsltSetCtxtParseOptions(transform.get(), XML_PARSE_NONET | XML_PARSE_NOCDATA);
    xsltSetTransformErrorFunc(transform.get(), nullptr, collectMessage);
    // Passed as strings, never evaluated as expressions; a sheet without a parameter does
    // not see it.
    for (const auto &[name, value] : parameters) {
        // Each value is quoted as a string literal, so a value such as "1 div 0" reaches the sheet
        // as text.
        if (xsltQuoteOneUserParam(transform.get(), xml(name.constData()), xml(value.constData())) !=
            0) {
            *error = QStringLiteral("Out of memory while rendering the invoice.");
            return nullptr;
        }
    }

    // Clearing here limits the summary to what this run reported.
    state.messages.clear();
    DocPtr page(xsltApplyStylesheetUser(style, source, nullptr, nullptr, nullptr, transform.get()));
    if (!state.refusal.isEmpty()) {
        *error = QStringLiteral("The style sheet \"%1\" was stopped: it tried to %2.")
                     .arg(styleName, state.refusal);
        return nullptr;
    }
    // XSLT_STATE_STOPPED follows xsl:message terminate="yes", and a page may exist even then, so
    // it is refused all the same.
    if (!page || transform->state == XSLT_STATE_ERROR || transform->state == XSLT_STATE_STOPPED ||
        state.callbackFailed) {
        *error =
            withReason(QStringLiteral("The style sheet \"%1\" could not be applied").arg(styleName),
                       state.messages.summary());
        return nullptr;
    }
    return page;
}
QStringList canonicalFolders(const QStringList &folders)
{
    QStringList canonical;
    for (const QString &folder : folders) {
        // A missing folder has an empty canonical path and is dropped, so it never turns into "/".
        const QString path = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
        if (!path.isEmpty())
            canonical.append(path.endsWith(u'/') ? path : path + QLatin1Char('/'));
    }
    return canonical;
}

PageOutcome finishPage(xsltStylesheetPtr style, xmlDocPtr page, const QString &styleName,
                       const QByteArray &baseUrl, const QString &pagePath, long long pageLimit)
{
    const QByteArray method = outputMethod(style, page);
    // A text output would carry none of the hardening below, so it is refused outright.
    if (method == "text")
        return refused(
            QStringLiteral("The style sheet \"%1\" does not write an HTML page.").arg(styleName));
    const xmlChar *encoding = nullptr;
    XSLT_GET_IMPORT_PTR(encoding, style, encoding)
    const auto unsafe = [&](const QString &reason) {
        return refused(
            QStringLiteral("The style sheet \"%1\" made a page that is not safe to show: %2.")
                .arg(styleName, reason));
    };
    // The checks below look for ASCII markup bytes, so they hold only for an encoding that writes
    // markup as ASCII does.
    if (!writesMarkupAsAscii(encoding))
        return unsafe(QStringLiteral("its encoding does not write markup as ASCII does"));
    dropDeclarations(style, page);
    // Escaping comes before the raw-text check, so that the check sees the text as it will be
    // written.
    escapeAllText(page);
    const bool htmlMethod = method == "html";
    // Written raw, such a text would end its element early.
    if (htmlMethod && rawTextEndsEarly(page))
        return unsafe(QStringLiteral("a style or script text holds \"</\""));
    // The policy and <base> are inserted after the page's own content has been cleaned.
    insertPolicyAndBase(page, baseUrl, htmlMethod, encoding);
    // The callback judges the written bytes, returning an empty string to accept them or the full
    // refusal sentence otherwise.
    return writePage(page, style, encoding, htmlMethod, pagePath, pageLimit,
                     [&](const QByteArray &written) {
                         const QString reason = unsafePageReason(written, baseUrl);
                         return reason.isEmpty() ? QString() : unsafe(reason).text;
                     });
}

} // namespace tv
