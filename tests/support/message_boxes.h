#pragma once

#include <string>
#include <vector>

#include "platform/desktop/scripted_desktop.h"

namespace tarvex::test_support {

// The message boxes the desktop showed, each as "title | text | buttons | default | answer".
inline std::vector<std::string> ShownBoxes(const desktop::ScriptedDesktop& desktop) {
  std::vector<std::string> boxes;
  for (const auto& record : desktop.GetTranscript().Records()) {
    if (record.kind != "box") continue;
    const auto& f = record.fields;
    boxes.push_back(f[1] + " | " + f[2] + " | " + f[3] + " | " + f[4] + " | " + f[5]);
  }
  return boxes;
}

}  // namespace tarvex::test_support
