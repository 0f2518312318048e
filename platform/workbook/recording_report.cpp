/*
 * Implements the recording report: each step becomes one call to Record, which adds a line to the
 * shared log and answers from the log's `answers` map, looked up by the line's first word.
 */
#include "platform/workbook/recording_report.h"

namespace tarvex::workbook {

Result RecordingReport::Record(const std::string& word, const std::string& rest) {
  // An empty `rest` gives the bare word, as in "end-page"; otherwise word and rest are TAB-joined,
  // as in "set", name, value.
  log_->calls.push_back(rest.empty() ? word : word + "\t" + rest);
  auto answer = log_->answers.find(word);
  return answer == log_->answers.end() ? Result::kOk : answer->second;
}

Result RecordingReport::Open(const std::filesystem::path& templatePath) {
  return Record("open", templatePath.string());
}

Result RecordingReport::BeginReport() {
  return Record("begin-report");
}

Result RecordingReport::BeginPage(std::string_view sheet, std::string_view page) {
  return Record("begin-page", std::string(sheet) + "\t" + std::string(page));
}

Result RecordingReport::SetCell(std::string_view name, std::string_view value) {
  return Record("set", std::string(name) + "\t" + std::string(value));
}

Result RecordingReport::EndPage() {
  return Record("end-page");
}

Result RecordingReport::EndReport(int mode) {
  return Record("end-report", std::to_string(mode));
}

Result RecordingReport::Output(const std::filesystem::path& folder, std::filesystem::path* written) {
  // The path is handed out before Record, so a caller gets `outputPath` even when the answer is a
  // failure.
  if (written) *written = log_->outputPath;
  return Record("output", folder.string());
}

}  // namespace tarvex::workbook
