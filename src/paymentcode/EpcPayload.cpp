#include "paymentcode/EpcPayload.h"

#include "document/AmountRules.h"

#include <QStringList>

#include <cmath>

namespace tv {
namespace {

constexpr int NameLimit = 70;
constexpr int RemittanceLimit = 140;

bool isAsciiLetter(QChar c)
{
    return c.unicode() >= u'A' && c.unicode() <= u'Z';
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

QString withoutBlanks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace())
            result += c;
    }
    return result;
}

// A line break or other control character would shift every later line of the code.
QString oneLine(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return result.trimmed();
}

// Cuts after count characters, never inside a surrogate pair.
QString cutTo(const QString &text, int count)
{
    qsizetype end = 0;
    for (int taken = 0; taken < count && end < text.size(); ++taken) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                          text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

// Bank codes that do not have the BIC's form are left out: an empty BIC is allowed in the
// code, a malformed one makes banking apps refuse all of it.
QString normalBic(const QString &text)
{
    const QString bic = withoutBlanks(text).toUpper();
    if (bic.size() != 8 && bic.size() != 11)
        return QString();
    for (qsizetype i = 0; i < bic.size(); ++i) {
        const QChar c = bic.at(i);
        const bool letter = isAsciiLetter(c);
        if (i < 6 ? !letter : !(letter || isAsciiDigit(c)))
            return QString();
    }
    return bic;
}

bool isEuro(const QString &currency)
{
    const QString code = withoutBlanks(currency).toUpper();
    return code == QStringLiteral("EUR") || code == QStringLiteral("\u20AC");
}

// "EUR" and the amount with a point and two decimals; none unless it is whole cents in range.
std::optional<QString> euroAmount(const QString &total, QChar separator)
{
    const long double value = SafeStrToFloat(total, separator);
    if (!(value > 0))
        return std::nullopt;
    const long double cents = value * 100;
    const long double whole = std::round(cents);
    // A third decimal would make the code ask for another sum than the printed total.
    if (std::fabs(cents - whole) > 1e-3L || whole < 1 || whole > 99999999999.0L)
        return std::nullopt;
    const qint64 count = qint64(whole);
    return QStringLiteral("EUR%1.%2").arg(count / 100).arg(count % 100, 2, 10, QChar(u'0'));
}

} // namespace

bool isValidIban(const QString &text)
{
    const QString iban = withoutBlanks(text).toUpper();
    if (iban.size() < 15 || iban.size() > 34)
        return false;
    if (!isAsciiLetter(iban.at(0)) || !isAsciiLetter(iban.at(1)) || !isAsciiDigit(iban.at(2)) ||
        !isAsciiDigit(iban.at(3)))
        return false;
    // The country and check digits move to the end; letters count as 10 to 35; mod 97 is 1.
    const QString moved = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (QChar c : moved) {
        if (isAsciiDigit(c))
            remainder = (remainder * 10 + (c.unicode() - u'0')) % 97;
        else if (isAsciiLetter(c))
            remainder = (remainder * 100 + (c.unicode() - u'A' + 10)) % 97;
        else
            return false;
    }
    return remainder == 1;
}

std::optional<QString> epcPayload(const InvoiceFields &fields, QChar decimalSeparator)
{
    const QString ibanText = fields.text(Field::Me_IBAN);
    if (!isValidIban(ibanText) || !isEuro(fields.text(Field::I_Currency)))
        return std::nullopt;
    const std::optional<QString> amount = euroAmount(fields.text(Field::I_Total), decimalSeparator);
    if (!amount)
        return std::nullopt;
    const QStringList nameLines = fields.lines(Field::Me_Name);
    // The beneficiary's name is the one party field the code cannot do without.
    const QString name = nameLines.isEmpty() ? QString() : oneLine(nameLines.first());
    if (name.isEmpty())
        return std::nullopt;

    QStringList remittanceParts;
    for (Field field : {Field::I_Kind, Field::I_InvoiceNumber}) {
        const QString part = oneLine(fields.text(field));
        if (!part.isEmpty())
            remittanceParts << part;
    }

    QStringList lines{QStringLiteral("BCD"),
                      QStringLiteral("002"),
                      QStringLiteral("1"),
                      QStringLiteral("SCT"),
                      normalBic(fields.text(Field::Me_BIC)),
                      cutTo(name, NameLimit),
                      withoutBlanks(ibanText).toUpper(),
                      *amount,
                      QString(),
                      QString(),
                      cutTo(remittanceParts.join(u' '), RemittanceLimit)};
    // Empty trailing elements may be left out, and the code ends without a line break.
    while (lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

} // namespace tv
