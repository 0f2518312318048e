#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::freelayout {

// How a template variable takes its value from the main window's entry boxes.
enum class Take {
  kText,       // the box's text as it stands
  kNames,      // two name boxes, each right-trimmed by NullTrim, joined by one blank
  kCharacter,  // one character of the box's text; "" past its end
};

struct TemplateVariable {
  const char* name;
  const char* box;
  Take take;
  const char* secondBox = nullptr;  // kNames: the name line 2 box
  int character = 0;                // kCharacter: 1-based
};

// The 44 variables in the order they are written.
const std::vector<TemplateVariable>& TemplateVariables();

struct TemplateValue {
  std::string name;
  std::string value;
};

// The variables' values from the boxes' texts as `textOf` reads them.
std::vector<TemplateValue> TemplateValues(const std::function<std::string(std::string_view box)>& textOf);

}  // namespace tarvex::freelayout
