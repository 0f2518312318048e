#pragma once

#include <string_view>

#include "platform/forms/result.h"

namespace tarvex::forms {

// A control that takes the operator's keyboard and mouse itself, through a window of its
// own (the hosted number box): the operator actions hand it the whole gesture instead of
// raising the runtime's events. Each call checks that the control can be acted on.
class SelfDrivenInput {
 public:
  virtual ~SelfDrivenInput() = default;
  // Focus, then the characters typed; over the whole text when `selectAll`, else after it.
  virtual Result OperatorType(std::string_view text, bool selectAll) = 0;
  // Focus, select all and delete.
  virtual Result OperatorClear() = 0;
  virtual Result OperatorKey(int keyCode, int shift) = 0;
  virtual Result OperatorMouseClick(int button, int shift) = 0;
};

}  // namespace tarvex::forms
