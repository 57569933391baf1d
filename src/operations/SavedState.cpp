#include "operations/SavedState.h"

#include "operations/InvoiceEditors.h"

namespace tv {

void SavedState::take()
{
    m_taken = fieldsFromEditors(m_editors);
}

bool SavedState::differs() const
{
    // All 46 fields as a save would write them: a memo's lines, a list's chosen entry.
    return m_taken && fieldsFromEditors(m_editors) != *m_taken;
}

} // namespace tv
