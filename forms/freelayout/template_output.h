#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/forms/static_controls.h"
#include "platform/workbook/report.h"

namespace tarvex::freelayout {

enum class TemplateKind { kXls, kXlsx };

// Makes the report that fills a template of a kind: the workbook layer's own unless a
// test has put something else here.
using ReportMaker = std::function<std::unique_ptr<workbook::Report>(TemplateKind)>;
ReportMaker& TemplateReports();

// The output command: asks for a template (the Open dialog starting in `initialFolder`),
// shows its name in `label`, and writes the main window's current shipment into it. The
// filled workbook goes to "\自由レイアウト" in the program folder and is opened on the
// desktop. tarvex takes .xls and .xlsx templates, quilmar .xls only; the extension's case
// and width do not matter. A cancelled dialog ends the command.
void RunTemplateOutput(forms::Label& label, std::string_view initialFolder);

// Fills one template (`templateName` as the label shows it) through one report.
void FillTemplate(workbook::Report& report, std::string_view templateName);

}  // namespace tarvex::freelayout
