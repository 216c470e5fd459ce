/*
 * Builds a printable fault sheet by running a MainForm of its own on a host that never shows
 * anything. SheetHost stands in for every window interface: it draws into a QtCanvas, drops
 * caption, menu and cursor calls, cancels every dialog, and collects message lines and message-box
 * texts. SheetSession starts the form, opens the board and report, applies the rotation, and then
 * acts as the SheetFaultRunner that paintFaultSheet calls back for each fault's messages and
 * picture. writeFaultSheetPdf wraps paintFaultSheetFor in a QSaveFile, so a failed paint leaves
 * nothing at the target path.
 */
#include "plexaro/platform/qt/sheet_session.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "plexaro/platform/qt/fault_sheet.h"
#include "plexaro/platform/qt/qt_canvas.h"
#include "plexaro/platform/qt/qt_text.h"
#include "plexaro/ui/keys.h"
#include "plexaro/ui/main_form.h"
#include "plexaro/ui/message_area.h"
#include "plexaro/ui/status_bar.h"

namespace plexaro {

namespace {

constexpr std::string_view kBoardNotRead = "the board cannot be read again: ";
constexpr std::string_view kNoPainter = "the page cannot be painted";
constexpr char kSheetDateFormat[] = "yyyy-MM-dd HH:mm";

// The window the sheet's form works on: nothing shown, every dialog cancelled, message lines
// and message boxes kept for the page.
class SheetHost final : public MainWindow,
                        public MessageArea,
                        public StatusBar,
                        public BoardSurface,
                        public Dialogs {
 public:
  SheetHost(int width, int height) : canvas_(width, height) {}

  void setCaption(std::string_view) override {}
  void setMenuEnabled(MenuItem, bool) override {}
  void setMenuChecked(MenuItem, bool) override {}
  void setCursor(CursorShape) override {}
  void close() override {}

  void addMessageLine(std::string_view line) override { lines_.emplace_back(line); }
  void clearMessages() override { lines_.clear(); }
  void setPanelText(int, std::string_view) override {}

  [[nodiscard]] int width() const override { return canvas_.image().width(); }
  [[nodiscard]] int height() const override { return canvas_.image().height(); }
  Canvas& canvas() override { return canvas_; }
  void movePointer(int, int) override {}

  // No file is ever chosen through a dialog here; the board and report reach the form by path
  // instead.
  std::optional<std::string> chooseBoardFile(std::string_view) override { return std::nullopt; }
  void editDefaultSize(std::string&) override {}
  void showHelp() override {}
  void showAbout() override {}
  void showMessageBox(std::string_view text) override { boxes_.emplace_back(text); }
  // Cancelled at once, so running a fault never waits on input.
  void showSearchDialog(SearchDialog& dialog) override { dialog.cancel(); }

  // The message area's lines, then the text of each message box shown since the last call.
  std::vector<std::string> takeLines() {
    // The message area's lines are copied and kept, and only the message boxes are cleared. A
    // later call therefore returns the same area lines again, followed by any boxes shown since
    // the previous call.
    std::vector<std::string> lines = lines_;
    lines.insert(lines.end(), boxes_.begin(), boxes_.end());
    boxes_.clear();
    return lines;
  }
  [[nodiscard]] const QImage& image() const { return canvas_.image(); }

 private:
  QtCanvas canvas_;
  std::vector<std::string> lines_;
  std::vector<std::string> boxes_;
};

class SheetSession final : public SheetFaultRunner {
 public:
  explicit SheetSession(const FaultSheetRequest& request)
      : host_(std::max(request.width, 1), std::max(request.height, 1)),
        form_(FormPlatform{host_, host_, host_, host_, host_, reports_}) {
    form_.start();
  }

  bool open(const FaultSheetRequest& request, std::string& error) {
    std::ostringstream errors;
    // Whatever is written to `errors` is discarded; only whether the tables loaded decides
    // success.
    form_.openFromCommandLine(request.boardPath, errors);
    if (!form_.tables().loaded) {
      error = std::string{kBoardNotRead}.append(request.boardPath);
      return false;
    }
    // Each turn is one R key press, as in the window. For example, rotationStep 2 sends two
    // presses, and zero or a negative value sends none.
    for (int turn = 0; turn < request.rotationStep; ++turn) form_.onKeyDown('R');
    form_.openReport(request.reportPath);
    if (!form_.faultList().isOpen()) {
      const std::vector<std::string> lines = host_.takeLines();
      // Message-box texts come after the area lines, so the last line is the most recent message,
      // usually the report's error. With no lines at all, the path itself is the reason.
      error = lines.empty() ? request.reportPath : lines.back();
      return false;
    }
    (void)host_.takeLines();
    return true;
  }

  FaultSheet sheet(const FaultSheetRequest& request) const {
    FaultSheet sheet;
    sheet.board = request.boardPath;
    sheet.report = request.reportPath;
    sheet.date =
        QDateTime::currentDateTime().toString(QLatin1String(kSheetDateFormat)).toStdString();
    const FaultList& faults = form_.faultList();
    int fault = 0;
    for (const ReportLine& line : faults.report().lines) {
      if (line.fault) {
        ++fault;
        // Faults are numbered from 1 in report order, and `done` is indexed by number minus 1. A
        // `done` shorter than the fault count leaves the later faults not done.
        const bool done = fault - 1 < static_cast<int>(request.done.size()) &&
                          request.done[static_cast<std::size_t>(fault - 1)];
        sheet.lines.push_back({fault, faultText(*line.fault), done});
      } else {
        // A line that is not a fault gets number 0 and is never done. For example, lines [fault,
        // unreadable, fault] with done={true} become (1, done), (0, not done), (2, not done).
        sheet.lines.push_back({0, notUnderstoodText(line), false});
      }
    }
    return sheet;
  }

  std::vector<std::string> run(int fault) override {
    // Sheet numbers start at 1 and form indexes at 0.
    form_.chooseFault(fault - 1);
    return host_.takeLines();
  }

  QImage picture() override {
    // A net's marks may all stand on the side not shown; its page shows them.
    if (sideOfMarks(form_.tables(), form_.view().currentSide) != form_.view().currentSide) {
      form_.onKeyDown(vk::kSpace);
    }
    return host_.image().convertToFormat(QImage::Format_RGB888);
  }

 private:
  SheetHost host_;
  NoReportHost reports_;
  // Declared last so that host_ and reports_ outlive the form that refers to them.
  MainForm form_;
};

}  // namespace

bool paintFaultSheetFor(const FaultSheetRequest& request, QPagedPaintDevice& device,
                        std::string& error) {
  // The form is large (it holds the board's tables), so it lives on the heap.
  auto session = std::make_unique<SheetSession>(request);
  if (!session->open(request, error)) return false;
  // A page count of zero or less means nothing was painted.
  if (paintFaultSheet(device, session->sheet(request), *session) <= 0) {
    error = kNoPainter;
    return false;
  }
  return true;
}

bool writeFaultSheetPdf(const FaultSheetRequest& request, const std::string& path,
                        std::string& error) {
  QSaveFile file{toQString(path)};
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString().toStdString();
    return false;
  }
  {
    QPdfWriter pdf{&file};
    pdf.setCreator(QStringLiteral("Plexaro"));
    // The title is the report's file name without its directories.
    pdf.setTitle(QFileInfo(toQString(request.reportPath)).fileName());
    if (!paintFaultSheetFor(request, pdf, error)) {
      // Discards the temporary file, so an existing file at the path stays untouched.
      file.cancelWriting();
      return false;
    }
  }
  if (!file.commit()) {
    error = file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace plexaro
