#pragma once

#include "document/FieldTable.h"

#include <span>

namespace tv {

struct Box
{
    int left;
    int top;
    int width;
    int height;
};

// Where a control of the main window stands: its tab page (0 "&Customer", 1 "&Issuer",
// 2 "Invoice &Details"), its place in the page's tab order, its box inside the page, and
// the label beside it. The label's caption is the field's label from fieldTable().
struct ControlPlacement
{
    Field field; // the editor's field; the today button's and the paid date's: the invoice date
    int page;
    int tabOrder;
    Box box;
    const char *label; // nullptr: no label
    Box labelBox;
    bool labelIsBuddy; // the label focuses the control on its accelerator
    int labelTag;      // 1: the label decoration marks the caption "(multiline)"
};

struct PagePlacement
{
    const char *name;
    const char *caption;
};

std::span<const PagePlacement> mainWindowPages();
std::span<const ControlPlacement> mainWindowLayout();

const ControlPlacement &placementOf(Field field);
const ControlPlacement &todayButtonPlacement();
// "Paid on", which the file stores beside the fields (InvoiceFields::paidOn()).
const ControlPlacement &paidOnPlacement();

} // namespace tv
