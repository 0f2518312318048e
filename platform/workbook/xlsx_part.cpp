#include "platform/workbook/xlsx_part.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>

#include "platform/text/utf8.h"

namespace tarvex::workbook::xlsx {

namespace {

// Blanks of a text are kept (a cell of one blank is a cell of one blank), and the
// characters outside the markup are left as they stand so that a raw save gives them back.
constexpr unsigned kParse = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata |
                            pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments | pugi::parse_doctype;

// A part is read only when it is well-formed: one root element, which is also what a
// save of the part writes back.
bool Load(pugi::xml_document& doc, std::string_view xml) {
  if (!doc.load_buffer(xml.data(), xml.size(), kParse)) return false;
  int roots = 0;
  for (const pugi::xml_node& node : doc.children()) roots += node.type() == pugi::node_element ? 1 : 0;
  return roots == 1;
}

// An element's name without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view Prefix(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view{} : name.substr(0, colon + 1);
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

std::optional<std::string> CellText(const pugi::xml_node& cell, const std::vector<std::string>& shared) {
  const std::string_view type = cell.attribute("t").value();
  if (type == "s") {
    const char* value = Child(cell, "v").child_value();
    char* end = nullptr;
    const unsigned long index = std::strtoul(value, &end, 10);
    if (end == value || *end != '\0' || index >= shared.size()) return std::nullopt;
    return shared[index];
  }
  if (type == "inlineStr") return RichText(Child(cell, "is"));
  return std::nullopt;
}

template <typename Visit>
void ForEachCell(pugi::xml_document& doc, Visit visit) {
  pugi::xml_node data = Child(Child(doc, "worksheet"), "sheetData");
  for (pugi::xml_node row : data.children()) {
    if (row.type() != pugi::node_element || LocalName(row) != "row") continue;
    for (pugi::xml_node cell : row.children()) {
      if (cell.type() == pugi::node_element && LocalName(cell) == "c") visit(cell);
    }
  }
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

// Where the root element begins when nothing but a byte order mark, the XML declaration
// and blanks come before it.
std::optional<std::size_t> PlainPrologEnd(std::string_view xml, std::string_view root) {
  std::size_t at = xml.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  if (xml.substr(at, 5) == "<?xml") {
    const std::size_t end = xml.find("?>", at);
    if (end == std::string_view::npos) return std::nullopt;
    at = end + 2;
  }
  at = xml.find_first_not_of(" \t\r\n", at);
  if (at == std::string_view::npos || xml.substr(at + 1, root.size()) != root || xml.substr(at, 1) != "<") {
    return std::nullopt;
  }
  return at;
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::optional<std::vector<std::string>> ReadSharedStrings(std::string_view xml) {
  pugi::xml_document doc;
  if (!Load(doc, xml)) return std::nullopt;
  std::vector<std::string> strings;
  for (pugi::xml_node item : Child(doc, "sst").children()) {
    if (item.type() == pugi::node_element && LocalName(item) == "si") strings.push_back(RichText(item));
  }
  return strings;
}

std::optional<std::string> WorkbookPartName(std::string_view rootRelsXml) {
  pugi::xml_document doc;
  if (!Load(doc, rootRelsXml)) return std::nullopt;
  for (pugi::xml_node relation : Child(doc, "Relationships").children()) {
    std::string_view type = relation.attribute("Type").value();
    constexpr std::string_view kOfficeDocument = "/officeDocument";
    if (type.size() >= kOfficeDocument.size() && type.substr(type.size() - kOfficeDocument.size()) == kOfficeDocument) {
      return ResolveTarget("", relation.attribute("Target").value());
    }
  }
  return std::nullopt;
}

std::optional<std::string> SheetPartName(std::string_view workbookXml, std::string_view workbookRelsXml,
                                         std::string_view workbookPart, std::string_view sheet) {
  pugi::xml_document book, relations;
  if (!Load(book, workbookXml) || !Load(relations, workbookRelsXml)) return std::nullopt;
  for (pugi::xml_node entry : Child(Child(book, "workbook"), "sheets").children()) {
    if (entry.type() != pugi::node_element || LocalName(entry) != "sheet") continue;
    if (!SameSheetName(entry.attribute("name").value(), sheet)) continue;
    const std::string_view id = RelationshipId(entry);
    for (pugi::xml_node relation : Child(relations, "Relationships").children()) {
      if (relation.attribute("Id").value() != id) continue;
      std::string_view type = relation.attribute("Type").value();
      if (type.size() < 10 || type.substr(type.size() - 10) != "/worksheet") return std::nullopt;
      return ResolveTarget(workbookPart, relation.attribute("Target").value());
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> CellTexts(std::string_view sheetXml, const std::vector<std::string>& shared) {
  pugi::xml_document doc;
  if (!Load(doc, sheetXml)) return std::nullopt;
  std::vector<std::string> texts;
  ForEachCell(doc, [&](const pugi::xml_node& cell) {
    if (std::optional<std::string> text = CellText(cell, shared)) texts.push_back(std::move(*text));
  });
  return texts;
}

std::optional<std::string> FillSheet(std::string_view sheetXml, const std::vector<std::string>& shared,
                                     const CellValues& values) {
  pugi::xml_document doc;
  if (!Load(doc, sheetXml)) return std::nullopt;
  ForEachCell(doc, [&](pugi::xml_node cell) {
    std::optional<std::string> text = CellText(cell, shared);
    if (!text) return;
    auto value = values.find(*text);
    if (value == values.end()) return;
    while (pugi::xml_node child = cell.first_child()) cell.remove_child(child);
    while (cell.remove_attribute("t")) {
      // a damaged part may give a cell its type twice: none may stay
    }
    if (value->second.empty()) return;
    const std::string prefix(Prefix(cell));
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node t = cell.append_child((prefix + "is").c_str()).append_child((prefix + "t").c_str());
    t.append_attribute("xml:space") = "preserve";
    t.append_child(pugi::node_pcdata).set_value(EscapeCellText(value->second).c_str());
  });
  StringWriter writer;
  const std::optional<std::size_t> rootStart = PlainPrologEnd(sheetXml, doc.document_element().name());
  if (rootStart) {
    // The declaration and the line break after it stay as they were written.
    writer.out = sheetXml.substr(0, *rootStart);
    doc.document_element().print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  } else {
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  }
  return std::move(writer.out);
}

}  // namespace tarvex::workbook::xlsx
