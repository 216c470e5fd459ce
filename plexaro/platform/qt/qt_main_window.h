#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "plexaro/platform/qt/qt_board_area.h"
#include "plexaro/platform/qt/qt_dialogs.h"
#include "plexaro/platform/qt/qt_report_host.h"
#include "plexaro/ui/main_window.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QDragMoveEvent;
class QKeyEvent;
class QMenu;

namespace plexaro {

class QtFaultList;
class QtMessageArea;
class QtStatusBar;
class MainForm;

// MainForm's window: menu bar, message area, board area and status bar. Every event becomes a
// call of the form's handlers; menu states, caption, cursor and texts are only what the form
// sets.
class QtMainWindow final : public QMainWindow {
 public:
  static constexpr int kNormalWidth = 704;
  static constexpr int kNormalHeight = 436;
  // The top panel holds the message area with this much room below it, as above it.
  static constexpr int kTopPanelMarginBelow = 8;

  QtMainWindow();
  ~QtMainWindow() override;

  // Shows the window maximized; a board path opens that board as if chosen in the Open
  // dialog, and says on standard error as well when it cannot be read; a report path then
  // opens that report as if chosen in Open Report.
  void start(const std::optional<std::string>& boardPath,
             const std::optional<std::string>& reportPath = std::nullopt);
  // The normal (restored) state: the designed size, centred on the screen.
  [[nodiscard]] QRect normalPlacement() const;

  // Runs a handler of the form. An error that escapes it is shown in a message box and the
  // program goes on; the board area then shows what the handler drew.
  void run(const FormCall& call);

  [[nodiscard]] MainForm& form() { return *form_; }
  [[nodiscard]] QtDialogs& dialogs() { return dialogs_; }
  // The menu item's action; for View1, the View menu's own.
  [[nodiscard]] QAction* action(MenuItem item) const;
  [[nodiscard]] QtBoardArea* boardArea() const { return board_; }
  [[nodiscard]] QtMessageArea* messageArea() const { return messages_; }
  [[nodiscard]] QtStatusBar* panels() const { return status_; }
  [[nodiscard]] QtFaultList* faultList() const { return faultList_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The form's view of the window itself.
  class Port final : public MainWindow {
   public:
    explicit Port(QtMainWindow& window) : window_(window) {}
    void setCaption(std::string_view caption) override;
    void setMenuEnabled(MenuItem item, bool enabled) override;
    void setMenuChecked(MenuItem item, bool checked) override;
    void setCursor(CursorShape shape) override;
    void close() override;

   private:
    QtMainWindow& window_;
  };

  void createMenus();
  void deliverKey(QKeyEvent* event);

  QtMessageArea* messages_;
  QtBoardArea* board_;
  QtStatusBar* status_;
  QtFaultList* faultList_;
  QMenu* viewMenu_ = nullptr;
  std::array<QAction*, kMenuItemCount> actions_{};
  QtDialogs dialogs_;
  Port port_{*this};
  std::unique_ptr<QtReportHost> reports_;
  std::unique_ptr<MainForm> form_;
  std::optional<std::string> openWhenExposed_;
  std::optional<std::string> reportWhenExposed_;
};

}  // namespace plexaro
