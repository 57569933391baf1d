#pragma once

#include "document/InvoiceFields.h"

namespace tv {

// A valid e-invoice at standard rates: two items at 19 % on lines 1 and 2 (3,000.00 and
// 1,152.00), line 3 empty, the VAT of 788.88 on line 4, total 4,940.88; issuer and customer
// in Germany, with VAT IDs, IBAN, BIC, phone, e-mail and a payment text.
inline InvoiceFields sampleInvoice()
{
    InvoiceFields fields;
    fields.setLines(Field::Me_Name, {"Example Trading GmbH", "Erika Mustermann"});
    fields.setLines(Field::Me_Street, {"Hauptstraße 1"});
    fields.setText(Field::Me_ZIP, "10115");
    fields.setText(Field::Me_City, "Berlin");
    fields.setText(Field::Me_Country, "Germany");
    fields.setText(Field::Me_Email, "billing@example-trading.de");
    fields.setText(Field::Me_Phone, "+49 30 1234567");
    fields.setText(Field::Me_IBAN, "DE02 1203 0000 0000 2020 51");
    fields.setText(Field::Me_BIC, "BYLADEM1001");
    fields.setText(Field::Me_ATU, "DE 123456789");
    fields.setLines(Field::C_Name, {"Kunde AG", "Einkauf"});
    fields.setLines(Field::C_Street, {"Marienplatz 2"});
    fields.setText(Field::C_ZIP, "80331");
    fields.setText(Field::C_City, "München");
    fields.setText(Field::C_Country, "Deutschland");
    fields.setText(Field::C_ATU, "DE987654321");
    fields.setText(Field::I_Kind, "Invoice");
    fields.setText(Field::I_InvoiceNumber, "2026-042");
    fields.setText(Field::I_InvoiceDate, "14.12.2026");
    fields.setText(Field::I_Subject, "Consulting, December");
    fields.setText(Field::I_Currency, "EUR");
    fields.setText(Field::I_Zeile1_N, "Consulting");
    fields.setText(Field::I_Zeile1_W, "3000.00");
    fields.setText(Field::I_Zeile2_N, "Licence");
    fields.setText(Field::I_Zeile2_W, "1152.00");
    fields.setText(Field::I_Zeile4_N, "VAT 19 %");
    fields.setText(Field::I_Zeile4_W, "788.88");
    fields.setText(Field::I_TotalName, "Total");
    fields.setText(Field::I_Total, "4940.88");
    fields.setText(Field::I_PleasePayHere, "Please pay within 30 days.");
    EInvoiceData data;
    data.setLine(1, {"", "", "19", "", "", ""});
    data.setLine(2, {"", "", "19", "", "", ""});
    data.setLine(4, {"", "", "", "19", "", ""});
    fields.setEInvoice(data);
    return fields;
}

// A line item: its text, its amount as typed and its details.
inline void setLine(InvoiceFields &fields, int item, const QString &text, const QString &amount,
                    const LineDetails &line)
{
    fields.setLineItem(item, LineItem{text, amount, line});
}

// A field of the e-invoice page.
inline void setPage(InvoiceFields &fields, EInvoiceField field, const QString &value)
{
    EInvoiceData data = fields.eInvoice();
    data.setText(field, value);
    fields.setEInvoice(data);
}

// The sample with every line item cleared.
inline InvoiceFields withoutLines()
{
    InvoiceFields fields = sampleInvoice();
    for (int item = 1; item <= LineItemCount; ++item)
        setLine(fields, item, QString(), QString(), {});
    return fields;
}

} // namespace tv
