#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace tv {

inline constexpr int FieldCount = 46;

enum class FieldGroup
{
    Customer,
    Issuer,
    Invoice,
    Output
};

// line: one-line editor; lines: memo read by displayed lines; text: memo stored whole;
// choice: list-only drop-down.
enum class FieldKind
{
    Line,
    Lines,
    Text,
    Choice
};

enum class FieldReset
{
    Empty,
    Today,
    FirstEntry
};

// Where the field lives in an invoice file.
enum class FieldPlace
{
    InMe,       // child of <Me>
    InCustomer, // child of <Customer>
    InRoot,     // child of <Invoice>
    InPos,      // child of the line item's <Pos>
    StyleHref,  // href of the xml-stylesheet instruction
};

// The invoice fields by editor name, in the order of fieldTable().
enum class Field
{
    C_Salutation,
    C_Name,
    C_Street,
    C_ZIP,
    C_City,
    C_State,
    C_Country,
    C_ATU,
    Me_Name,
    Me_Street,
    Me_ZIP,
    Me_City,
    Me_State,
    Me_Country,
    Me_Email,
    Me_Phone,
    Me_Fax,
    Me_Mobile,
    Me_AccountNumber,
    Me_BankCode,
    Me_BankName,
    Me_BIC,
    Me_IBAN,
    Me_ATU,
    I_Kind,
    I_InvoiceNumber,
    I_InvoiceDate,
    I_Subject,
    I_Currency,
    I_Zeile1_N,
    I_Zeile1_W,
    I_Zeile2_N,
    I_Zeile2_W,
    I_Zeile3_N,
    I_Zeile3_W,
    I_Zeile4_N,
    I_Zeile4_W,
    I_Zeile5_N,
    I_Zeile5_W,
    I_TotalName,
    I_Total,
    I_PleasePayHere,
    I_Comment,
    I_Greetings,
    I_Signature,
    O_Style,
};

struct FieldRow
{
    Field field;
    const char *name; // editor name, e.g. "C_Name"
    FieldGroup group;
    FieldKind kind;
    const char *label; // caption of the label beside the editor
    FieldReset reset;
    FieldPlace place;
    const char *element; // element name; empty for the style-sheet href
    int lineItem;        // 1..5 for the line-item fields, else 0
    bool amount;         // amount text: key filter and normalisation on load
};

// The 46 invoice fields in reset order, which is also the order the file stores them
// within each group.
std::span<const FieldRow, FieldCount> fieldTable();

// Index into fieldTable() of the field with the given editor name, or -1.
int fieldIndex(QStringView name);

// The index into fieldTable() of a field.
constexpr int indexOf(Field field)
{
    return int(field);
}

} // namespace tv
