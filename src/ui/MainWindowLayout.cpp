/*
 * Holds the main window's fixed geometry in constant tables: the three tab pages, one
 * ControlPlacement per Field, and extra placements for the today button and the paid date. Each
 * layout row gives the field, an index into pages, the tab place, the box (left, top, width,
 * height), the label's object name and box, the buddy flag and the label tag. A static_assert
 * requires the rows to follow the Field enum, so placementOf() can index by the field's value.
 */
#include "ui/MainWindowLayout.h"

#include <array>

namespace tv {
namespace {

// Indexed by each placement's page column; & marks each caption's accelerator.
constexpr std::array<PagePlacement, 3> pages{{
    {"TabSheet1", "&Customer"},
    {"TabSheet2", "&Issuer"},
    {"TabSheet3", "Invoice &Details"},
}};

// clang-format off
constexpr std::array<ControlPlacement, FieldCount> layout{{
    {Field::C_Salutation,     0,  0, {112,   8, 369,  21}, "Label34", {  8,  10,  97, 17}, true,  0},
    {Field::C_Name,           0,  1, {112,  32, 369,  60}, "Label5",  {  8,  32,  97, 49}, true,  1},
    {Field::C_Street,         0,  2, {112,  96, 369,  65}, "Label6",  {  8,  95,  97, 50}, false, 1},
    {Field::C_ZIP,            0,  3, {112, 165, 369,  21}, "Label7",  {  8, 167,  97, 17}, true,  0},
    {Field::C_City,           0,  4, {112, 189, 369,  21}, "Label8",  {  8, 191,  97, 17}, true,  0},
    {Field::C_State,          0,  5, {112, 213, 369,  21}, "Label46", {  8, 215,  97, 17}, true,  0},
    {Field::C_Country,        0,  6, {112, 237, 369,  21}, "Label47", {  8, 239,  97, 17}, true,  0},
    {Field::C_ATU,            0,  7, {112, 261, 369,  21}, "Label35", {  8, 263,  97, 17}, true,  0},

    {Field::Me_Name,          1,  0, {112,   8, 369,  60}, "Label1",  {  8,  10,  97, 55}, false, 1},
    {Field::Me_Street,        1,  1, {112,  72, 369,  57}, "Label2",  {  8,  71,  97, 58}, true,  1},
    {Field::Me_ZIP,           1,  2, {112, 133, 369,  21}, "Label3",  {  8, 135,  97, 17}, true,  0},
    {Field::Me_City,          1,  3, {112, 157, 369,  21}, "Label4",  {  8, 159,  97, 17}, true,  0},
    {Field::Me_State,         1,  4, {112, 181, 369,  21}, "Label36", {  8, 183,  97, 17}, true,  0},
    {Field::Me_Country,       1,  5, {112, 205, 369,  21}, "Label38", {  8, 207,  97, 17}, true,  0},
    {Field::Me_Email,         1,  6, {112, 229, 369,  21}, "Label9",  {  8, 231,  97, 17}, true,  0},
    {Field::Me_Phone,         1,  7, {112, 253, 369,  21}, "Label10", {  8, 255,  97, 17}, true,  0},
    {Field::Me_Fax,           1,  8, {112, 277, 369,  21}, "Label11", {  8, 279,  97, 17}, true,  0},
    {Field::Me_Mobile,        1,  9, {112, 301, 369,  21}, "Label12", {  8, 303,  97, 17}, true,  0},
    {Field::Me_AccountNumber, 1, 11, {112, 349, 369,  21}, "Label13", {  8, 351,  97, 17}, true,  0},
    {Field::Me_BankCode,      1, 12, {112, 373, 369,  21}, "Label14", {  8, 375,  97, 17}, true,  0},
    {Field::Me_BankName,      1, 10, {112, 325, 369,  21}, "Label15", {  8, 324,  97, 17}, true,  0},
    {Field::Me_BIC,           1, 13, {112, 397, 369,  21}, "Label16", {  8, 396,  97, 17}, true,  0},
    {Field::Me_IBAN,          1, 14, {112, 421, 369,  21}, "Label17", {  8, 420,  97, 17}, true,  0},
    {Field::Me_ATU,           1, 15, {112, 445, 369,  21}, "Label37", {  8, 444,  97, 17}, true,  0},

    {Field::I_Kind,           2,  0, {112,   8, 369,  21}, "Label26", {  8,  10,  97, 17}, true,  0},
    {Field::I_InvoiceNumber,  2,  1, {112,  32, 369,  21}, "Label25", {  8,  34,  97, 17}, true,  0},
    {Field::I_InvoiceDate,    2,  2, {112,  56, 129,  21}, "Label24", {  8,  58,  97, 17}, true,  0},
    {Field::I_Subject,        2,  5, {112,  80, 369, 100}, "Label23", {  8,  80,  97, 17}, true,  0},
    {Field::I_Currency,       2,  6, {112, 184, 369,  21}, "Label22", {  8, 186,  97, 17}, true,  0},
    {Field::I_Zeile1_N,       2,  7, {112, 208, 249,  21}, "Label27", {  0, 210, 105, 17}, true,  0},
    {Field::I_Zeile1_W,       2,  8, {424, 208,  57,  21}, "Label39", {368, 210,  49, 17}, true,  0},
    {Field::I_Zeile2_N,       2,  9, {112, 232, 249,  21}, "Label28", {  0, 234, 105, 17}, true,  0},
    {Field::I_Zeile2_W,       2, 10, {424, 232,  57,  21}, "Label40", {368, 234,  49, 17}, true,  0},
    {Field::I_Zeile3_N,       2, 11, {112, 256, 249,  21}, "Label29", {  0, 258, 105, 17}, true,  0},
    {Field::I_Zeile3_W,       2, 12, {424, 256,  57,  21}, "Label41", {368, 258,  49, 17}, true,  0},
    {Field::I_Zeile4_N,       2, 13, {112, 280, 249,  21}, "Label30", {  0, 282, 105, 17}, true,  0},
    {Field::I_Zeile4_W,       2, 14, {424, 280,  57,  21}, "Label42", {368, 282,  49, 17}, true,  0},
    {Field::I_Zeile5_N,       2, 15, {112, 304, 249,  21}, "Label31", {  0, 306, 105, 17}, true,  0},
    {Field::I_Zeile5_W,       2, 16, {424, 304,  57,  21}, "Label43", {368, 306,  49, 17}, true,  0},
    {Field::I_TotalName,      2, 17, {112, 328, 249,  21}, "Label32", {  0, 330, 105, 17}, true,  0},
    {Field::I_Total,          2, 18, {424, 328,  57,  21}, "Label44", {368, 330,  49, 17}, true,  0},
    {Field::I_PleasePayHere,  2, 19, {112, 352, 369,  21}, "Label21", {  8, 354,  97, 17}, true,  0},
    {Field::I_Comment,        2, 20, {112, 376, 369,  21}, "Label20", {  8, 378,  97, 17}, true,  0},
    {Field::I_Greetings,      2, 21, {112, 400, 369,  21}, "Label19", {  8, 402,  97, 17}, true,  0},
    {Field::I_Signature,      2, 22, {112, 424, 369,  21}, "Label18", {  8, 426,  97, 17}, true,  0},
    {Field::O_Style,          2, 23, {112, 448, 369,  21}, "Label33", {  8, 452,  97, 17}, true,  0},
}};
// clang-format on

// The today button stands beside the invoice date, and the paid date beside them.
constexpr ControlPlacement todayButton{Field::I_InvoiceDate, 2,     3, {248, 56, 57, 21}, nullptr,
                                       {0, 0, 0, 0},         false, 0};
// The today button and paid date take tab places 3 and 4, between the invoice date (2) and the
// subject (5). Along the date row the date spans 112 to 241, the button 248 to 305, the paid label
// 304 to 361 and the paid editor 368 to 481, the right edge of the full-width fields (112 + 369).
constexpr ControlPlacement paidOn{Field::I_InvoiceDate, 2,    4, {368, 56, 113, 21}, "Label48",
                                  {304, 58, 57, 17},    true, 0};

// A row per field, in the fields' order, so that a field's row is found by its id.
constexpr bool inFieldOrder()
{
    for (std::size_t i = 0; i < layout.size(); ++i) {
        // A row out of order, a missing field or a duplicate fails here. On screen, order comes
        // from tabOrder and the boxes: Me_BankName follows Me_BankCode in the table, but has tab
        // place 10 and top 325, above Me_AccountNumber at 349.
        if (layout[i].field != Field(i))
            return false;
    }
    return true;
}
static_assert(inFieldOrder(), "the layout lists every field once, in the fields' order");

} // namespace

std::span<const PagePlacement> mainWindowPages()
{
    // The spans view namespace-level constant tables, so they stay valid for the whole run.
    return pages;
}

std::span<const ControlPlacement> mainWindowLayout()
{
    // Item rows stand 24 pixels apart (208 to 304): a 249-wide text box ending at 361 and a
    // 57-wide amount box ending at 481, with the total row at 328.
    return layout;
}

const ControlPlacement &placementOf(Field field)
{
    // The order check makes the row at the field's enum value the field's own.
    return layout[std::size_t(field)];
}

const ControlPlacement &todayButtonPlacement()
{
    return todayButton;
}

const ControlPlacement &paidOnPlacement()
{
    return paidOn;
}

} // namespace tv
