/*
 * Checks a requested row count against grid::kListRows; ListTakesRows also warns the operator when
 * it is over.
 */
#include "forms/services/row_limit.h"

#include <string>

#include "platform/desktop/desktop.h"
#include "platform/grid/list_rows.h"

namespace tarvex::services {

bool WithinRowLimit(long long rows) {
  // The limit is inclusive: exactly kListRows rows still fits.
  return rows <= grid::kListRows;
}

bool ListTakesRows(long long rows) {
  if (WithinRowLimit(rows)) return true;
  desktop::MsgBox("行数が多すぎます（上限 " + std::to_string(grid::kListRows) + " 行）", desktop::Buttons::Ok,
                  "ご案内");
  return false;
}

}  // namespace tarvex::services
