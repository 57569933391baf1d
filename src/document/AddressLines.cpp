/*
 * Builds the printed address block from the invoice fields. Each field's blanks are collapsed as
 * the style sheets collapse them, and empty lines are dropped as they are appended. The country
 * picks one of three orders for ZIP, city and state. For that lookup the country first loses its
 * dots, has its blanks collapsed and a few capitals lowered, so that spellings in either case
 * match the fixed lists.
 */
#include "document/AddressLines.h"

#include <QRegularExpression>

namespace tv {
namespace {

// Every line goes through here, so a field that is empty after normalizing leaves no blank line in
// the window.
void append(QStringList &lines, const QString &line)
{
    if (!line.isEmpty())
        lines.append(line);
}

// Upper to lower case for what the country names below need, and no more: the style sheets
// can only translate the letters they list.
QString folded(const QString &text)
{
    // Only A to Z and the four capitals below change. Any other capital, such as É, stays as it
    // is, so a country written with it matches no list.
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
        else if (c == QChar(0x00C4)) // Ä
            c = QChar(0x00E4);
        else if (c == QChar(0x00D6)) // Ö
            c = QChar(0x00F6);
        else if (c == QChar(0x00DC)) // Ü
            c = QChar(0x00FC);
        else if (c == QChar(0x1E9E)) // capital sharp s
            c = QChar(0x00DF);
    }
    return result;
}

} // namespace

QString AddressLines::normalized(const QString &text)
{
    // Only the four characters XPath counts as blanks.
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]+"));
    // Example: "  New\tYork \n" becomes " New York " and then "New York".
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

// Example: " U.S.A. " loses its dots to " USA ", is trimmed to "USA" and folded to "usa", which
// the first list holds. An unknown or empty country falls to German.
AddressLines::Order AddressLines::orderOf(const QString &country)
{
    // "U.S.A." and "USA" alike.
    const QString key = folded(normalized(QString(country).remove(QLatin1Char('.'))));
    static const QStringList northAmerican{
        QStringLiteral("us"),
        QStringLiteral("usa"),
        QStringLiteral("united states"),
        QStringLiteral("united states of america"),
        QStringLiteral("vereinigte staaten"),
        QStringLiteral("vereinigte staaten von amerika"),
        QStringLiteral("ca"),
        QStringLiteral("canada"),
        QStringLiteral("kanada"),
    };
    static const QStringList british{
        QStringLiteral("uk"),
        QStringLiteral("gb"),
        QStringLiteral("united kingdom"),
        QStringLiteral("great britain"),
        QStringLiteral("england"),
        QStringLiteral("scotland"),
        QStringLiteral("wales"),
        QStringLiteral("northern ireland"),
        QStringLiteral("vereinigtes k\u00F6nigreich"),
        QStringLiteral("gro\u00DFbritannien"),
        QStringLiteral("grossbritannien"),
    };
    // The two lists share no key, so the order of these checks does not change the result.
    if (northAmerican.contains(key))
        return Order::NorthAmerican;
    if (british.contains(key))
        return Order::British;
    return Order::German;
}

AddressLines::AddressLines(const InvoiceFields &fields)
{
    const QString salutation = normalized(fields.text(Field::C_Salutation));
    // A salutation ending in a comma stays out of the window; an empty one is dropped by append
    // either way.
    if (!salutation.endsWith(QLatin1Char(',')))
        append(m_lines, salutation);
    for (const QString &name : fields.lines(Field::C_Name))
        append(m_lines, normalized(name));
    for (const QString &street : fields.lines(Field::C_Street))
        append(m_lines, normalized(street));

    const QString zip = normalized(fields.text(Field::C_ZIP));
    const QString city = normalized(fields.text(Field::C_City));
    const QString state = normalized(fields.text(Field::C_State));
    const QString country = normalized(fields.text(Field::C_Country));
    switch (orderOf(country)) {
    case Order::German:
        // With an empty ZIP the leading blank is normalized away, so "" and "Berlin" give
        // "Berlin"; both empty give nothing.
        append(m_lines, normalized(zip + QLatin1Char(' ') + city));
        append(m_lines, state);
        break;
    case Order::NorthAmerican: {
        // Example: state "NY", ZIP "10001" and city "New York" give "New York, NY 10001". Without
        // a city the line is just "NY 10001", with no stray comma.
        const QString stateZip = normalized(state + QLatin1Char(' ') + zip);
        append(m_lines, city.isEmpty() || stateZip.isEmpty()
                            ? city + stateZip
                            : city + QStringLiteral(", ") + stateZip);
        break;
    }
    case Order::British:
        // City first, each part on a line of its own; empty parts disappear.
        append(m_lines, city);
        append(m_lines, state);
        append(m_lines, zip);
        break;
    }
    // The country is printed as the user wrote it, normalized, not as the folded lookup key.
    append(m_lines, country);
}

} // namespace tv
