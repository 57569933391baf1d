#pragma once

#include <QString>
#include <QStringList>

namespace tv {

// The entries of the signature list: "<no signature>", then every file whose name has an
// extension, in the order the search delivers them. Folders are searched in turn; a name
// already offered by an earlier folder is not offered again (the user's file wins over the
// bundled one of that name).
QStringList signatureEntries(const QStringList &signatureDirs);

// The "*.xsl" files of the style folders (any letter case), searched in turn like the
// signature folders; empty when there is none.
QStringList styleEntries(const QStringList &styleDirs);

} // namespace tv
