#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace tv {

// Which rules the e-invoice follows: EN 16931 (the XML of a ZUGFeRD/Factur-X PDF) or, with
// the German rules on top, XRechnung 3.0.
enum class EInvoiceProfile
{
    En16931,
    XRechnung
};

// What the e-invoice page shows: per VAT rate the items' sum and the VAT it gives, and the
// totals. Rates in hundredths of a percent, amounts in cents.
struct RateFigures
{
    qint64 rate = 0;
    qint64 items = 0;
    qint64 vat = 0;
    bool operator==(const RateFigures &other) const = default;
};

struct EInvoiceFigures
{
    std::vector<RateFigures> rates; // by rising rate
    qint64 net = 0;
    qint64 vat = 0;
    qint64 gross = 0;
};

struct EInvoiceParty
{
    QString name;
    QString contact; // the seller's contact person
    QString phone;
    QString email;
    QStringList addressLines;
    QString zip;
    QString city;
    QString state;
    QString countryCode;
    QString vatId; // without blanks
    QString taxNumber;
};

struct EInvoiceItem
{
    QString text;
    qint64 amount = 0;
    QString quantity; // empty: one
    QString unit;     // empty: C62
    qint64 rate = 0;
    QString unitPrice; // the net price of one unit with a point; empty: amount / quantity
    QString description;
};

// An invoice that passed the check, in the terms of EN 16931; the amounts are the user's.
struct EInvoice
{
    QString number;
    QString typeCode;
    QString category; // the VAT category code of every item: S, E, AE, K, G, O
    QString exemptionReason;
    QDate issueDate;
    QDate dueDate;
    QDate deliveryDate;
    QDate periodStart;
    QDate periodEnd;
    QString note;
    QString currency;
    QString paymentTerms;
    QString buyerReference;
    QString orderReference;
    QString precedingInvoice;
    QDate precedingDate;
    QString iban; // without blanks
    QString bic;
    EInvoiceParty seller;
    EInvoiceParty buyer;
    std::vector<EInvoiceItem> items;
    EInvoiceFigures figures;
};

} // namespace tv
