#pragma once

#include "render/worker/LibXml.h"
#include "render/worker/PageRenderer.h"
#include "render/worker/XsltSandbox.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The steps a page takes from a style sheet, shared by Show Invoice's pages and View
// E-Invoice's: the sheet compiled in the sandbox, applied with string parameters, and the
// result hardened and written.
namespace tv {

// "sentence." or "sentence: reason."
QString withReason(const QString &sentence, const QString &reason);
PageOutcome refused(const QString &reason);

// The folders that exist, canonical and ending in "/": a folder that is missing must not
// become "/".
QStringList canonicalFolders(const QStringList &folders);

// The style sheet at state.styleSheetPath, parsed and compiled; nothing and the reason when
// it cannot be.
libxml::StylePtr loadStyleSheet(RenderState &state, QString *error);

// Name and value; each value is passed as a string, never evaluated as an expression.
using SheetParameters = QList<std::pair<QByteArray, QByteArray>>;

// The source tree through the style sheet; nothing and the reason when it fails or was
// stopped.
libxml::DocPtr applyStyleSheet(xsltStylesheetPtr style, xmlDocPtr source,
                               xsltSecurityPrefsPtr prefs, const SheetParameters &parameters,
                               RenderState &state, QString *error);

// The transformed page made safe to show (no script, no network, a <base> of baseUrl) and
// written to pagePath, bounded by pageLimit; styleName names the sheet in refusals.
PageOutcome finishPage(xsltStylesheetPtr style, xmlDocPtr page, const QString &styleName,
                       const QByteArray &baseUrl, const QString &pagePath, long long pageLimit);

} // namespace tv
