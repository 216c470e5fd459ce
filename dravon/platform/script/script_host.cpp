/*
 * Runs the application without a display, from a script. `ScriptSession` implements the platform
 * interfaces the application calls back (message boxes, file dialog, clipboard, printer, desktop
 * opener, frame, view) and turns each script line into the calls a window would make. `run` splits
 * each line, finds its command in the table and dispatches to a member handler; the first bad line
 * ends the run with its reason on standard error. State kept between lines lives in the
 * application, in the clipboard and page surfaces, and in the dialog queue, which `dialog` lines
 * must fill before the command that opens a dialog.
 */
#include "dravon/platform/script/script_host.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "dravon/card/card_open.h"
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

// For example, "key F9" becomes "key F9 is not available in this build".
std::string notInThisBuild(std::string_view what) {
  return std::string(what).append(kNotInThisBuild);
}

struct BoxName {
  std::string_view name;
  SearchBox box;
};
// The names a script uses for the search boxes in `type`, `choose` and `print box`.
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

// Reads args[first] and args[first + 1]; the argument counts in the command table guarantee both
// exist.
bool parsePoint(std::span<const std::string> args, std::size_t first, int& x, int& y) {
  return parseScriptInt(args[first], x) && parseScriptInt(args[first + 1], y);
}

// Copies a picture the logic handed over (rows of `pitch` 0xffRRGGBB pixels) into a surface made
// `surfaceWidth` x `surfaceHeight` anew (the picture's own size when 0) and filled with `ground`,
// at its top-left corner; false, changing nothing, for a picture that does not fit.
bool copyPixels(Surface& to, int width, int height, int pitch, std::span<const uint32_t> pixels,
                int surfaceWidth = 0, int surfaceHeight = 0, Rgb ground = kWhite) {
  // A size of 0 means the picture's own size.
  if (surfaceWidth == 0) surfaceWidth = width;
  if (surfaceHeight == 0) surfaceHeight = height;
  // All the size checks come before `reset`, so a picture they refuse leaves the surface as it
  // was. A pitch of 100 and a height of 10 need at least 1000 pixels.
  if (width <= 0 || height <= 0 || width > surfaceWidth || height > surfaceHeight ||
      pitch < width ||
      pixels.size() < static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height) ||
      !to.reset(surfaceWidth, surfaceHeight, ground)) {
    return false;
  }
  for (int y = 0; y < height; ++y) {
    // Only `width` pixels of each row are copied; the row's padding up to `pitch` is skipped, and
    // the rest of the surface keeps `ground`.
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * pitch, width, to.row(y));
  }
  return true;
}

}  // namespace

const std::vector<ScriptCommand>& ScriptSession::commands() {
  // The table is built on the first call and kept. Its usage strings are built with
  // std::to_string. `runCommand` checks the argument counts before calling a handler, so a handler
  // may index `args` within those bounds.
  static const std::vector<ScriptCommand> table = {
      {"size", "W H", 2, 2, &ScriptSession::size,
       "size needs a width and a height, each from 0 to " + std::to_string(kLargestClientSide) +
           ", of " + std::to_string(kLargestClientArea) + " pixels at most"},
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
      {"print", "title|status|model|view|box BOX|selection|layers|commands", 1, 2,
       &ScriptSession::print, "unknown or unavailable print topic"},
      {"save", "front|back|composite|view|clipboard|page PATH", 2, 2, &ScriptSession::save,
       "save needs an image and a path"},
      {"dialog", "ok|enter|cancel TEXT...", 1, 4, &ScriptSession::dialog,
       "dialog needs ok, enter or cancel and at most three texts"},
      {"drop", "PATH", 1, 1, &ScriptSession::drop, "drop needs one path"},
  };
  return table;
}

ScriptSession::ScriptSession(std::FILE* out, std::FILE* err, SettingsStore& settings)
    : out_(out),
      err_(err),
      app_(settings, AppPlatform{*this, *this, *this, *this, *this, nullptr}),
      viewCommands_(app_.doc(), app_.view(), app_.toolbar(),
                    ViewPlatform{this, this, this, this, this, this, &app_.panes()}) {
  // The view commands are plugged in before the first line runs.
  app_.setViewCommands(&viewCommands_);
  // A script that never uses `size` still has an 800 x 600 client area.
  app_.view().sizeChanged(kDefaultClientWidth, kDefaultClientHeight);
  // An empty command line is processed; its result and its message are discarded.
  std::string unused;
  (void)app_.processCommandLine({}, unused);
}

// The application stores the resolution and the recent files when it ends.
ScriptSession::~ScriptSession() = default;

// The icon is ignored. A text "a\nb" prints as the single line "messagebox: a\nb".
void ScriptSession::showMessage(std::string_view text, MessageIcon) {
  printLine(std::string(kMessageBoxLine) + oneLine(text));
}

std::optional<std::string> ScriptSession::openFile(const FileDialogRequest&) {
  // Answers are used in the order they were queued, one per dialog. A cancel answer, or an ok
  // answer with no text, both give no file.
  if (dialogs_.empty()) return std::nullopt;
  const DialogAnswer answer = dialogs_.front();
  dialogs_.pop_front();
  if (!answer.ok || answer.texts.empty()) return std::nullopt;
  return answer.texts.front();
}

bool ScriptSession::setImage(const ClipboardImage& image) {
  // The clipboard picture is kept at its own size on white.
  return copyPixels(clipboard_, image.width, image.height, image.pitch, image.pixels);
}

// The path is printed instead of opened, and reported as opened.
bool ScriptSession::openFile(std::string_view path) {
  printLine(std::string(kOpenLine).append(path));
  return true;
}

// Prints on a page of A4 at 300 dots per inch, all of it printable; the whole page, white where
// nothing is drawn, is kept for `save page`.
void ScriptSession::print(PrintKind, PageSource& source) {
  // The page is requested at page size. A page that does not fit empties `page_`, so `save page`
  // reports that there is no image instead of writing an older page.
  const PrintPage p = source.page(kScriptPageWidth, kScriptPageHeight);
  if (!copyPixels(page_, p.width, p.height, p.pitch, p.pixels, kScriptPageWidth,
                  kScriptPageHeight)) {
    (void)page_.reset(0, 0);
  }
}

void ScriptSession::printLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
}

int ScriptSession::run(std::istream& script) {
  std::string line;
  std::vector<std::string> words;
  std::string error;
  // `number` counts every line, skipped ones included, so the reported number is the line in the
  // file.
  for (int number = 1; std::getline(script, line); ++number) {
    if (isSkippedScriptLine(line)) continue;
    // The reason is cleared for each line, so an earlier reason never reaches a later line.
    error.clear();
    if (!splitScriptLine(line, words, error) || !runCommand(words, error)) {
      // Standard output is flushed first, so when both streams go to one place the transcript
      // comes before the reason.
      std::fflush(out_);
      std::fprintf(err_, kBadLineFormat.data(), number, error.c_str());
      return kScriptExitBadLine;
    }
    // `exitRequested_` is set by `closeFrame`.
    if (exitRequested_) break;  // the program's own Exit ends the script there
  }
  std::fflush(out_);
  return kScriptExitOk;
}

bool ScriptSession::runCommand(const std::vector<std::string>& words, std::string& error) {
  // `at` throws std::out_of_range if `words` is empty.
  const std::string& name = words.at(0);
  const auto& table = commands();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const ScriptCommand& c) { return c.name == name; });
  if (found == table.end()) {
    error = std::string(kUnknownCommand) + name;
    return false;
  }
  // `args` leaves out the command name.
  const std::span<const std::string> args(words.begin() + 1, words.end());
  // "size 10" fails the count check before any handler runs and is reported with the size usage.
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
  // `isClientSize` enforces the ranges quoted in the size usage.
  if (!parseScriptInt(args[0], w) || !parseScriptInt(args[1], h) || !CardView::isClientSize(w, h)) {
    return false;
  }
  app_.view().sizeChanged(w, h);
  return true;
}

bool ScriptSession::scroll(std::span<const std::string> args, std::string&) {
  int x = 0;
  int y = 0;
  if (!parseScriptInt(args[0], x) || !parseScriptInt(args[1], y)) return false;
  app_.pointer().userScroll(x, y);
  return true;
}

bool ScriptSession::open(std::span<const std::string> args, std::string&) {
  (void)app_.openFile(args[0]);
  return true;
}

bool ScriptSession::drop(std::span<const std::string> args, std::string&) {
  // Only the first path is dropped; the table allows just one.
  app_.dropFiles(args.subspan(0, 1));
  return true;
}

bool ScriptSession::dialog(std::span<const std::string> args, std::string&) {
  DialogAnswer answer;
  const std::string& how = args[0];
  // "ok" and "enter" both accept; "enter" also marks the answer as closed with Enter.
  if (how == kDialogOk || how == kDialogEnter) {
    answer.ok = true;
    answer.enter = how == kDialogEnter;
  } else if (how != kDialogCancel || args.size() > 1) {
    return false;
  }
  // These are the texts after the mode word, at most three by the table's count of 1 to 4
  // arguments.
  answer.texts.assign(args.begin() + 1, args.end());
  dialogs_.push_back(std::move(answer));
  return true;
}

bool ScriptSession::sendCommand(int id, std::string& error, std::string_view what) {
  // An id that `isUnhandledCommand` picks is accepted and does nothing.
  if (isUnhandledCommand(id)) return true;
  if (!app_.hasCommand(id)) {
    error = notInThisBuild(what);
    return false;
  }
  app_.runCommand(id);  // a disabled command does nothing
  return true;
}

bool ScriptSession::command(std::span<const std::string> args, std::string& error) {
  int id = 0;
  if (!parseScriptInt(args[0], id)) return false;
  return sendCommand(id, error, "command " + args[0]);
}

bool ScriptSession::key(std::span<const std::string> args, std::string& error) {
  if (isUnboundKey(args[0])) return true;
  for (const Accelerator& a : kAccelerators) {
    // The first accelerator whose key matches decides the command.
    if (a.key == args[0]) return sendCommand(a.id, error, "key " + args[0]);
  }
  // A key that is neither unbound nor in `kAccelerators` is an error of the line.
  error = notInThisBuild("key " + args[0]);
  return false;
}

// The box gets the focus, its text becomes TEXT and Enter goes down.
bool ScriptSession::type(std::span<const std::string> args, std::string&) {
  SearchBox box = SearchBox::kNone;
  if (!boxNamed(args[0], box)) return false;
  app_.toolbar().focusGained(box);
  app_.toolbar().box(box).setEditText(args[1]);
  app_.toolbar().enter();
  return true;
}

// Choosing from the list gives the box the focus too.
bool ScriptSession::choose(std::span<const std::string> args, std::string&) {
  SearchBox box = SearchBox::kNone;
  int n = 0;
  // `n` is checked against the entry count, so "choose net 3" fails for a box with three entries.
  if (!boxNamed(args[0], box) || !parseScriptInt(args[1], n) || n < 0 ||
      n >= app_.toolbar().box(box).count()) {
    return false;
  }
  app_.toolbar().focusGained(box);
  app_.toolbar().box(box).setCurrentSelection(n);
  app_.toolbar().chosen(box);
  return true;
}

bool ScriptSession::move(std::span<const std::string> args, std::string&) {
  int x = 0;
  int y = 0;
  if (!parsePoint(args, 0, x, y)) return false;
  app_.pointer().pointerMove(x, y);
  return true;
}

bool ScriptSession::click(std::span<const std::string> args, std::string&) {
  int x = 0;
  int y = 0;
  if (!parsePoint(args, 0, x, y)) return false;
  app_.pointer().leftButtonDown(x, y);
  app_.pointer().leftButtonUp(x, y);
  return true;
}

bool ScriptSession::drag(std::span<const std::string> args, std::string&) {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  if (!parsePoint(args, 0, x0, y0) || !parsePoint(args, 2, x1, y1)) return false;
  app_.pointer().leftButtonDown(x0, y0);
  // The pointer makes `kDragSteps` moves, the last one at `step == kDragSteps`, before the release
  // at the end point.
  for (int step = 1; step <= kDragSteps; ++step) {
    app_.pointer().pointerMove(dragStep(x0, x1, step, kDragSteps),
                               dragStep(y0, y1, step, kDragSteps));
  }
  app_.pointer().leftButtonUp(x1, y1);
  return true;
}

bool ScriptSession::print(std::span<const std::string> args, std::string&) {
  const std::string& topic = args[0];
  // A second argument is valid only as "box NAME"; any other topic with two arguments fails.
  if (args.size() == 2) {
    SearchBox box = SearchBox::kNone;
    if (topic != "box" || !boxNamed(args[1], box)) return false;
    printBox(box, args[1]);
    return true;
  }
  if (topic == "title") {
    printLine("title: " + app_.doc().title);
  } else if (topic == "status") {
    // One line per status pane, numbered from 0.
    for (std::size_t i = 0; i < app_.panes().texts().size(); ++i) {
      printLine("status" + std::to_string(i) + ": " + app_.panes().texts()[i]);
    }
  } else if (topic == "model") {
    printModel();
  } else if (topic == "view") {
    printView();
  } else if (topic == "selection") {
    printSelection();
  } else if (topic == "layers") {
    printLayers();
  } else if (topic == "commands") {
    printCommands();
  } else {
    return false;
  }
  return true;
}

void ScriptSession::printBox(SearchBox which, std::string_view name) {
  const ComboBoxModel& box = app_.toolbar().box(which);
  printLine("box " + std::string(name) + " text=" + box.editText());
  for (int i = 0; i < box.count(); ++i) {
    // The current entry is marked with '*'.
    printLine("entry " + std::to_string(i) + (i == box.currentSelection() ? "*: " : ": ") +
              std::string(box.entry(i)));
  }
}

void ScriptSession::printSelection() {
  const Selection& selection = app_.doc().selection;
  printLine("selection: foundName=" + quoted(selection.foundName) +
            " foundIndex=" + std::to_string(selection.foundIndex) +
            " foundPin=" + std::to_string(selection.foundPin) +
            " currentNet=" + std::to_string(selection.currentNet) +
            " highlightLayer=" + std::to_string(selection.highlightLayer) +
            " multiNetMarkup=" + std::to_string(selection.multiNetMarkup ? 1 : 0) +
            " currentPdf=" + quoted(selection.currentPdf) +
            " currentPartKey=" + quoted(app_.toolbar().currentPartKey()));
  std::string nets = "markedNets:";
  for (const NetMark& m : selection.markedNets) nets += " " + std::to_string(m.net);
  printLine(nets);
}

void ScriptSession::printModel() {
  const Card& card = app_.doc().card;
  const CardRect& r = card.imageRect;
  printLine(
      "model: cardName=" + quoted(card.name) + " devices=" + std::to_string(card.devices.size()) +
      " pads=" + std::to_string(card.pads.size()) +
      " testPoints=" + std::to_string(card.testPoints.size()) +
      " vias=" + std::to_string(card.vias.size()) + " lines=" + std::to_string(card.lines.size()) +
      " outlineLines=" + std::to_string(card.outlineLines.size()) + " shapes=" +
      std::to_string(card.shapes.size()) + " nets=" + std::to_string(card.netNames.size()) +
      " listEntries=" + std::to_string(card.listEntries.size()) + " pdfLinks=" +
      std::to_string(app_.doc().pdfLinks.links.size()) + " imageRect=" + std::to_string(r.left) +
      "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) +
      " origin=" + std::to_string(card.originX) + "," + std::to_string(card.originY) +
      " layerCount=" + std::to_string(card.layerCount) +
      " resolution=" + std::to_string(card.resolution));
}

void ScriptSession::printView() {
  const ViewGeometry& g = app_.view().geometry();
  char scale[32];
  // "%.9g" prints up to nine significant digits instead of std::to_string's fixed six decimals.
  std::snprintf(scale, sizeof scale, "%.9g", g.viewScale);
  printLine("view: showFront=" + std::to_string(g.showFront) +
            " zoomPercent=" + std::to_string(g.zoomPercent) + " viewScale=" + scale + " fitWidth=" +
            std::to_string(g.fitWidth) + " fitHeight=" + std::to_string(g.fitHeight) +
            " clientWidth=" + std::to_string(g.clientWidth) + " clientHeight=" +
            std::to_string(g.clientHeight) + " scrollX=" + std::to_string(app_.view().scrollX()) +
            " scrollY=" + std::to_string(app_.view().scrollY()) +
            " displayWidth=" + std::to_string(app_.view().displayWidth()) +
            " displayHeight=" + std::to_string(app_.view().displayHeight()));
}

void ScriptSession::printCommands() {
  char line[64];
  for (int id : menuCommandIds()) {
    const CommandState state = app_.commandState(id);
    std::snprintf(line, sizeof line, kCommandLineFormat.data(), id,
                  (state.enabled ? kEnabled : kDisabled).data(),
                  state.checked ? kChecked.data() : "");
    printLine(line);
  }
}

void ScriptSession::printLayers() {
  char line[64];
  // Layers are numbered from 1 in the output; `kLayers` is indexed from 0.
  for (std::size_t n = 1; n <= command::kLayers.size(); ++n) {
    const CommandState state = app_.commandState(command::kLayers[n - 1]);
    std::snprintf(line, sizeof line, kLayerLineFormat.data(), static_cast<int>(n),
                  (state.enabled ? kEnabled : kDisabled).data(),
                  state.checked ? kChecked.data() : "");
    printLine(line);
  }
}

bool ScriptSession::save(std::span<const std::string> args, std::string& error) {
  const std::string& image = args[0];
  const std::string& path = args[1];
  // `source` starts at an empty surface, so every branch that sets no image ends in the "no image"
  // message.
  const Surface empty;
  const Surface* source = &empty;
  if (image == kSaveFront) {
    source = &app_.doc().images.front;
  } else if (image == kSaveBack) {
    // The back image comes from `sideImage` with index 0, not from a field of `images`.
    source = &sideImage(app_.doc().images, app_.doc().card, 0);
  } else if (image == kSaveComposite) {
    source = &app_.doc().images.composite;
  } else if (image == kSaveView) {
    source = &app_.view().screen();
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
  } else if (path.find('\0') != std::string::npos) {
    // No file system takes one; Qt would warn on its own and cut the name there.
    std::fprintf(err_, kNulInPathFormat.data(), image.c_str());
  } else if (!writePng(path, *source)) {
    std::fprintf(err_, kCannotWriteFormat.data(), image.c_str(), path.c_str());
  }
  // Every known image name succeeds as a line, even when nothing was written.
  return true;
}

int runScriptFile(const std::string& file) {
  // Settings that cannot be saved are reported on standard error.
  QtSettingsStore settings([](const std::string& file) {
    std::fprintf(stderr, "dravon: %s\n", settingsNotSavedText(file).c_str());
  });
  ScriptSession session(stdout, stderr, settings);
  // "-" reads the script from standard input.
  if (file == "-") return session.run(std::cin);
  std::ifstream script(file);
  if (!script) {
    std::fprintf(stderr, kCannotReadScriptFormat.data(), file.c_str());
    // A script that cannot be read gives the same exit status as a bad line.
    return kScriptExitBadLine;
  }
  return session.run(script);
}

}  // namespace dravon
