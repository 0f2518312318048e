// "一時保存" and "一時呼出": one shipment parked in okri.vkr, 200-byte text records, one
// entry box a record.
#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/desktop.h"
#include "platform/files/file_error.h"
#include "platform/files/record_file.h"
#include "platform/files/text_record.h"
#include "platform/text/trim.h"

namespace tarvex::main_window {

namespace {

using files::RecordFile;
using files::Text200Record;

constexpr char kNotSaved[] = "一時保存できませんでした";
// The file always holds this many records after a save; the ones past the boxes are blank.
constexpr int kSavedRecords = 50;

// The boxes by record number, in record order; record 2 has no box, and the kana
// readings (records 23 and 24) go only with an edition that has the kana boxes.
std::vector<std::pair<int, forms::KzText*>> TemporaryRecords(OKURISagawa& w) {
  std::vector<std::pair<int, forms::KzText*>> records = {
      {1, &*w.kzText1},   {3, &*w.kzText3},   {4, &*w.kzText4},   {5, &*w.kzText5},   {6, &*w.kzText6},
      {7, &*w.kzText7},   {8, &*w.kzText8},   {9, &*w.kzText9},   {10, &*w.kzText10}, {11, &*w.kzText11},
      {12, &*w.kzText12}, {13, &*w.kzText13}, {14, &*w.kzText14}, {15, &*w.kzText15}, {16, &*w.kzText16},
      {17, &*w.kzText17}, {18, &*w.kzText18}, {19, &*w.kzText19}, {20, &*w.kzText20}, {21, &*w.kzText21},
      {22, &*w.kzText24}};
  if (w.WindowEdition().kanaBoxes) records.insert(records.end(), {{23, &*w.kzText2}, {24, &*w.kzText29}});
  return records;
}

}  // namespace

void OKURISagawa::SaveTemporaryEntry() {
  std::vector<std::string> records(kSavedRecords);
  for (const auto& [n, box] : TemporaryRecords(*this)) records[n - 1] = box->Text();

  std::string error;
  std::unique_ptr<RecordFile> file =
      RecordFile::Open(TemporaryEntryPath, Text200Record::kLength, kSavedRecords, &error);
  bool written = file != nullptr;
  for (int n = 1; written && n <= kSavedRecords; ++n)
    written = Text200Record::Write(*file, n, records[n - 1], &error);
  if (written) written = file->Save(&error);
  file.reset();
  if (!written) {
    desktop::MsgBox(std::string(kNotSaved) + "\r\r" + error, desktop::Buttons::Ok, "ご案内");
    return;
  }
  kzText24->SetFocus();
}

// The boxes are written block by block, the address lines before their postcode, and each
// block is checked once its postcode is in.
void OKURISagawa::RecallTemporaryEntry() {
  Label13->SetCaption("");
  Label14->SetCaption("");

  const std::vector<std::pair<int, forms::KzText*>> records = TemporaryRecords(*this);
  std::map<int, std::string> recalled;
  std::unique_ptr<RecordFile> file =
      RecordFile::Open(TemporaryEntryPath, Text200Record::kLength, kSavedRecords);
  if (file && file->Length() / Text200Record::kLength >= 1) {
    for (const auto& [n, box] : records) {
      std::string field = Text200Record::Read(*file, n);
      recalled[n] = text::NullTrim(field);
    }
  }
  file.reset();

  if (!recalled.empty()) {
    const auto writePostcode = [this](forms::KzText& postcode, const std::string& code) {
      checkHeld_ = true;
      postcode.SetText(code);
      checkHeld_ = false;
    };
    for (const auto& [n, box] : records) {
      if (box == &*kzText1 || box == &*kzText9) continue;
      box->SetText(recalled[n]);
      // The telephone is the last line of its block.
      if (box == &*kzText8) writePostcode(*kzText1, recalled[1]);
      if (box == &*kzText15) writePostcode(*kzText9, recalled[9]);
    }
    RunAddressCheck(Block::kSender);
    RunAddressCheck(Block::kRecipient);
  }
  kzText24->SetFocus();
}

}  // namespace tarvex::main_window
