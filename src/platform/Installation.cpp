/*
 * Derives every program and workspace path from the program file's location, optionally moving
 * Data/, Styles/, Signatures/ and E-Invoices/ into a per-user workspace while the installed copies
 * stay as fallbacks. forProgramFile() picks the layout by the package marker and write access,
 * fromProgramFile() and withWorkspace() build it, and prepareWorkspace() must run before the
 * workspace folders are used, creating them for their owner alone and seeding Data/ once.
 */
#include "platform/Installation.h"

#include "base/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace {

bool writable(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

} // namespace

Installation Installation::fromProgramFile(const QString &programFilePath)
{
    Installation installation;
    // Keeps the trailing slash: "/opt/tv/tallyvane" gives "/opt/tv/"; a path without "/" gives -1
    // + 1 = 0 characters, so every path becomes a bare relative name.
    installation.programDir = programFilePath.left(programFilePath.lastIndexOf(u'/') + 1);
    installation.dataDir = installation.programDir + QStringLiteral("Data/");
    installation.signatureDir = installation.programDir + QStringLiteral("Signatures/");
    installation.styleDir = installation.programDir + QStringLiteral("Styles/");
    installation.eInvoiceDir = installation.programDir + QStringLiteral("E-Invoices/");
    installation.viewStyleDir = installation.programDir + QStringLiteral("ViewStyles/");
    installation.renderWorker = installation.programDir + QStringLiteral("tallyvane-render");
    installation.pdfScript = installation.programDir + QStringLiteral("tallyvane-pdf.py");
    // Debian's Python: the one WeasyPrint is installed for, whatever else is on the PATH.
    installation.python = QStringLiteral("/usr/bin/python3");
    installation.printModule = installation.programDir + QStringLiteral("tallyvane-print");
    installation.helpFileName = Texts::helpFileName();
    return installation;
}

Installation Installation::withWorkspace(const QString &programFilePath,
                                         const QString &workspaceDir)
{
    Installation installation = fromProgramFile(programFilePath);
    // The program-folder paths are saved as the bundled ones before the workspace paths replace
    // them; viewStyleDir and the program files keep pointing beside the program.
    installation.bundledDataDir = installation.dataDir;
    installation.bundledStyleDir = installation.styleDir;
    installation.bundledSignatureDir = installation.signatureDir;
    installation.workspaceDir = workspaceDir;
    installation.dataDir = workspaceDir + QStringLiteral("Data/");
    installation.styleDir = workspaceDir + QStringLiteral("Styles/");
    installation.signatureDir = workspaceDir + QStringLiteral("Signatures/");
    installation.eInvoiceDir = workspaceDir + QStringLiteral("E-Invoices/");
    return installation;
}

Installation Installation::forProgramFile(const QString &programFilePath, const QString &dataHome)
{
    const Installation beside = fromProgramFile(programFilePath);
    const bool packaged = QFileInfo::exists(beside.programDir + packageMarkerName());
    // The package marker wins even over a writable folder; otherwise a writable Data/ alone is
    // enough to stay beside the program.
    if (!packaged && (writable(beside.dataDir) || writable(beside.programDir)))
        return beside;
    // cleanPath drops a trailing slash, so "/home/u/.local/share/" and "/home/u/.local/share" both
    // give "/home/u/.local/share/Tallyvane/".
    return withWorkspace(programFilePath,
                         QDir::cleanPath(dataHome) + QStringLiteral("/Tallyvane/"));
}

QString Installation::packageMarkerName()
{
    return QStringLiteral("installed-by-package");
}

QStringList Installation::styleDirs() const
{
    return bundledStyleDir.isEmpty() ? QStringList{styleDir}
                                     : QStringList{styleDir, bundledStyleDir};
}

QStringList Installation::signatureDirs() const
{
    return bundledSignatureDir.isEmpty() ? QStringList{signatureDir}
                                         : QStringList{signatureDir, bundledSignatureDir};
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

WorkspaceState prepareWorkspace(const Installation &installation)
{
    if (!installation.hasUserWorkspace())
        return WorkspaceState::Ready;
    // Without its trailing slash, so stat() and mkdir() name the folder itself.
    const QByteArray workspace = QFile::encodeName(QDir::cleanPath(installation.workspaceDir));
    struct stat info
    {
    };
    if (::stat(workspace.constData(), &info) != 0) {
        // Its parents ($XDG_DATA_HOME) as any program makes them; the workspace for its owner.
        if (errno != ENOENT || !QDir().mkpath(QFileInfo(QFile::decodeName(workspace)).path()))
            return WorkspaceState::NotMade;
        // Another process may create the folder between stat() and mkdir(); EEXIST is then
        // accepted and the second stat() checks what is there.
        if (::mkdir(workspace.constData(), 0700) == 0)
            ::chmod(workspace.constData(), 0700); // whatever the umask
        else if (errno != EEXIST)
            return WorkspaceState::NotMade;
        if (::stat(workspace.constData(), &info) != 0)
            return WorkspaceState::NotMade;
    }
    if (!S_ISDIR(info.st_mode))
        return WorkspaceState::NotMade;
    // Checked against the effective user, also for a folder that existed before: one owned by
    // someone else, or writable by group or others, is refused rather than repaired.
    if (info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return WorkspaceState::NotPrivate;

    // Decided before the loop below creates Data/, so the seed files are copied only on the run
    // that makes it.
    const bool firstStart = !QFileInfo::exists(installation.dataDir);
    bool made = true;
    for (const QString &folder : {installation.dataDir, installation.styleDir,
                                  installation.signatureDir, installation.eInvoiceDir})
        made = QDir().mkpath(folder) && made;
    if (firstStart && made) {
        // The bytes only: the copy is the user's to replace with Save Default, whatever the
        // installed file's permissions.
        for (const QString &name : {Texts::templateFileName(), QStringLiteral("Example.xml")}) {
            QFile source(installation.bundledDataDir + name);
            QFile copy(installation.dataDir + name);
            // NewOnly fails on an existing file, so a copy already present is kept as it is.
            if (source.open(QIODevice::ReadOnly) && copy.open(QIODevice::NewOnly))
                copy.write(source.readAll());
        }
    }
    return made ? WorkspaceState::Ready : WorkspaceState::NotMade;
}

} // namespace tv
