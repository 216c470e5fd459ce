#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <QRgb>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "dravon/card/settings_store.h"
#include "dravon/platform/qt/qt_desktop.h"
#include "dravon/ui/dravon_app.h"
#include "dravon/ui/feedback.h"
#include "dravon/ui/frame_window.h"
#include "dravon/ui/message_box.h"
#include "dravon/ui/search_toolbar.h"
#include "dravon/ui/splash.h"
#include "dravon/ui/status_bar.h"
#include "dravon/ui/view_commands.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;

namespace dravon {

class CardViewWidget;

inline constexpr int kItemPaneWidth = 300;
inline constexpr int kReadoutPaneWidth = 100;
// The toolbar bitmap: one kToolbarButtonWidth x kToolbarButtonHeight picture per button, left to
// right in the order of the buttons in kToolbarSlots. Its silver is the button face: it shows the
// toolbar through.
inline constexpr std::string_view kToolbarBitmap = ":/dravon/toolbar.png";
inline constexpr int kToolbarButtonWidth = 16;
inline constexpr int kToolbarButtonHeight = 15;
inline constexpr QRgb kToolbarButtonFace = 0xffc0c0c0;
// A recent file in the File menu: its number and its path.
inline constexpr std::string_view kRecentFileCaptionFormat = "&%1 %2";

// Dravon's main window: the menus of the command table, the search toolbar with its eleven
// slots, the card view and the five status panes. It shows what the application holds and
// sends every menu item, button, context-menu item and key to the application's runCommand,
// the search boxes' focus, Enter and choices to the search toolbar, with the view commands
// plugged into the application.
class MainFrame final : public QMainWindow,
                        public FrameWindow,
                        public MessageBoxes,
                        public Feedback,
                        public StatusBar {
  Q_OBJECT

 public:
  // `splash` (may be null) is shown at the end of the creation.
  MainFrame(SettingsStore& settings, Splash* splash);
  ~MainFrame() override;

  [[nodiscard]] DravonApp& app() { return *app_; }
  [[nodiscard]] CardViewWidget* view() { return view_; }
  [[nodiscard]] QAction* action(int id) const;
  [[nodiscard]] QComboBox* box(int boxId) const;
  [[nodiscard]] QComboBox* searchBox(SearchBox which) const;
  [[nodiscard]] QMenu* contextMenu() const { return contextMenu_; }
  [[nodiscard]] QtPrinter& printer() { return printer_; }
  [[nodiscard]] ViewCommands& viewCommands() { return *viewCommands_; }
  [[nodiscard]] QLabel* pane(int index) const { return panes_.at(static_cast<std::size_t>(index)); }

  // Every action's enabled and checked state, the caption and the recent file list, from the
  // application.
  void updateActions();

  void frameStateChanged() override { updateActions(); }
  void showAbout() override;
  void showPrintSetup() override;
  void closeFrame() override { close(); }

  void showMessage(std::string_view text, MessageIcon icon) override;
  void setWaitCursor(bool wait) override;
  void beep() override;
  void paintNow() override;
  void setPaneText(int pane, std::string_view text) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Accepts a drag or drop of parts lists as a copy, and returns their paths; nothing (and the
  // event ignored) when it holds none or the source allows no copy.
  std::vector<std::string> takeAsCopy(QDropEvent* event) const;
  void createActions();
  void addMenuItems(QMenu* menu, std::span<const MenuItem> items);
  QAction* commandAction(int id, std::string_view caption);
  void createToolBar();
  void createStatusBar();
  void updateRecentFiles();
  void wireBox(QComboBox* combo, SearchBox which);
  // Shows the box model's list, selection and edit text in its QComboBox.
  void showBox(SearchBox which);

  CardViewWidget* view_ = nullptr;
  std::array<QLabel*, kStatusPaneCount> panes_{};
  QtClipboard clipboard_;
  QtDesktopOpener opener_;
  QtFileDialog fileDialog_{this};
  QtPrinter printer_{this};
  std::unique_ptr<DravonApp> app_;
  std::unique_ptr<ViewCommands> viewCommands_;
  // The search boxes by SearchBox (index 0 unused) and the lists they show.
  std::array<QComboBox*, 4> searchBoxes_{};
  std::array<std::vector<std::string>, 4> shownEntries_;
  QMenu* contextMenu_ = nullptr;
  std::map<int, QAction*> actions_;
  std::map<int, QComboBox*> boxes_;
  QMenu* fileMenu_ = nullptr;
  QAction* recentEnd_ = nullptr;  // the item after the recent files
  std::vector<QAction*> recentActions_;
  int waitDepth_ = 0;
};

}  // namespace dravon
