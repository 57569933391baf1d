/*
 * Renders a received e-invoice through the program's view sheets. Only the view sheet folder is
 * allowed for reading. The file is read and classified by readViewSource, and the sheet of its
 * syntax must lie inside that folder by its canonical path. The sheet is compiled and applied with
 * the locale's settings and the file's names as string parameters. finishPage then writes the page
 * with the sheet folder as its base.
 */
#include "render/worker/ViewRenderer.h"

#include "render/worker/SheetSteps.h"
#include "render/worker/ViewSource.h"
#include "render/worker/XsltSandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tv {
namespace {

QString sheetFor(InvoiceSyntax syntax)
{
    // A UBL invoice and a UBL credit note share ubl.xsl, while CII has its own sheet.
    switch (syntax) {
    case InvoiceSyntax::Cii:
        return QStringLiteral("cii.xsl");
    case InvoiceSyntax::UblInvoice:
    case InvoiceSyntax::UblCreditNote:
        break;
    }
    return QStringLiteral("ubl.xsl");
}

} // namespace

PageOutcome renderView(const ViewRequest &request, long long pageLimit)
{
    RenderState state;
    // If the folder does not exist, the list is empty and every request is refused below.
    state.styleDirs = canonicalFolders({request.viewStyleDir});
    LibraryGuard guard(&state);

    const ViewSource source = readViewSource(request.receivedPath);
    if (!source.refusal.isEmpty())
        return refused(source.refusal);

    const QString sheetName = sheetFor(source.syntax);
    const QFileInfo sheet(QDir(request.viewStyleDir).absoluteFilePath(sheetName));
    const QString folder = state.styleDirs.isEmpty() ? QString() : state.styleDirs.first();
    // The canonical path must lie in the folder, so a link in the folder that leads elsewhere
    // counts as not found.
    if (!sheet.isFile() || folder.isEmpty() || !sheet.canonicalFilePath().startsWith(folder))
        return refused(QStringLiteral("The view sheet \"%1\" was not found in the folder \"%2\".")
                           .arg(sheetName, QDir::toNativeSeparators(request.viewStyleDir)));
    // The canonical path is stored, so loadStyleSheet reads the file the check accepted.
    state.styleSheetPath = sheet.canonicalFilePath();
    state.styleName = sheetName;

    QString error;
    const libxml::StylePtr style = loadStyleSheet(state, &error);
    if (!style)
        return refused(error);
    // embeddedName is empty for a plain XML file and holds the embedded file's cleaned name for a
    // PDF.
    const SheetParameters parameters{
        {"lang", request.locale.language.toUtf8()},
        {"dateOrder", request.locale.dateOrder.toUtf8()},
        {"dateSeparator", QString(request.locale.dateSeparator).toUtf8()},
        {"decimalSeparator", QString(request.locale.decimalSeparator).toUtf8()},
        {"groupSeparator", QString(request.locale.groupSeparator).toUtf8()},
        {"fileName", QFileInfo(request.receivedPath).fileName().toUtf8()},
        {"embeddedName", source.embeddedName.toUtf8()},
    };
    const libxml::DocPtr page = applyStyleSheet(style.get(), source.document.get(), guard.prefs(),
                                                parameters, state, &error);
    if (!page)
        return refused(error);
    // Relative names in the page stay in the sheets' folder, never the received file's.
    const QByteArray baseUrl = QUrl::fromLocalFile(folder).toEncoded();
    return finishPage(style.get(), page.get(), sheetName, baseUrl, request.pagePath, pageLimit);
}

} // namespace tv
