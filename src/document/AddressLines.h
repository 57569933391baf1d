#pragma once

#include "document/InvoiceFields.h"

#include <QString>
#include <QStringList>

namespace tv {

// The customer's address as the window of the printed letter shows it: the lines in print
// order, and how many of them the window holds. The bundled style sheets print the same lines
// by the same rules; a change here is a change there.
class AddressLines
{
public:
    // The DIN 5008 window: three lines of the note zone above the six of the address zone.
    static constexpr int windowCapacity = 9;

    // How the place is written: "ZIP City" (and the state on its own line) in Germany and
    // wherever no other order is known; "City, State ZIP" in the United States and Canada;
    // town, county and postcode on lines of their own in the United Kingdom.
    enum class Order
    {
        German,
        NorthAmerican,
        British
    };
    static Order orderOf(const QString &country);

    // Blanks collapsed as XPath's normalize-space() does, which the style sheets use.
    static QString normalized(const QString &text);

    explicit AddressLines(const InvoiceFields &fields);

    // Salutation (unless it ends in a comma and opens the letter instead), the name lines,
    // the street lines, the place in the country's order, the country; empty lines left out.
    const QStringList &lines() const { return m_lines; }
    bool fit() const { return m_lines.size() <= windowCapacity; }
    // The lines after the window's last, which would not be printed.
    QStringList overflow() const { return m_lines.mid(windowCapacity); }

private:
    QStringList m_lines;
};

} // namespace tv
