/*
 * The address search dialog. Form_Load takes the postcode and address lines from the shared
 * mailbox into the boxes, keeps the lines in kept_ and clears the mailbox, then loads the file
 * list ubindd.vkr into VSFlexGrid2. Enter in the postcode box looks a code up. Command1 picks a
 * prefecture file or the national file, searches it under the memory guard and lists the hits in
 * VSFlexGrid1, where a double click takes one. Label7 rebuilds the dictionary. Each Command2 to 4
 * writes the mailbox, saves the file list and unloads.
 */
#include "forms/postcode/tuubin.h"

#include <cmath>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "forms/postcode/address_search.h"
#include "forms/postcode/file_list.h"
#include "forms/postcode/national_file.h"
#include "forms/postcode/postcode_record.h"
#include "forms/postcode/vkru.h"
#include "platform/desktop/desktop.h"
#include "platform/files/keyed_pair_record.h"
#include "platform/files/paths.h"
#include "platform/files/record_file.h"
#include "platform/files/regular_file.h"
#include "platform/forms/form_mailbox.h"
#include "platform/program/within_memory.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace tarvex::postcode {

namespace {

using desktop::Answer;
using desktop::Buttons;
using desktop::MsgBox;

// The fallback file of the search and the source of the rebuild; row 1 of the file list stands for
// it.
constexpr std::string_view kNationalFile = "Ken_all.csv";
constexpr std::string_view kFileListFile = "ubindd.vkr";
constexpr std::string_view kRebuildTitle = "確認 123000件未満対応";
constexpr forms::Color kChosenFile = forms::Rgb(200, 200, 250);
constexpr forms::Color kRepeatedCode = forms::Rgb(240, 200, 200);
// ShowProgress draws only counts that are multiples of this: 500, 1000, 1500 and so on.
constexpr int kProgressStep = 500;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// A whole number typed into an input box: blanks around it, an optional sign, digits and
// an optional decimal part, rounded as the original converts it. Nothing for any other text.
std::optional<long long> WholeNumber(std::string_view typed) {
  const std::string text = text::TrimBlanks(typed);
  std::size_t pos = 0;
  // One sign at most, and only before the digits.
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const std::size_t digits = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  // At least one digit is needed before or after the point, so "+", "." and "-." give nothing.
  bool any = pos > digits;
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fraction = ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    any = any || pos > fraction;
  }
  // Every character must be taken, so "12a" gives nothing. The 18-character cap keeps the text
  // short enough for stod. llround rounds halves away from zero: "2.5" gives 3 and "-2.5" gives
  // -3.
  if (!any || pos != text.size() || text.size() > 18) return std::nullopt;
  return std::llround(std::stod(text));
}

// The lines run together with no separator; the callers use it only to test whether all three are
// blank.
std::string Joined(const AddressLines& lines) {
  return lines.line1 + lines.line2 + lines.line3;
}

}  // namespace

// --- Load, resize and the file list ----------------------------------------------------------

std::filesystem::path TUUbin::UbinPath(std::string_view name) const {
  // UbinFolder ends in a backslash, so the name is appended as it stands.
  return files::ResolvePath(ubinFolder_ + std::string(name));
}

std::string TUUbin::ShownUbinFolder() const {
  return files::ShownPath(ubinFolder_) + "/";
}

void TUUbin::Form_Load() {
  // Set before LoadFileList, whose paths are built from it.
  ubinFolder_ = UbinFolder();
  FolderUnavailable = false;

  forms::FormMailbox& mailbox = Program::Mailbox();
  kzText4->SetText(mailbox.Postcode);
  kzText1->SetText(mailbox.Address1);
  kzText2->SetText(mailbox.Address2);
  kzText3->SetText(mailbox.Address3);
  // kept_ holds the lines brought in, to put back after a search or a pick; the mailbox is then
  // emptied, so only a leave fills it again.
  kept_ = {mailbox.Address1, mailbox.Address2, mailbox.Address3};
  mailbox.Postcode.clear();
  mailbox.Address1.clear();
  mailbox.Address2.clear();
  mailbox.Address3.clear();

  // With the flag set, the next focus on Command1 unloads the form.
  if (!LoadFileList()) {
    MsgBox(ShownUbinFolder() + "の郵便番号にアクセスが出来ていません");
    FolderUnavailable = true;
  }
}

bool TUUbin::LoadFileList() {
  std::unique_ptr<files::RecordFile> file =
      files::RecordFile::Open(UbinPath(kFileListFile), files::KeyedPairRecord::kLength, kFileListRecords);
  if (file == nullptr) return false;
  // A file shorter than one record counts as new. It is filled from DefaultFileList, entry i as
  // record i+1, and saved before anything is read back. A failed write or save abandons the load.
  const bool fresh = file->Length() < files::KeyedPairRecord::kLength;
  if (fresh) {
    const std::vector<FileListEntry> defaults = DefaultFileList();
    for (std::size_t i = 0; i < defaults.size(); ++i) {
      files::KeyedPairRecord record{std::nullopt, defaults[i].name, defaults[i].description};
      if (!record.Write(*file, i + 1)) return false;
    }
    if (!file->Save()) return false;
  }
  grid::GridControl& list = *VSFlexGrid2;
  // Row n shows record n, up to kFileListRecords or the grid's last row, whichever comes first; a
  // missing field shows as blank.
  for (int row = 1; row <= kFileListRecords && row < list.Rows(); ++row) {
    const files::KeyedPairRecord record =
        files::KeyedPairRecord::Read(*file, static_cast<std::uint64_t>(row));
    list.SetTextMatrix(row, 0, text::TrimBlanks(record.key.value_or("")));
    list.SetTextMatrix(row, 1, text::TrimBlanks(record.text1.value_or("")));
    list.SetTextMatrix(row, 2, text::TrimBlanks(record.text2.value_or("")));
  }
  if (fresh) {
    // The prefecture files are shown, and kept from the next save on, in lower case.
    for (int row = 2; row <= kFileListRecords && row < list.Rows(); ++row) {
      list.SetTextMatrix(row, 1, text::LowerAscii(text::Narrow(list.TextMatrix(row, 1))));
    }
  }
  // The header of the file-name column shows the folder the names are resolved in.
  list.SetTextMatrix(0, 1, ShownUbinFolder());
  list.AutoSize(0, 2);
  return true;
}

void TUUbin::SaveFileList() {
  std::string error;
  std::unique_ptr<files::RecordFile> file = files::RecordFile::Open(
      UbinPath(kFileListFile), files::KeyedPairRecord::kLength, kFileListRecords, &error);
  // The first failure ends the loop and skips Save, and one message covers a failed open, write or
  // save.
  bool saved = file != nullptr;
  const grid::GridControl& list = *VSFlexGrid2;
  for (int row = 1; saved && row <= kFileListRecords && row < list.Rows(); ++row) {
    files::KeyedPairRecord record{std::string(list.TextMatrix(row, 0)), std::string(list.TextMatrix(row, 1)),
                                  std::string(list.TextMatrix(row, 2))};
    saved = record.Write(*file, static_cast<std::uint64_t>(row), &error);
  }
  if (saved) saved = file->Save(&error);
  if (!saved)
    MsgBox("ファイル一覧を保存できません\r\r" + files::ShownPath(ubinFolder_ + std::string(kFileListFile)));
}

void TUUbin::Form_Resize() {
  // The result grid follows the form only past 1000 wide and 3000 high, keeping margins of 250 and
  // 2200.
  if (Width() > 1000) VSFlexGrid1->SetWidth(Width() - 250);
  if (Height() > 3000) VSFlexGrid1->SetHeight(Height() - 2200);
}

void TUUbin::Command1_GotFocus() {
  // A form whose folder could not be read at load closes as soon as the search button gets the
  // focus.
  if (FolderUnavailable) Unload();
}

// --- The boxes --------------------------------------------------------------------------------

AddressLines TUUbin::Lines() const {
  return {kzText1->Text(), kzText2->Text(), kzText3->Text()};
}

void TUUbin::SetLines(const AddressLines& lines) {
  kzText1->SetText(lines.line1);
  kzText2->SetText(lines.line2);
  kzText3->SetText(lines.line3);
}

// The tool rewrites the three box texts in place; they are read first and written back after.
void TUUbin::ApplyTool(void (*tool)(AddressLines&), bool focusSearch) {
  AddressLines lines = Lines();
  tool(lines);
  SetLines(lines);
  if (focusSearch) Command1->SetFocus();
}

void TUUbin::SplitIntoBoxes(const std::string& address) {
  // Box 1 gets the first 12 characters and box 2 text::Mid from 12, at most 12 characters; box 3
  // is never touched here.
  if (text::CharCount(address) > 12) {
    kzText1->SetText(text::Left(address, 12));
    kzText2->SetText(text::Mid(address, 12, 12));
  } else {
    kzText1->SetText(address);
  }
}

void TUUbin::kzText4_KeyUp(int& keyCode, int /*shift*/) {
  // 13 is the Enter key; other keys do nothing.
  if (keyCode != 13) return;
  const std::string typed = kzText4->Text();
  const std::size_t length = text::CharCount(typed);
  // The code must be 8 characters with a hyphen ("060-0000") or 7 without ("0600000"); any other
  // length is passed over silently.
  if (Contains(typed, "-") ? length != 8 : length != 7) return;
  std::string code = typed;
  const std::string place = LookupPostcode(code);
  // A cancelled choice changes nothing.
  if (place == kCancelled) return;
  SplitIntoBoxes(place);
  // An empty place has already blanked box 1 through SplitIntoBoxes before the message.
  if (place.empty()) MsgBox("該当が見つかりません");
}

// --- The address search -------------------------------------------------------------------------

bool TUUbin::PostalFileExists(const std::string& name) const {
  std::error_code ec;
  const std::filesystem::path path = UbinPath(name);
  // file_size reports an error as the largest value, which is above zero, so ec is checked last.
  return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

void TUUbin::MarkFileRow(int row) {
  VSFlexGrid2->SetCellBackColor({row, 0, row, VSFlexGrid2->Cols() - 1}, kChosenFile);
}

void TUUbin::ClearFileMarks() {
  grid::GridControl& list = *VSFlexGrid2;
  // Only rows below the header are reset; a list with a header alone needs nothing.
  if (list.Rows() > 1) list.SetCellBackColor({1, 0, list.Rows() - 1, list.Cols() - 1}, grid::kPlainColor);
}

void TUUbin::ClearResults() {
  // Back to the header row and the four columns: code, prefecture, city and town.
  VSFlexGrid1->SetRows(1);
  VSFlexGrid1->SetCols(4);
}

void TUUbin::FillResults(const NationalTable& rows) {
  grid::GridControl& results = *VSFlexGrid1;
  results.SetRedraw(false);
  // Drawn again however the filling ends (memory that runs out on the way included).
  struct Redraw {
    grid::GridControl& grid;
    ~Redraw() { grid.SetRedraw(true); }
  } redraw{results};
  // The list is cut to its header, then grown to one row per table row beneath it.
  results.SetRows(1);
  results.SetCols(4);
  results.SetRows(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const NationalRow fields = rows[i];
    results.SetTextMatrix(row, 0, fields.code);
    results.SetTextMatrix(row, 1, fields.prefecture);
    results.SetTextMatrix(row, 2, fields.city);
    results.SetTextMatrix(row, 3, fields.town);
  }
}

void TUUbin::ShowProgress(int n) {
  if (n % kProgressStep != 0) return;
  Command1->SetCaption(std::to_string(n));
  // The repaint lets the caption change show while the long read holds the form.
  desktop::Current().Repaint();
}

void TUUbin::TakeResult(const std::string& code, const std::string& address) {
  kzText4->SetText(PostcodeDisplay(code));
  SplitIntoBoxes(address);
  ClearResults();
}

void TUUbin::Command1_Click() {
  std::string fileName(kNationalFile);
  ClearFileMarks();
  ClearResults();
  // With all three boxes blank, no file is read.
  if (text::NullTrimmed(Joined(Lines())).empty()) return;

  // Text of more than four characters in box 1 is taken as a whole address to split with SplitAll;
  // any answer but Yes ends the search.
  if (text::CharCount(kzText1->Text()) > 4) {
    const std::string ask = kzText1->Text() +
                            " (住所1) に都道府県以降のデータが存在しています、住所の分解をしますか\r\r"
                            "(住所1) に都道府県\r(住所2) に市町村\r"
                            "(住所3) に地名 (地名以外の字や番地等は除く)(俗名等の場合は白紙で処理をする)\r\r"
                            "    　と入力し検索します";
    if (MsgBox(ask, Buttons::YesNoCancel, "住所　検索用にデータ分解") != Answer::Yes) return;
    ApplyTool(SplitAll, false);
    const std::string check = "住所1 = " + kzText1->Text() + "\r住所2 = " + kzText2->Text() +
                              "\r住所3 = " + kzText3->Text() + "\r\r検索を続行しますか";
    if (MsgBox(check, Buttons::YesNoCancel, "分解　住所") != Answer::Yes) {
      // What returns is kept_, the lines brought in at load, not what was typed before the split.
      SetLines(kept_);
      return;
    }
  }

  // The file: the prefecture's own when the file list has it, else the national file.
  grid::GridControl& list = *VSFlexGrid2;
  const std::string line1 = kzText1->Text();
  if (!text::NullTrimmed(line1).empty()) {
    const std::string prefecture = text::TrimBlanks(line1);
    // Each row whose description holds box 1's text is looked at in turn, and the last one
    // decides. If rows 5 and 9 both match and row 9's file is missing, the national file is
    // searched although row 5's exists.
    for (int row = 1; row < list.Rows(); ++row) {
      if (!Contains(list.TextMatrix(row, 2), prefecture)) continue;
      const std::string name = text::TrimBlanks(text::NullTrimmed(list.TextMatrix(row, 1)));
      if (PostalFileExists(name)) {
        fileName = name;
        MarkFileRow(row);
        list.SetRow(row);
      } else {
        fileName = std::string(kNationalFile);
        ClearFileMarks();
        MarkFileRow(1);
        list.SetRow(1);
      }
    }
  } else {
    MarkFileRow(1);
    list.SetRow(1);
  }

  // The file is read, its hits collected and listed under the guard: memory that runs out
  // refuses the file as one that cannot be read, and an answer past its bound is refused
  // whole; either way the result list stays empty, as the search began it.
  struct Found {
    bool readable = true;
    SearchEnd end = SearchEnd::Read;
    std::size_t hits = 0;
    std::string code;     // of the only hit
    std::string address;  // of the only hit
  };
  // Read before the guard, so the search uses the boxes as they stand after any split.
  const AddressLines wanted = Lines();
  const std::optional<Found> found = Program::WithinMemory([&] {
    Found answer;
    std::optional<std::string> bytes = files::ReadFileWithin(UbinPath(fileName), kMostPostcodeFileBytes);
    if (!bytes) {
      answer.readable = false;
      return answer;
    }
    // A default NationalBound: the lists' rows and a default budget. The progress lands in
    // Command1's caption.
    const SearchHits hits = FindAddress(*bytes, wanted, NationalBound{}, [this](int n) { ShowProgress(n); });
    // The file's bytes are let go before the hits are listed, so the two are not held at once.
    bytes.reset();
    answer.end = hits.end;
    answer.hits = hits.rows.size();
    if (hits.end != SearchEnd::Read) return answer;
    ListHits(hits.rows);
    // The row texts point into the table held by hits, which dies with the lambda, so the only hit
    // is copied out. Unlike RowAddress, nothing is trimmed and the town is never dropped.
    if (hits.rows.size() == 1) {
      const NationalRow hit = hits.rows[0];
      answer.code = hit.code;
      answer.address = std::string(hit.prefecture) + std::string(hit.city) + std::string(hit.town);
    }
    return answer;
  });
  // ShowProgress has written line counts into the caption.
  Command1->SetCaption("検索");

  // Both a guard that ran out of memory (no value) and a file that could not be read end here.
  if (!found || !found->readable) {
    ClearResults();
    ClearFileMarks();
    MsgBox(
        "郵政省の新郵便番号をセットして下さい\rファイル名  Ken_all1.csv　は全国データです\r"
        "既存のデータを読みオリジナルに変更し csvファイルで保存する事も出来ます",
        Buttons::Ok, "「c:\\dvwinv5\\ubin」をexe起動フォルダにコピーが必要です");
  } else if (found->end == SearchEnd::TooMany) {
    ClearResults();
    MsgBox("該当が多すぎます（上限 " + std::to_string(kMostNationalRows) + " 件）", Buttons::Ok, "ご案内");
  } else if (found->hits == 0) {
    MsgBox(
        "１　地名が俗名のため表示出来ない場合が有ります　対策　都道府県と市町村で検索する\r\r"
        "２　漢字が新漢字旧漢字の違いかもしれません　対策　一部で検索をする\r\r"
        "３　地名に地名以外のデータ含まれている事が考えられます(字/大字/番地/ビル名等)\r\r"
        "　　　対策　住所は都道府県と地名の１部分で検索をしてみて下さい");
  } else if (found->hits == 1) {
    // When the dialog opened with an address, that address goes back into the boxes and only the
    // postcode box keeps the hit.
    SetLines({});
    TakeResult(found->code, found->address);
    if (!text::NullTrimmed(Joined(kept_)).empty()) SetLines(kept_);
  }
}

void TUUbin::ListHits(const NationalTable& hits) {
  FillResults(hits);
  // std::less<> allows lookups by string_view; the keys point into the hits' table, which outlives
  // the map.
  std::map<std::string_view, int, std::less<>> codes;
  for (std::size_t i = 0; i < hits.size(); ++i) ++codes[hits[i].code];
  grid::GridControl& results = *VSFlexGrid1;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    // Every row of a code found twice or more is coloured: three rows of 0600000 colour all three.
    if (codes.find(hits[i].code)->second < 2) continue;
    const int row = static_cast<int>(i) + 1;
    results.SetCellBackColor({row, 0, row, 3}, kRepeatedCode);
  }
  results.AutoSize(0, 3);
}

void TUUbin::VSFlexGrid1_DblClick() {
  SetLines({});
  grid::GridControl& results = *VSFlexGrid1;
  const int row = results.Row();
  // The boxes have already been blanked when the list is empty or no row is current.
  if (results.Rows() <= 1 || row < 1) return;
  TakeResult(std::string(results.TextMatrix(row, 0)), std::string(results.TextMatrix(row, 1)) +
                                                         std::string(results.TextMatrix(row, 2)) +
                                                         std::string(results.TextMatrix(row, 3)));
  if (text::NullTrimmed(Joined(kept_)).empty()) return;
  const std::string ask = kept_.line1 + "\r" + kept_.line2 + "\r" + kept_.line3 + "\rに住所を戻しますか";
  // Unlike the single hit of a search, the lines brought in return only when the operator says so.
  if (MsgBox(ask, Buttons::YesNo) == Answer::Yes) SetLines(kept_);
}

void TUUbin::VSFlexGrid2_Click() {
  const grid::GridControl& list = *VSFlexGrid2;
  // Only with box 1 blank and a prefecture row (2 or later) chosen. The description's text before
  // "版" goes to box 1, and a description starting with it is passed over.
  if (!text::NullTrimmed(kzText1->Text()).empty() || list.Row() < 2) return;
  const std::string description = text::NullTrimmed(list.TextMatrix(list.Row(), 2));
  const std::size_t at = description.find("版");
  if (at == std::string::npos || at == 0) return;
  kzText1->SetText(description.substr(0, at));
}

// --- The dictionary rebuild -------------------------------------------------------------------------

void TUUbin::Label7_Click() {
  // Editions other than Quilmar ask for an ID. A cancel or a number other than kAccessId stops;
  // through WholeNumber's rounding, "123.4" counts as 123.
  if (Program::Edition() != Edition::Quilmar) {
    const desktop::InputBoxResult answer = desktop::InputBoxWithCancel(
        "郵便番号メンテナンスのＩＤを入力してください", "管理者専用です(郵便番号メンテナンス)");
    if (answer.cancelled || WholeNumber(answer.text) != kAccessId) return;
  }
  if (MsgBox("〒辞書を作成しますか(vkrubin.dic)", Buttons::YesNoCancel, kRebuildTitle) != Answer::Yes) return;
  // Row 1, the national file, is the one rebuilt from.
  VSFlexGrid2->SetRow(1);

  // Memory that runs out while the national file is read or its table made refuses the
  // file as one that cannot be read; the dictionary stays as it was.
  RebuildResult unreadable;
  unreadable.status = RebuildStatus::Unreadable;
  // A guard that ran out of memory gives no value, and the prepared Unreadable result stands in
  // for it.
  const RebuildResult result =
      Program::WithinMemory([this] {
        return RebuildDictionary(UbinPath(kNationalFile), UbinPath("\\vkrubin.dic"), Program::Edition(),
                                 [this](int n) { ShowProgress(n); });
      }).value_or(std::move(unreadable));
  // The work table is listed for Done, NoRecords and WriteFailed, whichever happened.
  if (result.status != RebuildStatus::Missing && result.status != RebuildStatus::Unreadable) {
    // The work table stays for the operator to pick from. Memory that runs out while it is
    // listed leaves the list empty; the dictionary is written all the same.
    if (!Program::WithinMemory([&] { FillResults(result.rows); })) ClearResults();
    VSFlexGrid1->SetCol(1);
  }
  Command1->SetCaption("検索");
  switch (result.status) {
    case RebuildStatus::Done:
      MsgBox(RebuildReport(result, Program::Edition()), Buttons::Ok, "ご案内");
      break;
    case RebuildStatus::Missing:
      MsgBox("Ken_all.csv が見つかりません", Buttons::Ok, kRebuildTitle);
      break;
    case RebuildStatus::NoRecords:
      MsgBox("Ken_all.csv に郵便番号がありません", Buttons::Ok, kRebuildTitle);
      break;
    case RebuildStatus::Unreadable:
      MsgBox("Ken_all.csv を読めません", Buttons::Ok, kRebuildTitle);
      break;
    case RebuildStatus::WriteFailed:
      MsgBox("辞書を書き込めません\r\r" + files::ShownPath(ubinFolder_ + "\\vkrubin.dic"), Buttons::Ok,
             kRebuildTitle);
      break;
  }
}

// --- Leaving -------------------------------------------------------------------------------------

void TUUbin::LeaveWith(std::string postcode, const AddressLines& lines) {
  forms::FormMailbox& mailbox = Program::Mailbox();
  // Every way out saves the file list before the form unloads.
  mailbox.Postcode = std::move(postcode);
  mailbox.Address1 = lines.line1;
  mailbox.Address2 = lines.line2;
  mailbox.Address3 = lines.line3;
  SaveFileList();
  Unload();
}

void TUUbin::Command2_Click() {
  // Hands back nothing: the postcode and all three lines blank.
  LeaveWith({}, {});
}

void TUUbin::Command3_Click() {
  // Hands back the postcode and all three address lines as they stand.
  LeaveWith(kzText4->Text(), Lines());
}

void TUUbin::Command4_Click() {
  // Hands back the postcode alone, the address lines blank.
  LeaveWith(kzText4->Text(), {});
}

}  // namespace tarvex::postcode
