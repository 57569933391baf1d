/*
 * Builds a program folder inside a QTemporaryDir for tests and fills it. The constructor adds the
 * Styles, Signatures and Data subfolders, and installation() points an Installation at a program
 * file in it. The put functions write files through putFile(), and read() and exists() look at
 * them again. Every path is programDir() plus a relative path, so callers pass paths such as
 * "Data/a.xml". When the temporary directory could not be made, isValid() is false.
 */
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace tv {

TempProgramFolder::TempProgramFolder()
{
    // Without a temporary directory there is nowhere to create the subfolders.
    if (!m_dir.isValid())
        return;
    QDir root(m_dir.path());
    for (const char *folder : {"Styles", "Signatures", "Data"})
        root.mkdir(QString::fromLatin1(folder));
}

QString TempProgramFolder::programDir() const
{
    return m_dir.path() + u'/';
}

Installation TempProgramFolder::installation() const
{
    // Whatever fromProgramFile sets for the render worker, PDF script and print module is replaced
    // below by the paths the build defines.
    Installation installation =
        Installation::fromProgramFile(programDir() + QStringLiteral("Tallyvane"));
    installation.renderWorker = QStringLiteral(TALLYVANE_RENDER_WORKER);
    installation.pdfScript = QStringLiteral(TALLYVANE_PDF_SCRIPT);
    installation.printModule = QStringLiteral(TALLYVANE_PRINT_MODULE);
    return installation;
}

QString TempProgramFolder::path(const QString &relativePath) const
{
    return programDir() + relativePath;
}

QString TempProgramFolder::putFile(const QString &relativePath, const QByteArray &content)
{
    const QString target = path(relativePath);
    // Creates nested folders as needed: a relativePath of Data/sub/a.xml makes Data/sub/ first.
    // Folders that already exist are left as they are.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    // Truncate replaces an older file. A short write counts as a failure, just as a failed open
    // does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size()) {
        const QByteArray message = "cannot write test file " + target.toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
    // The path is returned even after a failure, so the caller still gets a value while the test
    // is already marked failed.
    return target;
}

QString TempProgramFolder::putStyle(const QString &name)
{
    return putStyle(name, minimalStyleSheet());
}

QString TempProgramFolder::putStyle(const QString &name, const QByteArray &content)
{
    return putFile(QStringLiteral("Styles/") + name, content);
}

QString TempProgramFolder::putSignature(const QString &name, const QByteArray &content)
{
    return putFile(QStringLiteral("Signatures/") + name, content);
}

QString TempProgramFolder::putData(const QString &name, const QByteArray &content)
{
    return putFile(QStringLiteral("Data/") + name, content);
}

QString TempProgramFolder::copyToData(const QString &sourcePath, const QString &name)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        const QByteArray message = "cannot read test file " + sourcePath.toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        // Nothing is written when the source cannot be read; the returned path is where the copy
        // would have gone.
        return path(QStringLiteral("Data/") + name);
    }
    return putData(name, source.readAll());
}

QByteArray TempProgramFolder::read(const QString &relativePath) const
{
    QFile file(path(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TempProgramFolder::exists(const QString &relativePath) const
{
    return QFileInfo::exists(path(relativePath));
}

QByteArray TempProgramFolder::minimalStyleSheet()
{
    // An XSLT 1.0 sheet that writes HTML with one paragraph holding the value of
    // Invoice/InvoiceNumber taken from the document root.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
        "  <xsl:output method=\"html\" encoding=\"UTF-8\"/>\n"
        "  <xsl:template match=\"/\">\n"
        "    <html><body><p><xsl:value-of select=\"Invoice/InvoiceNumber\"/></p></body></html>\n"
        "  </xsl:template>\n"
        "</xsl:stylesheet>\n");
}

} // namespace tv
