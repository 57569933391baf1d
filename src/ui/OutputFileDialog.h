#pragma once

#include <QString>

#include <optional>

class QFileDialog;

namespace tv {

// A file dialog of an export, set up and asked: Qt's own dialog, not the desktop's, so that F1
// opens this program's help, asking before it replaces a file, large enough for its columns.
// A full path, or nothing when cancelled.
std::optional<QString> askOutputName(QFileDialog &dialog, const QString &defaultSuffix,
                                     int helpContext);

} // namespace tv
