/*
 * Holds a fixed table that maps each template variable name to the main-window entry box it reads
 * and says how it reads it. TemplateValues turns that table into name and value pairs. It walks
 * the table in order and reads each box through the caller's textOf; FillTemplate passes
 * EntryText. It pushes exactly one value per variable, so the result has as many entries as the
 * table, in the same order.
 */
#include "forms/freelayout/template_variables.h"

#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::freelayout {

const std::vector<TemplateVariable>& TemplateVariables() {
  // Built once on the first call as a function-local static, so the returned reference stays valid
  // for the program's life. The 商品 and 品名 rows read the same boxes, kzText16 to kzText21, so a
  // template using either spelling gets the same text.
  static const std::vector<TemplateVariable> variables = {
      {"**元氏名", "kzText6", Take::kNames, "kzText7"},
      {"**元氏名前", "kzText6", Take::kText},
      {"**元氏名後", "kzText7", Take::kText},
      {"**元電話", "kzText8", Take::kText},
      {"**元〒", "kzText1", Take::kText},
      {"**元〒1", "kzText1", Take::kCharacter, nullptr, 1},
      {"**元〒2", "kzText1", Take::kCharacter, nullptr, 2},
      {"**元〒3", "kzText1", Take::kCharacter, nullptr, 3},
      {"**元〒4", "kzText1", Take::kCharacter, nullptr, 4},
      {"**元〒5", "kzText1", Take::kCharacter, nullptr, 5},
      {"**元〒6", "kzText1", Take::kCharacter, nullptr, 6},
      {"**元〒7", "kzText1", Take::kCharacter, nullptr, 7},
      {"**元〒8", "kzText1", Take::kCharacter, nullptr, 8},
      {"**元住所前", "kzText3", Take::kText},
      {"**元住所中", "kzText4", Take::kText},
      {"**元住所後", "kzText5", Take::kText},
      {"**氏名", "kzText13", Take::kNames, "kzText14"},
      {"**氏名前", "kzText13", Take::kText},
      {"**氏名後", "kzText14", Take::kText},
      {"**電話", "kzText15", Take::kText},
      {"**〒", "kzText9", Take::kText},
      {"**〒1", "kzText9", Take::kCharacter, nullptr, 1},
      {"**〒2", "kzText9", Take::kCharacter, nullptr, 2},
      {"**〒3", "kzText9", Take::kCharacter, nullptr, 3},
      {"**〒4", "kzText9", Take::kCharacter, nullptr, 4},
      {"**〒5", "kzText9", Take::kCharacter, nullptr, 5},
      {"**〒6", "kzText9", Take::kCharacter, nullptr, 6},
      {"**〒7", "kzText9", Take::kCharacter, nullptr, 7},
      {"**〒8", "kzText9", Take::kCharacter, nullptr, 8},
      {"**住所前", "kzText10", Take::kText},
      {"**住所中", "kzText11", Take::kText},
      {"**住所後", "kzText12", Take::kText},
      {"**商品1", "kzText16", Take::kText},
      {"**商品2", "kzText17", Take::kText},
      {"**商品3", "kzText18", Take::kText},
      {"**商品4", "kzText19", Take::kText},
      {"**商品5", "kzText20", Take::kText},
      {"**商品6", "kzText21", Take::kText},
      {"**品名1", "kzText16", Take::kText},
      {"**品名2", "kzText17", Take::kText},
      {"**品名3", "kzText18", Take::kText},
      {"**品名4", "kzText19", Take::kText},
      {"**品名5", "kzText20", Take::kText},
      {"**品名6", "kzText21", Take::kText},
  };
  return variables;
}

std::vector<TemplateValue> TemplateValues(const std::function<std::string(std::string_view box)>& textOf) {
  std::vector<TemplateValue> values;
  for (const TemplateVariable& variable : TemplateVariables()) {
    std::string value;
    switch (variable.take) {
      case Take::kText:
        value = textOf(variable.box);
        break;
      case Take::kNames:
        // The joining blank is always added, so when both name boxes are empty the value is one
        // blank rather than an empty string.
        value = text::NullTrimmed(textOf(variable.box)) + " " + text::NullTrimmed(textOf(variable.secondBox));
        break;
      case Take::kCharacter:
        // character is 1-based, so **〒3 asks Mid for offset 2, length 1, which is the third
        // character. A zero character would wrap to the largest size_t, so each kCharacter row
        // must set it.
        value = text::Mid(textOf(variable.box), static_cast<std::size_t>(variable.character - 1), 1);
        break;
    }
    values.push_back({variable.name, std::move(value)});
  }
  return values;
}

}  // namespace tarvex::freelayout
