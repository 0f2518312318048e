/*
 * Splits one PDF into several files, one per part, with each part taking the next part.pages pages
 * in order. The object map comes from the offset after startxref and a single cross-reference
 * section of 20-byte entries; the page tree is found through the trailer's /Root. For each part,
 * every object its pages reach is copied and renumbered from 4 up, behind a new info object,
 * catalog and page tree, and a new cross-reference table follows. Parsing is by text search, so it
 * relies on a table with LF line ends, objects headed "N 0 obj", and references written "N 0 R".
 * Any input that does not fit gives nullopt.
 */
#include "platform/print/render/pdf_split.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>

#include "platform/text/utf8.h"

namespace tarvex::print::render {

namespace {

// Both views point into the input PDF, which must outlive the map.
struct Object {
  std::string_view text;  // "N 0 obj" to just before the next object
  std::size_t dictEnd;    // where the stream data starts, else the end of the text
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Skips spaces, LF and CR; from_chars then takes an optional minus sign and digits.
std::optional<long> NumberAt(std::string_view text, std::size_t pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\r')) ++pos;
  long value = 0;
  auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + pos) return std::nullopt;
  return value;
}

// Every "N 0 R" in the dictionary part: where it starts, how long the number is, N.
template <class F>
void ForEachReference(std::string_view dict, F&& f) {
  // "/Kids [ 5 0 R 12 0 R ]" calls f for 5 and for 12.
  std::size_t pos = 0;
  while ((pos = dict.find(" 0 R", pos)) != std::string_view::npos) {
    std::size_t end = pos;
    std::size_t start = pos;
    while (start > 0 && IsDigit(dict[start - 1])) --start;
    pos += 4;
    // " 0 R" with no digits just before it is not a reference.
    if (start == end) continue;
    // The character after must end the token (or the text must end), so " 0 RG" is skipped.
    if (pos < dict.size() && !(dict[pos] == ' ' || dict[pos] == '\n' || dict[pos] == '\r' ||
                               dict[pos] == '/' || dict[pos] == ']' || dict[pos] == '>')) {
      continue;
    }
    long number = 0;
    std::from_chars(dict.data() + start, dict.data() + end, number);
    f(start, end - start, number);
  }
}

// The value of a key that holds one reference ("/Root 2 0 R").
std::optional<long> ReferenceOf(std::string_view dict, std::string_view key) {
  // The first match anywhere in the given text.
  std::size_t at = dict.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  return NumberAt(dict, at + key.size());
}

// The objects of the PDF by number, from its cross-reference table.
std::optional<std::map<long, Object>> ReadObjects(std::string_view pdf, std::size_t& xrefAt) {
  // The last startxref, the one that belongs to the final revision; 9 is the length of
  // "startxref".
  std::size_t start = pdf.rfind("startxref");
  if (start == std::string_view::npos) return std::nullopt;
  auto xref = NumberAt(pdf, start + 9);
  if (!xref || *xref <= 0 || static_cast<std::size_t>(*xref) >= pdf.size()) return std::nullopt;
  xrefAt = static_cast<std::size_t>(*xref);
  std::string_view table = pdf.substr(xrefAt);
  // Only a classic table with an LF after "xref" is read; a cross-reference stream fails here.
  if (table.substr(0, 5) != "xref\n") return std::nullopt;
  auto first = NumberAt(table, 5);
  std::size_t line = table.find('\n', 5);
  // "xref\n0 7\n" gives first 0 and count 7.
  auto count = NumberAt(table, table.find(' ', 5));
  if (!first || *first != 0 || !count || line == std::string_view::npos) return std::nullopt;
  std::vector<std::pair<std::size_t, long>> offsets;
  for (long n = 0; n < *count; ++n) {
    // Entry n starts 20n bytes after the subsection line, and byte 17 is its type; "0000000015
    // 00000 n \n" is object n at offset 15, while free entries are skipped.
    std::size_t entry = line + 1 + static_cast<std::size_t>(n) * 20;
    if (entry + 20 > table.size()) return std::nullopt;
    if (table[entry + 17] != 'n') continue;
    auto offset = NumberAt(table, entry);
    if (!offset || static_cast<std::size_t>(*offset) >= xrefAt) return std::nullopt;
    offsets.emplace_back(static_cast<std::size_t>(*offset), n);
  }
  // Sorted by offset, each object's text runs up to the next object's start, and the last runs up
  // to the table.
  std::sort(offsets.begin(), offsets.end());
  std::map<long, Object> objects;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    std::size_t from = offsets[i].first;
    std::size_t to = i + 1 < offsets.size() ? offsets[i + 1].first : xrefAt;
    std::string_view text = pdf.substr(from, to - from);
    std::string head = std::to_string(offsets[i].second) + " 0 obj";
    if (text.substr(0, head.size()) != head) return std::nullopt;
    // The first "stream\n" ends the dictionary part, so references are looked for only before the
    // stream data.
    std::size_t stream = text.find("stream\n");
    objects[offsets[i].second] = {text, stream == std::string_view::npos ? text.size() : stream};
  }
  return objects;
}

// For U+1F600: 0xF600 after subtracting 0x10000, high 0xD800 + 0x3D = D83D, low 0xDC00 + 0x200 =
// DE00, giving "<FEFFD83DDE00>". Code points below 0x10000 give one four-digit group each.
std::string Utf16Title(std::string_view utf8) {
  // A hex string of UTF-16BE with its byte-order mark.
  std::string out = "<FEFF";
  char hex[8];
  for (char32_t code : text::ToUtf32(utf8)) {
    if (code >= 0x10000) {
      code -= 0x10000;
      std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(0xD800 + (code >> 10)));
      out += hex;
      code = 0xDC00 + (code & 0x3FF);
    }
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(code));
    out += hex;
  }
  return out + ">";
}

}  // namespace

std::optional<std::vector<std::string>> SplitPdf(std::string_view pdf, const std::vector<PdfPart>& parts) {
  std::size_t xrefAt = 0;
  auto objects = ReadObjects(pdf, xrefAt);
  if (!objects) return std::nullopt;
  std::size_t trailer = pdf.find("trailer", xrefAt);
  if (trailer == std::string_view::npos) return std::nullopt;
  auto root = ReferenceOf(pdf.substr(trailer), "/Root");
  if (!root || !objects->count(*root)) return std::nullopt;
  const Object& catalog = objects->at(*root);
  auto pagesNumber = ReferenceOf(catalog.text.substr(0, catalog.dictEnd), "/Pages");
  if (!pagesNumber || !objects->count(*pagesNumber)) return std::nullopt;
  const Object& tree = objects->at(*pagesNumber);
  std::string_view treeDict = tree.text.substr(0, tree.dictEnd);
  std::size_t kidsAt = treeDict.find("/Kids");
  // The first ']' after /Kids closes the kids array; a missing /Kids makes both finds npos and
  // fails.
  std::size_t kidsEnd = treeDict.find(']', kidsAt);
  if (kidsAt == std::string_view::npos || kidsEnd == std::string_view::npos) return std::nullopt;
  std::vector<long> pages;
  ForEachReference(treeDict.substr(kidsAt, kidsEnd - kidsAt + 1),
                   [&](std::size_t, std::size_t, long n) { pages.push_back(n); });
  std::size_t wanted = 0;
  for (const auto& part : parts) wanted += static_cast<std::size_t>(part.pages);
  // The parts' page counts must add up to the page count exactly: parts of 2 and 3 pages need 5
  // kids.
  if (wanted != pages.size()) return std::nullopt;

  std::vector<std::string> out;
  std::size_t nextPage = 0;
  for (const auto& part : parts) {
    // The part's pages and everything they reach, except the shared page tree.
    std::vector<long> kids(
        pages.begin() + static_cast<long>(nextPage),
        pages.begin() + static_cast<long>(nextPage + static_cast<std::size_t>(part.pages)));
    nextPage += static_cast<std::size_t>(part.pages);
    std::set<long> reached;
    std::vector<long> todo(kids.begin(), kids.end());
    while (!todo.empty()) {
      long n = todo.back();
      todo.pop_back();
      // The shared page tree is never followed, since each page's /Parent leads there and
      // following it would reach every page; the set stops cycles and duplicates.
      if (n == *pagesNumber || !reached.insert(n).second) continue;
      auto found = objects->find(n);
      if (found == objects->end()) return std::nullopt;
      ForEachReference(found->second.text.substr(0, found->second.dictEnd),
                       [&](std::size_t, std::size_t, long ref) { todo.push_back(ref); });
    }
    std::map<long, long> renumbered;
    // Numbers 1 to 3 go to the new info, catalog and page tree, and the old tree becomes 3, so
    // /Parent references land on the new tree; reached {5, 7, 9} becomes 4, 5, 6 in ascending
    // order.
    long next = 4;
    for (long n : reached) renumbered[n] = next++;
    renumbered[*pagesNumber] = 3;

    std::string file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Indexed by new number; slot 0 is the free entry, which AppendCrossReference writes itself.
    std::vector<std::size_t> offsets(static_cast<std::size_t>(next), 0);
    offsets[1] = file.size();
    file += "1 0 obj\n<<\n/Title " + Utf16Title(part.title) + "\n/Creator (tarvex)\n>>\nendobj\n";
    offsets[2] = file.size();
    file += "2 0 obj\n<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n";
    offsets[3] = file.size();
    file += "3 0 obj\n<<\n/Type /Pages\n/Kids [";
    for (long kid : kids) file += " " + std::to_string(renumbered.at(kid)) + " 0 R";
    // /Count is the number of direct kids, which suits this flat, one-level tree.
    file += " ]\n/Count " + std::to_string(kids.size()) + "\n>>\nendobj\n";
    for (long n : reached) {
      const Object& object = objects->at(n);
      std::string_view dict = object.text.substr(0, object.dictEnd);
      offsets[static_cast<std::size_t>(renumbered.at(n))] = file.size();
      std::size_t head = dict.find(" 0 obj");
      file += std::to_string(renumbered.at(n));
      // Copying starts at " 0 obj", so the old object number is replaced by the new one written
      // just before.
      std::size_t copied = head;
      bool unknown = false;
      // Each reference in the dictionary part is rewritten, and the text between references is
      // copied unchanged.
      ForEachReference(dict, [&](std::size_t at, std::size_t length, long ref) {
        auto to = renumbered.find(ref);
        if (to == renumbered.end()) {
          unknown = true;
          return;
        }
        file.append(dict.substr(copied, at - copied));
        file += std::to_string(to->second);
        copied = at + length;
      });
      // A reference without a new number fails the whole split rather than leaving it pointing at
      // the wrong object.
      if (unknown) return std::nullopt;
      // The rest of the object, including any stream, is copied byte for byte.
      file.append(object.text.substr(copied));
    }
    AppendCrossReference(file, offsets, "\n/Info 1 0 R\n/Root 2 0 R\n");
    out.push_back(std::move(file));
  }
  return out;
}

// Each entry is a 10-digit zero-padded offset, generation 00000, 'n', space and LF, 20 bytes in
// all: offset 1234 gives "0000001234 00000 n \n".
void AppendCrossReference(std::string& file, const std::vector<std::size_t>& offsets, std::string_view trailer) {
  const std::size_t xref = file.size();
  const std::string count = std::to_string(offsets.size());
  // Object 0 is written as free with generation 65535, and /Size counts it, matching
  // offsets.size().
  file += "xref\n0 " + count + "\n0000000000 65535 f \n";
  char entry[] = "0000000000 00000 n \n";
  for (std::size_t n = 1; n < offsets.size(); ++n) {
    std::size_t offset = offsets[n];
    for (int digit = 9; digit >= 0; --digit, offset /= 10) entry[digit] = static_cast<char>('0' + offset % 10);
    file.append(entry, sizeof entry - 1);
  }
  file += "trailer\n<<\n/Size " + count;
  file += trailer;
  file += ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

}  // namespace tarvex::print::render
