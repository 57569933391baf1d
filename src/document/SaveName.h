#pragma once

#include <QString>

namespace tv {

// What the save dialog makes of the name typed into it, before any question about replacing
// a file.
struct SaveName
{
    enum class Verdict
    {
        Empty,    // nothing to save under; OK does nothing
        Refused,  // the warning says why; the dialog stays open
        Accepted, // save under name
    };
    Verdict verdict = Verdict::Empty;
    // The name to save under: the typed one, with ".xml" appended when it had no extension.
    QString name;
    QString warning;
};

// A name is refused when it would leave the data folder ("/", "\"), when it holds a control
// character (U+0000 to U+001F, U+007F), when the load dialog would
// hide the file (a leading dot, ".xml" alone included), or when its extension, lower-cased by
// the default locale, is not ".xml".
SaveName checkSaveName(const QString &typed);

// True for a name holding a control character (U+0000 to U+001F, U+007F): it is listed and
// shown wrongly everywhere, and a line break in it would make one file read as another.
bool hasControlCharacter(const QString &name);

} // namespace tv
