#include "forms/services/row_limit.h"

#include <string>

#include "forms/main/main_data/list_files.h"
#include "platform/desktop/desktop.h"

namespace tarvex::services {

bool WithinRowLimit(long long rows) {
  return rows <= main_data::kListRows;
}

bool ListTakesRows(long long rows) {
  if (WithinRowLimit(rows)) return true;
  desktop::MsgBox("行数が多すぎます（上限 " + std::to_string(main_data::kListRows) + " 行）", desktop::Buttons::Ok,
                  "ご案内");
  return false;
}

}  // namespace tarvex::services
