#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "forms/postcode/postcode_record.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/files/paths.h"
#include "platform/forms/form_mailbox.h"
#include "platform/forms/form_registry.h"
#include "platform/program/program.h"
#include "platform/text/cp932.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_boxes.h"
#include "tests/support/test_data_folder.h"

namespace tarvex::postcode::testing {

namespace fs = std::filesystem;

// One line of the postal service's file, in its layout (15 fields), code page 932, CR LF.
inline std::string NationalLine(const std::string& code, const std::string& prefecture,
                                const std::string& city, const std::string& town) {
  return text::EncodeCp932("13101,\"" + code.substr(0, 3) + "  \",\"" + code +
                           "\",\"ﾄｳｷｮｳﾄ\",\"ｶﾅ\",\"ｶﾅ\",\"" + prefecture + "\",\"" + city + "\",\"" + town +
                           "\",0,0,0,0,0,0\r\n");
}

// The places of a small national file: a code shared by two cities, a town split over two
// lines (one code, two lines), a "rest of the city" line, and codes out of order.
inline std::string FixtureNationalFile() {
  return NationalLine("1980000", "東京都", "青梅市", "以下に掲載がない場合") +
         NationalLine("1000004", "東京都", "千代田区", "大手町（次のビルを除く）") +
         NationalLine("0600000", "北海道", "札幌市中央区", "以下に掲載がない場合") +
         NationalLine("0660005", "北海道", "千歳市", "大通（１丁目、２丁目") +
         NationalLine("0660005", "北海道", "千歳市", "、３丁目）") +
         NationalLine("1980000", "東京都", "西多摩郡奥多摩町", "以下に掲載がない場合") +
         NationalLine("1130033", "東京都", "文京区", "本郷");
}

// `count` lines of the shortest kind a search for "0" finds: "0,0,0", none of whose fields
// can be taken, so that each repeats the fields of the line before it.
inline std::string BareLines(std::size_t count) {
  std::string bytes;
  bytes.reserve(count * 7);
  for (std::size_t i = 0; i < count; ++i) bytes += "0,0,0\r\n";
  return bytes;
}

// A line whose town is `townLength` letters long, and `count` bare lines that repeat it.
inline std::string LongTownRepeated(std::size_t townLength, std::size_t count) {
  return NationalLine("1000001", "東京都", "千代田区", std::string(townLength, 'A')) + BareLines(count);
}

// A data folder of the test's own with a ubin folder, on the scripted desktop.
class PostcodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test_support::FreshTestDataFolder("postcode_");
    fs::create_directories(folder_ / "ubin");
    Program::SetEdition(Edition::Tarvex);
    Program::Forms().Reset();
    Program::Mailbox() = {};
  }

  void TearDown() override {
    Program::Forms().Reset();
    Program::Mailbox() = {};
    Program::SetEdition(Edition::Tarvex);
    files::ResetDataFolder();
    fs::remove_all(folder_);
  }

  fs::path Ubin(const std::string& name) const { return folder_ / "ubin" / name; }

  void Write(const fs::path& path, const std::string& bytes) const {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  std::string Read(const fs::path& path) const { return test_support::ReadBytes(path); }

  // Writes the dictionary from (code, address) pairs in the given order.
  void WriteDictionary(const std::vector<std::pair<std::string, std::string>>& records,
                       Edition edition = Edition::Tarvex) const {
    std::string bytes;
    for (const auto& [code, address] : records) {
      bytes += PostcodeRecord{code, address}.Encode(PostcodeRecord::AddressLength(edition));
    }
    Write(Ubin("vkrubin.dic"), bytes);
  }

  // The dictionary's records as (code, address) with trailing blanks removed.
  std::vector<std::pair<std::string, std::string>> Dictionary(Edition edition = Edition::Tarvex) const {
    const std::string bytes = Read(Ubin("vkrubin.dic"));
    const std::size_t length = PostcodeRecord::Length(edition);
    std::vector<std::pair<std::string, std::string>> records;
    for (std::size_t at = 0; at + length <= bytes.size(); at += length) {
      PostcodeRecord record = PostcodeRecord::Decode(std::string_view(bytes).substr(at, length));
      while (!record.code.empty() && record.code.back() == ' ') record.code.pop_back();
      while (!record.address.empty() && record.address.back() == ' ') record.address.pop_back();
      records.emplace_back(record.code, record.address);
    }
    return records;
  }

  // Message boxes shown, as "title | text | buttons | default | answer".
  std::vector<std::string> Boxes() const { return test_support::ShownBoxes(desktop_); }

  fs::path folder_;
  desktop::ScriptedDesktop desktop_;
  desktop::ScopedDesktop installed_{desktop_};
};

}  // namespace tarvex::postcode::testing
