#include "forms/freelayout/template_output.h"

#include <string>

#include "forms/freelayout/template_variables.h"
#include "platform/desktop/desktop.h"
#include "platform/files/paths.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form_registry.h"
#include "platform/program/program.h"
#include "platform/program/within_memory.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace tarvex::freelayout {

namespace {

constexpr char kGuideTitle[] = "ご案内";
constexpr char kUnreadable[] = "テンプレートを読めませんでした\r\r";
constexpr char kNoPageSheet[] = "テンプレートにシート「sheet1」がありません\r\r";
constexpr char kNotSaved[] = "保存できませんでした\r\r";
constexpr char kOutputFolder[] = "\\自由レイアウト";
constexpr char kPageSheet[] = "sheet1";
constexpr int kEndReportMode = -2;

struct DialogRules {
  const char* fileName;
  const char* filter;
  bool takesXlsx;
};

DialogRules RulesOfEdition() {
  if (Program::Edition() == Edition::Quilmar) return {"*.xls", "*.xls", false};
  return {"*.xls;*.xlsx", "*.xls;*.xlsx|*.xls;*.xlsx|", true};
}

// The last characters of the name, half-width and in lower case.
std::string Ending(std::string_view name, std::size_t count) {
  std::string ending = text::Narrow(text::Right(name, count));
  for (char& c : ending) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ending;
}

// The text of a main-window entry box; "" when the box is not there.
std::string EntryText(std::string_view box) {
  forms::FormRegistry& registry = Program::Forms();
  if (!registry.HasMain() || !registry.Main().IsLoaded()) return {};
  auto* edit = dynamic_cast<forms::EditBox*>(registry.Main().FindControl(box));
  return edit == nullptr ? std::string() : edit->Text();
}

void Tell(const std::string& text) {
  desktop::MsgBox(text, desktop::Buttons::Ok, kGuideTitle);
}

}  // namespace

ReportMaker& TemplateReports() {
  static ReportMaker maker = [](TemplateKind kind) {
    return kind == TemplateKind::kXlsx ? workbook::MakeXlsxReport() : workbook::MakeXlsReport();
  };
  return maker;
}

void FillTemplate(workbook::Report& report, std::string_view templateName) {
  using workbook::Result;
  const std::string name(templateName);
  if (report.Open(text::NullTrimmed(name)) == Result::kUnreadable) Tell(kUnreadable + name);
  report.BeginReport();
  // A page sheet that is there but cannot be read makes the template unreadable too.
  switch (report.BeginPage(kPageSheet, "1")) {
    case Result::kNoPageSheet:
      Tell(kNoPageSheet + name);
      break;
    case Result::kUnreadable:
      Tell(kUnreadable + name);
      break;
    default:
      break;
  }
  // Each value is read from the entry boxes as it is written; a variable the template
  // lacks is passed over.
  for (const TemplateValue& value : TemplateValues(EntryText)) report.SetCell(value.name, value.value);
  report.EndPage();
  report.EndReport(kEndReportMode);
  std::filesystem::path written;
  const Result output = report.Output(files::ResolvePath(kOutputFolder), &written);
  if (output == Result::kNotWritten) {
    Tell(kNotSaved + written.string());
  } else if (output == Result::kOk) {
    // A workbook that nothing opens is told by the desktop, with its path.
    desktop::Current().OpenUrl(written.string());
  }
}

void RunTemplateOutput(forms::Label& label, std::string_view initialFolder) {
  const DialogRules rules = RulesOfEdition();
  desktop::FileDialogRequest request;
  request.initialFolder = text::NullTrimmed(initialFolder);
  request.fileName = rules.fileName;
  request.filter = rules.filter;
  const std::optional<std::string> chosen = desktop::Current().OpenFileDialog(request);
  label.SetCaption(chosen ? *chosen : rules.fileName);
  if (!chosen) return;
  const std::string name = label.Caption();
  TemplateKind kind;
  if (rules.takesXlsx && Ending(name, 5) == ".xlsx") {
    kind = TemplateKind::kXlsx;
  } else if (Ending(name, 4) == ".xls") {
    kind = TemplateKind::kXls;
  } else {
    return;
  }
  std::unique_ptr<workbook::Report> report = TemplateReports()(kind);
  if (!report) return;
  // Memory that runs out while the template is read or filled refuses it as one that
  // cannot be read; the output is written whole or not at all, so nothing is left of it.
  if (!Program::WithinMemory([&] { FillTemplate(*report, name); })) {
    report.reset();
    Tell(kUnreadable + name);
  }
}

}  // namespace tarvex::freelayout
