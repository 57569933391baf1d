/*
 * Maps a sync program's conflict-copy name back to the name it was copied from. It tries two
 * patterns in turn and joins the base name and the extension they capture.
 */
#include "invoices/ConflictCopy.h"

#include <QRegularExpression>

namespace tv {

std::optional<QString> conflictCopyOf(const QString &fileName)
{
    // "<base> (<someone's >conflicted copy <date>[ <time>][ (n)])<.ext>"
    static const QRegularExpression cloud(
        QStringLiteral("^(.+?) \\((?:[^()]+['\u2019]s )?conflicted copy "
                       "\\d{4}-\\d{2}-\\d{2}(?: \\d{6})?(?: \\(\\d+\\))?\\)(\\.[^.]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    // "<base>.sync-conflict-<yyyyMMdd>-<HHmmss>-<device><.ext>"
    static const QRegularExpression syncthing(
        QStringLiteral("^(.+)\\.sync-conflict-\\d{8}-\\d{6}-[A-Z0-9]{7}(\\.[^.]+)$"));
    // The first form that matches wins. captured(1) is the base and captured(2) the extension with
    // its dot, so "2026-014 (conflicted copy 2026-12-15).xml" gives "2026-014" + ".xml".
    for (const QRegularExpression *form : {&cloud, &syncthing}) {
        const QRegularExpressionMatch match = form->match(fileName);
        if (match.hasMatch())
            return match.captured(1) + match.captured(2);
    }
    return std::nullopt;
}

} // namespace tv
