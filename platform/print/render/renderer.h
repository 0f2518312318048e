#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <cstddef>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files/file_identity.h"
#include "platform/files/write_modes.h"
#include "platform/print/display_list.h"
#include "platform/print/render/font_map.h"
#include "platform/print/render/pdf_writer.h"

class QPainter;
class QPagedPaintDevice;

namespace tarvex::print::render {

// Draws display lists with QPainter: the one drawing of a page for PDF, PNG, the
// printer and the preview, so the preview is what prints.
//
// A text's line box has its top-left corner at the text's position: the baseline lies
// the mapped font's ascent (without leading) below Y. The user-defined check mark
// U+E000 is drawn as ✓ where the font has no glyph of its own for it. A picture that
// cannot be read is not drawn.
//
// A renderer keeps the fonts and pictures it has used; it belongs to one thread.
class Renderer {
 public:
  // One page on a painter whose coordinates are twips.
  void DrawPage(QPainter& painter, const Page& page);

  // Every page of a document on a paged device (PDF writer, printer) that the painter
  // is active on; the painter is scaled from twips to the device's resolution.
  void DrawDocument(QPainter& painter, QPagedPaintDevice& device, const Document& document);

  // The document as a PDF whose pages are its stock size, written by our own writer
  // (PdfWriter), or by Qt's where it holds a picture. The file is written under a
  // temporary name and renamed, so a reader never sees half of it; with IfExists::kKeep
  // a file of that name stays and the write fails (EEXIST). False, with `error` set and
  // errno saying why, when it could not be written.
  bool WritePdf(const Document& document, const std::filesystem::path& path, std::string* error = nullptr,
                files::IfExists ifExists = files::IfExists::kReplace);
  // Several documents, each into its own file as WritePdf writes it. They are drawn as
  // one PDF and split, so that each font is prepared once for all of them: that is most
  // of the work of a page. Each file then holds the glyphs of the whole group. Per
  // document "" or what went wrong.
  std::vector<std::string> WritePdfs(const std::vector<const Document*>& documents,
                                     const std::vector<std::filesystem::path>& paths);

  // The pages of the documents, in order, as one PDF drawn by Qt's PDF writer.
  QByteArray QtPdfBytes(const std::vector<const Document*>& documents);

  // One page as an image at `dpi`, white behind the page.
  QImage PageImage(const Document& document, std::size_t page, double dpi);
  bool WritePng(const Document& document, std::size_t page, double dpi, const std::filesystem::path& path,
                std::string* error = nullptr);

 private:
  const PrintFace& FaceOf(const TextItem& text);
  const QImage* Picture(const std::filesystem::path& path);

  std::unordered_map<std::string, PrintFace> faces_;
  struct CachedPicture {
    std::filesystem::path path;
    files::FileIdentity identity;  // the file it was read from
    QImage image;
  };
  std::list<CachedPicture> pictures_;  // most recent first, a few only
  PdfWriter pdfWriter_;
};

// Replaces a file through a temporary one beside it and a rename (no flush to disk: the
// files of a print run are output, not records). False, with `error` set, on failure.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes,
                        std::string* error = nullptr);
// The same for a file that must not replace another: false, with `error` set, also when
// the name is taken (errno EEXIST).
bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// The renderer of the calling thread.
Renderer& ThreadRenderer();

// Makes sure a Qt GUI application exists, which fonts need: in a headless run (tests,
// the player, batch output) one is created on the offscreen platform. Call it on the
// main thread before any drawing.
void EnsureApplication();

}  // namespace tarvex::print::render
