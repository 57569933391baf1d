/*
 * Stands in for the invoice editors without widgets. Texts, lines, e-invoice data, line items and
 * the paid-on text all pass straight through to one InvoiceFields object, and the file name lives
 * in dateiName. The style and signature choices are lists with a selected index each. Caret moves
 * and shown fields are appended to lists so tests can check what the code asked for, and clears
 * counts ClearAll calls.
 */
#pragma once

#include "base/Texts.h"
#include "document/InvoiceFields.h"
#include "operations/InvoiceEditors.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tv {

// Editors without widgets: the values, the two lists and what was done to them.
//
//   FakeEditors editors;
//   loadInvoice(editors, path);
//   QCOMPARE(editors.values.text(Field::I_Kind), "Invoice");
//   QCOMPARE(editors.clears, 1);
class FakeEditors : public InvoiceEditors
{
public:
    // What ClearAll() puts into I_InvoiceDate, instead of today's date.
    static QString clearedDate() { return QStringLiteral("TODAY"); }

    // Resets values, both indexes and the file name, and adds one to clears.
    void ClearAll() override;
    QString DateiName() const override { return dateiName; }
    void SetDateiName(const QString &datName) override { dateiName = datName; }
    // O_Style and I_Signature come from the choice lists, every other field from values.
    QString fieldText(int field) const override;
    QStringList fieldLines(int field) const override { return values.lines(field); }
    void setFieldText(int field, const QString &text) override { values.setText(field, text); }
    void setFieldLines(int field, const QStringList &lines) override
    {
        values.setLines(field, lines);
    }
    QStringList choiceEntries(int field) const override;
    void selectChoice(int field, int index) override;
    // Both only record the field index; nothing moves or scrolls.
    void moveCaretToStart(int field) override { caretMoves.append(field); }
    void showField(int field) override { shownFields.append(field); }
    EInvoiceData eInvoiceData() const override { return values.eInvoice(); }
    void setEInvoiceData(const EInvoiceData &data) override { values.setEInvoice(data); }
    std::vector<LineItem> lineItems() const override { return values.lineItems(); }
    void setLineItems(const std::vector<LineItem> &lines) override { values.setLineItems(lines); }
    // values.paidOn() holds the field's text.
    QString paidOnText() const override { return values.paidOn(); }
    void setPaidOnText(const QString &text) override { values.setPaidOn(text); }

    InvoiceFields values;
    // One style and the no-signature text, so index 0 selects a real entry from the start.
    QStringList styles{QStringLiteral("Standard.xsl")};
    QStringList signatures{Texts::noSignature()};
    // Indexes into styles and signatures; fieldText gives an empty string when one is out of
    // range.
    int styleIndex = 0;
    int signatureIndex = 0;
    int clears = 0;
    QString dateiName;
    // Field indexes in call order, repeats kept.
    QList<int> caretMoves;
    QList<int> shownFields;
};

} // namespace tv
