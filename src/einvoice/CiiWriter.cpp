/*
 * Turns an EInvoice into Cross Industry Invoice XML with QXmlStreamWriter, writing into a
 * QByteArray the caller owns. The Cii class wraps the stream writer in small helpers that pass
 * every text through checked(), so one character XML cannot carry marks the whole output as
 * failed. write() emits everything in one pass: the context with the profile's guideline ID, the
 * invoice header, the line items, then the agreement, delivery and settlement blocks. writeCii
 * turns any failure into an empty array. eInvoiceXml runs reviewEInvoice first and writes only
 * when the review yields an invoice.
 */
#include "einvoice/CiiWriter.h"

#include "document/Cents.h"
#include "einvoice/EInvoiceCheck.h"
#include "einvoice/EInvoiceCodes.h"
#include "xml/XmlMarkup.h"

#include <QXmlStreamWriter>

namespace tv {
namespace {

// These are the namespaces the elements are written in. write() declares rsm, ram and udt on the
// root, and declares qdt only where a preceding invoice's date needs it.
const QString rsm = QStringLiteral("urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");
const QString ram = QStringLiteral(
    "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100");
const QString udt = QStringLiteral("urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100");
const QString qdt = QStringLiteral("urn:un:unece:uncefact:data:standard:QualifiedDataType:100");

// The VATEX code of a treatment whose reason is fixed by the treatment itself; else empty.
QString exemptionCode(const QString &category)
{
    // A category not found among the VAT treatments gives an empty text, which optional() then
    // leaves out as ExemptionReasonCode.
    const EInvoiceCode *treatment = findCode(vatTreatments(), category);
    return treatment ? QString::fromLatin1(treatment->exemptionCode) : QString();
}

// m_unwritable is never reset, so a second write() on the same object would still report an
// earlier failure.
class Cii
{
public:
    explicit Cii(QByteArray *out) : m_xml(out) { m_xml.setAutoFormatting(true); }

    void write(const EInvoice &invoice, EInvoiceProfile profile);
    // Whether a text held a character XML cannot carry. QXmlStreamWriter drops such a
    // character, or writes half of one, and says so by its error state, but not for every
    // one (U+FFFE passes silently): the texts are checked here too.
    bool failed() const { return m_unwritable || m_xml.hasError(); }

private:
    void start(const QString &ns, const QString &name) { m_xml.writeStartElement(ns, name); }
    void end() { m_xml.writeEndElement(); }
    // Returns its argument unchanged so it can wrap a text inline. An unwritable text is still
    // handed to the writer, and only the flag records it.
    const QString &checked(const QString &text)
    {
        if (!xmlmarkup::isWritable(text))
            m_unwritable = true;
        return text;
    }
    void characters(const QString &text) { m_xml.writeCharacters(checked(text)); }
    void attribute(const QString &name, const QString &value)
    {
        m_xml.writeAttribute(name, checked(value));
    }
    // Every plain text element goes in the ram namespace. Elements in rsm or udt, or with an
    // attribute, are opened by hand instead.
    void element(const QString &name, const QString &value)
    {
        m_xml.writeTextElement(ram, name, checked(value));
    }
    // Leaves an empty value out entirely. element() writes the element even when empty, as for
    // Name or CountryID.
    void optional(const QString &name, const QString &value)
    {
        if (!value.isEmpty())
            element(name, value);
    }
    // Writes name, then DateTimeString with format code 102 and the date as four-digit year, month
    // and day without separators. ns picks the inner element's namespace and defaults to udt.
    void date(const QString &name, const QDate &value, const QString &ns = QString())
    {
        start(ram, name);
        m_xml.writeStartElement(ns.isEmpty() ? udt : ns, QStringLiteral("DateTimeString"));
        attribute(QStringLiteral("format"), QStringLiteral("102"));
        characters(value.toString(QStringLiteral("yyyyMMdd")));
        end();
        end();
    }
    void amount(const QString &name, qint64 cents) { element(name, centsText(cents)); }

    void party(const QString &name, const EInvoiceParty &party, bool seller, bool withVatId);
    void lineItem(int number, const EInvoiceItem &item, const QString &category);
    void tax(const QString &category, const QString &reason, qint64 rate, bool withRate,
             const qint64 *basis, const qint64 *vat);

    QXmlStreamWriter m_xml;
    bool m_unwritable = false;
};

void Cii::party(const QString &name, const EInvoiceParty &party, bool seller, bool withVatId)
{
    start(ram, name);
    // Without a VAT ID the tax number is what identifies the seller (BT-29), as the rules
    // ask for one of the two.
    if (seller && party.vatId.isEmpty() && !party.taxNumber.isEmpty())
        element(QStringLiteral("ID"), party.taxNumber);
    element(QStringLiteral("Name"), party.name);
    // The contact block is written for the seller only, and only when at least one of contact
    // name, phone or email is set, so no empty DefinedTradeContact appears.
    if (seller && (!party.phone.isEmpty() || !party.email.isEmpty() || !party.contact.isEmpty())) {
        start(ram, QStringLiteral("DefinedTradeContact"));
        optional(QStringLiteral("PersonName"), party.contact);
        if (!party.phone.isEmpty()) {
            start(ram, QStringLiteral("TelephoneUniversalCommunication"));
            element(QStringLiteral("CompleteNumber"), party.phone);
            end();
        }
        if (!party.email.isEmpty()) {
            start(ram, QStringLiteral("EmailURIUniversalCommunication"));
            element(QStringLiteral("URIID"), party.email);
            end();
        }
        end();
    }
    start(ram, QStringLiteral("PostalTradeAddress"));
    optional(QStringLiteral("PostcodeCode"), party.zip);
    // Three address lines: what does not fit goes into the third.
    const QStringList lines = party.addressLines;
    // QStringList::value gives an empty text past the end, so missing lines are skipped. With four
    // lines a, b, c and d, LineThree gets "c, d".
    optional(QStringLiteral("LineOne"), lines.value(0));
    optional(QStringLiteral("LineTwo"), lines.value(1));
    optional(QStringLiteral("LineThree"), lines.mid(2).join(QStringLiteral(", ")));
    optional(QStringLiteral("CityName"), party.city);
    // CountryID is written even when empty, unlike the other address parts.
    element(QStringLiteral("CountryID"), party.countryCode);
    optional(QStringLiteral("CountrySubDivisionName"), party.state);
    end();
    // The email also goes here as the party's electronic address with scheme EM, for buyer and
    // seller alike, besides the seller's contact block.
    if (!party.email.isEmpty()) {
        start(ram, QStringLiteral("URIUniversalCommunication"));
        m_xml.writeStartElement(ram, QStringLiteral("URIID"));
        attribute(QStringLiteral("schemeID"), QStringLiteral("EM"));
        characters(party.email);
        end();
        end();
    }
    const auto registration = [this](const QString &scheme, const QString &id) {
        start(ram, QStringLiteral("SpecifiedTaxRegistration"));
        m_xml.writeStartElement(ram, QStringLiteral("ID"));
        attribute(QStringLiteral("schemeID"), scheme);
        characters(id);
        end();
        end();
    };
    // The VAT ID is registered as VA unless the category is O. The seller's tax number is
    // registered as FC whenever set, so a seller without a VAT ID carries it both as ID and here.
    if (withVatId && !party.vatId.isEmpty())
        registration(QStringLiteral("VA"), party.vatId);
    if (seller && !party.taxNumber.isEmpty())
        registration(QStringLiteral("FC"), party.taxNumber);
    end();
}

void Cii::lineItem(int number, const EInvoiceItem &item, const QString &category)
{
    start(ram, QStringLiteral("IncludedSupplyChainTradeLineItem"));
    start(ram, QStringLiteral("AssociatedDocumentLineDocument"));
    element(QStringLiteral("LineID"), QString::number(number));
    end();
    start(ram, QStringLiteral("SpecifiedTradeProduct"));
    element(QStringLiteral("Name"), item.text);
    optional(QStringLiteral("Description"), item.description);
    end();

    // An empty quantity counts as 1 and an empty unit as C62. The same unit is used for the price
    // basis and the billed quantity.
    const QString quantity = item.quantity.isEmpty() ? QStringLiteral("1") : item.quantity;
    const QString unit = item.unit.isEmpty() ? QStringLiteral("C62") : item.unit;
    start(ram, QStringLiteral("SpecifiedLineTradeAgreement"));
    start(ram, QStringLiteral("NetPriceProductTradePrice"));
    if (!item.unitPrice.isEmpty()) {
        // The price of one unit as the line computes its amount from it.
        element(QStringLiteral("ChargeAmount"), item.unitPrice);
        m_xml.writeStartElement(ram, QStringLiteral("BasisQuantity"));
        attribute(QStringLiteral("unitCode"), unit);
        characters(QStringLiteral("1"));
        end();
    } else {
        // The line's amount is the price of its whole quantity, so that price times quantity
        // gives the amount to the cent without a division.
        amount(QStringLiteral("ChargeAmount"), item.amount < 0 ? -item.amount : item.amount);
        m_xml.writeStartElement(ram, QStringLiteral("BasisQuantity"));
        attribute(QStringLiteral("unitCode"), unit);
        characters(quantity);
        end();
    }
    end();
    end();
    start(ram, QStringLiteral("SpecifiedLineTradeDelivery"));
    m_xml.writeStartElement(ram, QStringLiteral("BilledQuantity"));
    attribute(QStringLiteral("unitCode"), unit);
    // A negative amount shows as a negative billed quantity against a positive price. With amount
    // -1500 cents, quantity 3 and no unit price, ChargeAmount is written from 1500 per
    // BasisQuantity 3, BilledQuantity is -3, and LineTotalAmount comes from -1500.
    characters(item.amount < 0 ? u'-' + quantity : quantity);
    end();
    end();
    start(ram, QStringLiteral("SpecifiedLineTradeSettlement"));
    start(ram, QStringLiteral("ApplicableTradeTax"));
    element(QStringLiteral("TypeCode"), QStringLiteral("VAT"));
    element(QStringLiteral("CategoryCode"), category);
    // Category O carries no rate, here as in the header's tax breakdown.
    if (category != u"O")
        element(QStringLiteral("RateApplicablePercent"), rateText(item.rate));
    end();
    start(ram, QStringLiteral("SpecifiedTradeSettlementLineMonetarySummation"));
    amount(QStringLiteral("LineTotalAmount"), item.amount);
    end();
    end();
    end();
}

void Cii::write(const EInvoice &invoice, EInvoiceProfile profile)
{
    // Declaring the namespaces before the root element puts them on the root, so every later
    // element uses these prefixes.
    m_xml.writeStartDocument();
    m_xml.writeNamespace(rsm, QStringLiteral("rsm"));
    m_xml.writeNamespace(ram, QStringLiteral("ram"));
    m_xml.writeNamespace(udt, QStringLiteral("udt"));
    start(rsm, QStringLiteral("CrossIndustryInvoice"));

    start(rsm, QStringLiteral("ExchangedDocumentContext"));
    start(ram, QStringLiteral("GuidelineSpecifiedDocumentContextParameter"));
    element(QStringLiteral("ID"), guidelineId(profile));
    end();
    end();

    start(rsm, QStringLiteral("ExchangedDocument"));
    element(QStringLiteral("ID"), invoice.number);
    element(QStringLiteral("TypeCode"), invoice.typeCode);
    date(QStringLiteral("IssueDateTime"), invoice.issueDate);
    if (!invoice.note.isEmpty()) {
        start(ram, QStringLiteral("IncludedNote"));
        element(QStringLiteral("Content"), invoice.note);
        end();
    }
    end();

    start(rsm, QStringLiteral("SupplyChainTradeTransaction"));
    // Line IDs count from 1 in the order of invoice.items, and every line gets the invoice's
    // single category.
    int number = 0;
    for (const EInvoiceItem &item : invoice.items)
        lineItem(++number, item, invoice.category);

    // Category O leaves out both parties' VAT IDs as well as every rate.
    const bool withVatIds = invoice.category != u"O";
    start(ram, QStringLiteral("ApplicableHeaderTradeAgreement"));
    optional(QStringLiteral("BuyerReference"), invoice.buyerReference);
    party(QStringLiteral("SellerTradeParty"), invoice.seller, true, withVatIds);
    party(QStringLiteral("BuyerTradeParty"), invoice.buyer, false, withVatIds);
    if (!invoice.orderReference.isEmpty()) {
        start(ram, QStringLiteral("BuyerOrderReferencedDocument"));
        element(QStringLiteral("IssuerAssignedID"), invoice.orderReference);
        end();
    }
    end();

    start(ram, QStringLiteral("ApplicableHeaderTradeDelivery"));
    if (invoice.category == u"K") {
        // An intra-community supply names the country it goes to.
        start(ram, QStringLiteral("ShipToTradeParty"));
        start(ram, QStringLiteral("PostalTradeAddress"));
        element(QStringLiteral("CountryID"), invoice.buyer.countryCode);
        end();
        end();
    }
    if (invoice.deliveryDate.isValid()) {
        start(ram, QStringLiteral("ActualDeliverySupplyChainEvent"));
        date(QStringLiteral("OccurrenceDateTime"), invoice.deliveryDate);
        end();
    }
    end();

    start(ram, QStringLiteral("ApplicableHeaderTradeSettlement"));
    element(QStringLiteral("InvoiceCurrencyCode"), invoice.currency);
    // Payment means with code 58 are written only when an IBAN is set, and the BIC is optional
    // within them.
    if (!invoice.iban.isEmpty()) {
        start(ram, QStringLiteral("SpecifiedTradeSettlementPaymentMeans"));
        element(QStringLiteral("TypeCode"), QStringLiteral("58"));
        start(ram, QStringLiteral("PayeePartyCreditorFinancialAccount"));
        element(QStringLiteral("IBANID"), invoice.iban);
        end();
        if (!invoice.bic.isEmpty()) {
            start(ram, QStringLiteral("PayeeSpecifiedCreditorFinancialInstitution"));
            element(QStringLiteral("BICID"), invoice.bic);
            end();
        }
        end();
    }
    // Writes one tax breakdown per entry in figures.rates. For any category but S, the reason is
    // the typed exemption reason, or the treatment's code when none was typed. The code also
    // follows separately after the category when the treatment has one.
    for (const RateFigures &rate : invoice.figures.rates) {
        start(ram, QStringLiteral("ApplicableTradeTax"));
        amount(QStringLiteral("CalculatedAmount"), rate.vat);
        element(QStringLiteral("TypeCode"), QStringLiteral("VAT"));
        if (invoice.category != u"S")
            element(QStringLiteral("ExemptionReason"), invoice.exemptionReason.isEmpty()
                                                           ? exemptionCode(invoice.category)
                                                           : invoice.exemptionReason);
        amount(QStringLiteral("BasisAmount"), rate.items);
        element(QStringLiteral("CategoryCode"), invoice.category);
        optional(QStringLiteral("ExemptionReasonCode"), exemptionCode(invoice.category));
        if (invoice.category != u"O")
            element(QStringLiteral("RateApplicablePercent"), rateText(rate.rate));
        end();
    }
    // Either end of the billing period may be written alone.
    if (invoice.periodStart.isValid() || invoice.periodEnd.isValid()) {
        start(ram, QStringLiteral("BillingSpecifiedPeriod"));
        if (invoice.periodStart.isValid())
            date(QStringLiteral("StartDateTime"), invoice.periodStart);
        if (invoice.periodEnd.isValid())
            date(QStringLiteral("EndDateTime"), invoice.periodEnd);
        end();
    }
    if (!invoice.paymentTerms.isEmpty() || invoice.dueDate.isValid()) {
        start(ram, QStringLiteral("SpecifiedTradePaymentTerms"));
        optional(QStringLiteral("Description"), invoice.paymentTerms);
        if (invoice.dueDate.isValid())
            date(QStringLiteral("DueDateDateTime"), invoice.dueDate);
        end();
    }
    // With no allowances or charges written, the line total and the tax basis are both the net
    // sum. The due amount is the gross total with nothing deducted. Only the tax total carries the
    // currency attribute.
    start(ram, QStringLiteral("SpecifiedTradeSettlementHeaderMonetarySummation"));
    amount(QStringLiteral("LineTotalAmount"), invoice.figures.net);
    amount(QStringLiteral("TaxBasisTotalAmount"), invoice.figures.net);
    m_xml.writeStartElement(ram, QStringLiteral("TaxTotalAmount"));
    attribute(QStringLiteral("currencyID"), invoice.currency);
    characters(centsText(invoice.figures.vat));
    end();
    amount(QStringLiteral("GrandTotalAmount"), invoice.figures.gross);
    amount(QStringLiteral("DuePayableAmount"), invoice.figures.gross);
    end();
    if (!invoice.precedingInvoice.isEmpty()) {
        start(ram, QStringLiteral("InvoiceReferencedDocument"));
        element(QStringLiteral("IssuerAssignedID"), invoice.precedingInvoice);
        if (invoice.precedingDate.isValid()) {
            // Declared here only, so that every other e-invoice is written as before.
            m_xml.writeNamespace(qdt, QStringLiteral("qdt"));
            date(QStringLiteral("FormattedIssueDateTime"), invoice.precedingDate, qdt);
        }
        end();
    }
    end();

    end(); // SupplyChainTradeTransaction
    end(); // CrossIndustryInvoice
    m_xml.writeEndDocument();
}

} // namespace

QString guidelineId(EInvoiceProfile profile)
{
    // XRechnung gets the longer ID that adds its specification to the EN 16931 one; every other
    // profile gets the EN 16931 ID alone.
    return profile == EInvoiceProfile::XRechnung
               ? QStringLiteral(
                     "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0")
               : QStringLiteral("urn:cen.eu:en16931:2017");
}

QByteArray writeCii(const EInvoice &invoice, EInvoiceProfile profile)
{
    QByteArray out;
    Cii cii(&out);
    cii.write(invoice, profile);
    // On failure the filled buffer is discarded, so callers get either the whole document or an
    // empty array, which eInvoiceXml reads as failure.
    return cii.failed() ? QByteArray() : out;
}

QString unwritableCiiText()
{
    return QStringLiteral("A field holds a character that an e-invoice cannot hold, such as a "
                          "control character.");
}

std::optional<QByteArray> eInvoiceXml(const InvoiceFields &fields, EInvoiceProfile profile,
                                      QStringList *problems, const QLocale &locale)
{
    const EInvoiceReview review = reviewEInvoice(fields, profile, locale);
    // problems receives the review's messages even when the review yields an invoice; a null
    // pointer skips reporting.
    if (problems)
        *problems = review.problems;
    if (!review.invoice)
        return std::nullopt;
    QByteArray xml = writeCii(*review.invoice, profile);
    // A failed write replaces the review's messages with the single unwritable-text message.
    if (xml.isEmpty()) {
        if (problems)
            *problems = QStringList{unwritableCiiText()};
        return std::nullopt;
    }
    return xml;
}

} // namespace tv
