#include "dravon/platform/qt/qt_desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QStringList>
#include <QUrl>

#include "dravon/ui/file_filter.h"

namespace dravon {
namespace {

QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

QImage imageOf(int width, int height, int pitch, std::span<const uint32_t> pixels) {
  if (width <= 0 || height <= 0 || pitch < width ||
      pixels.size() < static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height)) {
    return {};
  }
  // The pixels are Format_RGB32; the copy outlives the logic's buffer.
  return QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                static_cast<qsizetype>(pitch) * 4, QImage::Format_RGB32)
      .copy();
}

bool QtClipboard::setImage(const ClipboardImage& image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage picture = imageOf(image.width, image.height, image.pitch, image.pixels);
  if (clipboard == nullptr || picture.isNull()) return false;
  clipboard->setImage(picture);
  return true;
}

void QtDesktopOpener::openFile(std::string_view path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(qtext(path)));
}

std::optional<std::string> QtFileDialog::openFile(const FileDialogRequest& request) {
  QStringList filters;
  for (const std::string& entry : fileFilterEntries(request.filter)) filters << qtext(entry);
  QFileDialog dialog(parent_, qtext(request.caption));
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(qtext(request.defaultExtension));
  dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().front();
  if (request.mustExist && !QFileInfo(path).isFile()) return std::nullopt;
  return path.toStdString();
}

bool QtPrinter::printPage(QPrinter& printer, PageSource& source) {
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const PrintPage p = source.page(page.width(), page.height());
  const QImage picture = imageOf(p.width, p.height, p.pitch, p.pixels);
  if (picture.isNull()) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // The painter's unit is the printer's pixel: the picture is drawn without scaling.
  painter.drawImage(QPoint(0, 0), picture);
  painter.end();
  return true;
}

void QtPrinter::print(PrintKind kind, PageSource& source) {
  switch (kind) {
    case PrintKind::kPrintDirect:
      (void)printPage(printer_, source);
      break;
    case PrintKind::kPrint: {
      QPrintDialog dialog(&printer_, parent_);
      if (dialog.exec() == QDialog::Accepted) (void)printPage(printer_, source);
      break;
    }
    case PrintKind::kPreview: {
      QPrintPreviewDialog preview(&printer_, parent_);
      QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                       [&source](QPrinter* printer) { (void)printPage(*printer, source); });
      preview.exec();
      break;
    }
  }
}

}  // namespace dravon
