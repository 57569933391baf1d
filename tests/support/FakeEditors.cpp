/*
 * Keeps the fake editors' state in plain members: field texts in values, and the style and
 * signature lists with their selected indexes. ClearAll puts all of it back to a fixed state and
 * counts its calls.
 */
#include "support/FakeEditors.h"

#include "document/FieldTable.h"

namespace tv {

void FakeEditors::ClearAll()
{
    values = InvoiceFields();
    // The fixed clearedDate() marker goes in instead of a real date, so tests compare a constant.
    values.setText(Field::I_InvoiceDate, clearedDate());
    styleIndex = 0;
    signatureIndex = 0;
    dateiName.clear();
    setIssuedOn(QString());
    ++clears;
}

QString FakeEditors::fieldText(int field) const
{
    // Style and signature are read from the selected list entry; an index outside the list gives
    // an empty string.
    if (field == indexOf(Field::O_Style))
        return styles.value(styleIndex);
    if (field == indexOf(Field::I_Signature))
        return signatures.value(signatureIndex);
    return values.text(field);
}

QStringList FakeEditors::choiceEntries(int field) const
{
    // Every field other than O_Style gets the signatures list.
    return field == indexOf(Field::O_Style) ? styles : signatures;
}

// Every field other than O_Style sets signatureIndex; the index is stored as given.
void FakeEditors::selectChoice(int field, int index)
{
    (field == indexOf(Field::O_Style) ? styleIndex : signatureIndex) = index;
}

} // namespace tv
