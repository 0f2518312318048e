#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "forms/main/main_data/file_result.h"
#include "platform/program/program.h"

// The main settings file \okriichi.vkr: 20-byte text records (Text20Record) that keep
// the print offsets, the postal transfer account and subscriber name and the carrier
// codes from one run to the next. Read when the main window loads, written by its
// Close button.
namespace tarvex::main_data {

inline constexpr std::string_view kMainSettingsFile = "\\okriichi.vkr";
std::filesystem::path MainSettingsPath();  // the program folder's \okriichi.vkr

// The tooltip of Label9 and Label39: this prefix followed by the code tag.
inline constexpr std::string_view kOriginCodeTip = "発店コード= ";

struct MainSettings {
  // Values of the offset boxes kzNumber1 to kzNumber26: offsets[0] is kzNumber1.
  std::array<double, 26> offsets{};
  double niigataX = 0;             // kzNumber27
  double niigataY = 0;             // kzNumber28
  double jpExpressY = 0;           // kzNumber35
  double jpExpressX = 0;           // kzNumber36
  std::string accountNumber;       // kzText25
  std::string subscriberName;      // kzText26
  std::string yamatoOriginCode;    // Tag of Label9 and YamatoOriginCode
  std::string fukuyamaOriginCode;  // Tag of Label39 and FukuyamaOriginCode
  std::string billingPhone;        // FormMailbox.BillingPhone
  std::string companyName;         // FormMailbox.CompanyName
  std::string yamatoCustomerCode;  // Tag of Label10 and YamatoCustomerCode
};

// Reads the file (a missing file is created empty). nullopt when the file holds no
// whole record or cannot be opened: every control keeps its start value. A record
// beyond the end of the file reads as 0 or the empty text. quilmar's file holds
// records 1 to 33 and 200 only; its other values stay 0 and empty.
// A file larger than a settings file can be (its 204 records and what RecordFile keeps
// beyond them) is put aside from its size, unread, as a damaged list is; `load`, when
// given, then says where (kKeptAsBackup, or kUnreadable when it could not be moved).
std::optional<MainSettings> ReadMainSettings(const std::filesystem::path& path,
                                             Edition edition = Program::Edition(),
                                             LoadResult* load = nullptr);

// What the writer puts back into kzText25 and kzText26: their texts with 27 and 38
// blanks appended.
struct PaddedTexts {
  std::string accountNumber;
  std::string subscriberName;
};
PaddedTexts PadSettingsTexts(std::string_view accountNumber, std::string_view subscriberName);

// Writes records 1 to 35 and 200 to 204 (quilmar: 1 to 33 and 200) in place; the
// file is created when missing and never shortened, and every other record keeps its
// bytes. Returns the padded texts for the form to write back into kzText25 and
// kzText26 through `padded` (also on failure, as the boxes take them first).
SaveResult WriteMainSettings(const std::filesystem::path& path, const MainSettings& settings,
                             PaddedTexts* padded = nullptr, Edition edition = Program::Edition());

}  // namespace tarvex::main_data
