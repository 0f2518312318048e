#include "gui/file_dialog.h"

#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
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

// The details view's size, type and date as the default locale (Japanese) writes them,
// read from the file model under the dialog.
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
        return QLocale().formattedDataSize(files->size(source));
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

}  // namespace

FileDialog::FileDialog(QWidget* parent, const desktop::FileDialogRequest& request, AcceptMode mode)
    : QFileDialog(parent, ToQ(request.title), ToQ(request.initialFolder)) {
  setOption(QFileDialog::DontUseNativeDialog, true);
  setProxyModel(new LocaleColumns(this));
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
