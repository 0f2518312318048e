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

// A number as the document writes it: rounded to four decimals.
double Round4(double value) {
  return std::round(value * 10000) / 10000;
}

void Int(std::string& out, long long value) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

// Appends `value` rounded to four decimals, without trailing zeros (and never "-0").
void Num(std::string& out, double value) {
  if (!(std::abs(value) < 1e12)) {
    out += '0';
    return;
  }
  long long scaled = std::llround(value * 10000);
  const bool negative = scaled < 0;
  unsigned long long units = static_cast<unsigned long long>(negative ? -scaled : scaled);
  char buffer[32];
  char* const end = buffer + sizeof buffer;
  char* at = end;
  unsigned fraction = static_cast<unsigned>(units % 10000);
  units /= 10000;
  if (fraction != 0) {
    int digits = 4;
    while (fraction % 10 == 0) fraction /= 10, --digits;
    while (digits-- > 0) *--at = static_cast<char>('0' + fraction % 10), fraction /= 10;
    *--at = '.';
  }
  do *--at = static_cast<char>('0' + units % 10), units /= 10;
  while (units != 0);
  if (negative) *--at = '-';
  out.append(at, end);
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

// Appends a stream object's body: its dictionary (its length and `entries`) and its bytes.
void AppendStream(std::string& out, std::string_view entries, std::string_view bytes) {
  out += "<< /Length ";
  Int(out, static_cast<long long>(bytes.size()));
  if (!entries.empty()) {
    out += ' ';
    out += entries;
  }
  out += " >>\nstream\n";
  out += bytes;
  out += "\nendstream\n";
}

// Appends a stream of the page's drawing or a character map: as it is while it is
// small, the usual few KiB of a sheet, where deflating would cost more CPU than the
// whole rest of its writing for a KiB or two of file; deflated when it is larger.
void AppendTextStream(std::string& out, std::string_view bytes) {
  constexpr std::size_t kStoredBelow = 4 << 10;
  if (bytes.size() < kStoredBelow) {
    AppendStream(out, {}, bytes);
  } else {
    AppendStream(out, "/Filter /FlateDecode", Deflate(bytes));
  }
}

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
  // Texts in a row mostly share their face.
  if (lastFace_ && text.size == lastFaceSize_ && text.bold == lastFaceBold_ && text.face == lastFaceName_) {
    return *lastFace_;
  }
  std::string key = FaceKey(text);
  auto found = faces_.find(key);
  if (found == faces_.end()) {
    Face face;
    face.print = FaceFor(text);
    face.pixels = face.print.font.pixelSize();
    face.raw = QRawFont::fromFont(face.print.font);
    found = faces_.emplace(std::move(key), std::move(face)).first;
  }
  lastFace_ = &found->second;
  lastFaceName_ = text.face;
  lastFaceSize_ = text.size;
  lastFaceBold_ = text.bold;
  return *lastFace_;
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
    // A font that has no bold of its own is drawn a second time to make it bold.
    if (glyph.font >= 0 && face.print.font.bold() && !fonts_[static_cast<std::size_t>(glyph.font)]->tables->Bold()) {
      glyph.boldOffset = SyntheticBoldOffset(raw);
    }
    if (glyph.font >= 0) {
      const TrueTypeFont& tables = *fonts_[static_cast<std::size_t>(glyph.font)]->tables;
      if (glyph.id >= tables.GlyphCount()) {
        glyph.font = -1;
      } else {
        glyph.width = Round4(tables.Advance(glyph.id) * 1000.0 / tables.UnitsPerEm());
      }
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

namespace {

// How far a glyph may sit from its place before it is moved there: far below what
// shows or what text extraction tells apart (1/400 pt), above the 1/64 twip steps in
// which Qt's advances could differ from the font's own widths.
constexpr double kSlack = 0.05;  // twips

}  // namespace

double AppendShown(std::string& out, const ShownGlyph* glyphs, std::size_t count, double size, double at,
                   double pen) {
  const std::size_t start = out.size();
  out += '[';
  bool inString = false, moved = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::abs(at - pen) > kSlack) {
      if (inString) out += '>', inString = false;
      moved = true;
      const double move = Round4((pen - at) * 1000 / size);
      Num(out, move);
      pen -= move * size / 1000;
    }
    if (!inString) out += '<', inString = true;
    Hex4(out, glyphs[i].id);
    pen += glyphs[i].width * size / 1000;
    at += glyphs[i].advance;
  }
  if (inString) out += '>';
  if (moved) {
    out += "]TJ\n";
  } else {  // one string shown as it is
    out.erase(start, 1);
    out += "Tj\n";
  }
  return pen;
}

bool PdfWriter::DrawText(std::string& out, PageState& state, const TextItem& text) {
  Face& face = FaceOf(text);
  ShownChars(face.print, text.text, chars_);
  if (chars_.empty()) return true;
  std::vector<Placed>& placed = placed_;
  placed.clear();
  shown_.clear();
  double width = 0;
  // Qt draws a text as runs of one script and one font each. A character common to
  // scripts (digits, blanks, punctuation) or combining belongs to the run before it,
  // at the start to the run after it.
  QChar::Script script = QChar::Script_Common;
  for (char32_t c : chars_) {
    QChar::Script own = QChar::script(c);
    if (own != QChar::Script_Common && own != QChar::Script_Inherited) {
      script = own;
      break;
    }
  }
  for (char32_t c : chars_) {
    Glyph glyph = GlyphOf(face, c);
    if (glyph.font < 0) return false;
    QChar::Script own = QChar::script(c);
    if (own != QChar::Script_Common && own != QChar::Script_Inherited) script = own;
    placed.push_back({UseFont(glyph.font), glyph.boldOffset, script});
    shown_.push_back({UseGlyph(glyph.font, glyph.id, c), glyph.width, glyph.advance});
    width += glyph.advance;
  }

  // The text's line starts at its place on the baseline, scaled across when narrowed:
  // from the line before where the scale is the same, else set whole.
  const double baseline = text.y + face.print.ascent;
  const double scale = text.fitWidth > 0 && width > text.fitWidth ? Round4(text.fitWidth / width) : 1;
  if (!state.inText) out += "BT\n";
  if (state.inText && scale == 1 && state.scale == 1) {
    const double dx = Round4(text.x - state.x), dy = Round4(state.y - baseline);
    Num(out, dx);
    out += ' ';
    Num(out, dy);
    out += " Td\n";
    state.x += dx, state.y -= dy;
  } else {
    state.scale = scale, state.x = Round4(text.x), state.y = Round4(baseline);
    Num(out, scale);
    out += " 0 0 -1 ";
    Num(out, state.x);
    out += ' ';
    Num(out, state.y);
    out += " Tm\n";
  }
  state.inText = true;

  // Each run's glyphs, moved from where the font's widths put them only where Qt's
  // advances put them elsewhere. `pen` is where the reader puts the next glyph, `at`
  // where it belongs, both along the line.
  const double size = face.pixels;
  double pen = 0;
  auto pass = [&](std::size_t from, std::size_t to, double at) {
    pen = AppendShown(out, shown_.data() + from, to - from, size, at, pen);
  };
  double at = 0;
  for (std::size_t from = 0; from < placed.size();) {
    std::size_t to = from + 1;
    // A run made bold is drawn twice as Qt draws it, one run of a script at a time.
    const bool bold = placed[from].boldOffset > 0;
    while (to < placed.size() && placed[to].slot == placed[from].slot &&
           (!bold || placed[to].script == placed[from].script)) {
      ++to;
    }
    if (state.slot != placed[from].slot || state.size != face.pixels) {
      state.slot = placed[from].slot, state.size = face.pixels;
      out += "/F";
      Int(out, state.slot);
      out += ' ';
      Int(out, state.size);
      out += " Tf\n";
    }
    pass(from, to, at);
    if (bold) {
      // Drawn again to thicken it, hidden from text extraction.
      out += "/Span << /ActualText <> >> BDC\n";
      pass(from, to, at - placed[from].boldOffset);
      out += "EMC\n";
    }
    for (std::size_t i = from; i < to; ++i) at += shown_[i].advance;
    from = to;
  }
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
    static const std::string kPen = std::string("q ") + kHairlineGrey + ' ' + kHairlineGrey + ' ' + kHairlineGrey +
                                    " RG " + kHairlineWidth + " w 2 J 2 j [] 0 d ";
    out += kPen;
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

  const std::size_t pages = document.pages.size();
  if (contents_.size() < pages) contents_.resize(pages);
  std::size_t contentBytes = 0;
  for (std::size_t p = 0; p < pages; ++p) {
    std::string& content = contents_[p];
    content.assign("0.05 0 0 -0.05 0 ");
    Int(content, height);
    content += " cm\n0 g\n";
    PageState state;
    for (const PageItem& item : document.pages[p].items) {
      if (std::holds_alternative<PictureItem>(item)) return std::nullopt;
      if (const auto* box = std::get_if<BoxItem>(&item)) {
        if (state.inText) content += "ET\n", state.inText = false;
        DrawBox(content, *box);
      } else if (!DrawText(content, state, std::get<TextItem>(item))) {
        return std::nullopt;
      }
    }
    if (state.inText) content += "ET\n";
    contentBytes += content.size();
  }

  // Objects: 1 catalog, 2 page tree, 3 information, five per font (the font, its
  // descendant, descriptor, program and character map), then a page and its contents
  // per page.
  const int firstPage = 4 + 5 * static_cast<int>(documentFonts_.size());
  const int objects = firstPage + 2 * static_cast<int>(pages);
  std::string pdf;
  pdf.reserve(kObjectsRoom + contentBytes);
  pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets(static_cast<std::size_t>(objects), 0);
  auto begin = [&](int number) {
    offsets[static_cast<std::size_t>(number)] = pdf.size();
    Int(pdf, number);
    pdf += " 0 obj\n";
  };
  constexpr std::string_view kEnd = "endobj\n";
  auto ref = [&](int number) {
    Int(pdf, number);
    pdf += " 0 R";
  };

  begin(1);
  pdf += "<< /Type /Catalog /Pages 2 0 R >>\n";
  pdf += kEnd;
  begin(2);
  pdf += "<< /Type /Pages /Kids [";
  for (std::size_t p = 0; p < pages; ++p) {
    ref(firstPage + 2 * static_cast<int>(p));
    pdf += ' ';
  }
  pdf += "] /Count ";
  Int(pdf, static_cast<long long>(pages));
  pdf += " >>\n";
  pdf += kEnd;
  begin(3);
  pdf += "<< /Title " + InfoText(document.name) + " /Creator <FEFF007400610072007600650078> >>\n";  // "tarvex"
  pdf += kEnd;

  for (std::size_t i = 0; i < documentFonts_.size(); ++i) {
    Font& font = *fonts_[static_cast<std::size_t>(documentFonts_[i])];
    const TrueTypeFont& tables = *font.tables;
    const int base = 4 + 5 * static_cast<int>(i);
    tables.AddComponents(font.used);
    font.unicode.resize(font.used.size(), 0);

    // A subset's name is tagged with six letters of its own.
    std::uint32_t hash = 2166136261u;
    for (std::uint32_t glyph : font.used) hash = (hash ^ glyph) * 16777619u;
    char name[7] = {};
    for (int k = 0; k < 6; ++k, hash /= 26) name[k] = static_cast<char>('A' + hash % 26);
    auto baseFont = [&] {
      pdf += " /";
      pdf.append(name, 6);
      pdf += '+';
      pdf += font.name;
    };

    begin(base);
    pdf += "<< /Type /Font /Subtype /Type0 /BaseFont";
    baseFont();
    pdf += " /Encoding /Identity-H /DescendantFonts [";
    ref(base + 1);
    pdf += "] /ToUnicode ";
    ref(base + 4);
    pdf += " >>\n";
    pdf += kEnd;

    begin(base + 1);
    pdf += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont";
    baseFont();
    pdf += " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    ref(base + 2);
    pdf += " /CIDToGIDMap /Identity /W [0 [";
    for (std::uint32_t glyph : font.used) {
      Num(pdf, tables.Advance(glyph) * 1000.0 / tables.UnitsPerEm());
      pdf += ' ';
    }
    pdf += "]] >>\n";
    pdf += kEnd;

    begin(base + 2);
    pdf += "<< /Type /FontDescriptor /FontName";
    baseFont();
    pdf += " /Flags 4 /FontBBox [";
    for (double edge : {tables.BoxLeft(), tables.BoxBottom(), tables.BoxRight(), tables.BoxTop()}) {
      Num(pdf, edge);
      pdf += ' ';
    }
    pdf += "] /ItalicAngle 0 /Ascent ";
    Num(pdf, tables.Ascent());
    pdf += " /Descent ";
    Num(pdf, tables.Descent());
    pdf += " /CapHeight ";
    Num(pdf, tables.Ascent());
    pdf += " /StemV ";
    Num(pdf, tables.StemV());
    pdf += " /FontFile2 ";
    ref(base + 3);
    pdf += " >>\n";
    pdf += kEnd;

    const std::string program = tables.Subset(font.used);
    pdf.reserve(pdf.size() + program.size() + kObjectsRoom);
    begin(base + 3);
    char length1[32] = "/Length1 ";
    auto [length1End, error] = std::to_chars(length1 + 9, length1 + sizeof length1, program.size());
    AppendStream(pdf, std::string_view(length1, static_cast<std::size_t>(length1End - length1)), program);
    pdf += kEnd;

    std::string& map = map_;
    map.assign(
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    std::size_t mapped = 0;
    for (char32_t c : font.unicode) mapped += c != 0;
    std::size_t id = 0;
    for (std::size_t from = 0; from < mapped; from += kCharsPerBlock) {
      const std::size_t block = std::min(mapped - from, kCharsPerBlock);
      Int(map, static_cast<long long>(block));
      map += " beginbfchar\n";
      for (std::size_t k = 0; k < block; ++id) {
        const char32_t c = font.unicode[id];
        if (c == 0) continue;
        ++k;
        map += '<';
        Hex4(map, static_cast<std::uint32_t>(id));
        map += "> <";
        if (c < 0x10000) {
          Hex4(map, c);
        } else {
          Hex4(map, 0xD800 + ((c - 0x10000) >> 10));
          Hex4(map, 0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        map += ">\n";
      }
      map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    begin(base + 4);
    AppendTextStream(pdf, map);
    pdf += kEnd;
  }

  for (std::size_t p = 0; p < pages; ++p) {
    const int number = firstPage + 2 * static_cast<int>(p);
    begin(number);
    pdf += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    Int(pdf, width);
    pdf += ' ';
    Int(pdf, height);
    pdf += "] /Resources << /Font << ";
    for (std::size_t i = 0; i < documentFonts_.size(); ++i) {
      pdf += "/F";
      Int(pdf, fonts_[static_cast<std::size_t>(documentFonts_[i])]->slot);
      pdf += ' ';
      ref(4 + 5 * static_cast<int>(i));
      pdf += ' ';
    }
    pdf += ">> >> /Contents ";
    ref(number + 1);
    pdf += " >>\n";
    pdf += kEnd;
    begin(number + 1);
    AppendTextStream(pdf, contents_[p]);
    pdf += kEnd;
  }

  AppendCrossReference(pdf, offsets, " /Root 1 0 R /Info 3 0 R ");
  return pdf;
}

}  // namespace tarvex::print::render
