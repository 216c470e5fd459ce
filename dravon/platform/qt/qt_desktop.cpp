#include "dravon/platform/qt/qt_desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include "dravon/ui/file_filter.h"

namespace dravon {
namespace {

// How long the desktop's registry may take to name the program for a file type.
constexpr int kDesktopQueryMilliseconds = 3000;
// A page picture at the printer's own resolution grows with its square: A4 at 1200 dpi would take
// over 500 MiB. Past this many pixels (A4 at 600 dpi is below it) the picture is made at a whole
// fraction of the resolution, and each of its pixels printed as a square of printer pixels.
constexpr qint64 kLargestPagePixels = qint64{1} << 26;

}  // namespace

int pageDivisor(int width, int height) {
  int divisor = 1;
  while (qint64{width / divisor} * (height / divisor) > kLargestPagePixels) ++divisor;
  return divisor;
}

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

bool QtDesktopOpener::openFile(std::string_view path) {
  const QString file = qtext(path);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  // xdg-open starts even when no program is registered for the type and fails later, unseen:
  // the desktop's registry is asked first.
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (!query.isEmpty()) {
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"),
                          QMimeDatabase().mimeTypeForFile(file).name()});
    if (process.waitForFinished(kDesktopQueryMilliseconds) && process.exitCode() == 0 &&
        process.readAllStandardOutput().trimmed().isEmpty()) {
      return false;
    }
  }
#endif
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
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
  const int divisor = pageDivisor(page.width(), page.height());
  const PrintPage p = source.page(page.width() / divisor, page.height() / divisor);
  if (p.width <= 0 || p.height <= 0 || p.pitch < p.width ||
      p.pixels.size() < static_cast<std::size_t>(p.pitch) * static_cast<std::size_t>(p.height)) {
    return false;
  }
  // The picture is as large as the page: it is borrowed, not copied, while the page is drawn.
  const QImage picture(reinterpret_cast<const uchar*>(p.pixels.data()), p.width, p.height,
                       static_cast<qsizetype>(p.pitch) * 4, QImage::Format_RGB32);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // The painter's unit is the printer's pixel and the source scaled the picture to the printable
  // area (or a whole fraction of it): it is drawn at the area's top-left corner, each pixel
  // repeated `divisor` times each way (no smoothing), so the pixels stay the picture's.
  painter.drawImage(QRect(0, 0, p.width * divisor, p.height * divisor), picture);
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
