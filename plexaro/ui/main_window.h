#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plexaro {

class Canvas;
class SearchDialog;

// The main window's menu items. ViewMenu is the View menu itself: disabling it disables every
// item under it.
enum class MenuItem {
  OpenBoard,
  CloseBoard,
  Exit,
  ViewMenu,
  PickViewCentre,
  ClearAllSelected,
  ShowAllPartNames,
  ShowAllNailNumbers,
  SetDefaultSize,
  SearchOpen,
  SearchShort,
  SearchComponentPin,
  SearchNet,
  SearchDevice,
  HelpContent,
  About,
  OpenReport,
  NextFault,
  PreviousFault,
  PrintFaultSheet,
  ExportFaultSheet,
};
inline constexpr int kMenuItemCount = static_cast<int>(MenuItem::ExportFaultSheet) + 1;

// The failure report's items, from here to the end: scripts list them apart from the others
// (`print reportmenus`), so that `print menus` lists the program's first menus as it always has.
inline constexpr MenuItem kFirstReportItem = MenuItem::OpenReport;
[[nodiscard]] constexpr bool isReportItem(MenuItem item) {
  return static_cast<int>(item) >= static_cast<int>(kFirstReportItem);
}

// Where an item stands: in the File, View or Help menu, or as a command on the menu bar.
enum class MenuParent { File, View, Bar, Help };

inline constexpr std::string_view kFileMenuCaption = "File";
inline constexpr std::string_view kViewMenuCaption = "View";
inline constexpr std::string_view kHelpMenuCaption = "Help";

struct MenuEntry {
  MenuItem item;
  std::string_view name;  // the name scripts click it by
  std::string_view caption;
  MenuParent parent;
  bool checkable;        // its check mark shows a flag of the form
  bool separatorBefore;  // a line above it in its menu
};

// Every menu item that can be clicked, in the order of the menu bar (the View menu itself is
// not among them).
inline constexpr MenuEntry kMenuEntries[] = {
    {MenuItem::OpenBoard, "Open1", "Open", MenuParent::File, false, false},
    {MenuItem::CloseBoard, "Close1", "Close", MenuParent::File, false, false},
    {MenuItem::Exit, "Exit1", "Exit", MenuParent::File, false, true},
    {MenuItem::PickViewCentre, "Pan2", "Pan", MenuParent::View, false, false},
    {MenuItem::ClearAllSelected, "Redraw1", "Clear all Selected", MenuParent::View, false, false},
    {MenuItem::ShowAllPartNames, "ShowAllPartsName1", "All Parts Name", MenuParent::View, true,
     false},
    {MenuItem::ShowAllNailNumbers, "ShowAllNailNumber1", "All Nail Number", MenuParent::View, true,
     false},
    {MenuItem::SetDefaultSize, "SetDefaultSize1", "Set Default Size", MenuParent::View, false,
     false},
    {MenuItem::SearchOpen, "Open2", "Open", MenuParent::Bar, false, false},
    {MenuItem::SearchShort, "Short1", "Short", MenuParent::Bar, false, false},
    {MenuItem::SearchComponentPin, "Comp1", "Comp", MenuParent::Bar, false, false},
    {MenuItem::SearchNet, "Net1", "Net", MenuParent::Bar, false, false},
    {MenuItem::SearchDevice, "Part1", "Device", MenuParent::Bar, false, false},
    {MenuItem::HelpContent, "Content1", "Content", MenuParent::Help, false, false},
    {MenuItem::About, "About1", "About", MenuParent::Help, false, false},
    // The failure report's items come last; the File menu shows them above Exit. A tab stands
    // before the name of an item's key.
    {MenuItem::OpenReport, "OpenReport", "Open Report...", MenuParent::File, false, true},
    {MenuItem::NextFault, "NextFault", "Next Fault\tPgDown", MenuParent::File, false, false},
    {MenuItem::PreviousFault, "PreviousFault", "Previous Fault\tPgUp", MenuParent::File, false,
     false},
    {MenuItem::PrintFaultSheet, "PrintFaultSheet", "Print Fault Sheet...", MenuParent::File, false,
     true},
    {MenuItem::ExportFaultSheet, "ExportFaultSheet", "Export Fault Sheet...", MenuParent::File,
     false, false},
};

// The entry of an item; nothing for the View menu itself.
[[nodiscard]] constexpr const MenuEntry* menuEntry(MenuItem item) {
  for (const MenuEntry& entry : kMenuEntries) {
    if (entry.item == item) return &entry;
  }
  return nullptr;
}

// The item scripts click by that name, or nothing.
[[nodiscard]] constexpr std::optional<MenuItem> menuItemNamed(std::string_view name) {
  for (const MenuEntry& entry : kMenuEntries) {
    if (entry.name == name) return entry.item;
  }
  return std::nullopt;
}

enum class CursorShape { Default, Cross };

// What the form needs of the main window itself.
class MainWindow {
 public:
  virtual ~MainWindow() = default;
  virtual void setCaption(std::string_view caption) = 0;
  virtual void setMenuEnabled(MenuItem item, bool enabled) = 0;
  virtual void setMenuChecked(MenuItem item, bool checked) = 0;
  virtual void setCursor(CursorShape shape) = 0;
  // Closes the main window, which ends the program.
  virtual void close() = 0;
};

// The board area (the paint box): its size, its canvas, and the mouse pointer over it.
class BoardSurface {
 public:
  virtual ~BoardSurface() = default;
  [[nodiscard]] virtual int width() const = 0;
  [[nodiscard]] virtual int height() const = 0;
  virtual Canvas& canvas() = 0;
  // Moves the mouse pointer to the board-area pixel (x, y).
  virtual void movePointer(int x, int y) = 0;
};

// The modal dialogs and message boxes.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The file-open dialog with its filter, starting in the current folder with an empty name.
  // Returns the chosen path, or nothing when the user cancels.
  virtual std::optional<std::string> chooseBoardFile(std::string_view filter) = 0;
  // The Set Default Size dialog, editing the text of its edit box; however it is closed, the
  // text stays as the user left it.
  virtual void editDefaultSize(std::string& text) = 0;
  virtual void showHelp() = 0;
  virtual void showAbout() = 0;
  virtual void showMessageBox(std::string_view text) = 0;
  // Shows a search dialog modally: its inputs edit dialog.inputs, its keys and buttons call
  // the dialog's handlers, and it closes once the dialog asks to.
  virtual void showSearchDialog(SearchDialog& dialog) = 0;
};

}  // namespace plexaro
