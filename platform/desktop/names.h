#pragma once

#include <optional>
#include <string_view>

#include "platform/desktop/desktop.h"

namespace tarvex::desktop {

// The words the transcript and the operator script use for buttons, button sets and
// icons: "ok", "cancel", "yes", "no"; "ok", "ok-cancel", "yes-no", "yes-no-cancel";
// "none", "critical", "question", "exclamation", "information".
std::string_view AnswerName(Answer answer);
std::optional<Answer> AnswerFromName(std::string_view name);
std::string_view ButtonsName(Buttons buttons);
std::string_view IconName(Icon icon);

}  // namespace tarvex::desktop
