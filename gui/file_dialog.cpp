#include "gui/file_dialog.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <algorithm>

#include "gui/window_place.h"

namespace tarvex::gui {

namespace {

QString ToQ(const std::string& text) {
  return QString::fromStdString(text);
}

// The columns of Qt's file model in the details view.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// The details view's size as Windows' Explorer writes it, its type and date as the default
// locale (Japanese) writes them, read from the file model under the dialog.
class LocaleColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
      case kSizeColumn:
        if (files->isDir(source)) break;
        return SizeInKilobytes(files->size(source));
      case kTypeColumn:
        if (files->isDir(source)) return QStringLiteral("フォルダ");
        break;  // the file's kind, from the MIME database in the default locale's language
      case kDateColumn: {
        const QDateTime modified = files->lastModified(source);
        if (!modified.isValid()) break;
        return QLocale().toString(modified, QLocale::ShortFormat);
      }
      default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// The details view's columns as wide as what they show, header included, so that no size,
// type or date is cut; the name takes the rest of the width. Set once the view has its
// model (a new model starts the header's sections anew).
void FitColumns(QTreeView& view) {
  QHeaderView& header = *view.header();
  header.setStretchLastSection(false);
  header.setSectionResizeMode(QHeaderView::ResizeToContents);
  header.setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace

QString SizeInKilobytes(qint64 bytes) {
  const qint64 kilobytes = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
  QString digits = QString::number(kilobytes);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QChar(','));
  return digits + QStringLiteral(" KB");
}

FileDialog::FileDialog(QWidget* parent, const desktop::FileDialogRequest& request, AcceptMode mode)
    : QFileDialog(parent, ToQ(request.title), ToQ(request.initialFolder)) {
  setOption(QFileDialog::DontUseNativeDialog, true);
  setProxyModel(new LocaleColumns(this));
  if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView"))) FitColumns(*details);
  setAcceptMode(mode);
  setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const QStringList filters = NameFilters(request.filter);
  if (!filters.isEmpty()) setNameFilters(filters);
  if (!request.fileName.empty()) selectFile(ToQ(request.fileName));
  if (parent != nullptr) {
    // Placed before the window is made, at the size Qt's dialog gave itself when it made
    // its widgets, so that the window system takes the place as the frame's corner (Qt's
    // own centring, which this replaces, comes at the showing).
    move(PlaceOverOwner(*this, *parent->window()));
  }
}

std::optional<std::string> RunFileDialog(QWidget* parent, const desktop::FileDialogRequest& request,
                                         QFileDialog::AcceptMode mode) {
  FileDialog dialog(parent, request, mode);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

QPoint PlaceOverOwner(const QWidget& dialog, const QWidget& owner) {
  const QRect window = owner.frameGeometry();
  const QSize size = FrameSize(dialog, &owner);
  QPoint corner(window.left() + std::max(0, (window.width() - size.width()) / 2),
                window.top() + std::max(0, (window.height() - size.height()) / 2));
  return KeptOn(AvailableArea(owner.screen()), size, corner);
}

QStringList NameFilters(const std::string& filter) {
  const QStringList parts = ToQ(filter).split(QChar('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QChar(';'), QChar(' '));
    filters << parts[i] + " (" + patterns + ")";
  }
  return filters;
}

}  // namespace tarvex::gui
