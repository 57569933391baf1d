#pragma once

#include <QByteArray>
#include <QString>

namespace tv {

// Writes bytes as the whole content of the file at path. The bytes go to a new file with a
// short name of its own in the same folder, reach the disk, and are then renamed over the
// name: whatever fails, a file of that name is either the earlier one, whole, or the new one.
// The temporary file never outlives a failure. An existing file keeps its permissions, and a
// read-only one is refused as the system refuses writing to it. A symbolic link of that name
// is refused with ELOOP, as opening it with O_NOFOLLOW would be: nothing is written, and the
// link and the file it points to stay as they are.
// Returns 0, or the error number of the step that failed.
int replaceFile(const QString &path, const QByteArray &bytes);

} // namespace tv
