/*
 * Copies an invoice between the editors and InvoiceFields by walking fieldTable() by index. The
 * two directions differ only in choice fields and in the paid date's form.
 */
#include "operations/InvoiceEditors.h"

#include "document/PaidOnField.h"

namespace tv {

InvoiceEditors::~InvoiceEditors() = default;

InvoiceFields fieldsFromEditors(const InvoiceEditors &editors)
{
    InvoiceFields fields;
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].kind == FieldKind::Lines)
            fields.setLines(i, editors.fieldLines(i));
        else
            fields.setText(i, editors.fieldText(i));
    }
    fields.setEInvoice(editors.eInvoiceData());
    fields.setLineItems(editors.lineItems());
    // The paid date is stored through storedPaidOn() here and shown through shownPaidOn() on the
    // way back, so the editor's text and the stored form may differ.
    fields.setPaidOn(storedPaidOn(editors.paidOnText()));
    fields.setIssuedOn(editors.issuedOn());
    return fields;
}

void textFieldsToEditors(InvoiceEditors &editors, const InvoiceFields &fields)
{
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        switch (table[i].kind) {
        case FieldKind::Line:
        case FieldKind::Text:
            editors.setFieldText(i, fields.text(i));
            break;
        case FieldKind::Lines:
            editors.setFieldLines(i, fields.lines(i));
            break;
        // Choice fields are read as text above but never written back here; the caller selects
        // them.
        case FieldKind::Choice:
            break;
        }
    }
    editors.setEInvoiceData(fields.eInvoice());
    editors.setLineItems(fields.lineItems());
    editors.setPaidOnText(shownPaidOn(fields.paidOn()));
    editors.setIssuedOn(fields.issuedOn());
}

} // namespace tv
