#include "platform/workbook/xlsx_part.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <unordered_set>

#include "platform/text/utf8.h"

namespace tarvex::workbook::xlsx {

namespace {

// Blanks of a text are kept: a cell of one blank is a cell of one blank.
constexpr unsigned kParse = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata;

constexpr std::string_view kBlanks = " \t\r\n";

// One tag of a part as the walk meets it.
struct Tag {
  std::string_view name;
  std::size_t begin = 0;  // where its "<" stands
  std::size_t end = 0;    // just past its ">"
  bool opens = false;     // a start tag, or an empty-element tag
  bool closes = false;    // an end tag, or an empty-element tag
};

// Just past the ">" of a start tag or empty-element tag whose name ends at `at`, with
// `empty` telling "/>"; nothing when its attributes are not name="value" pairs.
std::optional<std::size_t> TagEnd(std::string_view xml, std::size_t at, bool& empty) {
  for (;;) {
    at = xml.find_first_not_of(kBlanks, at);
    if (at == std::string_view::npos) return std::nullopt;
    if (xml[at] == '>' || xml.substr(at, 2) == "/>") {
      empty = xml[at] == '/';
      return at + (empty ? 2 : 1);
    }
    const std::size_t nameEnd = xml.find_first_of(" \t\r\n=<>/", at);
    std::size_t quote = nameEnd == at ? std::string_view::npos : xml.find_first_not_of(kBlanks, nameEnd);
    if (quote == std::string_view::npos || xml[quote] != '=') return std::nullopt;
    quote = xml.find_first_not_of(kBlanks, quote + 1);
    if (quote == std::string_view::npos || (xml[quote] != '"' && xml[quote] != '\'')) return std::nullopt;
    const std::size_t close = xml.find(xml[quote], quote + 1);
    if (close == std::string_view::npos || xml.substr(quote, close - quote).find('<') != std::string_view::npos) {
      return std::nullopt;
    }
    at = close + 1;
  }
}

enum class Walked { kWhole, kStopped, kMalformed };

// Walks the tags of a part in order without building anything: `visit(tag, depth)` sees
// each with its element's depth (0 for the root) and stops the walk by answering false.
// The part is malformed when a tag is not closed or not well made, an end tag does not
// close the element open, more than kMaxElementDepth elements are open at once, or there
// is not exactly one root element. Markup that holds no elements (declarations,
// processing instructions, comments, character data) is passed over; a document type
// declaration is not taken, as no part may have one.
template <typename Visit>
Walked WalkTags(std::string_view xml, Visit&& visit) {
  std::vector<std::string_view> open;
  bool rooted = false;
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
    const std::string_view rest = xml.substr(at);
    std::string_view skipTo;
    if (rest.starts_with("<?")) {
      skipTo = "?>";
    } else if (rest.starts_with("<!--")) {
      skipTo = "-->";
    } else if (rest.starts_with("<![CDATA[") && !open.empty()) {
      skipTo = "]]>";
    } else if (rest.starts_with("<!")) {
      return Walked::kMalformed;
    }
    if (!skipTo.empty()) {
      const std::size_t end = xml.find(skipTo, at + 2);
      if (end == std::string_view::npos) return Walked::kMalformed;
      at = end + skipTo.size();
      continue;
    }
    Tag tag;
    tag.begin = at;
    std::size_t depth = 0;
    if (rest.starts_with("</")) {
      const std::size_t nameEnd = xml.find_first_of(" \t\r\n>", at + 2);
      const std::size_t close = nameEnd == std::string_view::npos ? nameEnd : xml.find_first_not_of(kBlanks, nameEnd);
      if (close == std::string_view::npos || xml[close] != '>' || open.empty() ||
          open.back() != xml.substr(at + 2, nameEnd - at - 2)) {
        return Walked::kMalformed;
      }
      tag.name = open.back();
      tag.closes = true;
      tag.end = close + 1;
      open.pop_back();
      depth = open.size();
    } else {
      const std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", at + 1);
      bool empty = false;
      const std::optional<std::size_t> end =
          nameEnd == std::string_view::npos || nameEnd == at + 1 ? std::nullopt : TagEnd(xml, nameEnd, empty);
      if (!end || open.size() >= kMaxElementDepth || (open.empty() && rooted)) return Walked::kMalformed;
      rooted = true;
      tag.name = xml.substr(at + 1, nameEnd - at - 1);
      tag.opens = true;
      tag.closes = empty;
      tag.end = *end;
      depth = open.size();
      if (!empty) open.push_back(tag.name);
    }
    at = tag.end;
    if (!visit(tag, depth)) return Walked::kStopped;
  }
  return open.empty() && rooted ? Walked::kWhole : Walked::kMalformed;
}

// An element's name without its namespace prefix.
std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Calls `visit(element)` with the bytes of every element whose names from the root down,
// each without its prefix, are those of `path`; `visit` answers false when the element is
// not what the part must hold. False when the part is malformed (see WalkTags), such an
// element is longer than kMaxElementBytes or `visit` refused one.
template <typename Visit>
bool ForEachElement(std::string_view xml, std::initializer_list<std::string_view> path, Visit&& visit) {
  std::size_t matched = 0;  // how many open elements from the root on match the path
  std::size_t start = 0;
  const Walked walked = WalkTags(xml, [&](const Tag& tag, std::size_t depth) {
    if (tag.opens && depth == matched && depth < path.size() && LocalName(tag.name) == path.begin()[depth]) {
      matched = depth + 1;
      start = tag.begin;
    }
    if (tag.closes && depth + 1 == matched) {
      matched = depth;
      if (depth + 1 == path.size()) {
        return tag.end - start <= kMaxElementBytes && visit(xml.substr(start, tag.end - start));
      }
    }
    return true;
  });
  return walked == Walked::kWhole;
}

// Parses the bytes of one element, found by the walk; the document's element is that element.
bool LoadElement(pugi::xml_document& doc, std::string_view element) {
  return doc.load_buffer(element.data(), element.size(), kParse, pugi::encoding_utf8) && doc.document_element();
}

std::string_view LocalName(const pugi::xml_node& node) {
  return LocalName(std::string_view(node.name()));
}

std::string_view Prefix(const pugi::xml_node& node) {
  std::string_view name = node.name();
  return name.substr(0, name.size() - LocalName(name).size());
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element && LocalName(child) == local) return child;
  }
  return {};
}

// The relationship id of an element (the attribute "id" of the relationships namespace,
// whatever its prefix).
std::string_view RelationshipId(const pugi::xml_node& node) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    std::string_view name = attribute.name();
    if (name.size() > 3 && name.substr(name.size() - 3) == ":id") return attribute.value();
  }
  return {};
}

// Text with its formatting runs joined; the phonetic guide (rPh) is not part of it.
std::string RichText(const pugi::xml_node& item) {
  std::string text;
  for (pugi::xml_node child : item.children()) {
    if (child.type() != pugi::node_element) continue;
    if (LocalName(child) == "t") {
      text += child.child_value();
    } else if (LocalName(child) == "r") {
      text += Child(child, "t").child_value();
    }
  }
  return text;
}

struct CellString {
  std::string_view text;
  bool shared = false;  // the table's own text, at one place for every cell that shows it
};

// The text of a text cell, nothing for any other cell: a shared string's text is the
// table's own, an inline string's is made into `own`.
std::optional<CellString> CellText(const pugi::xml_node& cell, const SharedStrings& shared, std::string& own) {
  const std::string_view type = cell.attribute("t").value();
  if (type == "s") {
    const char* value = Child(cell, "v").child_value();
    char* end = nullptr;
    const unsigned long index = std::strtoul(value, &end, 10);
    if (end == value || *end != '\0') return std::nullopt;
    const std::string* text = shared.Text(index);
    if (!text) return std::nullopt;
    return CellString{*text, true};
  }
  if (type != "inlineStr") return std::nullopt;
  own = RichText(Child(cell, "is"));
  return CellString{own, false};
}

// The cells of the sheet's data, each the bytes of one cell element.
template <typename Visit>
bool ForEachCell(std::string_view sheetXml, Visit&& visit) {
  pugi::xml_document doc;
  return ForEachElement(sheetXml, {"worksheet", "sheetData", "row", "c"}, [&](std::string_view element) {
    if (!LoadElement(doc, element)) return false;
    visit(element, doc.document_element());
    return true;
  });
}

// A cell's text as the file writes it: characters that XML cannot hold, and an
// underscore that would otherwise read as the start of such an escape, as "_xHHHH_".
std::string EscapeCellText(std::string_view value) {
  std::string out;
  std::size_t pos = 0;
  while (pos < value.size()) {
    const std::size_t start = pos;
    const char32_t c = text::NextChar(value, pos);
    const bool looksEscaped = c == '_' && value.size() - start >= 7 && value[start + 1] == 'x' &&
                              value[start + 6] == '_' &&
                              value.substr(start + 2, 4).find_first_not_of("0123456789ABCDEFabcdef") ==
                                  std::string_view::npos;
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF || looksEscaped) {
      char escape[16];
      std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(c));
      out += escape;
    } else {
      out.append(value.substr(start, pos - start));
    }
  }
  return out;
}

// Joins a relationship target to the folder of its source part.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
  if (!target.empty() && target.front() == '/') return std::string(target.substr(1));
  std::string folder(sourcePart.substr(0, sourcePart.rfind('/') + 1));
  while (target.substr(0, 3) == "../") {
    target.remove_prefix(3);
    if (!folder.empty()) folder.pop_back();
    folder.erase(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/') + 1);
  }
  return folder + std::string(target);
}

struct Relationship {
  std::string id;
  std::string type;
  std::string target;
};

// The first relationship of a relationships part that `take` accepts; nothing when there
// is none or the part is malformed.
template <typename Take>
std::optional<Relationship> FindRelationship(std::string_view relsXml, Take take) {
  std::optional<Relationship> found;
  pugi::xml_document doc;
  const bool walked = ForEachElement(relsXml, {"Relationships", "Relationship"}, [&](std::string_view element) {
    if (found) return true;
    if (!LoadElement(doc, element)) return false;
    const pugi::xml_node node = doc.document_element();
    Relationship relation{node.attribute("Id").value(), node.attribute("Type").value(),
                          node.attribute("Target").value()};
    if (take(relation)) found = std::move(relation);
    return true;
  });
  if (!walked) return std::nullopt;
  return found;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::optional<SharedStrings> SharedStrings::Read(std::string xml) {
  if (xml.size() > UINT32_MAX) return std::nullopt;
  SharedStrings strings;
  const bool walked = ForEachElement(xml, {"sst", "si"}, [&](std::string_view item) {
    strings.items_.push_back(static_cast<std::uint32_t>(item.data() - xml.data()));
    return true;
  });
  if (!walked) return std::nullopt;
  strings.xml_ = std::move(xml);
  return strings;
}

const std::string* SharedStrings::Text(std::size_t index) const {
  if (index >= items_.size()) return nullptr;
  auto [made, fresh] = made_.try_emplace(index);
  if (!fresh) return made->second ? &*made->second : nullptr;
  // The item ends where its element closes; the part was walked whole when it was read.
  const std::string_view item = std::string_view(xml_).substr(items_[index]);
  std::size_t end = 0;
  WalkTags(item, [&](const Tag& tag, std::size_t depth) {
    if (depth == 0 && tag.closes) end = tag.end;
    return end == 0;
  });
  pugi::xml_document doc;
  if (end == 0 || !LoadElement(doc, item.substr(0, end))) return nullptr;
  made->second = RichText(doc.document_element());
  return &*made->second;
}

std::optional<std::string> WorkbookPartName(std::string_view rootRelsXml) {
  std::optional<Relationship> relation = FindRelationship(
      rootRelsXml, [](const Relationship& each) { return EndsWith(each.type, "/officeDocument"); });
  if (!relation) return std::nullopt;
  return ResolveTarget("", relation->target);
}

std::optional<std::string> SheetPartName(std::string_view workbookXml, std::string_view workbookRelsXml,
                                         std::string_view workbookPart, std::string_view sheet) {
  // The relationship id of the first sheet of that name.
  std::optional<std::string> id;
  pugi::xml_document doc;
  const bool walked = ForEachElement(workbookXml, {"workbook", "sheets", "sheet"}, [&](std::string_view element) {
    if (id) return true;
    if (!LoadElement(doc, element)) return false;
    if (SameSheetName(doc.document_element().attribute("name").value(), sheet)) {
      id = RelationshipId(doc.document_element());
    }
    return true;
  });
  if (!walked || !id) return std::nullopt;
  std::optional<Relationship> relation =
      FindRelationship(workbookRelsXml, [&](const Relationship& each) { return each.id == *id; });
  if (!relation || !EndsWith(relation->type, "/worksheet")) return std::nullopt;
  return ResolveTarget(workbookPart, relation->target);
}

std::optional<CellTextSet> CellTexts(std::string_view sheetXml, const SharedStrings& shared) {
  CellTextSet texts;
  // A shared string is looked at once however many cells show it.
  std::unordered_set<const char*> taken;
  std::string own;
  const bool walked = ForEachCell(sheetXml, [&](std::string_view, const pugi::xml_node& cell) {
    const std::optional<CellString> text = CellText(cell, shared, own);
    if (!text || (text->shared && !taken.insert(text->text.data()).second)) return;
    if (texts.find(text->text) == texts.end()) texts.emplace(text->text);
  });
  if (!walked) return std::nullopt;
  return texts;
}

std::optional<std::string> FillSheet(std::string_view sheetXml, const SharedStrings& shared,
                                     const CellValues& values) {
  std::string out;
  std::size_t copied = 0;  // the part's bytes up to here are in `out`
  std::string own;
  const bool walked = ForEachCell(sheetXml, [&](std::string_view element, pugi::xml_node cell) {
    const std::optional<CellString> text = CellText(cell, shared, own);
    if (!text) return;
    auto value = values.find(text->text);
    if (value == values.end()) return;
    while (pugi::xml_node child = cell.first_child()) cell.remove_child(child);
    while (cell.remove_attribute("t")) {
      // a damaged part may give a cell its type twice: none may stay
    }
    if (!value->second.empty()) {
      const std::string prefix(Prefix(cell));
      cell.append_attribute("t") = "inlineStr";
      pugi::xml_node t = cell.append_child((prefix + "is").c_str()).append_child((prefix + "t").c_str());
      t.append_attribute("xml:space") = "preserve";
      t.append_child(pugi::node_pcdata).set_value(EscapeCellText(value->second).c_str());
    }
    StringWriter writer;
    cell.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    const std::size_t begin = static_cast<std::size_t>(element.data() - sheetXml.data());
    out.append(sheetXml.substr(copied, begin - copied));
    out += writer.out;
    copied = begin + element.size();
  });
  if (!walked) return std::nullopt;
  out.append(sheetXml.substr(copied));
  return out;
}

}  // namespace tarvex::workbook::xlsx
