#include "app/Catalogues.h"

#include "document/Texts.h"
#include "platform/FileSearch.h"

namespace tv {

QStringList signatureEntries(const QString &signatureDir)
{
    QStringList entries{Texts::noSignature()};
    for (const FoundFile &file : findFiles(signatureDir, QStringLiteral("*.*"))) {
        // Everything from the last dot on is the extension; a leading dot counts as well.
        if (file.name.contains(u'.'))
            entries.append(file.name);
    }
    return entries;
}

QStringList styleEntries(const QString &styleDir)
{
    QStringList entries;
    for (const FoundFile &file : findFiles(styleDir, QStringLiteral("*.xsl")))
        entries.append(file.name);
    return entries;
}

} // namespace tv
