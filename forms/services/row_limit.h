#pragma once

// The row limit of the main window's shipment and batch lists, as every window that adds
// rows to them keeps it.
namespace tarvex::services {

// Whether a list may hold `rows` rows besides its header row (grid::kListRows at
// most). When it may not, the operator is told "行数が多すぎます（上限 N 行）" and the
// caller changes nothing.
bool ListTakesRows(long long rows);

// The same rule with nothing said: whether a list may hold `rows` rows besides its header.
bool WithinRowLimit(long long rows);

}  // namespace tarvex::services
