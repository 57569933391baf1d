/*
 * Resolves names read from invoice files against the style-sheet and signature lists, comparing
 * with sameText. firstMatchingEntry and lastMatchingEntry scan from opposite ends, so they choose
 * different entries when several match. listedSignatureReference builds on lastMatchingEntry.
 */
#include "document/ListMatch.h"

#include "base/Texts.h"
#include "document/SameText.h"

namespace tv {

int firstMatchingEntry(const QStringList &entries, const QString &name)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (sameText(entries.at(i), name))
            return i;
    }
    return -1;
}

int lastMatchingEntry(const QStringList &entries, const QString &name)
{
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        if (sameText(entries.at(i), name))
            return i;
    }
    return -1;
}

QString listedSignatureReference(QStringView value, const QStringList &signatureNames)
{
    const QString folder = Texts::signatureFolderReference();
    // The value must begin with the folder reference exactly, or there is no reference.
    if (!value.startsWith(folder))
        return QString();
    const QString name = value.sliced(folder.size()).toString();
    // A name with its own separators would point below or beside the folder, so it is refused.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\'))
        return QString();
    const int found = lastMatchingEntry(signatureNames, name);
    if (found < 0)
        return QString();
    const QString &entry = signatureNames.at(found);
    // A list entry is a file's name, never a path or a folder.
    if (entry.contains(u'/') || entry.contains(u'\\') || entry == QLatin1String("..") ||
        entry == QLatin1String("."))
        return QString();
    // The result takes the list's spelling, not the file's.
    return folder + entry;
}

} // namespace tv
