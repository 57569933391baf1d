/*
 * Returns the path a test set, or else the name resolved in the executable's folder.
 */
#include "ProgramFile.h"

#include <QCoreApplication>
#include <QDir>

namespace tv {

QString ProgramFile::path() const
{
    if (!m_override.isEmpty())
        return m_override;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(m_name);
}

} // namespace tv
