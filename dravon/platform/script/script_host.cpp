#include "dravon/platform/script/script_host.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "dravon/card/card_document.h"
#include "dravon/card/card_settings.h"
#include "dravon/platform/qt/qt_settings_store.h"
#include "dravon/platform/script/png_file.h"
#include "dravon/platform/script/script_line.h"
#include "dravon/render/side_images.h"

namespace dravon {
namespace {

std::string quoted(std::string_view text) {
  std::string q = "\"";
  return q.append(text).append("\"");
}

// A message box shows its lines one under the other; the transcript keeps one line per box,
// with each line break written as the two characters \n.
std::string oneLine(std::string_view text) {
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      line += "\\n";
    } else {
      line += c;
    }
  }
  return line;
}

std::string notInThisBuild(std::string_view what) {
  return std::string(what).append(kNotInThisBuild);
}

}  // namespace

const std::vector<ScriptCommand>& ScriptSession::commands() {
  static const std::vector<ScriptCommand> table = {
      {"size", "W H", 2, 2, &ScriptSession::size,
       "size needs a width and a height, each from 0 to " + std::to_string(kLargestClientSide)},
      {"scroll", "X Y", 2, 2, &ScriptSession::scroll, "scroll needs a position"},
      {"open", "PATH", 1, 1, &ScriptSession::open, "open needs one path"},
      {"command", "ID", 1, 1, &ScriptSession::command, "command needs a command id"},
      {"key", "K", 1, 1, &ScriptSession::key, "key needs one key"},
      {"print", "title|status|model|view", 1, 1, &ScriptSession::print,
       "unknown or unavailable print topic"},
      {"save", "front|back|composite|view PATH", 2, 2, &ScriptSession::save,
       "save needs an image and a path"},
  };
  return table;
}

ScriptSession::ScriptSession(std::FILE* out, std::FILE* err, SettingsStore& settings)
    : out_(out), err_(err), settings_(settings), view_(doc_, *this, this) {
  doc_.statusBar = &panes_;
  doc_.messageBoxes = this;
  doc_.resolution = loadResolution(settings_);
  recentFiles_.load(settings_);
  view_.sizeChanged(kDefaultClientWidth, kDefaultClientHeight);
}

// When the program ends the document stores its resolution and the framework the recent files.
ScriptSession::~ScriptSession() {
  storeResolution(settings_, doc_.resolution);
  recentFiles_.store(settings_);
}

void ScriptSession::showMessage(std::string_view text, MessageIcon) {
  printLine(std::string(kMessageBoxLine) + oneLine(text));
}

void ScriptSession::buildSideImages(CDravonDoc& doc) {
  dravon::buildSideImages(doc, view_.isVisible());
}

void ScriptSession::cardOpened(CDravonDoc& doc) {
  recentFiles_.add(doc.pathName);
  view_.update();
}

void ScriptSession::printLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
}

int ScriptSession::run(std::istream& script) {
  std::string line;
  std::vector<std::string> words;
  std::string error;
  for (int number = 1; std::getline(script, line); ++number) {
    if (isSkippedScriptLine(line)) continue;
    error.clear();
    if (!splitScriptLine(line, words, error) || !runCommand(words, error)) {
      std::fflush(out_);
      std::fprintf(err_, kBadLineFormat.data(), number, error.c_str());
      return kScriptExitBadLine;
    }
  }
  std::fflush(out_);
  return kScriptExitOk;
}

bool ScriptSession::runCommand(const std::vector<std::string>& words, std::string& error) {
  const std::string& name = words.at(0);
  const auto& table = commands();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const ScriptCommand& c) { return c.name == name; });
  if (found == table.end()) {
    error = std::string(kUnknownCommand) + name;
    return false;
  }
  const std::span<const std::string> args(words.begin() + 1, words.end());
  if (args.size() < found->fewestArgs || args.size() > found->mostArgs ||
      !(this->*found->handler)(args, error)) {
    if (error.empty()) error = found->usage;
    return false;
  }
  return true;
}

// A size beyond any screen is refused: the view's pictures are client-sized.
bool ScriptSession::size(std::span<const std::string> args, std::string&) {
  int w = 0;
  int h = 0;
  if (!parseScriptInt(args[0], w) || !parseScriptInt(args[1], h) || !CardView::isClientSize(w, h)) {
    return false;
  }
  view_.sizeChanged(w, h);
  return true;
}

bool ScriptSession::scroll(std::span<const std::string> args, std::string&) {
  int x = 0;
  int y = 0;
  if (!parseScriptInt(args[0], x) || !parseScriptInt(args[1], y)) return false;
  view_.scrollTo(x, y);
  return true;
}

bool ScriptSession::open(std::span<const std::string> args, std::string&) {
  (void)openCard(doc_, args[0], *this, cardFolders());
  return true;
}

bool ScriptSession::command(std::span<const std::string> args, std::string& error) {
  int id = 0;
  if (!parseScriptInt(args[0], id)) return false;
  if (id == command::kNew) {
    newDocument(doc_);
    return true;
  }
  for (const ResolutionCommand& c : kResolutionCommands) {
    if (c.id == id) {
      doc_.resolution = c.resolution;
      return true;
    }
  }
  error = notInThisBuild("command " + args[0]);
  return false;
}

bool ScriptSession::key(std::span<const std::string> args, std::string& error) {
  if (args[0] == kNewKey) {
    newDocument(doc_);
    return true;
  }
  if (args[0] == kSaveKey) return true;
  error = notInThisBuild("key " + args[0]);
  return false;
}

bool ScriptSession::print(std::span<const std::string> args, std::string&) {
  const std::string& topic = args[0];
  if (topic == "title") {
    printLine("title: " + doc_.title);
  } else if (topic == "status") {
    for (std::size_t i = 0; i < panes_.texts().size(); ++i) {
      printLine("status" + std::to_string(i) + ": " + panes_.texts()[i]);
    }
  } else if (topic == "model") {
    printModel();
  } else if (topic == "view") {
    printView();
  } else {
    return false;
  }
  return true;
}

void ScriptSession::printModel() {
  const CardRect& r = doc_.imageRect;
  printLine("model: cardName=" + quoted(doc_.cardName) + " devices=" +
            std::to_string(doc_.devices.size()) + " pads=" + std::to_string(doc_.pads.size()) +
            " testPoints=" + std::to_string(doc_.testPoints.size()) + " vias=" +
            std::to_string(doc_.vias.size()) + " lines=" + std::to_string(doc_.lines.size()) +
            " outlineLines=" + std::to_string(doc_.outlineLines.size()) + " shapes=" +
            std::to_string(doc_.shapes.size()) + " nets=" + std::to_string(doc_.netNames.size()) +
            " listEntries=" + std::to_string(doc_.listEntries.size()) + " pdfLinks=" +
            std::to_string(doc_.pdfLinks.size()) + " imageRect=" + std::to_string(r.left) + "," +
            std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) +
            " origin=" + std::to_string(doc_.originX) + "," + std::to_string(doc_.originY) +
            " layerCount=" + std::to_string(doc_.layerCount) +
            " resolution=" + std::to_string(doc_.resolution));
}

void ScriptSession::printView() {
  const ViewGeometry& g = view_.geometry();
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.9g", g.viewScale);
  printLine("view: showFront=" + std::to_string(g.showFront) +
            " zoomPercent=" + std::to_string(g.zoomPercent) + " viewScale=" + scale + " fitWidth=" +
            std::to_string(g.fitWidth) + " fitHeight=" + std::to_string(g.fitHeight) +
            " clientWidth=" + std::to_string(g.clientWidth) + " clientHeight=" +
            std::to_string(g.clientHeight) + " scrollX=" + std::to_string(view_.scrollX()) +
            " scrollY=" + std::to_string(view_.scrollY()) +
            " displayWidth=" + std::to_string(view_.displayWidth()) +
            " displayHeight=" + std::to_string(view_.displayHeight()));
}

bool ScriptSession::save(std::span<const std::string> args, std::string& error) {
  const std::string& image = args[0];
  const std::string& path = args[1];
  Surface picture;
  const Surface* source = &picture;
  if (image == kSaveFront) {
    source = &doc_.frontImage;
  } else if (image == kSaveBack) {
    source = &doc_.backImage;
  } else if (image == kSaveComposite) {
    source = &doc_.compositeImage;
  } else if (image == kSaveView) {
    (void)view_.draw(picture);
  } else {
    error = notInThisBuild("save " + image);
    return false;
  }
  // A missing image or a failed write is the program's failure, not the script's: it is told
  // on standard error and the session goes on.
  if (source->isEmpty()) {
    std::fprintf(err_, kNoImageFormat.data(), image.c_str(), image.c_str());
  } else if (!writePng(path, *source)) {
    std::fprintf(err_, kCannotWriteFormat.data(), image.c_str(), path.c_str());
  }
  return true;
}

int runScriptFile(const std::string& file) {
  QtSettingsStore settings;
  ScriptSession session(stdout, stderr, settings);
  if (file == "-") return session.run(std::cin);
  std::ifstream script(file);
  if (!script) {
    std::fprintf(stderr, kCannotReadScriptFormat.data(), file.c_str());
    return kScriptExitBadLine;
  }
  return session.run(script);
}

}  // namespace dravon
