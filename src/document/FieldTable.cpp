#include "FieldTable.h"

#include <array>
#include <cstdlib>

namespace tv {
namespace {

using G = FieldGroup;
using K = FieldKind;
using R = FieldReset;
using P = FieldPlace;

// One row per field, kept as a table.
// clang-format off
constexpr std::array<FieldSpec, FieldCount> table{{
    {"C_Salutation", G::Customer, K::Line, "Salutation", R::Empty, P::InCustomer, "Salutation", 0, false},
    {"C_Name", G::Customer, K::Lines, "Name", R::Empty, P::InCustomer, "Name", 0, false},
    {"C_Street", G::Customer, K::Lines, "Street", R::Empty, P::InCustomer, "Street", 0, false},
    {"C_ZIP", G::Customer, K::Line, "ZIP code", R::Empty, P::InCustomer, "ZIP", 0, false},
    {"C_City", G::Customer, K::Line, "City", R::Empty, P::InCustomer, "City", 0, false},
    {"C_State", G::Customer, K::Line, "State", R::Empty, P::InCustomer, "State", 0, false},
    {"C_Country", G::Customer, K::Line, "Country", R::Empty, P::InCustomer, "Country", 0, false},
    {"C_ATU", G::Customer, K::Line, "VAT ID", R::Empty, P::InCustomer, "ATU", 0, false},
    {"Me_Name", G::Issuer, K::Lines, "Name", R::Empty, P::InMe, "Name", 0, false},
    {"Me_Street", G::Issuer, K::Lines, "Street", R::Empty, P::InMe, "Street", 0, false},
    {"Me_ZIP", G::Issuer, K::Line, "ZIP code", R::Empty, P::InMe, "ZIP", 0, false},
    {"Me_City", G::Issuer, K::Line, "City", R::Empty, P::InMe, "City", 0, false},
    {"Me_State", G::Issuer, K::Line, "State", R::Empty, P::InMe, "State", 0, false},
    {"Me_Country", G::Issuer, K::Line, "Country", R::Empty, P::InMe, "Country", 0, false},
    {"Me_Email", G::Issuer, K::Line, "Email", R::Empty, P::InMe, "Email", 0, false},
    {"Me_Phone", G::Issuer, K::Line, "Telefone", R::Empty, P::InMe, "Phone", 0, false},
    {"Me_Fax", G::Issuer, K::Line, "Fax", R::Empty, P::InMe, "Fax", 0, false},
    {"Me_Mobile", G::Issuer, K::Line, "Mobile", R::Empty, P::InMe, "Mobile", 0, false},
    {"Me_AccountNumber", G::Issuer, K::Line, "Account Nr.", R::Empty, P::InMe, "AccountNumber", 0, false},
    {"Me_BankCode", G::Issuer, K::Line, "Bank code", R::Empty, P::InMe, "BankCode", 0, false},
    {"Me_BankName", G::Issuer, K::Line, "Name of Bank", R::Empty, P::InMe, "BankName", 0, false},
    {"Me_BIC", G::Issuer, K::Line, "BIC", R::Empty, P::InMe, "BIC", 0, false},
    {"Me_IBAN", G::Issuer, K::Line, "IBAN", R::Empty, P::InMe, "IBAN", 0, false},
    {"Me_ATU", G::Issuer, K::Line, "VAT ID", R::Empty, P::InMe, "ATU", 0, false},
    {"I_Kind", G::Invoice, K::Line, "Type", R::Empty, P::InRoot, "Kind", 0, false},
    {"I_InvoiceNumber", G::Invoice, K::Line, "Invoice Number", R::Empty, P::InRoot, "InvoiceNumber", 0, false},
    {"I_InvoiceDate", G::Invoice, K::Line, "Date", R::Today, P::InRoot, "InvoiceDate", 0, false},
    {"I_Subject", G::Invoice, K::Text, "Purpose", R::Empty, P::InRoot, "Subject", 0, false},
    {"I_Currency", G::Invoice, K::Line, "Currency", R::Empty, P::InRoot, "Currency", 0, false},
    {"I_Zeile1_N", G::Invoice, K::Line, "Line 1 Text", R::Empty, P::InPos, "Text", 1, false},
    {"I_Zeile1_W", G::Invoice, K::Line, "Value 1", R::Empty, P::InPos, "Amount", 1, true},
    {"I_Zeile2_N", G::Invoice, K::Line, "Line 2 Text", R::Empty, P::InPos, "Text", 2, false},
    {"I_Zeile2_W", G::Invoice, K::Line, "Value 2", R::Empty, P::InPos, "Amount", 2, true},
    {"I_Zeile3_N", G::Invoice, K::Line, "Line 3 Text", R::Empty, P::InPos, "Text", 3, false},
    {"I_Zeile3_W", G::Invoice, K::Line, "Value 3", R::Empty, P::InPos, "Amount", 3, true},
    {"I_Zeile4_N", G::Invoice, K::Line, "Line 4 Text", R::Empty, P::InPos, "Text", 4, false},
    {"I_Zeile4_W", G::Invoice, K::Line, "Value 4", R::Empty, P::InPos, "Amount", 4, true},
    {"I_Zeile5_N", G::Invoice, K::Line, "Line 5 Text", R::Empty, P::InPos, "Text", 5, false},
    {"I_Zeile5_W", G::Invoice, K::Line, "Value 5", R::Empty, P::InPos, "Amount", 5, true},
    {"I_TotalName", G::Invoice, K::Line, "Total Text", R::Empty, P::InRoot, "TotalName", 0, false},
    {"I_Total", G::Invoice, K::Line, "Total", R::Empty, P::InRoot, "Total", 0, true},
    {"I_PleasePayHere", G::Invoice, K::Line, "Please pay here", R::Empty, P::InRoot, "PleasePayHere", 0, false},
    {"I_Comment", G::Invoice, K::Line, "Comment", R::Empty, P::InRoot, "Comment", 0, false},
    {"I_Greetings", G::Invoice, K::Line, "Greetings", R::Empty, P::InRoot, "Greetings", 0, false},
    {"I_Signature", G::Invoice, K::Choice, "Signature", R::FirstEntry, P::InRoot, "Signature", 0, false},
    {"O_Style", G::Output, K::Choice, "Stylesheet", R::FirstEntry, P::StyleHref, "", 0, false},
}};
// clang-format on

} // namespace

std::span<const FieldSpec, FieldCount> fieldTable()
{
    return table;
}

int fieldIndex(QStringView name)
{
    for (int i = 0; i < FieldCount; ++i) {
        if (name == QLatin1StringView(table[i].name))
            return i;
    }
    return -1;
}

int requireField(const char *name)
{
    const int index = fieldIndex(QString::fromLatin1(name));
    if (index < 0)
        std::abort();
    return index;
}

} // namespace tv
