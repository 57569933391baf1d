/*
 * Installs an open hook that appends each path to m_paths while the recorder lives; the destructor
 * sets an empty hook.
 */
#include "support/OpenRecorder.h"

#include "platform/Shell.h"

namespace tv {

OpenRecorder::OpenRecorder()
{
    setOpenHook([this](const QString &path) { m_paths.append(path); });
}

OpenRecorder::~OpenRecorder()
{
    setOpenHook({});
}

} // namespace tv
