/*
 * Computes invoice line arithmetic in exact integer cents: line amounts from quantity times unit
 * price, where VAT lines go and what they amount to, and the sum strings the printed page reads.
 * parseDecimal turns text into a mantissa and scale, and products are formed in 128-bit integers,
 * so no floating point is involved. followVatLines rebuilds the line list so that VAT lines follow
 * the items; vatLineBases, lineCentsByPlace and totalMismatch only read the fields. A line is a
 * VAT line when its VatFor parses as a rate; an item joins a rate's base through its VatRate.
 */
#include "document/LineSums.h"

#include "base/Ascii.h"
#include "document/AmountRules.h"
#include "document/Cents.h"

#include <map>
#include <vector>

namespace tv {
namespace {

// A decimal number as digits and the count of them after the separator.
struct Decimal
{
    // The value with its separator removed. "12.345" is mantissa 12345, scale 3, and a leading '-'
    // makes the mantissa negative.
    qint64 mantissa = 0;
    int scale = 0;
};

// Fifteen digits keep each mantissa below 10^15. The product of two then fits in __int128 with
// room to spare, and the negation in unitPriceText cannot overflow.
constexpr int maxDigits = 15;
constexpr int maxScale = 6;
// Thirteen digits before the separator plus two cents digits: the largest amount is
// 9999999999999.99.
constexpr qint64 maxCents = 9'999'999'999'999'99; // 13 digits before the separator

std::optional<Decimal> parseDecimal(const QString &text, QChar separator)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // At most one leading sign is taken. A second sign fails later as a non-digit.
    if (i < trimmed.size() && (trimmed.at(i) == u'+' || trimmed.at(i) == u'-'))
        negative = trimmed.at(i++) == u'-';
    Decimal value;
    int digits = 0;
    bool afterSeparator = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        // Only the first separator is accepted. A second one fails as a non-digit, so "1.2.3" is
        // no number.
        if (c == separator && !afterSeparator) {
            afterSeparator = true;
            continue;
        }
        // Digits are counted on both sides of the separator, leading zeros included, so sixteen
        // zeros fail.
        if (!isAsciiDigit(c) || ++digits > maxDigits)
            return std::nullopt;
        value.mantissa = value.mantissa * 10 + (c.unicode() - u'0');
        // More than six decimals fail, as in "0.1234567".
        if (afterSeparator && ++value.scale > maxScale)
            return std::nullopt;
    }
    // Text with no digits at all, such as "", "-" or ".", is no number. "5." and ".5" are numbers.
    if (digits == 0)
        return std::nullopt;
    if (negative)
        value.mantissa = -value.mantissa;
    return value;
}

// Returns 1 for an exponent of 0 or less. Callers pass at most 10 (6 + 6 - 2).
__int128 powerOfTen(int exponent)
{
    __int128 power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

bool isVatLine(const LineItem &line)
{
    // A negative parseRate result is treated as "no rate".
    return parseRate(line.details.vatFor) >= 0;
}

} // namespace

std::optional<qint64> lineAmountCents(const QString &quantity, const QString &unitPrice,
                                      QChar separator)
{
    // The quantity always uses a point; only the unit price uses the locale separator.
    const std::optional<Decimal> count = parseDecimal(quantity, u'.');
    const std::optional<Decimal> price = parseDecimal(unitPrice, separator);
    if (!count || !price)
        return std::nullopt;
    const __int128 product = __int128(count->mantissa) * price->mantissa;
    // Example: quantity "2.5" (25, scale 1) times price "19,99" with ',' (1999, scale 2) gives
    // 49975 at scale 1 + 2 - 2 = 1. That is divided by 10 below.
    const int scale = count->scale + price->scale - 2; // from the product's digits to cents
    __int128 cents;
    if (scale <= 0) {
        // A scale below zero means too few decimals: "3" × "4" gives 12 at scale -2, which becomes
        // 1200 cents.
        cents = product * powerOfTen(-scale);
    } else {
        const __int128 divisor = powerOfTen(scale);
        // Rounds on the magnitude so that halves go away from zero. In the example, 49975 / 10 is
        // 4997 with remainder 5, and 5 × 2 ≥ 10 makes it 4998 (49.98); the negative product gives
        // -4998.
        const __int128 magnitude = product < 0 ? -product : product;
        __int128 rounded = magnitude / divisor;
        if ((magnitude % divisor) * 2 >= divisor)
            ++rounded;
        cents = product < 0 ? -rounded : rounded;
    }
    if (cents > maxCents || cents < -maxCents)
        return std::nullopt;
    return qint64(cents);
}

std::optional<QString> unitPriceText(const QString &unitPrice, QChar separator)
{
    const std::optional<Decimal> price = parseDecimal(unitPrice, separator);
    if (!price)
        return std::nullopt;
    const bool negative = price->mantissa < 0;
    QString digits = QString::number(negative ? -price->mantissa : price->mantissa);
    if (price->scale > 0) {
        // Pads with leading zeros so the point has a digit before it. With ',', "0,335" is 335 at
        // scale 3, padded to "0335" and becoming "0.335"; ",5" becomes "0.5".
        digits = digits.rightJustified(price->scale + 1, u'0');
        digits.insert(digits.size() - price->scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

std::optional<QString> computedLineAmount(const LineDetails &details, QChar separator)
{
    // Whitespace-only text counts as missing. A failed parse also gives nothing.
    if (details.quantity.trimmed().isEmpty() || details.unitPrice.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<qint64> cents =
        lineAmountCents(details.quantity, details.unitPrice, separator);
    if (!cents)
        return std::nullopt;
    // centsText writes a point, which is swapped for the caller's separator.
    return centsText(*cents).replace(u'.', separator);
}

QString vatLineCaption(qint64 rate, bool german)
{
    // The German caption also writes the rate with a comma, as in "5,5".
    return german ? QStringLiteral("USt. %1 %").arg(rateText(rate).replace(u'.', u','))
                  : QStringLiteral("VAT %1 %").arg(rateText(rate));
}

bool followVatLines(std::vector<LineItem> &lines, QChar separator, bool german, int *tracked)
{
    // Each line of the new order with the index it had, -1 for a new VAT line.
    std::vector<std::pair<LineItem, int>> items;
    // try_emplace keeps only the first VAT line of each rate. Later VAT lines of the same rate are
    // not added to items, so they disappear from the result.
    std::map<qint64, std::pair<LineItem, int>> vatLines; // the first line of each rate
    std::map<qint64, qint64> itemsByRate;
    for (int i = 0; i < int(lines.size()); ++i) {
        const LineItem &line = lines[std::size_t(i)];
        if (isVatLine(line)) {
            vatLines.try_emplace(parseRate(line.details.vatFor), line, i);
            continue;
        }
        items.emplace_back(line, i);
        const qint64 rate = parseRate(line.details.vatRate);
        if (rate < 0)
            continue;
        const ParsedAmount amount = parseCents(line.amount, separator);
        // An amount that fails to parse adds 0, but the rate still gets an entry, so its VAT line
        // is still produced.
        itemsByRate[rate] += amount.status == ParsedAmount::Ok ? amount.cents : 0;
    }
    // Without a rated item nothing is rearranged, even when VAT lines exist.
    if (itemsByRate.empty())
        return false;

    // An empty item before the VAT lines goes, unless it is the one being worked on.
    while (!items.empty() && items.back().first.isEmpty() &&
           !(tracked && items.back().second == *tracked))
        items.pop_back();
    std::vector<std::pair<LineItem, int>> arranged = std::move(items);
    // std::map iterates rates in ascending order, so a 7 % VAT line always comes before a 19 %
    // one.
    for (const auto &[rate, base] : itemsByRate) {
        auto kept = vatLines.find(rate);
        std::pair<LineItem, int> vat =
            kept != vatLines.end() ? kept->second : std::pair<LineItem, int>{LineItem{}, -1};
        if (kept == vatLines.end()) {
            vat.first.text = vatLineCaption(rate, german);
            vat.first.details.vatFor = rateText(rate);
        }
        // Existing VAT lines keep their text, but their amount is always recomputed from the
        // rate's base.
        vat.first.amount = centsText(vatOf(base, rate)).replace(u'.', separator);
        arranged.push_back(vat);
    }
    std::vector<LineItem> result;
    result.reserve(arranged.size());
    int trackedTo = int(arranged.size()); // a line that is gone: the place after the lines
    for (int i = 0; i < int(arranged.size()); ++i) {
        result.push_back(arranged[std::size_t(i)].first);
        if (tracked && arranged[std::size_t(i)].second == *tracked)
            trackedTo = i;
    }
    // The original list without trailing empty lines is compared with the result. A change that
    // only drops trailing empties counts as none and leaves lines and tracked untouched.
    std::vector<LineItem> before = lines;
    while (!before.empty() && before.back().isEmpty())
        before.pop_back();
    if (result == before)
        return false;
    lines = std::move(result);
    if (tracked)
        *tracked = trackedTo;
    return true;
}

bool followVatLines(InvoiceFields &fields, QChar separator, bool german)
{
    std::vector<LineItem> lines = fields.lineItems();
    // Runs the list version with no tracked line, writing back only when something changed.
    if (!followVatLines(lines, separator, german))
        return false;
    fields.setLineItems(lines);
    return true;
}

bool isGermanStyle(const QString &styleSheet)
{
    // A case-insensitive substring test, so any name containing "deutsch" in any case counts as
    // German.
    return styleSheet.contains(QLatin1String("Deutsch"), Qt::CaseInsensitive);
}

VatLineBases vatLineBases(const InvoiceFields &fields, QChar separator)
{
    // The net amount includes items without a rate. VAT lines are left out of it.
    qint64 net = 0;
    std::map<qint64, qint64> itemsByRate;
    QStringList vatRates;
    for (const LineItem &line : fields.lineItems()) {
        if (isVatLine(line)) {
            vatRates.append(line.details.vatFor.trimmed());
            continue;
        }
        // Lines with neither text nor amount are skipped. Any other line whose amount status is
        // not Ok empties both results.
        if (line.text.isEmpty() && line.amount.isEmpty())
            continue;
        const ParsedAmount amount = parseCents(line.amount, separator);
        if (amount.status != ParsedAmount::Ok)
            return {};
        net += amount.cents;
        const qint64 rate = parseRate(line.details.vatRate);
        if (rate >= 0)
            itemsByRate[rate] += amount.cents;
    }
    if (vatRates.isEmpty())
        return {};
    const auto written = [separator](qint64 cents) {
        return centsText(cents).replace(u'.', separator);
    };
    QString bases = QStringLiteral("|");
    for (const QString &rate : vatRates) {
        // The base is found through the parsed rate but keyed by the rate as written. A VAT line
        // whose rate no item uses is left out, and two VAT lines of one rate appear twice.
        const auto items = itemsByRate.find(parseRate(rate));
        if (items != itemsByRate.end())
            bases += rate + u':' + written(items->second) + u'|';
    }
    // Example: items 100.00 at rate 19 and 50.00 without a rate, plus one VAT line "19", give net
    // "150.00" and bases "|19:100.00|" (with the separator).
    return {written(net), bases};
}

QString lineCentsByPlace(const InvoiceFields &fields, QChar separator)
{
    QString places = QStringLiteral("|");
    int place = 0;
    // Places count every line (items, VAT lines and empty lines alike), starting at 1.
    for (const LineItem &line : fields.lineItems()) {
        ++place;
        const ParsedAmount amount = parseCents(line.amount, separator);
        if (amount.status == ParsedAmount::Empty) {
            places += QString::number(place) + QStringLiteral(":0|");
            continue;
        }
        if (amount.status != ParsedAmount::Ok)
            return QString();
        places += QString::number(place) + u':' + QString::number(amount.cents) + u'|';
    }
    // An invoice with no lines at all gives an empty string rather than "|".
    return place == 0 ? QString() : places;
}

QString linesTotal(const InvoiceFields &fields, QChar separator)
{
    QStringList amounts;
    for (const LineItem &line : fields.lineItems())
        amounts.append(line.amount);
    // Every line's amount goes in, VAT lines included.
    return computeTotal(amounts, separator);
}

QString followedTotal(const QString &total, const QString &sumBefore, const QString &sumAfter)
{
    // The comparison is exact text. A total "100,0" does not follow a sum "100,00", while "100,00"
    // against sums "100,00" and "120,00" becomes "120,00".
    return total.isEmpty() || total == sumBefore ? sumAfter : total;
}

std::optional<TotalMismatch> totalMismatch(const InvoiceFields &fields, QChar separator)
{
    const QString total = fields.text(Field::I_Total);
    if (total.isEmpty())
        return std::nullopt;
    const QString sum = linesTotal(fields, separator);
    const ParsedAmount given = parseCents(total, separator);
    const ParsedAmount computed = parseCents(sum, separator);
    // When both parse, the cents are compared, so "100" and "100,00" agree. Otherwise only
    // identical text agrees.
    const bool agree = given.status == ParsedAmount::Ok && computed.status == ParsedAmount::Ok
                           ? given.cents == computed.cents
                           : total == sum;
    if (agree)
        return std::nullopt;
    return TotalMismatch{total, sum};
}

} // namespace tv
