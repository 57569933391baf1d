#pragma once

#include <QString>

namespace tv {

// Every path the program uses of its installation, worked out once at start-up and passed
// down; tests build one that points elsewhere. The folders end in "/"; every invoice file
// path is dataDir followed by a bare file name. Nothing checks that the files exist.
struct Installation
{
    QString programDir;
    QString dataDir;
    QString signatureDir;
    QString styleDir;

    QString renderWorker; // tallyvane-render
    QString pdfScript;    // tallyvane-pdf.py
    QString python;       // the Python that runs the PDF script
    QString printModule;  // tallyvane-print, the module QLibrary loads
    QString helpFileName; // a bare name, looked for in the current folder, then in programDir

    // Everything beside the program file at programFilePath.
    static Installation fromProgramFile(const QString &programFilePath);

    // The help file to open: helpFileName in the current folder when it is there, as the
    // system's help viewer resolves a bare name, else beside the program; empty when neither.
    QString helpFile() const;
};

} // namespace tv
