#pragma once

#include "render/worker/LibXml.h"

#include <QString>

namespace tv {

// The e-invoice syntaxes View E-Invoice shows, told apart by the root element and its
// namespace.
enum class InvoiceSyntax
{
    Cii,          // rsm:CrossIndustryInvoice
    UblInvoice,   // Invoice
    UblCreditNote // CreditNote
};

// A received e-invoice made ready for its view sheet, or the sentence why it cannot be.
struct ViewSource
{
    libxml::DocPtr document; // empty when refused
    InvoiceSyntax syntax = InvoiceSyntax::Cii;
    QString embeddedName; // a PDF's embedded file, as text only; else empty
    QString refusal;      // for the user; empty when document holds the invoice
};

// The largest invoice XML read, alone or embedded in a PDF; an embedded one is decoded only
// up to it.
inline constexpr long long maxInvoiceXmlBytes = 20'000'000;
// A PDF larger than this is not read at all.
inline constexpr long long maxInvoicePdfBytes = 100'000'000;

// Reads a file that came from outside, by the regular-file rule of InvoiceFile and nothing
// else of the disk: an XML file as it is, a PDF's embedded invoice (factur-x.xml,
// zugferd-invoice.xml, ZUGFeRD-invoice.xml, xrechnung.xml, else the one embedded XML file
// with an invoice's root). The XML is parsed without a document type declaration (one is
// refused outright), entities, the network or any other file. Needs the LibraryGuard of the
// rendering in place, so that the libraries' messages are collected.
ViewSource readViewSource(const QString &path);

} // namespace tv
