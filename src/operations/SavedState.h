#pragma once

#include "document/InvoiceFields.h"

#include <optional>

namespace tv {

class InvoiceEditors;

// What the editors held when the invoice was last loaded, saved or reset, so that a command
// knows whether replacing it or closing the window would lose edits. It compares values, not
// keystrokes: an edit typed and undone is no difference.
class SavedState
{
public:
    // The editors must outlive the state.
    explicit SavedState(const InvoiceEditors &editors) : m_editors(editors) {}

    // What the editors hold now is the invoice as loaded, saved or reset.
    void take();
    // True when a field differs from what take() recorded. Before the first take() the window
    // has held no invoice yet, and there is nothing to lose.
    bool differs() const;

private:
    const InvoiceEditors &m_editors;
    std::optional<InvoiceFields> m_taken;
};

} // namespace tv
