#pragma once

#include <QString>

// The program's fixed texts that more than one place uses.
namespace tv::Texts {

// The application title: the main window's title starts with it, and the error report uses it.
inline QString applicationTitle()
{
    return QStringLiteral("Tallyvane");
}

// The template in the data folder, loaded at start and by "Load Default".
inline QString templateFileName()
{
    return QStringLiteral("Default.xml");
}

// The help file beside the program.
inline QString helpFileName()
{
    return QStringLiteral("Tallyvane.chm");
}

// The first entry of the signature list: the invoice names no signature file.
inline QString noSignature()
{
    return QStringLiteral("<no signature>");
}

// What an invoice file puts before the name of its signature file, relative to the file.
inline QString signatureFolderReference()
{
    return QStringLiteral("../Signatures/");
}

// The one entry of the style-sheet list when the style folder holds no style sheet.
inline QString noStyleSheet()
{
    return QStringLiteral("<no style sheet>");
}

} // namespace tv::Texts
