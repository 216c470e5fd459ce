/*
 * Ties the document, view, toolbar, pointer, status panes and recent file list to the host, and
 * routes every command. Each open goes through openCardAt, which wraps openDocument in a wait
 * cursor, refills the component box, adds a card that opens to the recent list, and reports a
 * failure in a message box or in the status pane. openFile and processCommandLine then tell the
 * frame. runCommand acts only when commandState enables the command. Recent slots, resolutions and
 * app commands are handled here; other ids go to the plugged-in view commands.
 */
#include "dravon/ui/dravon_app.h"

#include <algorithm>

#include "dravon/card/card_settings.h"
#include "dravon/render/side_images.h"
#include "dravon/ui/view_commands.h"

namespace dravon {
namespace {

bool isResolutionCommand(int id) {
  return std::any_of(kResolutionCommands.begin(), kResolutionCommands.end(),
                     [id](const ResolutionCommand& c) { return c.id == id; });
}

// The slot of a recent-file command: kRecentFile1 + 2 gives slot 2, and any id below kRecentFile1
// gives a negative slot.
int recentSlot(int id) {
  return id - command::kRecentFile1;
}

bool isRecentFileCommand(int id) {
  return recentSlot(id) >= 0 && recentSlot(id) < kRecentFileCount;
}

// The first snprintf, with a null buffer, only measures. The second writes into a buffer one byte
// longer, to hold the terminator, which is then cut off. For "%s\n%s" with "a.lst" and "x" the
// size is 7 and the buffer is 8. A negative size gives an empty string.
std::string format2(std::string_view format, std::string_view a, std::string_view b) {
  const std::string f(format);
  const std::string sa(a);
  const std::string sb(b);
  const int size = std::snprintf(nullptr, 0, f.c_str(), sa.c_str(), sb.c_str());
  std::string out(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
  std::snprintf(out.data(), out.size(), f.c_str(), sa.c_str(), sb.c_str());
  out.resize(static_cast<std::size_t>(std::max(size, 0)));
  return out;
}

}  // namespace

// An open's own message wins. kOpened and kPartsListUnreadable have no text of their own, so
// without a message they give an empty reason.
std::string openFailureReason(const OpenOutcome& outcome) {
  if (!outcome.message.empty()) return outcome.message;
  switch (outcome.status) {
    case OpenStatus::kOpened:
    case OpenStatus::kPartsListUnreadable:
      break;
    case OpenStatus::kCacheUnreadable:
      return std::string(kCardCacheUnreadable);
    case OpenStatus::kConverted:
      return std::string(kCardConverted);
    case OpenStatus::kNotConvertible:
      return std::string(kCardNotConvertible);
    case OpenStatus::kConversionFailed:
      return std::string(kCardConversionFailed);
  }
  return {};
}

// Every switch is dropped and turns the splash off; the other arguments keep their order. Matching
// is exact, case included.
StartupArguments takeStartupSwitches(std::span<const std::string> arguments) {
  StartupArguments result;
  for (const std::string& argument : arguments) {
    const bool isSwitch = std::find(std::begin(kStartupSwitches), std::end(kStartupSwitches),
                                    argument) != std::end(kStartupSwitches);
    if (isSwitch) {
      result.showSplash = false;
    } else {
      result.arguments.push_back(argument);
    }
  }
  return result;
}

// The path's tail is lowercased for A to Z only and compared with the lowercase suffix, so
// "CARD.LST" matches. A path shorter than the suffix is rejected before substr is called.
bool isPartsListPath(std::string_view path) {
  if (path.size() < kPartsListSuffix.size()) return false;
  const std::string_view end = path.substr(path.size() - kPartsListSuffix.size());
  return std::equal(end.begin(), end.end(), kPartsListSuffix.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// Members are built in declaration order, so doc_ and panes_ exist before view_, toolbar_ and
// pointer_ are built from them.
DravonApp::DravonApp(SettingsStore& settings, AppPlatform platform)
    : settings_(settings),
      platform_(platform),
      panes_(platform.statusBar),
      view_(doc_, platform.viewWindow, &platform.feedback),
      toolbar_(doc_, view_),
      pointer_(doc_, view_, toolbar_, &platform.feedback, &panes_) {
  // Fitting the selection in the view also moves the zoom box to its first entry.
  view_.fitSelected = [this] { toolbar_.zoomBox().setCurrentSelection(0); };
  // The resolution is read here, so the first card opened already uses it.
  doc_.card.resolution = loadResolution(settings_);
  recentFiles_.load(settings_);
}

DravonApp::~DravonApp() {
  storeResolution(settings_, doc_.card.resolution);
  recentFiles_.store(settings_);
}

std::string DravonApp::caption() const {
  return doc_.title + std::string(kCaptionSeparator) + std::string(kProgramTitle);
}

void DravonApp::show(std::string_view text) {
  panes_.setPaneText(kStatusPane, text);
}

// Only the first argument is opened; any others are ignored. The frame is told in both branches,
// because openCardAt does not tell it.
bool DravonApp::processCommandLine(std::span<const std::string> arguments, std::string& reason) {
  if (arguments.empty()) {
    doc_.title = std::string(kUntitled);
    platform_.frame.frameStateChanged();
    return true;
  }
  const OpenOutcome outcome = openCardAt(arguments.front());
  platform_.frame.frameStateChanged();
  if (outcome.opened()) return true;
  reason = openFailureReason(outcome);
  // The reasons the open does not show in a message box get one here: a window that closes
  // without a word after a double click in the file manager tells the user nothing.
  if (outcome.message.empty()) {
    // A failure that carries a message was already shown by openCardAt, so only a failure without
    // one gets a box here, with the path and the reason on two lines.
    platform_.messageBoxes.showMessage(format2(kCommandLineFailureFormat, outcome.path, reason),
                                       MessageIcon::kExclamation);
  }
  return false;
}

// One line per list entry, in list order, taken from componentText.
void DravonApp::cardReplaced() {
  std::vector<std::string> lines;
  lines.reserve(doc_.card.listEntries.size());
  for (std::size_t i = 0; i < doc_.card.listEntries.size(); ++i) {
    lines.push_back(doc_.card.componentText(static_cast<int>(i)));
  }
  toolbar_.refillComponentList(lines);
}

OpenOutcome DravonApp::openCardAt(std::string_view path) {
  // A large card takes a while: the user sees the wait cursor over a window painted anew before
  // anything is read.
  platform_.feedback.setWaitCursor(true);
  // Repaints before the read starts, so the window is not left stale while the open blocks.
  platform_.feedback.paintNow();
  // The back is drawn when first shown or saved, so that the front shows without waiting for it.
  OpenOutcome outcome =
      openDocument(doc_, path, cardFolders(), view_.isVisible(), this, BackImage::kOnFirstUse);
  // Every outcome except an unreadable parts list refills the box. A failed conversion therefore
  // also replaces the list, while an unreadable parts list keeps the old one.
  if (outcome.status != OpenStatus::kPartsListUnreadable) cardReplaced();
  // The wait cursor is cleared before any message box appears.
  platform_.feedback.setWaitCursor(false);
  if (outcome.opened()) {
    // Records the path the document now holds, not the argument as given.
    recentFiles_.add(doc_.path);
    view_.update();
  } else if (!outcome.message.empty()) {
    platform_.messageBoxes.showMessage(outcome.message, MessageIcon::kExclamation);
  } else {
    // Failures without a message show only in the status pane; processCommandLine adds a message
    // box for them.
    panes_.setPaneText(kStatusPane, openFailureReason(outcome));
  }
  return outcome;
}

// The focus request and the frame update happen whether or not the open succeeded.
OpenResult DravonApp::openFile(std::string_view path) {
  const OpenOutcome outcome = openCardAt(path);
  if (viewFocusRequested) viewFocusRequested();
  platform_.frame.frameStateChanged();
  if (outcome.opened()) return {true, {}};
  return {false, openFailureReason(outcome)};
}

void DravonApp::dropFiles(std::span<const std::string> paths) {
  for (const std::string& path : paths) {
    // Files that are not parts lists are skipped without a word; each parts list is opened in
    // turn.
    if (isPartsListPath(path)) (void)openFile(path);
  }
}

void DravonApp::showPrompt(std::string_view prompt) {
  // Prompts go to pane 0, and an empty prompt restores kIdlePrompt.
  panes_.setPaneText(0, prompt.empty() ? kIdlePrompt : prompt);
}

bool DravonApp::isAppCommand(int id) {
  switch (id) {
    case command::kNew:
    case command::kOpen:
    case command::kPrintSetup:
    case command::kAbout:
    case command::kExit:
      return true;
    default:
      // Recent-file slots and resolution ids also count as app commands.
      return isRecentFileCommand(id) || isResolutionCommand(id);
  }
}

bool DravonApp::hasCommand(int id) const {
  if (isAppCommand(id)) return true;
  // A view command counts only once a target is plugged in, and only when ViewCommands::handles
  // accepts it.
  return viewCommands_ != nullptr && ViewCommands::handles(id);
}

CommandState DravonApp::commandState(int id) const {
  // Recent and resolution ids are tested before isAppCommand, which also accepts them, so they get
  // their own state. A slot is enabled only if the list is long enough: slot 2 with two paths
  // gives 2 < 2, so it is disabled.
  if (isRecentFileCommand(id)) {
    return {static_cast<std::size_t>(recentSlot(id)) < recentFiles_.paths().size(), false};
  }
  for (const ResolutionCommand& c : kResolutionCommands) {
    if (c.id == id) return {true, doc_.card.resolution == c.resolution};
  }
  if (isAppCommand(id)) return {true, false};
  // Ids nobody knows, or view ids with no target, are disabled and unchecked.
  return viewCommands_ != nullptr ? viewCommands_->commandState(id) : CommandState{};
}

void DravonApp::runCommand(int id) {
  // This also rejects a recent slot past the list's end, which guards the index below.
  if (!commandState(id).enabled) return;
  if (isRecentFileCommand(id)) {
    // A copy: a successful open reorders the list.
    const std::string path = recentFiles_.paths()[static_cast<std::size_t>(recentSlot(id))];
    (void)openFile(path);
    // Returns without its own frame update, because openFile already sent one.
    return;
  }
  switch (id) {
    case command::kNew:
      // A new document is only a title: the open card, if any, stays.
      doc_.title = std::string(kUntitled);
      break;
    case command::kOpen:
      // A cancelled dialog falls through to the frame update; a chosen file returns, because
      // openFile has already told the frame.
      if (const auto path = platform_.fileDialog.openFile(
              FileDialogRequest{kOpenDialogCaption, kPartsListFilter, kPartsListExtension, true})) {
        (void)openFile(*path);
        return;
      }
      break;
    case command::kPrintSetup:
      platform_.frame.showPrintSetup();
      break;
    case command::kAbout:
      platform_.frame.showAbout();
      break;
    case command::kExit:
      platform_.frame.closeFrame();
      // Returns without a frame update once the frame is closing.
      return;
    default:
      if (isResolutionCommand(id)) {
        // Takes effect when the next card is loaded; the shown card stays as it is.
        for (const ResolutionCommand& c : kResolutionCommands) {
          // The resolution ids are distinct, so exactly one entry matches.
          if (c.id == id) doc_.card.resolution = c.resolution;
        }
      } else if (viewCommands_ != nullptr) {
        viewCommands_->runCommand(id);
      }
      break;
  }
  // Every command that breaks from the switch ends here, so the menus and buttons show its new
  // state.
  platform_.frame.frameStateChanged();
}

}  // namespace dravon
