#pragma once

#include <QRawFont>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/print/display_list.h"
#include "platform/print/render/font_map.h"
#include "platform/print/render/truetype_subset.h"

namespace tarvex::print::render {

// A glyph of a text as a page shows it: its id in the embedded font, its width by the
// font (1000ths of the em, as the document gives it) and its advance as Qt lays it out.
struct ShownGlyph {
  std::uint32_t id = 0;
  double width = 0;
  double advance = 0;  // twips
};

// Appends the showing of `count` glyphs of a font `size` twips high, the first at `at`
// along the text line, each the sum of the advances before it further on, where the
// reader's pen is at `pen`: one string, in an array with the moves from where the
// widths put a glyph only where its place differs. Answers where the pen is after them.
double AppendShown(std::string& out, const ShownGlyph* glyphs, std::size_t count, double size, double at,
                   double pen);

// Writes a display list of texts and boxes as a PDF, drawn as Qt's PDF writer draws the
// same page through the renderer: the same glyphs at the same places (advances of the
// unhinted, unkerned font sized in twips), a text narrowed to its fit width scaled
// across, a bold face the font does not have drawn twice as Qt makes it bold, a box's
// hairline edge as the renderer's pen.
//
// Each font is embedded as a subset of the glyphs the document uses, cut from its tables
// read once per writer (TrueTypeFont), with the widths and a character map by which
// readers get the text back. So a document costs its own glyphs, not the whole font.
//
// A writer belongs to one thread.
class PdfWriter {
 public:
  PdfWriter();
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // The document as a PDF whose pages are its stock size. Nothing when it holds what
  // this writer does not draw (a picture, a character only a font without TrueType
  // outlines has, or none has), which Qt's writer then draws.
  std::optional<std::string> Write(const Document& document);

 private:
  struct Font;
  struct Glyph {
    int font = -1;  // into fonts_; -1: the character cannot be drawn here
    std::uint32_t id = 0;
    double advance = 0;     // twips
    double width = 0;       // the font's own advance in 1000ths of the em, as the document gives it
    double boldOffset = 0;  // above 0: made bold by drawing it again this far to the left
  };
  struct Face {
    PrintFace print;
    int pixels = 0;  // the font size in twips
    QRawFont raw;
    std::unordered_map<char32_t, Glyph> glyphs;
  };
  struct Placed {
    int slot;
    double boldOffset;
    QChar::Script script;
  };
  // What a page's drawing has set so far, so that it is set again only where it changes.
  struct PageState {
    bool inText = false;  // between BT and ET
    int slot = 0, size = 0;
    double scale = 1, x = 0, y = 0;  // the start of the text line, as the reader works it out
  };

  Face& FaceOf(const TextItem& text);
  Glyph GlyphOf(Face& face, char32_t c);
  int FontOf(const QRawFont& raw);
  // Appends the drawing of a text to `out`; false when a character cannot be drawn.
  bool DrawText(std::string& out, PageState& state, const TextItem& text);
  // The font's resource number in the document being written, from 1.
  int UseFont(int font);
  std::uint32_t UseGlyph(int font, std::uint32_t glyph, char32_t c);

  std::unordered_map<std::string, Face> faces_;
  Face* lastFace_ = nullptr;  // the face of the text drawn last, with what it was asked for by
  std::string lastFaceName_;
  double lastFaceSize_ = 0;
  bool lastFaceBold_ = false;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::unordered_map<std::string, int> fontsByName_;
  std::vector<int> documentFonts_;  // fonts_ indexes, in order of first use
  // Kept from one document to the next for their room.
  std::vector<char32_t> chars_;
  std::vector<Placed> placed_;
  std::vector<ShownGlyph> shown_;  // beside placed_
  std::vector<std::string> contents_;
  std::string map_;
};

}  // namespace tarvex::print::render
