#pragma once

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSize>
#include <string>
#include <string_view>
#include <vector>

class QPagedPaintDevice;

namespace plexaro {

inline constexpr std::string_view kSheetTitle = "Fault sheet";
inline constexpr std::string_view kSheetBoardLabel = "Board: ";
inline constexpr std::string_view kSheetReportLabel = "Report: ";
inline constexpr std::string_view kSheetDateLabel = "Date: ";
inline constexpr std::string_view kSheetDone = "done";
inline constexpr std::string_view kSheetOpen = "open";
inline constexpr std::string_view kSheetFaultPrefix = "Fault ";

// What a fault sheet lists: the board, the report, the date, and each line of the report.
struct FaultSheet {
  struct Line {
    int fault = 0;     // from 1; 0 for a line not understood
    std::string text;  // the fault as the report holds it, or "line L: REASON"
    bool done = false;
  };
  std::string board;
  std::string report;
  std::string date;
  std::vector<Line> lines;
};

// Runs the faults of a sheet one after another, as the window would: the message lines each
// gives, and then the picture of the board with its marks.
class SheetFaultRunner {
 public:
  virtual ~SheetFaultRunner() = default;
  // Runs fault `fault` (from 1) and returns the lines the message area then holds, with the
  // text of any message box it showed.
  virtual std::vector<std::string> run(int fault) = 0;
  // The board as the last run left it, on the side of its marks.
  virtual QImage picture() = 0;
};

// The page layout every sheet uses: A4 portrait with margins of 15 mm.
[[nodiscard]] QPageLayout faultSheetLayout();

// Where a fault page draws the board picture of `size` pixels, in points from the page's
// top left corner (the paper's, not the margins').
[[nodiscard]] QRectF faultPictureRect(QSize size);

// Paints the sheet on `device`: first the overview (board, report, date, every line of the
// report with its done state and message lines), continued on further pages when it is long;
// then one page per fault with its picture and message lines. Returns the number of pages.
int paintFaultSheet(QPagedPaintDevice& device, const FaultSheet& sheet, SheetFaultRunner& runner);

}  // namespace plexaro
