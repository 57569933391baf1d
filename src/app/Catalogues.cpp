#include "app/Catalogues.h"

#include "base/Texts.h"
#include "platform/FileSearch.h"

namespace tv {
namespace {

// Names are files' names, compared as the file system compares them.
void addUnlisted(QStringList &entries, const QString &name)
{
    if (!entries.contains(name))
        entries.append(name);
}

} // namespace

QStringList signatureEntries(const QStringList &signatureDirs)
{
    QStringList entries{Texts::noSignature()};
    for (const QString &folder : signatureDirs) {
        for (const FoundFile &file : findFiles(folder, QStringLiteral("*.*"))) {
            // Everything from the last dot on is the extension; a leading dot counts as well.
            if (file.name.contains(u'.'))
                addUnlisted(entries, file.name);
        }
    }
    return entries;
}

QStringList styleEntries(const QStringList &styleDirs)
{
    QStringList entries;
    for (const QString &folder : styleDirs) {
        for (const FoundFile &file : findFiles(folder, QStringLiteral("*.xsl")))
            addUnlisted(entries, file.name);
    }
    return entries;
}

} // namespace tv
