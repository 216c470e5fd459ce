#pragma once

#include <array>
#include <span>
#include <string_view>

namespace dravon {

// Command ids of the menus, accelerators, toolbar and context menu. The standard commands (New,
// Open, Print, the recent files, Copy, Cut, Paste, Undo, About, Exit) keep their customary ids
// (57600 and up), so stored accelerators and menus agree with them.
namespace command {
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintDirect = 57608;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kRecentFile1 = 57616;  // the recent file list: kRecentFile1 + 0 ... 3
inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kUndo = 57643;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;

inline constexpr int kApplyZoom = 130;
inline constexpr int kCopyMono = 131;
inline constexpr int kUpSideDown = 132;
inline constexpr int kWindowSize = 32796;
inline constexpr int kZoomIn = 32794;
inline constexpr int kZoomOut = 32795;
inline constexpr int kMarkupMultiNet = 32800;
inline constexpr int kViewPdf = 32799;
inline constexpr int kLinkPdf = 32801;
// LAYER 1 ... LAYER 12: 32778 ... 32787, then 32797 and 32798.
inline constexpr std::array<int, 12> kLayers = {32778, 32779, 32780, 32781, 32782, 32783,
                                                32784, 32785, 32786, 32787, 32797, 32798};
}  // namespace command

// Config > Resolution: the command ids and the resolution each sets.
struct ResolutionCommand {
  int id;
  int resolution;
};
inline constexpr std::array<ResolutionCommand, 5> kResolutionCommands = {
    {{32789, 1}, {32790, 3}, {32791, 6}, {32792, 9}, {32793, 12}}};

// Box ids of the search toolbar.
inline constexpr int kComponentBoxId = 129;
inline constexpr int kNetBoxId = 133;
inline constexpr int kZoomBoxId = 134;

// One item of a menu: a command with its caption (the text after the tab is the shortcut shown),
// a separator, or a submenu whose items follow in `items`.
struct MenuItem {
  enum class Kind { kCommand, kSeparator, kSubmenu, kRecentFiles, kLayers, kResolutions };
  Kind kind;
  int id;
  std::string_view caption;
};

// The main menu, menu by menu, in order. kRecentFiles stands for the recent file list, kLayers
// for the "LAYER" submenu with "LAYER 1" ... "LAYER 12", kResolutions for the "&Resolution"
// submenu with "1", "3", "6", "9", "12".
struct Menu {
  std::string_view caption;
  std::span<const MenuItem> items;
};

inline constexpr MenuItem kFileMenuItems[] = {
    {MenuItem::Kind::kCommand, command::kNew, "&New\tCtrl+N"},
    {MenuItem::Kind::kCommand, command::kOpen, "&Open...\tCtrl+O"},
    {MenuItem::Kind::kSeparator, 0, ""},
    {MenuItem::Kind::kCommand, command::kPrint, "&Print...\tCtrl+P"},
    {MenuItem::Kind::kCommand, command::kPrintPreview, "Print Pre&view"},
    {MenuItem::Kind::kCommand, command::kPrintSetup, "P&rint Setup..."},
    {MenuItem::Kind::kSeparator, 0, ""},
    {MenuItem::Kind::kRecentFiles, command::kRecentFile1, "Recent File"},
    {MenuItem::Kind::kSeparator, 0, ""},
    {MenuItem::Kind::kCommand, command::kExit, "E&xit"},
};
inline constexpr MenuItem kEditMenuItems[] = {
    {MenuItem::Kind::kCommand, command::kCopy, "&Copy\tCtrl+C"},
    {MenuItem::Kind::kCommand, command::kCopyMono, "Copy Mono. Image"},
};
inline constexpr MenuItem kViewMenuItems[] = {
    {MenuItem::Kind::kCommand, command::kWindowSize, "&Window Size\tF4"},
    {MenuItem::Kind::kCommand, command::kZoomIn, "Zoom &In\tF5"},
    {MenuItem::Kind::kCommand, command::kZoomOut, "Zoom &Out\tF6"},
    {MenuItem::Kind::kCommand, command::kUpSideDown, "&Up Side Down\tCtrl+U"},
    {MenuItem::Kind::kLayers, 0, "LAYER"},
    {MenuItem::Kind::kCommand, command::kViewPdf, "&View PDF File\tF7"},
    {MenuItem::Kind::kCommand, command::kLinkPdf, "&Link PDF File\tCtrl+F7"},
    {MenuItem::Kind::kCommand, command::kMarkupMultiNet, "&Markup multi net\tF9"},
};
inline constexpr MenuItem kConfigMenuItems[] = {
    {MenuItem::Kind::kResolutions, 0, "&Resolution"},
};
inline constexpr MenuItem kHelpMenuItems[] = {
    {MenuItem::Kind::kCommand, command::kAbout, "&About Dravon..."},
};
inline constexpr std::array<Menu, 5> kMainMenu = {{
    {"&File", kFileMenuItems},
    {"&Edit", kEditMenuItems},
    {"&View", kViewMenuItems},
    {"&Config", kConfigMenuItems},
    {"&Help", kHelpMenuItems},
}};

// The card view's context menu (the first submenu of menu 104).
inline constexpr MenuItem kContextMenuItems[] = {
    {MenuItem::Kind::kCommand, command::kWindowSize, "&Window Size\tF4"},
    {MenuItem::Kind::kCommand, command::kZoomIn, "Zoom &In\tF5"},
    {MenuItem::Kind::kCommand, command::kZoomOut, "Zoom &Out\tF6"},
    {MenuItem::Kind::kCommand, command::kUpSideDown, "&Up Side Down\tCtrl+U"},
    {MenuItem::Kind::kLayers, 0, "LAYER"},
    {MenuItem::Kind::kCommand, command::kViewPdf, "View PDF File\tF7"},
};
inline constexpr std::string_view kLayerCaptionFormat = "LAYER %d";

// The accelerator table: a key as a script's `key` line names it, and the command it sends.
struct Accelerator {
  std::string_view key;
  int id;
};
inline constexpr Accelerator kAccelerators[] = {
    {"F4", command::kWindowSize},      {"F5", command::kZoomIn},
    {"F6", command::kZoomOut},         {"F7", command::kViewPdf},
    {"Ctrl+F7", command::kLinkPdf},    {"F9", command::kMarkupMultiNet},
    {"Ctrl+U", command::kUpSideDown},  {"Ctrl+C", command::kCopy},
    {"Ctrl+Insert", command::kCopy},   {"Ctrl+N", command::kNew},
    {"Ctrl+O", command::kOpen},        {"Ctrl+P", command::kPrint},
    {"Ctrl+V", command::kPaste},       {"Shift+Insert", command::kPaste},
    {"Ctrl+X", command::kCut},         {"Shift+Delete", command::kCut},
    {"Alt+Backspace", command::kUndo},
};

// Keys and commands that do nothing here: paste, cut and undo, which keys send but no one
// handles, and Ctrl+S, which is left unbound so that a parts list is never written.
inline constexpr std::string_view kUnboundKeys[] = {"Ctrl+S"};
[[nodiscard]] constexpr bool isUnhandledCommand(int id) {
  return id == command::kPaste || id == command::kCut || id == command::kUndo;
}
[[nodiscard]] constexpr bool isUnboundKey(std::string_view key) {
  for (std::string_view k : kUnboundKeys) {
    if (k == key) return true;
  }
  return false;
}

// Whether the command's menu item and button carry a check mark: Upside Down, Markup MultiNet,
// Apply Zoom, the layers and the resolutions.
[[nodiscard]] bool isCheckableCommand(int id);

// The status-bar prompt and the tooltip of a command (a string resource: prompt, line break,
// tooltip). Commands without an entry have neither.
struct CommandPrompt {
  int id;
  std::string_view prompt;
  std::string_view tooltip;
};
inline constexpr CommandPrompt kCommandPrompts[] = {
    {command::kOpen, "Open an existing document", "Open"},
    {command::kCopy, "Copy the selection and put it on the Clipboard", "Copy"},
    {kComponentBoxId, "Input Comp. ID,Name or PN  like U3 ", "Component ID"},
    {kNetBoxId, "Input Net name or select the PinNumber", "net name"},
    {kZoomBoxId, "Input Zoom %", "Zoom %"},
    {command::kUpSideDown, "Upside down", "Upside Down"},
    {command::kPrint, "Print the active document", "Print"},
    {command::kAbout, "Display program information, version number and copyright", "About"},
    {command::kMarkupMultiNet, "Multi line mark ip", "Multi line mark up disable/ enable"},
    {command::kApplyZoom, "Zoom In", "Zoom in"},
    {command::kCopyMono, "Copy Monochrome color image to Clip Board", "Mono color"},
    {command::kZoomOut, "Zoom Out", ""},
};

// The search toolbar's 11 slots, left to right: a button (its command id), a box (its box id)
// or a separator (id 0).
struct ToolbarSlot {
  enum class Kind { kButton, kBox, kSeparator };
  Kind kind;
  int id;
  int width;  // boxes only, in pixels
};
inline constexpr std::array<ToolbarSlot, 11> kToolbarSlots = {{
    {ToolbarSlot::Kind::kButton, command::kOpen, 0},
    {ToolbarSlot::Kind::kButton, command::kCopy, 0},
    {ToolbarSlot::Kind::kBox, kComponentBoxId, 285},
    {ToolbarSlot::Kind::kBox, kNetBoxId, 150},
    {ToolbarSlot::Kind::kBox, kZoomBoxId, 50},
    {ToolbarSlot::Kind::kButton, command::kUpSideDown, 0},
    {ToolbarSlot::Kind::kSeparator, 0, 0},
    {ToolbarSlot::Kind::kButton, command::kPrint, 0},
    {ToolbarSlot::Kind::kButton, command::kAbout, 0},
    {ToolbarSlot::Kind::kButton, command::kMarkupMultiNet, 0},
    {ToolbarSlot::Kind::kButton, command::kViewPdf, 0},
}};

// What a menu item, button or key shows for a command: whether it can be chosen and whether it
// carries a check mark.
struct CommandState {
  bool enabled = false;
  bool checked = false;
};

// Whoever carries out the commands: the state rule of each command and the command itself.
// Both hosts send every command, from a menu, a key, a button or a script line, through this.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  [[nodiscard]] virtual CommandState commandState(int id) const = 0;
  // Runs the command; a disabled command does nothing.
  virtual void runCommand(int id) = 0;
};

// Every command id of the menus, in menu order, as `print commands` lists them.
[[nodiscard]] std::span<const int> menuCommandIds();

}  // namespace dravon
