/*
 * Turns a Document into JSON text. ToJson walks pages, and each page's items in drawing order,
 * passing each variant item through std::visit to the matching AppendItem overload. Text goes
 * through AppendString, which escapes JSON's special characters and control characters. Numbers go
 * through FormatDouble, so each one carries a fraction or an exponent, and a non-finite value
 * becomes null.
 */
#include "platform/print/display_list.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/text/utf8.h"

namespace tarvex::print {

namespace {

// A JSON string literal. Malformed UTF-8 comes out as U+FFFD, so the dump always parses.
void AppendString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = text::NextChar(text, pos);
    switch (c) {
      case U'"':
        out += "\\\"";
        break;
      case U'\\':
        out += "\\\\";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\r':
        out += "\\r";
        break;
      case U'\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          text::AppendUtf8(out, c);
        }
    }
  }
  out += '"';
}

void AppendKey(std::string& out, std::string_view key) {
  AppendString(out, key);
  out += ": ";
}

// Writes its own leading ", ", so it must follow an earlier field; each item therefore opens with
// its "type" before any number.
void AppendNumber(std::string& out, std::string_view key, double value) {
  out += ", ";
  AppendKey(out, key);
  out += FormatDouble(value);
}

void AppendItem(std::string& out, const PictureItem& picture) {
  out += "{\"type\": \"picture\", ";
  AppendKey(out, "file");
  AppendString(out, picture.file);
  AppendNumber(out, "left", picture.left);
  AppendNumber(out, "top", picture.top);
  AppendNumber(out, "right", picture.right);
  AppendNumber(out, "bottom", picture.bottom);
  out += '}';
}

void AppendItem(std::string& out, const TextItem& text) {
  out += "{\"type\": \"text\"";
  AppendNumber(out, "x", text.x);
  AppendNumber(out, "y", text.y);
  out += ", ";
  AppendKey(out, "face");
  AppendString(out, text.face);
  AppendNumber(out, "size", text.size);
  out += text.bold ? ", \"bold\": true, " : ", \"bold\": false, ";
  AppendKey(out, "text");
  AppendString(out, text.text);
  // The key appears only above zero, so an absent fitWidth means the text is not narrowed.
  if (text.fitWidth > 0) AppendNumber(out, "fitWidth", text.fitWidth);
  out += '}';
}

void AppendItem(std::string& out, const BoxItem& box) {
  out += "{\"type\": \"box\"";
  AppendNumber(out, "left", box.left);
  AppendNumber(out, "top", box.top);
  AppendNumber(out, "right", box.right);
  AppendNumber(out, "bottom", box.bottom);
  out += ", \"fill\": ";
  if (box.fill) {
    // #RRGGBB from the forms' 0x00BBGGRR.
    char colour[8];
    // The low byte is red: fill 0x0000FF80 gives R 0x80, G 0xFF, B 0x00, so "#80FF00"; seven
    // characters plus the terminator fill the buffer.
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", *box.fill & 0xFF, (*box.fill >> 8) & 0xFF,
                  (*box.fill >> 16) & 0xFF);
    AppendString(out, colour);
  } else {
    out += "null";
  }
  out += box.frame ? ", \"frame\": true}" : ", \"frame\": false}";
}

}  // namespace

std::string FormatDouble(double value) {
  // JSON has no infinities or NaN; a position can only get there through a broken offset.
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  // to_chars without a format gives the shortest text that reads back as the same double, well
  // under 32 characters.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, end);
  // A whole value such as 1440 comes out as "1440" and becomes "1440.0"; "1e+20" already has an
  // exponent and stays.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string ToJson(const Document& document) {
  std::string out = "{";
  AppendKey(out, "document");
  AppendString(out, document.name);
  out += ", ";
  AppendKey(out, "device");
  AppendString(out, document.device);
  out += ", \"pass\": " + std::to_string(document.pass) + ", \"pages\": [";
  for (std::size_t p = 0; p < document.pages.size(); ++p) {
    out += p == 0 ? "{\"items\": [" : ", {\"items\": [";
    const auto& items = document.pages[p].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out += ", ";
      std::visit([&out](const auto& item) { AppendItem(out, item); }, items[i]);
    }
    out += "]}";
  }
  // The dump ends with a newline after the closing brace.
  out += "]}\n";
  return out;
}

}  // namespace tarvex::print
