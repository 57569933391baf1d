/*
 * Renders a saved invoice into a hardened HTML page. The document layer reads and parses the
 * invoice file, and a style sheet is chosen from the user's style folder or the bundled one. That
 * sheet is compiled in the sandbox and applied to a libxml2 tree built from what the reader kept,
 * with the payment code and the line sums passed as string parameters. finishPage then hardens and
 * writes the result. RenderState is filled with the sheet's canonical path, its name and the
 * allowed folders before LibraryGuard is made and the sheet is loaded, and every failure along the
 * way becomes a Refused outcome carrying a sentence for the user.
 */
#include "render/worker/PageRenderer.h"

#include "document/InvoiceFields.h"
#include "document/InvoiceFile.h"
#include "document/InvoiceSource.h"
#include "document/InvoiceXml.h"
#include "document/LineSums.h"
#include "paymentcode/EpcPayload.h"
#include "paymentcode/EpcQrCode.h"
#include "render/worker/InvoiceTree.h"
#include "render/worker/LibXml.h"
#include "render/worker/PageCheck.h"
#include "render/worker/PageFile.h"
#include "render/worker/PageHardening.h"
#include "render/worker/ResolvedFile.h"
#include "render/worker/SheetSteps.h"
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

// The payment code of the saved invoice as an image the style sheet can show, or empty when
// the invoice does not qualify for one.
QByteArray paymentCode(const InvoiceFields &fields, QChar decimalSeparator)
{
    // epcPayload gives nothing when the invoice does not qualify. The empty QByteArray that
    // results still reaches the sheet as the "qr" parameter, as an empty string.
    const std::optional<QString> payload = epcPayload(fields, decimalSeparator);
    return payload ? epcQrDataUri(*payload).toLatin1() : QByteArray();
}

// The style sheet for the invoice, from the style folders only (the first that has a file of
// its name), or the reason why there is none.
std::optional<QString> chooseStyleSheet(const InvoiceSource &source, const QString &chosen,
                                        const QString &invoiceName, const QStringList &styleDirs,
                                        QString *error)
{
    // A sheet name chosen in the request wins over the invoice's own reference. Only when none is
    // chosen does the invoice's href decide.
    QString styleName = MyExtractFileName(chosen);
    if (chosen.isEmpty()) {
        // Without an href the invoice names no sheet at all, which is a different refusal from an
        // href whose file part is unusable.
        if (!source.hasHref) {
            *error =
                QStringLiteral("The invoice file \"%1\" names no style sheet.").arg(invoiceName);
            return std::nullopt;
        }
        styleName = source.styleSheetName;
        // A name holding a NUL character is refused too, because the file functions that take the
        // path would read it only up to that character.
        if (styleName.isEmpty() || styleName == QLatin1String(".") ||
            styleName == QLatin1String("..") || styleName.contains(QChar(0))) {
            *error = QStringLiteral("The invoice file \"%1\" names no style sheet file (\"%2\").")
                         .arg(invoiceName, source.href);
            return std::nullopt;
        }
    }
    // The folders are tried in order, the user's style folder before the bundled one. An empty
    // entry is skipped because QDir("") stands for the current directory.
    for (const QString &styleDir : styleDirs) {
        if (styleDir.isEmpty())
            continue;
        // An absolute styleName is returned as it stands by absoluteFilePath. For example
        // "/etc/x.xsl" stays "/etc/x.xsl", and only the canonical check below keeps such a path
        // out.
        const QString stylePath = QDir::cleanPath(QDir(styleDir).absoluteFilePath(styleName));
        // An empty name, "." and ".." name folders, which this refuses too.
        const QFileInfo info(stylePath);
        if (!info.isFile())
            continue;
        // As for what a sheet imports: a link in the folder may not lead out of it. The user's
        // sheet of that name wins, so such a link is refused rather than passed over.
        const QString folder = QFileInfo(styleDir).canonicalFilePath() + QLatin1Char('/');
        // The folder ends in "/" so that a sibling folder does not match by prefix. For example
        // "/s/StylesOld/a.xsl" does not start with "/s/Styles/".
        if (!info.canonicalFilePath().startsWith(folder)) {
            *error = QStringLiteral("The style sheet \"%1\" lies outside the style sheet folder.")
                         .arg(styleName);
            return std::nullopt;
        }
        // The cleaned, not the canonical, path is returned; renderPage canonicalises it before
        // reading.
        return stylePath;
    }
    *error = QStringLiteral("The style sheet \"%1\" was not found in the style sheet folder.")
                 .arg(styleName);
    return std::nullopt;
}

} // namespace

PageOutcome renderPage(const PageRequest &request, long long pageLimit)
{
    const QFileInfo invoiceInfo(request.invoicePath);
    const QString invoiceName = invoiceInfo.fileName();
    // The invoice is read whole here, with no size limit passed, unlike readViewSource.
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
        // readInvoiceSource reports malformed XML by throwing XmlError, which becomes a refusal
        // naming the file.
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

    // The state must hold the sheet's path, name and folders before the guard is made, and
    // loadStyleSheet reads the file by that canonical path.
    RenderState state;
    const QFileInfo styleInfo(*stylePath);
    state.styleSheetPath = styleInfo.canonicalFilePath();
    state.styleName = styleInfo.fileName();
    // Both folders may be read from; canonicalFolders drops one that does not exist.
    state.styleDirs = canonicalFolders({request.styleDir, request.bundledStyleDir});
    LibraryGuard guard(&state);

    const StylePtr style = loadStyleSheet(state, &error);
    if (!style)
        return refused(error);
    // The tree is built with the invoice's file URL and the signature names, and it is separate
    // from source.document, which is dropped below.
    const DocPtr invoice = buildInvoiceTree(
        source.document, QUrl::fromLocalFile(invoiceInfo.absoluteFilePath()).toEncoded(),
        request.signatureNames, request.bundledSignatureDir);
    InvoiceFields fields;
    // The fields, the payment code and the VAT bases are all taken from the reader's document, so
    // they must be computed before it is released.
    readInvoiceFields(source.document, fields);
    const QByteArray qrCode = paymentCode(fields, request.decimalSeparator);
    const VatLineBases bases = vatLineBases(fields, request.decimalSeparator);
    // Once the reader's document is released, only the libxml2 trees stay in memory while the
    // sheet runs.
    source.document = XmlDocument(); // the libxml2 tree holds all the style sheet needs
    const DocPtr page = applyStyleSheet(
        style.get(), invoice.get(), guard.prefs(),
        {{QByteArrayLiteral("qr"), qrCode},
         {QByteArrayLiteral("net"), bases.net.toUtf8()},
         {QByteArrayLiteral("vatBases"), bases.bases.toUtf8()},
         {QByteArrayLiteral("lineCents"),
          lineCentsByPlace(fields, request.decimalSeparator).toUtf8()},
         {QByteArrayLiteral("decimalSeparator"), QString(request.decimalSeparator).toUtf8()}},
        state, &error);
    if (!page)
        return refused(error);

    // The trailing "/" makes the folder, not the invoice file, the base. For example, with the
    // invoice at /home/u/Inv/a.xml, "../Signatures/s.png" resolves to /home/u/Signatures/s.png.
    const QByteArray baseUrl =
        QUrl::fromLocalFile(invoiceInfo.absolutePath() + QLatin1Char('/')).toEncoded();
    return finishPage(style.get(), page.get(), styleInfo.fileName(), baseUrl, request.pagePath,
                      pageLimit);
}

} // namespace tv
