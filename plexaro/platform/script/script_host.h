#pragma once

#include <array>
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plexaro/platform/qt/qt_canvas.h"
#include "plexaro/ui/main_window.h"
#include "plexaro/ui/message_area.h"
#include "plexaro/ui/report_host.h"
#include "plexaro/ui/status_bar.h"

namespace plexaro {

// Every message box is answered with OK and written to standard output as this and its text.
inline constexpr std::string_view kMessageBoxPrefix = "messagebox: ";

// How a queued answer closes a modal dialog.
enum class DialogClose { Ok, Enter, Cancel };

struct DialogAnswer {
  DialogClose close = DialogClose::Cancel;
  std::vector<std::string> texts;
};

// The main window without a screen: it keeps what a window would show (messages, panels,
// caption, menu states, the board area's pixels) and answers dialogs from a queue.
class ScriptHost final : public MainWindow,
                         public MessageArea,
                         public StatusBar,
                         public BoardSurface,
                         public Dialogs,
                         public ReportHost {
 public:
  static constexpr int kInitialWidth = 800;
  static constexpr int kInitialHeight = 600;
  // The largest side a `size` line may give: more than any screen holds, and small enough
  // that the board area's image stays within memory.
  static constexpr int kMaxSide = 16384;

  explicit ScriptHost(std::ostream& out);

  // MainWindow
  void setCaption(std::string_view caption) override { caption_ = caption; }
  void setMenuEnabled(MenuItem, bool) override {}
  void setMenuChecked(MenuItem, bool) override {}
  void setCursor(CursorShape shape) override { cursor_ = shape; }
  void close() override { closed_ = true; }

  // MessageArea
  void addMessageLine(std::string_view line) override { messages_.emplace_back(line); }
  void clearMessages() override { messages_.clear(); }

  // StatusBar
  void setPanelText(int panel, std::string_view text) override;

  // BoardSurface
  [[nodiscard]] int width() const override { return canvas_.image().width(); }
  [[nodiscard]] int height() const override { return canvas_.image().height(); }
  Canvas& canvas() override { return canvas_; }
  void movePointer(int x, int y) override {
    pointer_ = Pixel{x, y};
    pointerMoved_ = true;
  }

  // Dialogs
  std::optional<std::string> chooseBoardFile(std::string_view filter) override;
  void editDefaultSize(std::string& text) override;
  void showHelp() override {}
  void showAbout() override {}
  void showMessageBox(std::string_view text) override;
  void showSearchDialog(SearchDialog& dialog) override;

  // ReportHost: the list is what the form's fault list holds, which `print report` shows. The
  // file dialogs and the print dialog take their answers from the queue; a print dialog
  // answered with a path prints to that PDF file.
  void showReport(const std::string&, const FaultReport&, const std::vector<bool>&) override {}
  void setCurrentFault(int) override {}
  void setFaultDone(int, bool) override {}
  void closeReport() override {}
  std::optional<std::string> chooseReportFile() override { return chooseBoardFile({}); }
  std::optional<std::string> chooseSheetFile() override { return chooseBoardFile({}); }
  bool printFaultSheet(const FaultSheetRequest& request, std::string& error) override;
  bool writeFaultSheet(const FaultSheetRequest& request, const std::string& path,
                       std::string& error) override;

  // The next answer for a modal dialog; a dialog shown with none queued is cancelled.
  void queueAnswer(DialogAnswer answer) { answers_.push_back(std::move(answer)); }
  [[nodiscard]] DialogAnswer takeAnswer();

  // The board area gets a new size: a new black screen.
  void resize(int width, int height) { canvas_.resize(width, height); }

  [[nodiscard]] const std::vector<std::string>& messages() const { return messages_; }
  [[nodiscard]] const std::string& panel(int index) const { return panels_[index]; }
  [[nodiscard]] const std::string& caption() const { return caption_; }
  [[nodiscard]] bool closed() const { return closed_; }
  [[nodiscard]] std::optional<Pixel> pointer() const { return pointer_; }
  // Whether the program moved the pointer since the last call: the window system then reports
  // a pointer movement to the board area, as it does for a pointer moved by hand.
  bool takePointerMoved() { return std::exchange(pointerMoved_, false); }
  [[nodiscard]] const QImage& image() const { return canvas_.image(); }

 private:
  std::ostream& out_;
  QtCanvas canvas_;
  std::vector<std::string> messages_;
  std::array<std::string, kStatusPanelCount> panels_;
  std::string caption_;
  CursorShape cursor_ = CursorShape::Default;
  bool closed_ = false;
  std::optional<Pixel> pointer_;
  bool pointerMoved_ = false;
  std::deque<DialogAnswer> answers_;
};

}  // namespace plexaro
