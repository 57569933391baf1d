#pragma once

#include "document/InvoiceFields.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tv {

// The editors that hold an invoice, addressed by index into fieldTable(). The main window
// implements it; loading and saving go through it only.
class InvoiceEditors
{
public:
    virtual ~InvoiceEditors();

    // Resets every field to its reset value and names no document.
    virtual void ClearAll() = 0;

    // The document's name: a bare file name in the data folder, empty when the invoice has no
    // file yet. Setting it stores it without a test and retitles the window.
    virtual QString DateiName() const = 0;
    virtual void SetDateiName(const QString &datName) = 0;

    // Line and text fields: the whole text (a text field's breaks as CR LF); choice fields:
    // the chosen entry.
    virtual QString fieldText(int field) const = 0;
    // Lines fields: the editor's lines.
    virtual QStringList fieldLines(int field) const = 0;
    virtual void setFieldText(int field, const QString &text) = 0;
    virtual void setFieldLines(int field, const QStringList &lines) = 0;

    // Choice fields: the entries of the list and selecting one of them.
    virtual QStringList choiceEntries(int field) const = 0;
    virtual void selectChoice(int field, int index) = 0;

    // Caret before the first character, nothing selected.
    virtual void moveCaretToStart(int field) = 0;
    // Brings the field's page forward and the keyboard focus into the field.
    virtual void showField(int field) = 0;

    // The e-invoice data stored with the fields; ClearAll empties it.
    virtual EInvoiceData eInvoiceData() const = 0;
    virtual void setEInvoiceData(const EInvoiceData &data) = 0;

    // Every line item with its details, in order; the first five are the line fields.
    virtual std::vector<LineItem> lineItems() const = 0;
    virtual void setLineItems(const std::vector<LineItem> &lines) = 0;

    // The "Paid on" field beside the fields, as it shows the date or the user typed it;
    // ClearAll empties it. fieldsFromEditors() turns it into the stored form.
    virtual QString paidOnText() const = 0;
    virtual void setPaidOnText(const QString &text) = 0;

    // The day the invoice was issued, as stored; no field shows it. ClearAll empties it.
    QString issuedOn() const { return m_issuedOn; }
    void setIssuedOn(const QString &date) { m_issuedOn = date; }

private:
    QString m_issuedOn;
};

// Every field read from the editors, with the e-invoice data, the paid date as stored
// (storedPaidOn()) and the issued date.
InvoiceFields fieldsFromEditors(const InvoiceEditors &editors);

// Writes the line, text and lines fields, the e-invoice data, every line item and the paid date (as
// shownPaidOn() shows it) into the editors; choice fields are left alone.
void textFieldsToEditors(InvoiceEditors &editors, const InvoiceFields &fields);

} // namespace tv
