#include "platform/Installation.h"

#include "document/Texts.h"

#include <QDir>
#include <QFileInfo>

namespace tv {

Installation Installation::fromProgramFile(const QString &programFilePath)
{
    Installation installation;
    installation.programDir = programFilePath.left(programFilePath.lastIndexOf(u'/') + 1);
    installation.dataDir = installation.programDir + QStringLiteral("Data/");
    installation.signatureDir = installation.programDir + QStringLiteral("Signatures/");
    installation.styleDir = installation.programDir + QStringLiteral("Styles/");
    installation.renderWorker = installation.programDir + QStringLiteral("tallyvane-render");
    installation.pdfScript = installation.programDir + QStringLiteral("tallyvane-pdf.py");
    // Debian's Python: the one WeasyPrint is installed for, whatever else is on the PATH.
    installation.python = QStringLiteral("/usr/bin/python3");
    installation.printModule = installation.programDir + QStringLiteral("tallyvane-print");
    installation.helpFileName = Texts::helpFileName();
    return installation;
}

QString Installation::helpFile() const
{
    if (helpFileName.isEmpty())
        return QString();
    const QFileInfo given(helpFileName);
    if (given.isAbsolute())
        return given.isFile() ? given.canonicalFilePath() : QString();
    const QFileInfo here(QDir::current(), helpFileName);
    if (here.isFile())
        return here.canonicalFilePath();
    const QFileInfo beside(QDir(programDir), helpFileName);
    return beside.isFile() ? beside.canonicalFilePath() : QString();
}

} // namespace tv
