#pragma once

#include "invoices/Customer.h"
#include "invoices/InvoiceSummary.h"

#include <span>
#include <vector>

namespace tv {

// The customers of the invoices summarised, each once (by name lines, street lines and ZIP
// code, blanks around a line ignored), as their most recent invoice names them; the customer
// of the most recent invoice first. Recent is by invoice date, else by the file's time, which
// also decides between invoices of one day. Files that could not be read and invoices without
// a customer name give none.
std::vector<Customer> customerDirectory(std::span<const InvoiceSummary> summaries);

} // namespace tv
