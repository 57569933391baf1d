#include "render/worker/PageRenderer.h"

#include "document/InvoiceFields.h"
#include "document/InvoiceFile.h"
#include "document/InvoiceSource.h"
#include "document/InvoiceXml.h"
#include "paymentcode/EpcPayload.h"
#include "paymentcode/EpcQrCode.h"
#include "render/worker/InvoiceTree.h"
#include "render/worker/LibXml.h"
#include "render/worker/PageCheck.h"
#include "render/worker/PageFile.h"
#include "render/worker/PageHardening.h"
#include "render/worker/ResolvedFile.h"
#include "render/worker/XsltSandbox.h"
#include "xml/XmlError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <libxml/parser.h>
#include <libxslt/imports.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltutils.h>

#include <climits>
#include <cstring>
#include <optional>

namespace tv {

namespace {

using namespace libxml;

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

// First step: the style sheet, parsed and compiled.
StylePtr loadStyleSheet(RenderState &state, QString *error)
{
    const QString &styleName = state.styleName;
    // By the path the choice resolved: a link swapped in since is not followed.
    QByteArray styleBytes;
    if (const int readError = readResolvedFile(state.styleSheetPath, &styleBytes)) {
        *error = QStringLiteral("The style sheet \"%1\" cannot be read: %2.")
                     .arg(styleName, QString::fromLocal8Bit(std::strerror(readError)));
        return nullptr;
    }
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

// The style folders that exist, canonical and ending in "/", the user's first: a folder that
// is missing must not become "/".
QStringList canonicalFolders(const QStringList &folders)
{
    QStringList canonical;
    for (const QString &folder : folders) {
        const QString path = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
        if (!path.isEmpty())
            canonical.append(path.endsWith(u'/') ? path : path + QLatin1Char('/'));
    }
    return canonical;
}

// The style sheet for the invoice, from the style folders only (the first that has a file of
// its name), or the reason why there is none.
std::optional<QString> chooseStyleSheet(const InvoiceSource &source, const QString &chosen,
                                        const QString &invoiceName, const QStringList &styleDirs,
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
    for (const QString &styleDir : styleDirs) {
        if (styleDir.isEmpty())
            continue;
        const QString stylePath = QDir::cleanPath(QDir(styleDir).absoluteFilePath(styleName));
        // An empty name, "." and ".." name folders, which this refuses too.
        const QFileInfo info(stylePath);
        if (!info.isFile())
            continue;
        // As for what a sheet imports: a link in the folder may not lead out of it. The user's
        // sheet of that name wins, so such a link is refused rather than passed over.
        const QString folder = QFileInfo(styleDir).canonicalFilePath() + QLatin1Char('/');
        if (!info.canonicalFilePath().startsWith(folder)) {
            *error = QStringLiteral("The style sheet \"%1\" lies outside the style sheet folder.")
                         .arg(styleName);
            return std::nullopt;
        }
        return stylePath;
    }
    *error = QStringLiteral("The style sheet \"%1\" was not found in the style sheet folder.")
                 .arg(styleName);
    return std::nullopt;
}

// The serialiser writes the style sheet's document type and its XML declaration's version as
// they are, without refusing ">"; the page's own take their place.
void dropDeclarations(xsltStylesheetPtr style, xmlDocPtr page)
{
    xmlFree(const_cast<xmlChar *>(page->version));
    page->version = xmlStrdup(xml("1.0"));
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
    const InvoiceFile invoiceFile = InvoiceFile::read(request.invoicePath);
    switch (invoiceFile.status) {
    case InvoiceFile::Status::Read:
        break;
    case InvoiceFile::Status::Folder:
        return refused(QStringLiteral("The invoice file \"%1\" is a folder.").arg(invoiceName));
    case InvoiceFile::Status::NotRegular:
        return refused(
            QStringLiteral("The invoice file \"%1\" is not a regular file.").arg(invoiceName));
    case InvoiceFile::Status::Failed:
        return refused(
            QStringLiteral("The invoice file \"%1\" cannot be read: %2.")
                .arg(invoiceName, QString::fromLocal8Bit(std::strerror(invoiceFile.error))));
    }

    InvoiceSource source;
    try {
        source = readInvoiceSource(invoiceFile.bytes);
    } catch (const XmlError &error) {
        return refused(withReason(
            QStringLiteral("The invoice file \"%1\" is not well-formed XML").arg(invoiceName),
            error.message()));
    }
    QString error;
    const std::optional<QString> stylePath =
        chooseStyleSheet(source, request.styleSheetName, invoiceName,
                         {request.styleDir, request.bundledStyleDir}, &error);
    if (!stylePath)
        return refused(error);

    RenderState state;
    const QFileInfo styleInfo(*stylePath);
    state.styleSheetPath = styleInfo.canonicalFilePath();
    state.styleName = styleInfo.fileName();
    state.styleDirs = canonicalFolders({request.styleDir, request.bundledStyleDir});
    LibraryGuard guard(&state);

    const StylePtr style = loadStyleSheet(state, &error);
    if (!style)
        return refused(error);
    const DocPtr invoice = buildInvoiceTree(
        source.document, QUrl::fromLocalFile(invoiceInfo.absoluteFilePath()).toEncoded(),
        request.signatureNames, request.bundledSignatureDir);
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
    const auto unsafe = [&](const QString &reason) {
        return refused(
            QStringLiteral("The style sheet \"%1\" made a page that is not safe to show: %2.")
                .arg(styleInfo.fileName(), reason));
    };
    if (!writesMarkupAsAscii(encoding))
        return unsafe(QStringLiteral("its encoding does not write markup as ASCII does"));
    dropDeclarations(style.get(), page.get());
    escapeAllText(page.get());
    const bool htmlMethod = method == "html";
    // Written raw, such a text would end its element early.
    if (htmlMethod && rawTextEndsEarly(page.get()))
        return unsafe(QStringLiteral("a style or script text holds \"</\""));
    const QByteArray baseUrl =
        QUrl::fromLocalFile(invoiceInfo.absolutePath() + QLatin1Char('/')).toEncoded();
    insertPolicyAndBase(page.get(), baseUrl, htmlMethod, encoding);
    return writePage(page.get(), style.get(), encoding, htmlMethod, request.pagePath,
                     request.pageLimit, [&](const QByteArray &written) {
                         const QString reason = unsafePageReason(written, baseUrl);
                         return reason.isEmpty() ? QString() : unsafe(reason).text;
                     });
}

} // namespace tv
