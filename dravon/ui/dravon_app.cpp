#include "dravon/ui/dravon_app.h"

#include <algorithm>
#include <filesystem>

#include "dravon/card/card_document.h"
#include "dravon/card/card_settings.h"
#include "dravon/render/side_images.h"
#include "dravon/ui/view_commands.h"

namespace dravon {
namespace {

bool isResolutionCommand(int id) {
  return std::any_of(kResolutionCommands.begin(), kResolutionCommands.end(),
                     [id](const ResolutionCommand& c) { return c.id == id; });
}

int recentSlot(int id) {
  return id - command::kRecentFile1;
}

bool isRecentFileCommand(int id) {
  return recentSlot(id) >= 0 && recentSlot(id) < kRecentFileCount;
}

// The path as the open sequence works with it: absolute and without "." or ".." steps.
std::string fullPath(std::string_view path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
  return error ? std::string(path) : full.lexically_normal().string();
}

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

bool isPartsListPath(std::string_view path) {
  if (path.size() < kPartsListSuffix.size()) return false;
  const std::string_view end = path.substr(path.size() - kPartsListSuffix.size());
  return std::equal(end.begin(), end.end(), kPartsListSuffix.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

CDravonApp::CDravonApp(SettingsStore& settings, AppPlatform platform)
    : settings_(settings),
      platform_(platform),
      panes_(platform.statusBar),
      view_(doc_, platform.viewWindow, &platform.feedback),
      toolbar_(doc_, view_),
      pointer_(doc_, view_, toolbar_, &platform.feedback) {
  view_.fitSelected = [this] { toolbar_.zoomBox().setCurrentSelection(0); };
  doc_.statusBar = &panes_;
  doc_.messageBoxes = this;
  doc_.resolution = loadResolution(settings_);
  recentFiles_.load(settings_);
}

CDravonApp::~CDravonApp() {
  storeResolution(settings_, doc_.resolution);
  recentFiles_.store(settings_);
}

std::string CDravonApp::caption() const {
  return doc_.title + std::string(kCaptionSeparator) + std::string(kProgramTitle);
}

void CDravonApp::showMessage(std::string_view text, MessageIcon icon) {
  lastMessage_ = std::string(text);
  platform_.messageBoxes.showMessage(text, icon);
}

bool CDravonApp::processCommandLine(std::span<const std::string> arguments, std::string& reason) {
  if (arguments.empty()) {
    newDocument(doc_);
    platform_.frame.frameStateChanged();
    return true;
  }
  const OpenResult result = openFile(arguments.front());
  if (result.opened) return true;
  reason = result.reason;
  // The reasons the open sequence does not show itself get a message box here: a window that
  // closes without a word after a double click in the file manager tells the user nothing.
  if (lastMessage_.empty()) {
    platform_.messageBoxes.showMessage(
        format2(kCommandLineFailureFormat, fullPath(arguments.front()), reason),
        MessageIcon::kExclamation);
  }
  return false;
}

OpenResult CDravonApp::openCardAt(std::string_view path) {
  const std::vector<std::string> folders = cardFolders();
  const std::string cache = siblingPath(fullPath(path), kCardCacheExtension);
  std::error_code error;
  const bool hadCache = std::filesystem::exists(cache, error);
  lastMessage_.clear();
  OpenResult result;
  result.opened = openCard(doc_, path, *this, folders);
  if (result.opened) return result;
  if (!lastMessage_.empty()) {
    result.reason = lastMessage_;  // the framework's file error or the reader's own message
    return result;
  }
  const std::string folder = folderOf(cache);
  if (hadCache) {
    result.reason = kCardCacheUnreadable;
  } else if (std::filesystem::exists(cache, error)) {
    result.reason = kCardConverted;
  } else if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
    result.reason = kCardNotConvertible;
  } else {
    result.reason = kCardConversionFailed;
  }
  panes_.setPaneText(kStatusPane, result.reason);
  return result;
}

OpenResult CDravonApp::openFile(std::string_view path) {
  OpenResult result = openCardAt(path);
  platform_.frame.frameStateChanged();
  return result;
}

void CDravonApp::dropFiles(std::span<const std::string> paths) {
  for (const std::string& path : paths) {
    if (isPartsListPath(path)) (void)openFile(path);
  }
}

void CDravonApp::showPrompt(std::string_view prompt) {
  panes_.setPaneText(0, prompt.empty() ? kIdlePrompt : prompt);
}

bool CDravonApp::isAppCommand(int id) {
  switch (id) {
    case command::kNew:
    case command::kOpen:
    case command::kPrintSetup:
    case command::kAbout:
    case command::kExit:
      return true;
    default:
      return isRecentFileCommand(id) || isResolutionCommand(id);
  }
}

bool CDravonApp::hasCommand(int id) const {
  if (isAppCommand(id)) return true;
  return viewCommands_ != nullptr && ViewCommands::handles(id);
}

CommandState CDravonApp::commandState(int id) const {
  if (isRecentFileCommand(id)) {
    return {static_cast<std::size_t>(recentSlot(id)) < recentFiles_.paths().size(), false};
  }
  for (const ResolutionCommand& c : kResolutionCommands) {
    if (c.id == id) return {true, doc_.resolution == c.resolution};
  }
  if (isAppCommand(id)) return {true, false};
  return viewCommands_ != nullptr ? viewCommands_->commandState(id) : CommandState{};
}

void CDravonApp::runCommand(int id) {
  if (!commandState(id).enabled) return;
  if (isRecentFileCommand(id)) {
    // A copy: a successful open reorders the list.
    const std::string path = recentFiles_.paths()[static_cast<std::size_t>(recentSlot(id))];
    (void)openFile(path);
    return;
  }
  switch (id) {
    case command::kNew:
      newDocument(doc_);
      break;
    case command::kOpen:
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
      return;
    default:
      if (isResolutionCommand(id)) {
        // Takes effect when the next card is loaded; the shown card stays as it is.
        for (const ResolutionCommand& c : kResolutionCommands) {
          if (c.id == id) doc_.resolution = c.resolution;
        }
      } else if (viewCommands_ != nullptr) {
        viewCommands_->runCommand(id);
      }
      break;
  }
  platform_.frame.frameStateChanged();
}

void CDravonApp::buildSideImages(CDravonDoc& doc) {
  dravon::buildSideImages(doc, view_.isVisible(), BackImage::kOnFirstUse);
}

void CDravonApp::cardOpened(CDravonDoc& doc) {
  recentFiles_.add(doc.pathName);
  view_.update();
}

}  // namespace dravon
