#include "invoices/InvoiceNumber.h"

#include "base/Ascii.h"

namespace tv {
namespace {

// The digits plus one, as many of them as before unless all were nines.
QString incremented(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != u'9') {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

} // namespace

QString naturalSortKey(const QString &number)
{
    // A digit run becomes U+0001, its length without leading zeros as one character and those
    // digits, so that it sorts before any text and shorter values before longer ones. U+0000
    // then the text itself ends the key: a shorter key sorts first, equal values by their text.
    QString key;
    key.reserve(number.size() + 8);
    const QString folded = number.toCaseFolded();
    qsizetype i = 0;
    while (i < folded.size()) {
        if (!isAsciiDigit(folded.at(i))) {
            key += folded.at(i++);
            continue;
        }
        while (i + 1 < folded.size() && folded.at(i) == u'0' && isAsciiDigit(folded.at(i + 1)))
            ++i;
        const qsizetype start = i;
        while (i < folded.size() && isAsciiDigit(folded.at(i)))
            ++i;
        key += QChar(0x0001);
        key += QChar(char16_t(qMin<qsizetype>(i - start, 0xFFFF)));
        key += QStringView(folded).mid(start, i - start);
    }
    key += QChar(0x0000);
    key += number;
    return key;
}

std::optional<QString> nextInvoiceNumber(const QStringList &numbers)
{
    QString highest;
    QString highestKey;
    for (const QString &given : numbers) {
        const QString number = given.trimmed();
        if (number.isEmpty() || !isAsciiDigit(number.back()))
            continue;
        const QString key = naturalSortKey(number);
        if (highest.isEmpty() || key > highestKey) {
            highest = number;
            highestKey = key;
        }
    }
    if (highest.isEmpty())
        return std::nullopt;
    qsizetype start = highest.size();
    while (start > 0 && isAsciiDigit(highest.at(start - 1)))
        --start;
    return highest.left(start) + incremented(highest.mid(start));
}

} // namespace tv
