#pragma once

#include <QString>
#include <QStringList>

namespace tv {

// The entries of the signature list: "<no signature>", then every file of signatureDir
// whose name has an extension, in the order the search delivers them.
QStringList signatureEntries(const QString &signatureDir);

// The "*.xsl" files of styleDir (any letter case), in the order the search delivers them;
// empty when there is none.
QStringList styleEntries(const QString &styleDir);

} // namespace tv
