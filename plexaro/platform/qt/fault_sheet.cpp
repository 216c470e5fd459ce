#include "plexaro/platform/qt/fault_sheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "plexaro/platform/qt/qt_text.h"

namespace plexaro {

namespace {

// Whole points (15 mm), so that the page's own origin and our layout agree to the point.
constexpr double kMarginPoints = 42.0;
constexpr double kPointsPerInch = 72.0;
constexpr int kTitlePoints = 16;
constexpr int kTextPoints = 10;
constexpr int kMessagePoints = 8;
// The share of the page's height a fault's picture may take; its lines go below.
constexpr double kPictureHeightShare = 0.62;
constexpr double kGapPoints = 8.0;
constexpr double kIndentPoints = 18.0;
// A fault page's heading, board and report lines stand above its picture.
constexpr double kFaultHeaderPoints = 56.0;

QString qs(std::string_view text) {
  return toQString(text);
}

QString faultHeading(const FaultSheet::Line& line) {
  return QStringLiteral("%1%2: %3 (%4)")
      .arg(qs(kSheetFaultPrefix))
      .arg(line.fault)
      .arg(qs(line.text))
      .arg(qs(line.done ? kSheetDone : kSheetOpen));
}

// Draws text lines top to bottom within the page's margins, in points, and starts a new page
// when the next line would not fit.
class PageWriter {
 public:
  PageWriter(QPagedPaintDevice& device, QPainter& painter) : device_(device), painter_(painter) {
    // The painter works in points from the paper's corner; its origin is the margins' corner.
    const QRectF inside = faultSheetLayout().paintRect(QPageLayout::Point);
    const double scale = device.logicalDpiX() / kPointsPerInch;
    painter_.scale(scale, scale);
    painter_.translate(-inside.left(), -inside.top());
    area_ = inside;
    y_ = area_.top();
  }

  [[nodiscard]] int pages() const { return pages_; }
  [[nodiscard]] double y() const { return y_; }
  void skip(double points) { y_ += points; }

  void newPage() {
    device_.newPage();
    ++pages_;
    y_ = area_.top();
  }

  // Writes `text` wrapped to the width (less `indent`), on a new page when it does not fit.
  void write(const QString& text, int points, bool bold = false, double indent = 0.0,
             const QColor& colour = Qt::black) {
    // Pixel sizes are points here, through the painter's scale.
    QFont font{QStringLiteral("Liberation Sans")};
    font.setPixelSize(points);
    font.setBold(bold);
    painter_.setFont(font);
    painter_.setPen(colour);
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;
    const QRectF box{area_.left() + indent, y_, area_.width() - indent, area_.height()};
    const double height = QFontMetricsF(font).boundingRect(box, kFlags, text).height();
    if (y_ + height > area_.bottom() && y_ > area_.top()) newPage();
    painter_.drawText(QRectF{box.left(), y_, box.width(), height + 1.0}, kFlags, text);
    y_ += height;
  }

 private:
  QPagedPaintDevice& device_;
  QPainter& painter_;
  QRectF area_;
  double y_ = 0.0;
  int pages_ = 1;
};

}  // namespace

QPageLayout faultSheetLayout() {
  return QPageLayout{QPageSize{QPageSize::A4}, QPageLayout::Portrait,
                     QMarginsF{kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints},
                     QPageLayout::Point};
}

QRectF faultPictureRect(QSize size) {
  const QRectF inside = faultSheetLayout().paintRect(QPageLayout::Point);
  const double top = inside.top() + kFaultHeaderPoints;
  const double height = inside.height() * kPictureHeightShare;
  if (size.isEmpty()) return {inside.left(), top, 0, 0};
  const double scale = std::min(inside.width() / size.width(), height / size.height());
  const double width = size.width() * scale;
  // The corner stands on whole pixels of the picture counted from the paper's corner, so that
  // a viewer showing the page at the picture's own size draws every pixel sharp.
  const auto whole = [scale](double points) { return std::round(points / scale) * scale; };
  return {whole(inside.left() + (inside.width() - width) / 2), whole(top), width,
          size.height() * scale};
}

int paintFaultSheet(QPagedPaintDevice& device, const FaultSheet& sheet, SheetFaultRunner& runner) {
  device.setPageLayout(faultSheetLayout());
  QPainter painter{&device};
  if (!painter.isActive()) return 0;
  // The board's pictures keep their exact pixels (JPEG would blur thin lines and small text).
  painter.setRenderHint(QPainter::LosslessImageRendering);
  PageWriter page{device, painter};
  const QColor grey{0x60, 0x60, 0x60};

  page.write(qs(kSheetTitle), kTitlePoints, true);
  page.skip(kGapPoints);
  page.write(qs(kSheetBoardLabel) + qs(sheet.board), kTextPoints);
  page.write(qs(kSheetReportLabel) + qs(sheet.report), kTextPoints);
  page.write(qs(kSheetDateLabel) + qs(sheet.date), kTextPoints);
  page.skip(kGapPoints);
  std::vector<std::vector<std::string>> messages(sheet.lines.size());
  for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
    const FaultSheet::Line& line = sheet.lines[i];
    if (line.fault == 0) {
      page.write(qs(line.text), kTextPoints, false, 0.0, grey);
      continue;
    }
    messages[i] = runner.run(line.fault);
    page.write(faultHeading(line), kTextPoints, true);
    for (const std::string& message : messages[i]) {
      page.write(qs(message), kMessagePoints, false, kIndentPoints);
    }
  }

  for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
    const FaultSheet::Line& line = sheet.lines[i];
    if (line.fault == 0) continue;
    page.newPage();
    page.write(faultHeading(line), kTitlePoints, true);
    page.write(qs(kSheetBoardLabel) + qs(sheet.board), kTextPoints);
    page.write(qs(kSheetReportLabel) + qs(sheet.report), kTextPoints);
    (void)runner.run(line.fault);
    const QImage picture = runner.picture();
    const QRectF at = faultPictureRect(picture.size());
    painter.drawImage(at, picture);
    page.skip(at.bottom() - page.y() + kGapPoints);
    for (const std::string& message : messages[i]) {
      page.write(qs(message), kMessagePoints);
    }
  }
  return page.pages();
}

}  // namespace plexaro
