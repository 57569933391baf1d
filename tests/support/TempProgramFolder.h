#pragma once

#include "platform/Installation.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tv {

// A throw-away program folder with the empty subfolders Styles/, Signatures/ and Data/,
// removed with everything in it by the destructor. Every folder path ends with "/".
//
//   TempProgramFolder folder;
//   QVERIFY(folder.isValid());
//   folder.putStyle("Invoice.xsl");
//   folder.putData("Default.xml", bytes);
//   DocumentCommands document(editors, window, folder.installation());
//
// The put functions create missing folders, replace an existing file, return the file's
// full path, and fail the running test when the file cannot be written.
class TempProgramFolder
{
public:
    TempProgramFolder();

    bool isValid() const { return m_dir.isValid(); }

    QString programDir() const;
    QString styleDir() const { return programDir() + QStringLiteral("Styles/"); }
    QString signatureDir() const { return programDir() + QStringLiteral("Signatures/"); }
    QString dataDir() const { return programDir() + QStringLiteral("Data/"); }
    // The installation of a program in this folder, with the built render worker, PDF script
    // and print module; the copy is the caller's to change.
    Installation installation() const;
    // programDir() + relativePath.
    QString path(const QString &relativePath) const;

    // relativePath is taken from programDir(), e.g. "Data/a.xml".
    QString putFile(const QString &relativePath, const QByteArray &content = QByteArray());
    // Without content, a small valid style sheet that lists the invoice number.
    QString putStyle(const QString &name);
    QString putStyle(const QString &name, const QByteArray &content);
    QString putSignature(const QString &name, const QByteArray &content = QByteArray());
    QString putData(const QString &name, const QByteArray &content);
    // Copies a file (e.g. a fixture of TALLYVANE_TEST_DATA) into Data/ under name.
    QString copyToData(const QString &sourcePath, const QString &name);

    // The bytes of a file under programDir(); empty when it cannot be read.
    QByteArray read(const QString &relativePath) const;
    QByteArray readData(const QString &name) const { return read(QStringLiteral("Data/") + name); }
    bool exists(const QString &relativePath) const;

    // The minimal style sheet that putStyle(name) writes.
    static QByteArray minimalStyleSheet();

private:
    QTemporaryDir m_dir;
};

} // namespace tv
