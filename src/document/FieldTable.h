#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace tv {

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

struct FieldSpec
{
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

inline constexpr int FieldCount = 46;

// The 46 invoice fields in reset order, which is also the order the file stores them
// within each group.
std::span<const FieldSpec, FieldCount> fieldTable();

// Index into fieldTable() of the field with the given editor name, or -1.
int fieldIndex(QStringView name);

// Like fieldIndex() but for names that must exist; aborts on a typo.
int requireField(const char *name);

} // namespace tv
