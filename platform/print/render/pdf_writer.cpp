#include "platform/print/render/pdf_writer.h"

#include "platform/print/render/pdf_split.h"

#include <fontconfig/fontconfig.h>

#include <QGlyphRun>
#include <QTextLayout>
#include <charconv>
#include <cmath>
#include <functional>
#include <numeric>
#include <variant>

namespace tarvex::print::render {

namespace {

constexpr double kTwipsPerPoint = 20;
constexpr const char* kHairlineGrey = "0.376470595";  // the renderer's edge colour, 96 of 255
constexpr const char* kHairlineWidth = "8";            // twips, as the renderer's pen
constexpr std::size_t kCharsPerBlock = 100;             // the most a character map block may hold
constexpr std::size_t kObjectsRoom = 16 << 10;          // room for a few objects besides the big streams

void Num(std::string& out, double value) {
  double rounded = std::round(value * 10000) / 10000;
  if (rounded == 0) rounded = 0;  // never "-0"
  char buffer[40];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 4);
  if (error != std::errc()) {
    out += '0';
    return;
  }
  char* last = end;
  while (last > buffer && last[-1] == '0') --last;
  if (last > buffer && last[-1] == '.') --last;
  out.append(buffer, last);
}

void Hex4(std::string& out, std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// A text string for the document information: UTF-16 with its byte order mark, in hex.
std::string InfoText(std::string_view text) {
  QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  std::string out = "<FEFF";
  for (QChar c : q) Hex4(out, c.unicode());
  return out + ">";
}

// A font name as a PDF name: letters, digits and hyphens of the family.
std::string PdfName(const QString& family) {
  std::string name;
  for (QChar c : family) {
    char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-') {
      name += static_cast<char>(u);
    }
  }
  return name.empty() ? "Font" : name;
}

// A stream object's body: its dictionary (its length and `entries`) and its bytes.
std::string Stream(std::string_view entries, std::string_view bytes) {
  std::string out = "<< /Length " + std::to_string(bytes.size()) + ' ';
  out += entries;
  out += " >>\nstream\n";
  out += bytes;
  out += "\nendstream\n";
  return out;
}

constexpr std::string_view kDeflated = "/Filter /FlateDecode";

// The file fontconfig gives for the font's family and style; "" for none, or for a font
// of a collection, which is read through Qt instead.
std::string FontFilePath(const QRawFont& raw) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return {};
  QByteArray family = raw.familyName().toUtf8(), style = raw.styleName().toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.constData()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string path;
  FcChar8* file = nullptr;
  int index = 0;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch && index == 0) {
    path = reinterpret_cast<const char*>(file);
  }
  if (match) FcPatternDestroy(match);
  return path;
}

}  // namespace

struct PdfWriter::Font {
  std::string name;
  std::unique_ptr<TrueTypeFont> tables;
  // The document being written.
  int slot = 0;                         // its resource number; 0: not used yet
  std::vector<std::uint32_t> used;      // by the subset's glyph id, the font's own
  std::vector<std::uint16_t> subsetId;  // by the font's glyph id; 0: not used yet
  std::vector<char32_t> unicode;        // by the subset's glyph id; 0: none

  void Reset() {
    for (std::uint32_t glyph : used) subsetId[glyph] = 0;
    used.clear();
    unicode.clear();
    slot = 0;
  }
};

PdfWriter::PdfWriter() = default;
PdfWriter::~PdfWriter() = default;

PdfWriter::Face& PdfWriter::FaceOf(const TextItem& text) {
  std::string key = FaceKey(text);
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second;
  Face face;
  face.print = FaceFor(text);
  face.pixels = face.print.font.pixelSize();
  face.raw = QRawFont::fromFont(face.print.font);
  return faces_.emplace(std::move(key), std::move(face)).first->second;
}

int PdfWriter::FontOf(const QRawFont& raw) {
  if (!raw.isValid()) return -1;
  std::string key = (raw.familyName() + QChar('\n') + raw.styleName()).toStdString();
  auto found = fontsByName_.find(key);
  if (found != fontsByName_.end()) return found->second;
  auto font = std::make_unique<Font>();
  // Read from the font's file where fontconfig names the one Qt draws from (the same
  // head table): only the outlines a document uses are then brought into memory.
  auto file = std::make_shared<MappedFontFile>(FontFilePath(raw));
  const QByteArray head = (*file)("head");
  if (!head.isEmpty() && head == raw.fontTable("head")) {
    font->tables = std::make_unique<TrueTypeFont>(std::cref(*file));
    font->tables->Keep(file);
  } else {
    font->tables = std::make_unique<TrueTypeFont>([&](const char* tag) { return raw.fontTable(tag); });
  }
  int index = -1;
  if (font->tables->Valid()) {
    font->name = PdfName(raw.familyName());
    font->subsetId.assign(font->tables->GlyphCount(), 0);
    index = static_cast<int>(fonts_.size());
    fonts_.push_back(std::move(font));
  }
  fontsByName_.emplace(std::move(key), index);
  return index;
}

PdfWriter::Glyph PdfWriter::GlyphOf(Face& face, char32_t c) {
  auto found = face.glyphs.find(c);
  if (found != face.glyphs.end()) return found->second;
  QString one = QString::fromUcs4(&c, 1);
  Glyph glyph;
  QList<quint32> ids = face.raw.glyphIndexesForString(one);
  QRawFont raw = face.raw;
  if (ids.size() != 1 || ids[0] == 0) {
    // A character the face lacks is drawn by Qt in a fallback font: ask the layout which.
    ids.clear();
    QTextLayout layout(one, face.print.font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() == 1 && runs[0].glyphIndexes().size() == 1) {
      raw = runs[0].rawFont();
      ids = runs[0].glyphIndexes();
    }
  }
  if (ids.size() == 1 && ids[0] != 0) {
    glyph.font = FontOf(raw);
    glyph.id = ids[0];
    glyph.advance = raw.advancesForGlyphIndexes(ids).value(0).x();
    // Qt makes a font bold that has no bold of its own by drawing it a second time,
    // half a line width to the left.
    if (glyph.font >= 0 && face.print.font.bold() && !fonts_[static_cast<std::size_t>(glyph.font)]->tables->Bold()) {
      glyph.boldOffset = 0.5 * raw.lineThickness();
    }
    if (glyph.font >= 0 && glyph.id >= fonts_[static_cast<std::size_t>(glyph.font)]->tables->GlyphCount()) {
      glyph.font = -1;
    }
  }
  face.glyphs.emplace(c, glyph);
  return glyph;
}

int PdfWriter::UseFont(int font) {
  Font& f = *fonts_[static_cast<std::size_t>(font)];
  if (f.slot == 0) {
    documentFonts_.push_back(font);
    f.slot = static_cast<int>(documentFonts_.size());
    f.used.assign(1, 0);  // .notdef first
    f.unicode.assign(1, 0);
  }
  return f.slot;
}

std::uint32_t PdfWriter::UseGlyph(int font, std::uint32_t glyph, char32_t c) {
  Font& f = *fonts_[static_cast<std::size_t>(font)];
  std::uint16_t& id = f.subsetId[glyph];
  if (id == 0) {
    id = static_cast<std::uint16_t>(f.used.size());
    f.used.push_back(glyph);
    f.unicode.push_back(c);
  }
  return id;
}

bool PdfWriter::DrawText(std::string& out, const TextItem& text) {
  Face& face = FaceOf(text);
  QString shown = ShownText(face.print, text.text);
  if (shown.isEmpty()) return true;
  struct Placed {
    int slot;
    std::uint32_t id;
    double advance;
    double boldOffset;
    QChar::Script script;
  };
  std::vector<Placed> placed;
  placed.reserve(static_cast<std::size_t>(shown.size()));
  double width = 0;
  const QList<uint> chars = shown.toUcs4();
  // Qt draws a text as runs of one script and one font each. A character common to
  // scripts (digits, blanks, punctuation) or combining belongs to the run before it,
  // at the start to the run after it.
  QChar::Script script = QChar::Script_Common;
  for (uint c : chars) {
    QChar::Script own = QChar::script(c);
    if (own != QChar::Script_Common && own != QChar::Script_Inherited) {
      script = own;
      break;
    }
  }
  for (uint c : chars) {
    Glyph glyph = GlyphOf(face, c);
    if (glyph.font < 0) return false;
    QChar::Script own = QChar::script(c);
    if (own != QChar::Script_Common && own != QChar::Script_Inherited) script = own;
    placed.push_back({UseFont(glyph.font), UseGlyph(glyph.font, glyph.id, c), glyph.advance, glyph.boldOffset, script});
    width += glyph.advance;
  }
  const double baseline = text.y + face.print.ascent;
  double x = text.x, y = baseline;
  const bool narrowed = text.fitWidth > 0 && width > text.fitWidth;
  if (narrowed) {
    out += "q ";
    Num(out, text.fitWidth / width);
    out += " 0 0 1 ";
    Num(out, text.x);
    out += ' ';
    Num(out, baseline);
    out += " cm\n";
    x = 0, y = 0;
  }
  // Each glyph at its place from the run's start, relative to the one before.
  auto pass = [&](std::size_t from, std::size_t to, double at) {
    double lastX = 0;
    for (std::size_t i = from; i < to; ++i) {
      Num(out, at - lastX);
      out += ' ';
      Num(out, i == from ? -y : 0);
      out += " Td <";
      Hex4(out, placed[i].id);
      out += "> Tj\n";
      lastX = at;
      at += placed[i].advance;
    }
  };
  for (std::size_t from = 0; from < placed.size();) {
    std::size_t to = from + 1;
    while (to < placed.size() && placed[to].slot == placed[from].slot && placed[to].script == placed[from].script) {
      ++to;
    }
    out += "BT\n/F" + std::to_string(placed[from].slot) + ' ' + std::to_string(face.pixels) +
           " Tf 1 0 0 -1 0 0 Tm\n";
    pass(from, to, x);
    if (placed[from].boldOffset > 0) {
      // Drawn again to thicken it, hidden from text extraction.
      out += "1 0 0 -1 0 0 Tm\n/Span << /ActualText <> >> BDC\n";
      pass(from, to, x - placed[from].boldOffset);
      out += "EMC\n";
    }
    out += "ET\n";
    for (std::size_t i = from; i < to; ++i) x += placed[i].advance;
    from = to;
  }
  if (narrowed) out += "Q\n";
  return true;
}

namespace {

void DrawBox(std::string& out, const BoxItem& box) {
  auto rect = [&] {
    Num(out, box.left);
    out += ' ';
    Num(out, box.top);
    out += ' ';
    Num(out, box.right - box.left);
    out += ' ';
    Num(out, box.bottom - box.top);
    out += " re ";
  };
  if (box.fill) {
    std::uint32_t c = *box.fill;
    out += "q ";
    for (int shift : {0, 8, 16}) {
      Num(out, static_cast<double>((c >> shift) & 0xFF) / 255.0);
      out += ' ';
    }
    out += "rg ";
    rect();
    out += "f Q\n";
  }
  if (box.frame) {
    out += std::string("q ") + kHairlineGrey + ' ' + kHairlineGrey + ' ' + kHairlineGrey + " RG " + kHairlineWidth +
           " w 2 J 2 j [] 0 d ";
    rect();
    out += "S Q\n";
  }
}

}  // namespace

std::optional<std::string> PdfWriter::Write(const Document& document) {
  struct Reset {
    PdfWriter& writer;
    ~Reset() {
      for (int font : writer.documentFonts_) writer.fonts_[static_cast<std::size_t>(font)]->Reset();
      writer.documentFonts_.clear();
    }
  } reset{*this};
  if (document.pages.empty()) return std::nullopt;
  // The page in whole points, as Qt's writer sizes it.
  const long width = std::lround(document.paperWidth / kTwipsPerPoint);
  const long height = std::lround(document.paperHeight / kTwipsPerPoint);

  std::vector<std::string> contents;
  for (const Page& page : document.pages) {
    std::string content = "0.05 0 0 -0.05 0 " + std::to_string(height) + " cm\n0 g\n";
    for (const PageItem& item : page.items) {
      if (std::holds_alternative<PictureItem>(item)) return std::nullopt;
      if (const auto* box = std::get_if<BoxItem>(&item)) {
        DrawBox(content, *box);
      } else if (!DrawText(content, std::get<TextItem>(item))) {
        return std::nullopt;
      }
    }
    contents.push_back(Deflate(content));
  }

  // Objects: 1 catalog, 2 page tree, 3 information, five per font (the font, its
  // descendant, descriptor, program and character map), then a page and its contents
  // per page.
  const int firstPage = 4 + 5 * static_cast<int>(documentFonts_.size());
  const int objects = firstPage + 2 * static_cast<int>(contents.size());
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  pdf.reserve(kObjectsRoom + std::accumulate(contents.begin(), contents.end(), std::size_t{0},
                                             [](std::size_t sum, const std::string& c) { return sum + c.size(); }));
  std::vector<std::size_t> offsets(static_cast<std::size_t>(objects), 0);
  auto object = [&](int number, std::string_view body) {
    offsets[static_cast<std::size_t>(number)] = pdf.size();
    pdf += std::to_string(number) + " 0 obj\n";
    pdf += body;
    pdf += "endobj\n";
  };
  auto ref = [](int number) { return std::to_string(number) + " 0 R"; };

  object(1, "<< /Type /Catalog /Pages 2 0 R >>\n");
  std::string kids;
  for (std::size_t p = 0; p < contents.size(); ++p) kids += ref(firstPage + 2 * static_cast<int>(p)) + ' ';
  object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>\n");
  object(3, "<< /Title " + InfoText(document.name) + " /Creator " + InfoText("tarvex") + " >>\n");

  std::string fontResources;
  for (std::size_t i = 0; i < documentFonts_.size(); ++i) {
    Font& font = *fonts_[static_cast<std::size_t>(documentFonts_[i])];
    const TrueTypeFont& tables = *font.tables;
    const int base = 4 + 5 * static_cast<int>(i);
    fontResources += "/F" + std::to_string(font.slot) + ' ' + ref(base) + ' ';
    tables.AddComponents(font.used);
    font.unicode.resize(font.used.size(), 0);

    // A subset's name is tagged with six letters of its own.
    std::uint32_t hash = 2166136261u;
    for (std::uint32_t glyph : font.used) hash = (hash ^ glyph) * 16777619u;
    std::string name = "/";
    for (int k = 0; k < 6; ++k, hash /= 26) name += static_cast<char>('A' + hash % 26);
    name += '+' + font.name;

    object(base, "<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H /DescendantFonts [" +
                     ref(base + 1) + "] /ToUnicode " + ref(base + 4) + " >>\n");
    std::string widths;
    for (std::uint32_t glyph : font.used) {
      Num(widths, tables.Advance(glyph) * 1000.0 / tables.UnitsPerEm());
      widths += ' ';
    }
    object(base + 1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                         ref(base + 2) + " /CIDToGIDMap /Identity /W [0 [" + widths + "]] >>\n");
    std::string descriptor = "<< /Type /FontDescriptor /FontName " + name + " /Flags 4 /FontBBox [";
    for (double edge : {tables.BoxLeft(), tables.BoxBottom(), tables.BoxRight(), tables.BoxTop()}) {
      Num(descriptor, edge);
      descriptor += ' ';
    }
    descriptor += "] /ItalicAngle 0 /Ascent ";
    Num(descriptor, tables.Ascent());
    descriptor += " /Descent ";
    Num(descriptor, tables.Descent());
    descriptor += " /CapHeight ";
    Num(descriptor, tables.Ascent());
    descriptor += " /StemV ";
    Num(descriptor, tables.StemV());
    descriptor += " /FontFile2 " + ref(base + 3) + " >>\n";
    object(base + 2, descriptor);
    std::string program = tables.Subset(font.used);
    pdf.reserve(pdf.size() + program.size() + kObjectsRoom);
    object(base + 3, Stream("/Length1 " + std::to_string(program.size()), program));

    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::size_t> mapped;
    for (std::size_t id = 0; id < font.unicode.size(); ++id) {
      if (font.unicode[id] != 0) mapped.push_back(id);
    }
    for (std::size_t from = 0; from < mapped.size(); from += kCharsPerBlock) {
      std::size_t to = std::min(mapped.size(), from + kCharsPerBlock);
      map += std::to_string(to - from) + " beginbfchar\n";
      for (std::size_t k = from; k < to; ++k) {
        map += '<';
        Hex4(map, static_cast<std::uint32_t>(mapped[k]));
        map += "> <";
        char32_t c = font.unicode[mapped[k]];
        QString utf16 = QString::fromUcs4(&c, 1);
        for (QChar unit : utf16) Hex4(map, unit.unicode());
        map += ">\n";
      }
      map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    object(base + 4, Stream(kDeflated, Deflate(map)));
  }

  for (std::size_t p = 0; p < contents.size(); ++p) {
    const int number = firstPage + 2 * static_cast<int>(p);
    object(number, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + ' ' +
                       std::to_string(height) + "] /Resources << /Font << " + fontResources +
                       ">> >> /Contents " + ref(number + 1) + " >>\n");
    object(number + 1, Stream(kDeflated, contents[p]));
  }

  AppendCrossReference(pdf, offsets, " /Root 1 0 R /Info 3 0 R ");
  return pdf;
}

}  // namespace tarvex::print::render
