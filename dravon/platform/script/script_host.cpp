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

struct BoxName {
  std::string_view name;
  SearchBox box;
};
constexpr BoxName kBoxNames[] = {
    {"component", SearchBox::kComponent}, {"net", SearchBox::kNet}, {"zoom", SearchBox::kZoom}};

bool boxNamed(std::string_view name, SearchBox& box) {
  for (const BoxName& b : kBoxNames) {
    if (b.name == name) {
      box = b.box;
      return true;
    }
  }
  return false;
}

bool parsePoint(std::span<const std::string> args, std::size_t first, int& x, int& y) {
  return parseScriptInt(args[first], x) && parseScriptInt(args[first + 1], y);
}

// Copies a picture the logic handed over (rows of `pitch` 0xffRRGGBB pixels) into a surface.
bool copyPixels(Surface& to, int width, int height, int pitch, std::span<const uint32_t> pixels) {
  if (width <= 0 || height <= 0 || pitch < width ||
      pixels.size() < static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height) ||
      !to.reset(width, height)) {
    return false;
  }
  for (int y = 0; y < height; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * pitch, width, to.row(y));
  }
  return true;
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
      {"type", "component|net|zoom TEXT", 2, 2, &ScriptSession::type,
       "type needs a box (component, net or zoom) and a text"},
      {"choose", "component|net|zoom N", 2, 2, &ScriptSession::choose,
       "choose needs a box (component, net or zoom) and the number of one of its entries"},
      {"move", "X Y", 2, 2, &ScriptSession::move, "move needs a position"},
      {"click", "X Y", 2, 2, &ScriptSession::click, "click needs a position"},
      {"drag", "X0 Y0 X1 Y1", 4, 4, &ScriptSession::drag, "drag needs two positions"},
      {"dialog", "ok|enter|cancel TEXT...", 1, 4, &ScriptSession::dialog,
       "dialog needs ok, enter or cancel, and the texts of ok and enter"},
      {"print", "title|status|model|view|box BOX|selection|layers|commands", 1, 2,
       &ScriptSession::print, "unknown or unavailable print topic"},
      {"save", "front|back|composite|view|clipboard|page PATH", 2, 2, &ScriptSession::save,
       "save needs an image and a path"},
  };
  return table;
}

ScriptSession::ScriptSession(std::FILE* out, std::FILE* err, SettingsStore& settings)
    : out_(out),
      err_(err),
      settings_(settings),
      view_(doc_, *this, this),
      toolbar_(doc_, view_),
      pointer_(doc_, view_, toolbar_, this),
      commands_(doc_, view_, toolbar_, ViewPlatform{this, this, this, this, this}) {
  view_.fitSelected = [this] { toolbar_.zoomBox().setCurrentSelection(0); };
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

void ScriptSession::refillComponentList(const std::vector<std::string>& lines) {
  toolbar_.refillComponentList(lines);
}

bool ScriptSession::setImage(const ClipboardImage& image) {
  return copyPixels(clipboard_, image.width, image.height, image.pitch, image.pixels);
}

void ScriptSession::openFile(std::string_view path) {
  printLine(std::string(kOpenLine).append(path));
}

// A file dialog takes the next answer of the queue; with none left it is cancelled.
std::optional<std::string> ScriptSession::openFile(const FileDialogRequest&) {
  if (dialogs_.empty()) return std::nullopt;
  DialogAnswer answer = std::move(dialogs_.front());
  dialogs_.pop_front();
  if (!answer.ok || answer.texts.empty()) return std::nullopt;
  return answer.texts.front();
}

// Prints on a page of A4 at 300 dots per inch; the page is kept for `save page`.
void ScriptSession::print(PrintKind, PageSource& source) {
  const PrintPage p = source.page(kScriptPageWidth, kScriptPageHeight);
  if (!copyPixels(page_, p.width, p.height, p.pitch, p.pixels)) (void)page_.reset(0, 0);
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
  pointer_.userScroll(x, y);
  return true;
}

bool ScriptSession::open(std::span<const std::string> args, std::string&) {
  (void)openCard(doc_, args[0], *this, cardFolders());
  return true;
}

bool ScriptSession::sendCommand(int id) {
  if (id == command::kNew) {
    newDocument(doc_);
    return true;
  }
  // Paste, cut and undo have keys but nothing handles them.
  if (id == command::kPaste || id == command::kCut || id == command::kUndo) return true;
  if (!ViewCommands::handles(id)) return false;
  commands_.runCommand(id);
  return true;
}

bool ScriptSession::command(std::span<const std::string> args, std::string& error) {
  int id = 0;
  if (!parseScriptInt(args[0], id)) return false;
  if (!sendCommand(id)) {
    error = notInThisBuild("command " + args[0]);
    return false;
  }
  return true;
}

bool ScriptSession::key(std::span<const std::string> args, std::string& error) {
  // Save is left unbound so that the parts list can never be written.
  if (args[0] == kSaveKey) return true;
  for (const Accelerator& a : kAccelerators) {
    if (a.key == args[0] && sendCommand(a.id)) return true;
  }
  error = notInThisBuild("key " + args[0]);
  return false;
}

// The box gets the focus, its text becomes TEXT and Enter goes down.
bool ScriptSession::type(std::span<const std::string> args, std::string&) {
  SearchBox box = SearchBox::kNone;
  if (!boxNamed(args[0], box)) return false;
  toolbar_.focusGained(box);
  toolbar_.box(box).setEditText(args[1]);
  toolbar_.enter();
  return true;
}

// Choosing from the list gives the box the focus too.
bool ScriptSession::choose(std::span<const std::string> args, std::string&) {
  SearchBox box = SearchBox::kNone;
  int n = 0;
  if (!boxNamed(args[0], box) || !parseScriptInt(args[1], n) || n < 0 ||
      n >= toolbar_.box(box).count()) {
    return false;
  }
  toolbar_.focusGained(box);
  toolbar_.box(box).setCurrentSelection(n);
  toolbar_.chosen(box);
  return true;
}

bool ScriptSession::move(std::span<const std::string> args, std::string&) {
  int x = 0;
  int y = 0;
  if (!parsePoint(args, 0, x, y)) return false;
  pointer_.pointerMove(x, y);
  return true;
}

bool ScriptSession::click(std::span<const std::string> args, std::string&) {
  int x = 0;
  int y = 0;
  if (!parsePoint(args, 0, x, y)) return false;
  pointer_.leftButtonDown(x, y);
  pointer_.leftButtonUp(x, y);
  return true;
}

bool ScriptSession::drag(std::span<const std::string> args, std::string&) {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  if (!parsePoint(args, 0, x0, y0) || !parsePoint(args, 2, x1, y1)) return false;
  pointer_.leftButtonDown(x0, y0);
  for (int step = 1; step <= kDragSteps; ++step) {
    pointer_.pointerMove(static_cast<int>(x0 + int64_t{x1 - x0} * step / kDragSteps),
                         static_cast<int>(y0 + int64_t{y1 - y0} * step / kDragSteps));
  }
  pointer_.leftButtonUp(x1, y1);
  return true;
}

bool ScriptSession::dialog(std::span<const std::string> args, std::string&) {
  const std::string& how = args[0];
  if (how == "cancel" && args.size() == 1) {
    dialogs_.push_back(DialogAnswer{false, {}});
  } else if ((how == "ok" || how == "enter") && args.size() >= 2) {
    dialogs_.push_back(DialogAnswer{true, {args.begin() + 1, args.end()}});
  } else {
    return false;
  }
  return true;
}

bool ScriptSession::print(std::span<const std::string> args, std::string&) {
  const std::string& topic = args[0];
  if (args.size() == 2 && topic != "box") return false;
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
  } else if (topic == "box" && args.size() == 2) {
    SearchBox box = SearchBox::kNone;
    if (!boxNamed(args[1], box)) return false;
    printBox(box, args[1]);
  } else if (topic == "selection") {
    printSelection();
  } else if (topic == "layers") {
    for (std::size_t n = 1; n <= command::kLayers.size(); ++n) {
      const CommandState state = commands_.commandState(command::kLayers[n - 1]);
      printLine("layer " + std::to_string(n) + (state.enabled ? " enabled" : " disabled") +
                (state.checked ? " checked" : ""));
    }
  } else if (topic == "commands") {
    for (int id : menuCommandIds()) {
      const CommandState state = commands_.commandState(id);
      printLine("command " + std::to_string(id) + (state.enabled ? " enabled" : " disabled") +
                (state.checked ? " checked" : ""));
    }
  } else {
    return false;
  }
  return true;
}

void ScriptSession::printBox(SearchBox which, std::string_view name) {
  const ComboBoxModel& box = toolbar_.box(which);
  printLine("box " + std::string(name) + " text=" + box.editText());
  for (int i = 0; i < box.count(); ++i) {
    printLine("entry " + std::to_string(i) + (i == box.currentSelection() ? "*: " : ": ") +
              std::string(box.entry(i)));
  }
}

void ScriptSession::printSelection() {
  printLine("selection: foundName=" + quoted(doc_.foundName) + " foundIndex=" +
            std::to_string(doc_.foundIndex) + " foundPin=" + std::to_string(doc_.foundPin) +
            " currentNet=" + std::to_string(doc_.currentNet) +
            " highlightLayer=" + std::to_string(doc_.highlightLayer) + " multiNetMarkup=" +
            std::to_string(doc_.multiNetMarkup ? 1 : 0) + " currentPdf=" + quoted(doc_.currentPdf) +
            " currentPartKey=" + quoted(toolbar_.currentPartKey()));
  std::string nets = "markedNets:";
  for (const NetMark& m : doc_.markedNets) nets += " " + std::to_string(m.net);
  printLine(nets);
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
    source = &view_.screen();
  } else if (image == kSaveClipboard) {
    source = &clipboard_;
  } else if (image == kSavePage) {
    source = &page_;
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
