#include "platform/print/render/renderer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRawFont>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>
#include <type_traits>

#include "platform/files/atomic_file.h"
#include "platform/files/file_identity.h"
#include "platform/files/regular_file.h"
#include "platform/print/render/font_map.h"
#include "platform/print/render/pdf_split.h"
#include "platform/program/within_memory.h"

namespace tarvex::print::render {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;
constexpr std::size_t kPicturesKept = 4;
constexpr double kHairlineTwips = 8;  // the edge of a box, about 0.14 mm
// Printed documents can be made again: written and closed is enough, no flush to disk.
constexpr files::Durability kOutputDurability = files::Durability::kOutput;

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString PathText(const std::filesystem::path& path) {
  return ToQString(path.native());
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

void DrawBox(QPainter& painter, const BoxItem& box) {
  QRectF rect(QPointF(box.left, box.top), QPointF(box.right, box.bottom));
  if (box.fill) {
    std::uint32_t c = *box.fill;
    painter.fillRect(rect, QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                  static_cast<int>((c >> 16) & 0xFF)));
  }
  if (box.frame) {
    painter.save();
    painter.setPen(QPen(QColor(96, 96, 96), kHairlineTwips));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
  }
}

}  // namespace

const PrintFace& Renderer::FaceOf(const TextItem& text) {
  std::string key = FaceKey(text);
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second;
  return faces_.emplace(std::move(key), FaceFor(text)).first->second;
}

const QImage* Renderer::Picture(const std::filesystem::path& path) {
  // A picture kept is the one at the path while it is the same file, unchanged: one
  // replaced by another of the same time is read anew.
  const std::optional<files::FileIdentity> identity = files::FileIdentity::At(path);
  for (auto it = pictures_.begin(); identity && it != pictures_.end(); ++it) {
    if (it->path == path && it->identity == *identity) {
      pictures_.splice(pictures_.begin(), pictures_, it);
      return &pictures_.front().image;
    }
  }
  // Read as every file the program takes in: a FIFO or a device in a picture's place
  // would hold Qt's reader or feed it without end. The name's extension still tells the
  // reader the format it tries first, as when it opens the file itself. Qt's reader
  // makes no image of more than its allocation limit, and no picture file holds more
  // than the image it makes: a larger file is not read at all. A picture the memory
  // cannot hold is one that cannot be read: the page is drawn without it. A picture found
  // before that cannot be read now (gone since) fails the read, which has whatever was
  // found about the files looked for again (also when the look above found nothing).
  const std::size_t most = static_cast<std::size_t>(std::max(QImageReader::allocationLimit(), 256)) << 20;
  QImage image = Program::WithinMemory([&] {
                   std::optional<std::string> bytes = files::ReadFileWithin(path, most);
                   if (!bytes) return QImage();
                   QByteArray data =
                       QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
                   QBuffer buffer(&data);
                   QImageReader reader(&buffer, QFileInfo(PathText(path)).suffix().toLatin1());
                   return reader.read();
                 }).value_or(QImage());
  if (image.isNull() || !identity) return nullptr;
  pictures_.push_front({path, *identity, std::move(image)});
  if (pictures_.size() > kPicturesKept) pictures_.pop_back();
  return &pictures_.front().image;
}

void Renderer::DrawPage(QPainter& painter, const Page& page) {
  // Qt's PDF engine (the PDF writer, the printer) draws a font that has no bold of its own
  // twice to make it bold, as our PDF writer does; the raster engine (the preview, page
  // images) draws the outlines of a text in a font sized in twips as they are.
  const bool emboldens =
      painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Pdf;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::black);
  for (const auto& item : page.items) {
    if (const auto* picture = std::get_if<PictureItem>(&item)) {
      if (const QImage* image = Picture(picture->path)) {
        painter.drawImage(
            QRectF(QPointF(picture->left, picture->top), QPointF(picture->right, picture->bottom)), *image);
      }
      continue;
    }
    if (const auto* box = std::get_if<BoxItem>(&item)) {
      DrawBox(painter, *box);
      continue;
    }
    const auto& text = std::get<TextItem>(item);
    const PrintFace& face = FaceOf(text);
    QString shown = ShownText(face, text.text);
    painter.setFont(face.font);
    // Drawn again to make it bold where the device does not do that itself.
    const double boldOffset = emboldens ? 0 : face.boldOffset;
    double width = text.fitWidth > 0 ? QFontMetricsF(face.font).horizontalAdvance(shown) : 0;
    if (width > text.fitWidth) {
      painter.save();
      painter.translate(text.x, text.y + face.ascent);
      painter.scale(text.fitWidth / width, 1);
      painter.drawText(QPointF(0, 0), shown);
      if (boldOffset > 0) painter.drawText(QPointF(-boldOffset, 0), shown);
      painter.restore();
    } else {
      const QPointF at(text.x, text.y + face.ascent);
      painter.drawText(at, shown);
      if (boldOffset > 0) painter.drawText(at - QPointF(boldOffset, 0), shown);
    }
  }
  painter.restore();
}

void Renderer::DrawDocument(QPainter& painter, QPagedPaintDevice& device, const Document& document) {
  double scale = device.logicalDpiX() / kTwipsPerInch;
  for (std::size_t p = 0; p < document.pages.size(); ++p) {
    if (p > 0) device.newPage();
    painter.save();
    painter.scale(scale, scale);
    DrawPage(painter, document.pages[p]);
    painter.restore();
  }
}

QByteArray Renderer::QtPdfBytes(const std::vector<const Document*>& documents) {
  if (documents.empty()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  auto pageSize = [](const Document& document) {
    return QPageSize(QSizeF(document.paperWidth / kTwipsPerPoint, document.paperHeight / kTwipsPerPoint),
                     QPageSize::Point, QString(), QPageSize::ExactMatch);
  };
  QPdfWriter writer(&buffer);
  // One device unit per twip.
  writer.setResolution(static_cast<int>(kTwipsPerInch));
  writer.setPageSize(pageSize(*documents.front()));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setTitle(ToQString(documents.front()->name));
  writer.setCreator(QStringLiteral("tarvex"));
  QPainter painter;
  if (!painter.begin(&writer)) return {};
  bool first = true;
  for (const Document* document : documents) {
    for (const Page& page : document->pages) {
      if (!first) {
        writer.setPageSize(pageSize(*document));
        writer.newPage();
      }
      first = false;
      DrawPage(painter, page);
    }
  }
  painter.end();
  return bytes;
}

bool Renderer::WritePdf(const Document& document, const std::filesystem::path& path, std::string* error,
                        files::IfExists ifExists) {
  auto write = [&](std::string_view bytes) {
    return files::WriteFileAtomic(path, bytes, error, kOutputDurability, ifExists);
  };
  if (std::optional<std::string> own = pdfWriter_.Write(document)) return write(*own);
  QByteArray bytes = QtPdfBytes({&document});
  if (bytes.isEmpty()) {
    SetError(error, "cannot draw " + path.string());
    errno = EIO;  // whatever the drawing left there, not a name taken
    return false;
  }
  return write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::vector<std::string> Renderer::WritePdfs(const std::vector<const Document*>& documents,
                                             const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> errors(documents.size());
  std::optional<std::vector<std::string>> parts;
  if (documents.size() > 1) {
    std::vector<PdfPart> split;
    for (const Document* document : documents) {
      split.push_back({static_cast<int>(document->pages.size()), document->name});
    }
    QByteArray bytes = QtPdfBytes(documents);
    parts = SplitPdf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), split);
  }
  for (std::size_t i = 0; i < documents.size(); ++i) {
    // Without a split (one document, or a PDF not laid out as expected), one by one.
    bool written = parts ? WriteFileReplacing(paths[i], (*parts)[i], &errors[i])
                         : WritePdf(*documents[i], paths[i], &errors[i]);
    if (written) errors[i].clear();
  }
  return errors;
}

QImage Renderer::PageImage(const Document& document, std::size_t page, double dpi) {
  double scale = dpi / kTwipsPerInch;
  QImage image(std::max(1, static_cast<int>(std::ceil(document.paperWidth * scale))),
               std::max(1, static_cast<int>(std::ceil(document.paperHeight * scale))), QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
  image.setDotsPerMeterY(image.dotsPerMeterX());
  image.fill(Qt::white);
  if (page < document.pages.size()) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    DrawPage(painter, document.pages[page]);
  }
  return image;
}

bool Renderer::WritePng(const Document& document, std::size_t page, double dpi,
                        const std::filesystem::path& path, std::string* error) {
  if (!PageImage(document, page, dpi).save(PathText(path), "PNG")) {
    SetError(error, "cannot write " + path.string());
    return false;
  }
  return true;
}

bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  return files::WriteFileAtomic(path, bytes, error, kOutputDurability);
}

bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  return files::WriteFileAtomic(path, bytes, error, kOutputDurability, files::IfExists::kKeep);
}

Renderer& ThreadRenderer() {
  thread_local Renderer renderer;
  return renderer;
}

void EnsureApplication() {
  if (QGuiApplication::instance()) return;
  // Headless: nothing of ours is shown, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tarvex";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

}  // namespace tarvex::print::render
