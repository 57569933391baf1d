#pragma once

#include <QString>
#include <QStringList>

namespace tv {

// Every path the program uses of its installation, worked out once at start-up and passed
// down; tests build one that points elsewhere. The folders end in "/"; every invoice file
// path is dataDir followed by a bare file name. Nothing checks that the files exist.
//
// Two layouts. A program folder the user can write is the whole workspace: Data/, Styles/
// and Signatures/ beside the program, as always. An installed program folder (not writable)
// keeps the bundled style sheets, signatures and template, and the user's workspace is a
// folder of their own, whose files of the same name win over the bundled ones.
struct Installation
{
    QString programDir;
    QString dataDir;
    QString signatureDir;
    QString styleDir;
    // Where Export E-Invoice proposes to save: E-Invoices/ beside Data/. In a program folder
    // workspace it is made at the first export, in the user's workspace at the first start.
    QString eInvoiceDir;
    // The sheets View E-Invoice shows a received e-invoice with: always the program folder's
    // own ViewStyles/, which the user does not change.
    QString viewStyleDir;

    // The installed case only, else empty: the user's workspace, and the program folder's
    // own Styles/, Signatures/ and Data/ (the template's source).
    QString workspaceDir;
    QString bundledStyleDir;
    QString bundledSignatureDir;
    QString bundledDataDir;

    QString renderWorker; // tallyvane-render
    QString pdfScript;    // tallyvane-pdf.py
    QString python;       // the Python that runs the PDF script
    QString printModule;  // tallyvane-print, the module QLibrary loads
    QString helpFileName; // a bare name, looked for in the current folder, then in programDir

    // Everything beside the program file at programFilePath.
    static Installation fromProgramFile(const QString &programFilePath);
    // The program's files beside it, and the workspace in workspaceDir (ending in "/").
    static Installation withWorkspace(const QString &programFilePath, const QString &workspaceDir);
    // The layout for the running program: beside it when its folder can be written (its
    // Data/ or the folder itself) and is not a package's, else the user's workspace under
    // dataHome ($XDG_DATA_HOME, by default ~/.local/share) + "/Tallyvane/".
    static Installation forProgramFile(const QString &programFilePath, const QString &dataHome);
    // The file by which the package marks its program folder.
    static QString packageMarkerName();

    bool hasUserWorkspace() const { return !workspaceDir.isEmpty(); }
    // Where style sheets and signatures are looked for, the first that has a name wins.
    QStringList styleDirs() const;
    QStringList signatureDirs() const;

    // The help file to open: helpFileName in the current folder when it is there, as the
    // system's help viewer resolves a bare name, else beside the program; empty when neither.
    QString helpFile() const;
};

// What prepareWorkspace() found.
enum class WorkspaceState
{
    Ready,
    NotMade,    // a folder could not be made
    NotPrivate, // the user's workspace belongs to another user, or its group or others may
                // write to it: not to be used at all
};

// Makes the user's workspace folders when they are missing, the workspace itself for its owner
// alone (0700); when Data/ is made, it receives the bundled "Default.xml" and "Example.xml". A
// workspace that others can change is left as it is: whoever can write to it could put files
// there that the program would take for the user's own. Does nothing for a program folder
// workspace, which the program never creates.
WorkspaceState prepareWorkspace(const Installation &installation);

} // namespace tv
