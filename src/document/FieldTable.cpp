/*
 * Holds one constant row per invoice field, describing how it is edited, labelled, reset and
 * stored, and for line-item rows which item and part they belong to. The rows stand in the order
 * of enum Field, and a compile-time check enforces it, so a field's enum value is its row index.
 * fieldTable() hands the rows out as a fixed-size span. fieldIndex() maps an editor name back to
 * its row. Only I_InvoiceDate resets to today. Only I_Signature and O_Style reset to a first
 * entry. The ten line rows pair a text and an amount for items 1 to 5.
 */
#include "document/FieldTable.h"

#include <array>

namespace tv {
namespace {

using G = FieldGroup;
using K = FieldKind;
using R = FieldReset;
using P = FieldPlace;

// One row per field, kept as a table.
// clang-format off
constexpr std::array<FieldRow, FieldCount> table{{
    {Field::C_Salutation, "C_Salutation", G::Customer, K::Line, "Salutation", R::Empty, P::InCustomer, "Salutation", 0, false},
    {Field::C_Name, "C_Name", G::Customer, K::Lines, "Name", R::Empty, P::InCustomer, "Name", 0, false},
    {Field::C_Street, "C_Street", G::Customer, K::Lines, "Street", R::Empty, P::InCustomer, "Street", 0, false},
    {Field::C_ZIP, "C_ZIP", G::Customer, K::Line, "ZIP code", R::Empty, P::InCustomer, "ZIP", 0, false},
    {Field::C_City, "C_City", G::Customer, K::Line, "City", R::Empty, P::InCustomer, "City", 0, false},
    {Field::C_State, "C_State", G::Customer, K::Line, "State", R::Empty, P::InCustomer, "State", 0, false},
    {Field::C_Country, "C_Country", G::Customer, K::Line, "Country", R::Empty, P::InCustomer, "Country", 0, false},
    {Field::C_ATU, "C_ATU", G::Customer, K::Line, "VAT ID", R::Empty, P::InCustomer, "ATU", 0, false},
    {Field::Me_Name, "Me_Name", G::Issuer, K::Lines, "Name", R::Empty, P::InMe, "Name", 0, false},
    {Field::Me_Street, "Me_Street", G::Issuer, K::Lines, "Street", R::Empty, P::InMe, "Street", 0, false},
    {Field::Me_ZIP, "Me_ZIP", G::Issuer, K::Line, "ZIP code", R::Empty, P::InMe, "ZIP", 0, false},
    {Field::Me_City, "Me_City", G::Issuer, K::Line, "City", R::Empty, P::InMe, "City", 0, false},
    {Field::Me_State, "Me_State", G::Issuer, K::Line, "State", R::Empty, P::InMe, "State", 0, false},
    {Field::Me_Country, "Me_Country", G::Issuer, K::Line, "Country", R::Empty, P::InMe, "Country", 0, false},
    {Field::Me_Email, "Me_Email", G::Issuer, K::Line, "Email", R::Empty, P::InMe, "Email", 0, false},
    {Field::Me_Phone, "Me_Phone", G::Issuer, K::Line, "Telefone", R::Empty, P::InMe, "Phone", 0, false},
    {Field::Me_Fax, "Me_Fax", G::Issuer, K::Line, "Fax", R::Empty, P::InMe, "Fax", 0, false},
    {Field::Me_Mobile, "Me_Mobile", G::Issuer, K::Line, "Mobile", R::Empty, P::InMe, "Mobile", 0, false},
    {Field::Me_AccountNumber, "Me_AccountNumber", G::Issuer, K::Line, "Account Nr.", R::Empty, P::InMe, "AccountNumber", 0, false},
    {Field::Me_BankCode, "Me_BankCode", G::Issuer, K::Line, "Bank code", R::Empty, P::InMe, "BankCode", 0, false},
    {Field::Me_BankName, "Me_BankName", G::Issuer, K::Line, "Name of Bank", R::Empty, P::InMe, "BankName", 0, false},
    {Field::Me_BIC, "Me_BIC", G::Issuer, K::Line, "BIC", R::Empty, P::InMe, "BIC", 0, false},
    {Field::Me_IBAN, "Me_IBAN", G::Issuer, K::Line, "IBAN", R::Empty, P::InMe, "IBAN", 0, false},
    {Field::Me_ATU, "Me_ATU", G::Issuer, K::Line, "VAT ID", R::Empty, P::InMe, "ATU", 0, false},
    {Field::I_Kind, "I_Kind", G::Invoice, K::Line, "Type", R::Empty, P::InRoot, "Kind", 0, false},
    {Field::I_InvoiceNumber, "I_InvoiceNumber", G::Invoice, K::Line, "Invoice Number", R::Empty, P::InRoot, "InvoiceNumber", 0, false},
    {Field::I_InvoiceDate, "I_InvoiceDate", G::Invoice, K::Line, "Date", R::Today, P::InRoot, "InvoiceDate", 0, false},
    {Field::I_Subject, "I_Subject", G::Invoice, K::Text, "Purpose", R::Empty, P::InRoot, "Subject", 0, false},
    {Field::I_Currency, "I_Currency", G::Invoice, K::Line, "Currency", R::Empty, P::InRoot, "Currency", 0, false},
    {Field::I_Zeile1_N, "I_Zeile1_N", G::Invoice, K::Line, "Line 1 Text", R::Empty, P::InPos, "Text", 1, false},
    {Field::I_Zeile1_W, "I_Zeile1_W", G::Invoice, K::Line, "Value 1", R::Empty, P::InPos, "Amount", 1, true},
    {Field::I_Zeile2_N, "I_Zeile2_N", G::Invoice, K::Line, "Line 2 Text", R::Empty, P::InPos, "Text", 2, false},
    {Field::I_Zeile2_W, "I_Zeile2_W", G::Invoice, K::Line, "Value 2", R::Empty, P::InPos, "Amount", 2, true},
    {Field::I_Zeile3_N, "I_Zeile3_N", G::Invoice, K::Line, "Line 3 Text", R::Empty, P::InPos, "Text", 3, false},
    {Field::I_Zeile3_W, "I_Zeile3_W", G::Invoice, K::Line, "Value 3", R::Empty, P::InPos, "Amount", 3, true},
    {Field::I_Zeile4_N, "I_Zeile4_N", G::Invoice, K::Line, "Line 4 Text", R::Empty, P::InPos, "Text", 4, false},
    {Field::I_Zeile4_W, "I_Zeile4_W", G::Invoice, K::Line, "Value 4", R::Empty, P::InPos, "Amount", 4, true},
    {Field::I_Zeile5_N, "I_Zeile5_N", G::Invoice, K::Line, "Line 5 Text", R::Empty, P::InPos, "Text", 5, false},
    {Field::I_Zeile5_W, "I_Zeile5_W", G::Invoice, K::Line, "Value 5", R::Empty, P::InPos, "Amount", 5, true},
    {Field::I_TotalName, "I_TotalName", G::Invoice, K::Line, "Total Text", R::Empty, P::InRoot, "TotalName", 0, false},
    {Field::I_Total, "I_Total", G::Invoice, K::Line, "Total", R::Empty, P::InRoot, "Total", 0, true},
    {Field::I_PleasePayHere, "I_PleasePayHere", G::Invoice, K::Line, "Please pay here", R::Empty, P::InRoot, "PleasePayHere", 0, false},
    {Field::I_Comment, "I_Comment", G::Invoice, K::Line, "Comment", R::Empty, P::InRoot, "Comment", 0, false},
    {Field::I_Greetings, "I_Greetings", G::Invoice, K::Line, "Greetings", R::Empty, P::InRoot, "Greetings", 0, false},
    {Field::I_Signature, "I_Signature", G::Invoice, K::Choice, "Signature", R::FirstEntry, P::InRoot, "Signature", 0, false},
    {Field::O_Style, "O_Style", G::Output, K::Choice, "Stylesheet", R::FirstEntry, P::StyleHref, "", 0, false},
}};
// clang-format on

constexpr bool rowsInFieldOrder()
{
    // Runs at compile time over all FieldCount slots of the array, comparing each row's field with
    // Field(i). A row left out makes the array value-initialise its last slot, whose field is then
    // Field(0), C_Salutation. With 45 rows written, slot 45 holds C_Salutation instead of O_Style
    // and the check fails. Two swapped rows fail at the first of them.
    for (int i = 0; i < FieldCount; ++i) {
        if (table[std::size_t(i)].field != Field(i))
            return false;
    }
    return true;
}
// Because this holds, indexOf(Field) can return the enum's value unchanged, and the Field
// overloads of InvoiceFields reach the same slots as the int ones. A new field needs its enum
// entry, its row in the same place and a raised FieldCount, or the build stops here.
static_assert(rowsInFieldOrder(), "the rows must stand in the order of enum Field");

} // namespace

// Returns a view of the table itself, not a copy. The table is a namespace-scope constant that
// lives as long as the program, so a caller may keep the span. Its fixed extent lets callers index
// up to FieldCount without a size check.
std::span<const FieldRow, FieldCount> fieldTable()
{
    return table;
}

// Finds the row by a linear scan of at most FieldCount comparisons. The editor names in the table
// are all distinct, so at most one row can match. For example, "C_Name" gives 1 and "I_Total"
// gives 40.
int fieldIndex(QStringView name)
{
    for (int i = 0; i < FieldCount; ++i) {
        // The comparison is exact and case-sensitive, so "c_name" does not match "C_Name".
        if (name == QLatin1StringView(table[i].name))
            return i;
    }
    // An unknown name gives -1. Callers must check for it before they index fieldTable() or
    // InvoiceFields with the result.
    return -1;
}

} // namespace tv
