#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QFileDialog;

namespace tv {

// The file dialogs of the commands that write or read a file outside the data folder: Qt's own
// dialog, not the desktop's, so that F1 opens this program's help at helpContext, and large
// enough for its columns.

// An export's dialog asked: it asks before it replaces a file. A full path, or nothing when
// cancelled.
std::optional<QString> askOutputName(QFileDialog &dialog, const QString &defaultSuffix,
                                     int helpContext);

// A dialog that picks an existing file. A full path, or nothing when cancelled.
std::optional<QString> askExistingName(QFileDialog &dialog, int helpContext);

// For a dialog with several file types, one extension each (suffixes in the order of its name
// filters): choosing another type changes the extension of the name typed to that type's.
void suffixFollowsType(QFileDialog &dialog, const QStringList &suffixes);

} // namespace tv
