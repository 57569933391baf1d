#pragma once

#include <QString>

namespace tv {

// What a test can tell of a stand-in process from outside.

// True when no process has this id any more.
bool processEnded(qint64 pid);

// True when nothing has the named pipe open for reading: whoever waited at it is gone.
bool nobodyReads(const QString &fifo);

} // namespace tv
