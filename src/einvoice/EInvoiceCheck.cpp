/*
 * Checks the invoice fields against the rules of the chosen e-invoice profile and fills an
 * EInvoice from them. A single-use Review reads the customer, issuer, invoice details, line items,
 * VAT lines and e-invoice page in that order. It records each finding as a sentence for the user
 * while it fills m_invoice. Later steps depend on state left by earlier ones: the VAT treatment
 * settled first, the line sum and per-rate figures from readLines(), and whether every line could
 * be read. The result always carries the figures, but it carries the invoice only when no problem
 * was found.
 */
#include "einvoice/EInvoiceCheck.h"

#include "document/Cents.h"
#include "document/EmailAddress.h"
#include "document/Iban.h"
#include "document/InvoiceDate.h"
#include "document/LineSums.h"
#include "einvoice/Countries.h"
#include "einvoice/EInvoiceCodes.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace tv {
namespace {

// Removes every whitespace character, inner ones too, so "DE 123 456 789" becomes "DE123456789".
QString withoutBlanks(const QString &text)
{
    QString out = text;
    out.remove(QRegularExpression(QStringLiteral("\\s")));
    return out;
}

bool startsWithCountry(const QString &vatId)
{
    // Two capitals, then 2 to 12 digits, letters, +, * or points: "DE123456789" passes and
    // "123456789" fails. Callers pass the ID already blank-free and upper-cased.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9A-Za-z+*.]{2,12}$"));
    return form.match(vatId).hasMatch();
}

bool validBic(const QString &bic)
{
    // Six letters, two letters or digits, and an optional block of three, so 8 or 11 characters
    // pass and 10 fail. Callers upper-case the BIC first.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    return form.match(bic).hasMatch();
}

// The issue that a treatment without VAT has with an issuer or customer VAT ID, in the words
// of its sentences.
QString treatmentInvoice(const QString &treatment)
{
    // Any code other than AE and K reads as an export. Callers pass only AE, K or G, so G gets the
    // export wording.
    if (treatment == u"AE")
        return QStringLiteral("A reverse-charge invoice");
    if (treatment == u"K")
        return QStringLiteral("An intra-community supply");
    return QStringLiteral("An export invoice");
}

// Keeps references to the fields and their e-invoice data, so it must not outlive them. run()
// moves the review out, so each Review serves one check.
class Review
{
public:
    // The decimal separator is the first character of the locale's decimal point, or a point when
    // the locale gives none. Every amount, unit price and quantity-times-price check below parses
    // with it.
    Review(const InvoiceFields &fields, EInvoiceProfile profile, const QLocale &locale)
        : m_fields(fields), m_data(fields.eInvoice()), m_profile(profile), m_locale(locale),
          m_separator(locale.decimalPoint().isEmpty() ? QChar(u'.') : locale.decimalPoint().at(0))
    {
    }

    EInvoiceReview run();

private:
    QString text(Field field) const { return m_fields.text(field); }
    // E-invoice page texts are trimmed here, but main-page texts from text() are not, so callers
    // trim those themselves.
    QString eText(EInvoiceField field) const { return m_data.text(field).trimmed(); }
    void problem(const QString &sentence) { m_review.problems.append(sentence); }
    bool xrechnung() const { return m_profile == EInvoiceProfile::XRechnung; }

    void readCustomer();
    void readIssuer();
    void readInvoice();
    void readLines();
    void checkVat();
    void readEInvoicePage();
    QDate readPageDate(EInvoiceField field, const QString &name);

    const InvoiceFields &m_fields;
    const EInvoiceData &m_data;
    EInvoiceProfile m_profile;
    QLocale m_locale;
    QChar m_separator;
    EInvoiceReview m_review;
    EInvoice m_invoice;
    // The upper-cased VAT treatment code. It is set in run() before any read step, because they
    // all branch on it.
    QString m_treatment;
    // False when the treatment is not in vatTreatments(). readEInvoicePage() reports it once, and
    // readLines() then checks the lines as at standard rates.
    bool m_treatmentKnown = true;
    // Sum in cents of every readable line amount, VAT lines included. checkVat() compares it with
    // the total.
    qint64 m_linesSum = 0;
    // Cleared when a line amount or an item's rate cannot be read. checkVat() then skips every sum
    // comparison.
    bool m_linesRead = true;
    // Set by any readable negative amount, VAT lines included. It feeds the credit-note check.
    bool m_negativeLine = false;
    // The VAT lines: page line number and rate.
    struct VatLine
    {
        // The line's number on the page, counted from 1, as the messages show it.
        int item;
        // In the same unit as RateFigures::rate, so it can be matched against the per-rate
        // figures.
        qint64 rate;
        // The VAT the line states, in cents.
        qint64 amount;
    };
    std::vector<VatLine> m_vatLines;
};

EInvoiceReview Review::run()
{
    // An empty treatment takes the first code of vatTreatments(). Whether it is known is settled
    // once here, for all later steps.
    m_treatment = eText(EInvoiceField::VatTreatment).toUpper();
    if (m_treatment.isEmpty())
        m_treatment = QLatin1String(vatTreatments().front().code);
    m_treatmentKnown = findCode(vatTreatments(), m_treatment) != nullptr;

    // The order is required: checkVat() needs the figures and VAT lines of readLines(), and
    // readEInvoicePage() needs the gross and the buyer's e-mail.
    readCustomer();
    readIssuer();
    readInvoice();
    readLines();
    checkVat();
    readEInvoicePage();

    // The invoice is handed out only when no step found a problem. The figures go out either way,
    // so the page can show them.
    if (m_review.problems.isEmpty())
        m_review.invoice = m_invoice;
    return std::move(m_review);
}

void Review::readCustomer()
{
    EInvoiceParty &buyer = m_invoice.buyer;
    // Only the first name line is the name. Blank further lines are dropped.
    const QStringList names = m_fields.lines(Field::C_Name);
    buyer.name = names.value(0).trimmed();
    if (buyer.name.isEmpty())
        problem(QStringLiteral("The customer has no name (Customer page)."));
    // Further name lines (a department, "c/o") stand on the address before the street.
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (!names.at(i).trimmed().isEmpty())
            buyer.addressLines.append(names.at(i).trimmed());
    }
    for (const QString &line : m_fields.lines(Field::C_Street)) {
        if (!line.trimmed().isEmpty())
            buyer.addressLines.append(line.trimmed());
    }
    buyer.zip = text(Field::C_ZIP).trimmed();
    buyer.city = text(Field::C_City).trimmed();
    buyer.state = text(Field::C_State).trimmed();
    const QString country = text(Field::C_Country).trimmed();
    // An empty customer country is taken from the issuer in readIssuer(), so only a country that
    // is given but unknown counts as a problem here.
    if (!country.isEmpty()) {
        buyer.countryCode = countryCode(country);
        if (buyer.countryCode.isEmpty())
            problem(QStringLiteral("The customer's country \"%1\" is not a country.").arg(country));
    }
    buyer.email = eText(EInvoiceField::BuyerEmail);
    if (!buyer.email.isEmpty() && !isPlainEmailAddress(buyer.email))
        problem(QStringLiteral("The customer's e-mail \"%1\" is not a plain e-mail address "
                               "(E-Invoice page).")
                    .arg(buyer.email));
    // The ID is stored blank-free and upper-cased, but the message quotes it as typed.
    buyer.vatId = withoutBlanks(text(Field::C_ATU)).toUpper();
    if (!buyer.vatId.isEmpty() && !startsWithCountry(buyer.vatId))
        problem(QStringLiteral("The customer's VAT ID \"%1\" does not start with a country code "
                               "(Customer page).")
                    .arg(text(Field::C_ATU).trimmed()));
    // Only AE and K require the customer's VAT ID. G and the other treatments do not.
    if (buyer.vatId.isEmpty() && (m_treatment == u"AE" || m_treatment == u"K"))
        problem(treatmentInvoice(m_treatment) +
                QStringLiteral(" needs the customer's VAT ID (Customer page)."));
    if (xrechnung() && (buyer.city.isEmpty() || buyer.zip.isEmpty()))
        problem(QStringLiteral("An XRechnung needs the customer's city and ZIP code "
                               "(Customer page)."));
}

void Review::readIssuer()
{
    EInvoiceParty &seller = m_invoice.seller;
    const QStringList names = m_fields.lines(Field::Me_Name);
    seller.name = names.value(0).trimmed();
    if (seller.name.isEmpty())
        problem(QStringLiteral("The issuer has no name (Issuer page)."));
    // The second name line is the contact person. Without one, the issuer's name stands in, so the
    // contact is never empty when the name is given.
    seller.contact = names.value(1).trimmed();
    if (seller.contact.isEmpty())
        seller.contact = seller.name;
    for (const QString &line : m_fields.lines(Field::Me_Street)) {
        if (!line.trimmed().isEmpty())
            seller.addressLines.append(line.trimmed());
    }
    seller.zip = text(Field::Me_ZIP).trimmed();
    seller.city = text(Field::Me_City).trimmed();
    seller.state = text(Field::Me_State).trimmed();
    seller.phone = text(Field::Me_Phone).trimmed();
    seller.email = text(Field::Me_Email).trimmed();
    const QString country = text(Field::Me_Country).trimmed();
    if (country.isEmpty()) {
        problem(QStringLiteral("The issuer's country is empty (Issuer page)."));
    } else {
        seller.countryCode = countryCode(country);
        if (seller.countryCode.isEmpty())
            problem(QStringLiteral("The issuer's country \"%1\" is not a country.").arg(country));
    }
    // An empty customer country is the issuer's.
    if (text(Field::C_Country).trimmed().isEmpty())
        m_invoice.buyer.countryCode = seller.countryCode;

    seller.vatId = withoutBlanks(text(Field::Me_ATU)).toUpper();
    seller.taxNumber = eText(EInvoiceField::SellerTaxNumber);
    if (!seller.vatId.isEmpty() && !startsWithCountry(seller.vatId))
        problem(QStringLiteral("The issuer's VAT ID \"%1\" does not start with a country code "
                               "(Issuer page).")
                    .arg(text(Field::Me_ATU).trimmed()));
    // AE, K and G require the issuer's VAT ID. Any other treatment but O accepts either a VAT ID
    // or a tax number, and O needs neither.
    if (m_treatment == u"AE" || m_treatment == u"K" || m_treatment == u"G") {
        if (seller.vatId.isEmpty())
            problem(treatmentInvoice(m_treatment) +
                    QStringLiteral(" needs the issuer's VAT ID (Issuer page)."));
    } else if (m_treatment != u"O" && seller.vatId.isEmpty() && seller.taxNumber.isEmpty()) {
        problem(QStringLiteral(
            "The issuer needs a VAT ID (Issuer page) or a tax number (E-Invoice page)."));
    }

    // normalIban()'s result is both stored and checked. The message quotes the IBAN as typed.
    m_invoice.iban = normalIban(text(Field::Me_IBAN));
    m_invoice.bic = withoutBlanks(text(Field::Me_BIC)).toUpper();
    if (!m_invoice.iban.isEmpty() && !isValidIban(m_invoice.iban))
        problem(QStringLiteral("The IBAN \"%1\" is not valid (Issuer page).")
                    .arg(text(Field::Me_IBAN).trimmed()));
    if (!m_invoice.bic.isEmpty() && !validBic(m_invoice.bic))
        problem(QStringLiteral("The BIC \"%1\" is not valid (Issuer page).")
                    .arg(text(Field::Me_BIC).trimmed()));
    // XRechnung adds the issuer's city, ZIP, phone, e-mail and IBAN on top of the EN 16931 checks.
    if (xrechnung()) {
        if (seller.city.isEmpty() || seller.zip.isEmpty())
            problem(QStringLiteral("An XRechnung needs the issuer's city and ZIP code "
                                   "(Issuer page)."));
        if (seller.phone.isEmpty())
            problem(QStringLiteral("An XRechnung needs the issuer's phone number (Issuer page)."));
        if (seller.email.isEmpty())
            problem(QStringLiteral("An XRechnung needs the issuer's e-mail (Issuer page)."));
        if (m_invoice.iban.isEmpty())
            problem(QStringLiteral("An XRechnung needs the IBAN for the payment (Issuer page)."));
    }
}

void Review::readInvoice()
{
    m_invoice.number = text(Field::I_InvoiceNumber).trimmed();
    if (m_invoice.number.isEmpty())
        problem(QStringLiteral("The invoice has no number (Invoice Details page)."));

    const QString dateText = text(Field::I_InvoiceDate).trimmed();
    // The locale decides the order of day, month and year. For a two-digit year the reader
    // supplies the suggested full form that the message shows.
    const DateReading date = readInvoiceDate(dateText, m_locale);
    switch (date.status) {
    case DateReading::Ok:
        m_invoice.issueDate = date.date;
        break;
    case DateReading::Empty:
        problem(QStringLiteral("The invoice has no date (Invoice Details page)."));
        break;
    case DateReading::TwoDigitYear:
        problem(QStringLiteral("The date \"%1\" has a two-digit year: write %2.")
                    .arg(dateText, date.suggestion));
        break;
    case DateReading::NotADate:
        problem(
            QStringLiteral("The date \"%1\" is not a date (Invoice Details page).").arg(dateText));
        break;
    }

    const QString currency = text(Field::I_Currency).trimmed();
    // The code is looked up before the empty test. An empty field then gives one message, the
    // missing currency, and not a second "not a currency" message.
    m_invoice.currency = currencyCode(currency);
    if (currency.isEmpty())
        problem(QStringLiteral("The invoice has no currency (Invoice Details page)."));
    else if (m_invoice.currency.isEmpty())
        problem(QStringLiteral("The currency \"%1\" is not a currency: write its code, e.g. EUR.")
                    .arg(currency));

    m_invoice.note = text(Field::I_Subject).trimmed();
    m_invoice.paymentTerms = text(Field::I_PleasePayHere).trimmed();
}

void Review::readLines()
{
    // An unknown treatment is refused on its own; the lines are checked as at standard rates.
    const bool standard = m_treatment == u"S" || !m_treatmentKnown;
    // Item sums keyed by rate. The ordered map makes the figures come out by rising rate, as
    // EInvoiceFigures expects.
    std::map<qint64, qint64> itemsByRate;
    // Counts lines that have text or an amount, VAT lines included. Zero means the invoice has no
    // line items.
    int stored = 0;
    const int lineCount = m_fields.lineCount();
    for (int item = 1; item <= lineCount; ++item) {
        const LineItem lineItem = m_fields.lineItem(item);
        const QString &itemText = lineItem.text;
        const QString &amountText = lineItem.amount;
        // A line with neither text nor amount is blank and skipped entirely, whatever its details
        // hold.
        if (itemText.isEmpty() && amountText.isEmpty())
            continue;
        ++stored;
        const LineDetails &line = lineItem.details;
        const QString name = QStringLiteral("Line %1").arg(item);

        // Every readable amount, from an item or a VAT line, adds to m_linesSum. For example,
        // items of 10000 and 5000 cents and a VAT line of 2850 give 17850.
        const ParsedAmount amount = parseCents(amountText, m_separator);
        switch (amount.status) {
        case ParsedAmount::Ok:
            m_linesSum += amount.cents;
            m_negativeLine = m_negativeLine || amount.cents < 0;
            break;
        case ParsedAmount::Empty:
            problem(name + QStringLiteral(" has no amount."));
            m_linesRead = false;
            break;
        case ParsedAmount::NotAnAmount:
            problem(name + QStringLiteral("'s amount \"%1\" is not an amount.").arg(amountText));
            m_linesRead = false;
            break;
        case ParsedAmount::TooManyDecimals:
            problem(name +
                    QStringLiteral("'s amount \"%1\" has more than two decimals.").arg(amountText));
            m_linesRead = false;
            break;
        }

        const QString vatFor = line.vatFor.trimmed();
        const QString vatRate = line.vatRate.trimmed();
        // A line with a VAT-for rate is a VAT line, not an item. It never becomes an EInvoiceItem
        // and is kept only for checkVat().
        if (!vatFor.isEmpty()) {
            if (!vatRate.isEmpty())
                problem(name + QStringLiteral(" has both a VAT rate and a VAT amount."));
            const qint64 rate = parseRate(vatFor);
            // With a known treatment other than S, any VAT line is refused. Otherwise an
            // unreadable rate is reported, and only a line with a readable amount is kept.
            if (!standard && m_treatmentKnown)
                problem(name + QStringLiteral(" holds VAT, but the invoice is without VAT."));
            else if (rate < 0)
                problem(name + QStringLiteral("'s VAT rate \"%1\" is not a rate.").arg(vatFor));
            else if (amount.status == ParsedAmount::Ok)
                m_vatLines.push_back({item, rate, amount.cents});
            continue;
        }

        EInvoiceItem entry;
        entry.text = itemText.trimmed();
        entry.amount = amount.cents;
        if (entry.text.isEmpty())
            problem(name + QStringLiteral(" has no text."));
        // With S, or an unknown treatment, every item needs a readable rate above 0. A rate of 0
        // is refused, pointing to a treatment without VAT. An unreadable rate also stops the sum
        // comparisons.
        if (standard) {
            entry.rate = parseRate(vatRate);
            if (vatRate.isEmpty())
                problem(name + QStringLiteral(" has no VAT rate (E-Invoice page)."));
            else if (entry.rate < 0)
                problem(name + QStringLiteral("'s VAT rate \"%1\" is not a rate.").arg(vatRate));
            if (entry.rate < 0)
                m_linesRead = false;
            else if (entry.rate == 0)
                problem(name + QStringLiteral(" has a VAT rate of 0 %: choose the VAT treatment "
                                              "that applies (E-Invoice page)."));
        } else if (m_treatmentKnown && !vatRate.isEmpty() && parseRate(vatRate) != 0) {
            problem(name +
                    QStringLiteral(" has a VAT rate of %1 %, but the invoice is without VAT.")
                        .arg(vatRate));
        }

        // Digits with an optional point and decimals: "2" and "1.5" pass, while "1,5" and "-1" do
        // not.
        static const QRegularExpression quantityForm(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
        static const QRegularExpression unitForm(QStringLiteral("^[A-Z0-9]{2,3}$"));
        entry.quantity = line.quantity.trimmed();
        entry.unit = line.unit.trimmed();
        // A digit other than 0 makes the number above 0; the check runs for every line at
        // each key, so no expression is compiled for it.
        const auto nonZero = [](QChar c) { return c >= u'1' && c <= u'9'; };
        // Together with nonZero this refuses "0" and "0.00" but lets "0.5" pass.
        if (!entry.quantity.isEmpty() &&
            (!quantityForm.match(entry.quantity).hasMatch() ||
             std::none_of(entry.quantity.cbegin(), entry.quantity.cend(), nonZero)))
            problem(
                name +
                QStringLiteral("'s quantity \"%1\" is not a number above 0.").arg(entry.quantity));
        if (!entry.unit.isEmpty() && !unitForm.match(entry.unit).hasMatch())
            problem(name + QStringLiteral("'s unit \"%1\" is not a unit code such as HUR or C62.")
                               .arg(entry.unit));
        // unitPriceText() gives the price in point form. A negative or unreadable price, or a
        // price without a quantity, leaves entry.unitPrice empty.
        if (!line.unitPrice.trimmed().isEmpty()) {
            const std::optional<QString> price = unitPriceText(line.unitPrice, m_separator);
            if (!price || price->startsWith(u'-'))
                problem(name + QStringLiteral("'s unit price \"%1\" is not a price.")
                                   .arg(line.unitPrice.trimmed()));
            else if (entry.quantity.isEmpty())
                problem(name + QStringLiteral(" has a unit price but no quantity."));
            else
                entry.unitPrice = *price;
            // The product is compared only once the price was accepted and the amount read. For
            // example, quantity "3" at a unit price of 12.50 computes 3750 cents, and an amount of
            // 3700 is reported.
            const std::optional<qint64> computed =
                lineAmountCents(entry.quantity, line.unitPrice, m_separator);
            if (!entry.unitPrice.isEmpty() && computed && amount.status == ParsedAmount::Ok &&
                *computed != amount.cents)
                problem(name + QStringLiteral("'s amount %1 is not its quantity times its unit "
                                              "price, %2.")
                                   .arg(localeCents(amount.cents, m_locale),
                                        localeCents(*computed, m_locale)));
        }
        entry.description = line.description.trimmed();

        // Only items with a readable amount and rate enter the rate sums and the net. The item is
        // stored in any case, since the invoice goes out only without problems.
        if (amount.status == ParsedAmount::Ok && entry.rate >= 0) {
            itemsByRate[entry.rate] += amount.cents;
            m_review.figures.net += amount.cents;
        }
        m_invoice.items.push_back(entry);
    }
    if (stored == 0)
        problem(QStringLiteral("The invoice has no line items (Invoice Details page)."));

    // VAT is computed only with S or an unknown treatment. Otherwise every rate, all of them 0,
    // carries 0 VAT. The net excludes VAT lines, and the gross is the net plus the computed VAT.
    for (const auto &[rate, items] : itemsByRate) {
        const qint64 vat = standard ? vatOf(items, rate) : 0;
        m_review.figures.rates.push_back({rate, items, vat});
        m_review.figures.vat += vat;
    }
    m_review.figures.gross = m_review.figures.net + m_review.figures.vat;
    // m_invoice receives a copy of the figures here. checkVat() and readEInvoicePage() read
    // m_review.figures.
    m_invoice.figures = m_review.figures;
}

void Review::checkVat()
{
    // A line that cannot be read has said so; comparing sums without it would only add noise.
    if (!m_linesRead) {
        // A missing total needs no line to be judged, so it is still reported.
        if (text(Field::I_Total).trimmed().isEmpty())
            problem(QStringLiteral("The invoice has no total (Invoice Details page)."));
        return;
    }
    const auto rateFigures = [this](qint64 rate) -> const RateFigures * {
        for (const RateFigures &figures : m_review.figures.rates) {
            if (figures.rate == rate)
                return &figures;
        }
        return nullptr;
    };
    std::map<qint64, int> lineOfRate;
    for (const VatLine &line : m_vatLines) {
        const QString rate = localeRate(line.rate, m_locale);
        // emplace keeps the first line for each rate. A second line at the same rate is reported
        // against the first and not compared.
        const auto [earlier, first] = lineOfRate.emplace(line.rate, line.item);
        if (!first) {
            problem(QStringLiteral("Lines %1 and %2 both hold the VAT of %3 %.")
                        .arg(earlier->second)
                        .arg(line.item)
                        .arg(rate));
            continue;
        }
        const RateFigures *figures = rateFigures(line.rate);
        if (!figures) {
            problem(QStringLiteral("Line %1 holds the VAT of %2 %, but no item is at %2 %.")
                        .arg(line.item)
                        .arg(rate));
            continue;
        }
        // A VAT line must hold the computed VAT of its rate exactly, to the cent.
        if (line.amount != figures->vat)
            problem(QStringLiteral("Line %1 (VAT %2 %) holds %3; %2 % of %4 is %5.")
                        .arg(line.item)
                        .arg(rate, localeCents(line.amount, m_locale),
                             localeCents(figures->items, m_locale),
                             localeCents(figures->vat, m_locale)));
    }
    for (const RateFigures &figures : m_review.figures.rates) {
        // Every rate with non-zero VAT needs its own VAT line. A rate whose VAT is 0 needs none.
        if (figures.vat != 0 && lineOfRate.count(figures.rate) == 0)
            problem(
                QStringLiteral("The VAT of %1 % (%2) is not on the invoice: add a line for it.")
                    .arg(localeRate(figures.rate, m_locale), localeCents(figures.vat, m_locale)));
    }

    // The total is compared with the sum of all lines, VAT lines included, so it must be the gross
    // as written on the page.
    const QString totalText = text(Field::I_Total);
    const ParsedAmount total = parseCents(totalText, m_separator);
    switch (total.status) {
    case ParsedAmount::Ok:
        if (total.cents != m_linesSum)
            problem(
                QStringLiteral("The total %1 is not the sum of the lines, %2.")
                    .arg(localeCents(total.cents, m_locale), localeCents(m_linesSum, m_locale)));
        break;
    case ParsedAmount::Empty:
        problem(QStringLiteral("The invoice has no total (Invoice Details page)."));
        break;
    case ParsedAmount::NotAnAmount:
    case ParsedAmount::TooManyDecimals:
        problem(QStringLiteral("The total \"%1\" is not an amount.").arg(totalText));
        break;
    }
}

QDate Review::readPageDate(EInvoiceField field, const QString &name)
{
    const QString value = eText(field);
    // An empty field gives an invalid date and no problem. A non-empty field must be in ISO
    // year-month-day form, and any other form is reported and returns an invalid date.
    if (value.isEmpty())
        return {};
    const QDate date = QDate::fromString(value, Qt::ISODate);
    if (!date.isValid())
        problem(QStringLiteral("The %1 \"%2\" is not a date (E-Invoice page).").arg(name, value));
    return date;
}

void Review::readEInvoicePage()
{
    // An empty type takes the first code of documentTypes() before the check.
    m_invoice.typeCode = eText(EInvoiceField::Type);
    if (m_invoice.typeCode.isEmpty())
        m_invoice.typeCode = QLatin1String(documentTypes().front().code);
    if (!findCode(documentTypes(), m_invoice.typeCode))
        problem(QStringLiteral("The type \"%1\" is not one of %2.")
                    .arg(m_invoice.typeCode, codesInWords(documentTypes())));
    // Negative figures on a credit note would turn the money's direction round once more.
    const ParsedAmount total = parseCents(text(Field::I_Total), m_separator);
    // Type 381, which the messages call a credit note, is refused with any negative line or with a
    // readable negative total.
    if (m_invoice.typeCode == u"381" &&
        (m_negativeLine || (total.status == ParsedAmount::Ok && total.cents < 0)))
        problem(QStringLiteral("A credit note states its amounts as positive figures; its type "
                               "already says that the money goes to the customer."));
    // The unknown-treatment refusal is made only here, although the earlier steps already adjusted
    // their checks to it.
    if (!m_treatmentKnown)
        problem(QStringLiteral("The VAT treatment \"%1\" is not one of %2.")
                    .arg(m_treatment, codesInWords(vatTreatments())));
    // The one treatment code becomes the category of every item.
    m_invoice.category = m_treatment;
    m_invoice.exemptionReason = eText(EInvoiceField::ExemptionReason);
    // The note the printed page gives, in its language, rather than the bare code.
    const bool german = isGermanStyle(text(Field::O_Style));
    // A typed reason always wins. Only AE and K get a default, and E must have one typed.
    if (m_invoice.exemptionReason.isEmpty() && m_treatment == u"AE")
        m_invoice.exemptionReason =
            german ? QStringLiteral("Steuerschuldnerschaft des Leistungsempf\u00E4ngers")
                   : QStringLiteral("Reverse charge: the recipient is liable for the VAT");
    if (m_invoice.exemptionReason.isEmpty() && m_treatment == u"K")
        m_invoice.exemptionReason =
            german ? QStringLiteral("Steuerfreie innergemeinschaftliche Lieferung")
                   : QStringLiteral("Tax-exempt intra-community supply");
    if (m_treatment == u"E" && m_invoice.exemptionReason.isEmpty())
        problem(QStringLiteral("A VAT-exempt invoice needs the reason for the exemption "
                               "(E-Invoice page)."));

    m_invoice.dueDate = readPageDate(EInvoiceField::DueDate, QStringLiteral("due date"));
    m_invoice.deliveryDate =
        readPageDate(EInvoiceField::DeliveryDate, QStringLiteral("delivery date"));
    m_invoice.periodStart =
        readPageDate(EInvoiceField::PeriodStart, QStringLiteral("start of the service period"));
    m_invoice.periodEnd =
        readPageDate(EInvoiceField::PeriodEnd, QStringLiteral("end of the service period"));
    // The period's order is checked only when both ends parse.
    if (m_invoice.periodStart.isValid() && m_invoice.periodEnd.isValid() &&
        m_invoice.periodEnd < m_invoice.periodStart)
        problem(QStringLiteral("The service period ends before it starts."));
    // This uses the raw period texts, so an unreadable period still counts as given and is
    // reported only as not a date.
    if (m_treatment == u"K" && !m_invoice.deliveryDate.isValid() &&
        eText(EInvoiceField::PeriodStart).isEmpty() && eText(EInvoiceField::PeriodEnd).isEmpty())
        problem(QStringLiteral("An intra-community supply needs the delivery date or the service "
                               "period (E-Invoice page)."));

    m_invoice.buyerReference = eText(EInvoiceField::BuyerReference);
    m_invoice.orderReference = eText(EInvoiceField::OrderReference);
    m_invoice.precedingInvoice = eText(EInvoiceField::PrecedingInvoice);
    if (m_invoice.typeCode == u"384" && m_invoice.precedingInvoice.isEmpty())
        problem(QStringLiteral("A corrected invoice needs the number of the invoice it corrects "
                               "(E-Invoice page)."));
    if (m_invoice.typeCode == u"381" && m_invoice.precedingInvoice.isEmpty())
        problem(QStringLiteral("A credit note needs the number of the invoice it credits "
                               "(E-Invoice page)."));
    m_invoice.precedingDate =
        readPageDate(EInvoiceField::PrecedingDate, QStringLiteral("date of the preceding invoice"));
    // A positive gross needs a way to pay: a due-date text, even an unreadable one, or the payment
    // text.
    if (m_review.figures.gross > 0 && eText(EInvoiceField::DueDate).isEmpty() &&
        m_invoice.paymentTerms.isEmpty())
        problem(QStringLiteral("A positive amount due needs a due date (E-Invoice page) or a "
                               "payment text (Invoice Details page)."));
    // XRechnung also needs the buyer reference and the customer's e-mail.
    if (xrechnung()) {
        if (m_invoice.buyerReference.isEmpty())
            problem(QStringLiteral("An XRechnung needs the buyer reference, for public buyers the "
                                   "Leitweg-ID (E-Invoice page)."));
        if (m_invoice.buyer.email.isEmpty())
            problem(QStringLiteral("An XRechnung needs the customer's e-mail (E-Invoice page)."));
    }
}

} // namespace

EInvoiceReview reviewEInvoice(const InvoiceFields &fields, EInvoiceProfile profile,
                              const QLocale &locale)
{
    // A fresh Review for each call, so no state carries over between checks.
    return Review(fields, profile, locale).run();
}

} // namespace tv
