#include "paymentcode/EpcPayload.h"

#include "base/Ascii.h"
#include "base/TextCut.h"
#include "document/AmountRules.h"
#include "document/Iban.h"

#include <QStringList>

#include <cmath>

namespace tv {
namespace {

// The name and the remittance are limited in characters, the whole code in bytes of UTF-8.
constexpr qsizetype NameLimit = 70;
constexpr qsizetype RemittanceLimit = 140;
constexpr qsizetype PayloadByteLimit = 331;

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

// Bank codes that do not have the BIC's form are left out: an empty BIC is allowed in the
// code, a malformed one makes banking apps refuse all of it.
QString normalBic(const QString &text)
{
    const QString bic = withoutBlanks(text).toUpper();
    if (bic.size() != 8 && bic.size() != 11)
        return QString();
    for (qsizetype i = 0; i < bic.size(); ++i) {
        const QChar c = bic.at(i);
        const bool letter = isAsciiUpper(c);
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

std::optional<QString> epcPayload(const InvoiceFields &fields, QChar decimalSeparator)
{
    // A credit note's money goes to the customer: a code would have them pay it instead.
    if (fields.eInvoice().text(EInvoiceField::Type).trimmed() == u"381")
        return std::nullopt;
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

    QString beneficiary = leadingCharacters(name, NameLimit).toString();
    QString remittance = leadingCharacters(remittanceParts.join(u' '), RemittanceLimit).toString();
    const QString bic = normalBic(fields.text(Field::Me_BIC));
    const QString iban = normalIban(ibanText);
    const auto compose = [&] {
        QStringList lines{QStringLiteral("BCD"),
                          QStringLiteral("002"),
                          QStringLiteral("1"),
                          QStringLiteral("SCT"),
                          bic,
                          beneficiary,
                          iban,
                          *amount,
                          QString(),
                          QString(),
                          remittance};
        // Empty trailing elements may be left out, and the code ends without a line break.
        while (lines.last().isEmpty())
            lines.removeLast();
        return lines.join(u'\n');
    };

    // Letters beyond ASCII take two to four bytes, so the two texts can pass the byte limit
    // within their character limits. Then the remittance gives way first, then the name; the
    // account and the amount are never cut. The other lines take at most 77 bytes, so the
    // name keeps at least 254.
    QString payload = compose();
    for (QString *field : {&remittance, &beneficiary}) {
        const qsizetype excess = payload.toUtf8().size() - PayloadByteLimit;
        if (excess <= 0)
            break;
        *field = leadingUtf8Bytes(*field, field->toUtf8().size() - excess).toString();
        payload = compose();
    }
    return payload;
}

} // namespace tv
