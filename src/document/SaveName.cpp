/*
 * Judges a name typed into the save dialog: it refuses the name with a warning, accepts it as
 * typed, or accepts it with ".xml" appended.
 */
#include "document/SaveName.h"

#include <QLocale>

#include <algorithm>

namespace tv {
namespace {

SaveName refused(const QString &typed, const QString &warning)
{
    return {SaveName::Verdict::Refused, typed, warning};
}

} // namespace

bool hasControlCharacter(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

SaveName checkSaveName(const QString &typed)
{
    // An empty name gives the default SaveName, whose verdict is Empty.
    if (typed.isEmpty())
        return {};
    if (typed.contains(QLatin1Char('/')) || typed.contains(QLatin1Char('\\')))
        return refused(typed, QStringLiteral("The file name must not contain \"/\" or \"\\\"."));
    if (hasControlCharacter(typed))
        return refused(typed, QStringLiteral("The file name must not contain control characters."));
    if (typed.startsWith(QLatin1Char('.')))
        return refused(typed, QStringLiteral("The file name must not begin with a dot."));

    // Backslashes are already refused above, so only the last colon can act as separator here. A
    // dot before it ends no extension, so "a.b:c" gets separator 3 and dot 1 and becomes
    // "a.b:c.xml".
    const qsizetype separator =
        std::max(typed.lastIndexOf(QLatin1Char('\\')), typed.lastIndexOf(QLatin1Char(':')));
    const qsizetype dot = typed.lastIndexOf(QLatin1Char('.'));
    // lastIndexOf gives -1 when the character is absent, so a name without a dot has no extension.
    // "Report.XML" lowers to ".xml" and is accepted with its case kept as typed.
    const QString extension = dot > separator ? QLocale().toLower(typed.mid(dot)) : QString();
    if (extension.isEmpty())
        return {SaveName::Verdict::Accepted, typed + QStringLiteral(".xml"), QString()};
    if (extension != QLatin1String(".xml"))
        return refused(typed, QStringLiteral("The file extension must * be .xml!"));
    return {SaveName::Verdict::Accepted, typed, QString()};
}

} // namespace tv
