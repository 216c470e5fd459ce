/*
 * Runs a text script of commands against a MainForm on a ScriptHost, with no window. runScript
 * reads lines, skips blanks and #-comments, splits each into words and passes them to
 * Session::run. run finds the command in kCommands, checks its arguments with fitArguments and
 * calls the handler through a member pointer. Commands that open files queue a dialog answer and
 * then click the menu item, so the form's own dialog path takes the file. The first bad line stops
 * the script with its number and reason on the error stream and status 2, and pointer moves made
 * by the program are delivered after each command.
 */
#include "plexaro/platform/script/script_runner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "plexaro/platform/script/script_host.h"
#include "plexaro/ui/fault_report.h"
#include "plexaro/ui/keys.h"
#include "plexaro/ui/main_form.h"
#include "plexaro/ui/status_bar.h"

namespace plexaro {

bool splitScriptLine(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  // A false result means an unterminated quote, which runScript reports as such.
  return splitQuotedWords(line, words);
}

namespace {

// Names a `key` line may use in place of the virtual-key code.
struct KeyName {
  std::string_view name;
  int code;
};
// Names are looked up before single letters and numbers, so "Add" is the Add key, never a parse
// failure.
constexpr KeyName kKeyNames[] = {
    {"Enter", vk::kReturn},      {"Esc", vk::kEscape},        {"Space", vk::kSpace},
    {"Home", vk::kHome},         {"Left", vk::kLeft},         {"Up", vk::kUp},
    {"Right", vk::kRight},       {"Down", vk::kDown},         {"Delete", vk::kDelete},
    {"Add", vk::kAdd},           {"Subtract", vk::kSubtract}, {"OemPlus", vk::kOemPlus},
    {"OemMinus", vk::kOemMinus}, {"PageUp", vk::kPrior},      {"PageDown", vk::kNext},
};

// A drag is delivered as this many intermediate moves after the press.
constexpr int kDragSteps = 8;

// What `print` writes, topic by topic; reals print with %.9g, exactly enough to read back.
constexpr char kMessageFormat[] = "message: %s\n";
constexpr char kStatusFormat[] = "status%d: %s\n";
constexpr char kCaptionFormat[] = "caption: %s\n";
// The name is a string_view with no terminator, so its length is passed for %.*s.
constexpr char kMenuFormat[] = "menu %.*s%s%s\n";  // name, enabled or disabled, checked
constexpr char kMenuEnabled[] = " enabled";
constexpr char kMenuDisabled[] = " disabled";
constexpr char kMenuChecked[] = " checked";
constexpr char kViewFormat[] =
    "view: scale=%.9g offsetX=%d offsetY=%d rotationStep=%d extentX=%d extentY=%d "
    "currentSide=%d defaultSize=%d zoomLevel=%d viewCentreX=%d viewCentreY=%d\n";
constexpr char kStateFormat[] =
    "state: loaded=%d searchMode=%d currentMarkSlot=%d showAllPartNames=%d "
    "showAllNailNumbers=%d selectViewCenter=%d dragZoom=%d listNet=%d\n";
constexpr char kPinMarkFormat[] = "pin %d slot=%d\n";
constexpr char kPartMarkFormat[] = "part %d %s\n";
constexpr char kNailMarkFormat[] = "nail %d number=%d slot=%d\n";
constexpr char kPointerFormat[] = "pointer: %d %d\n";
constexpr char kNoPointerFormat[] = "pointer: none\n";
constexpr char kDefaultSizeFormat[] = "defaultsize: %s\n";
constexpr char kDialogFormat[] = "dialog %s: %s\n";  // signal or device, caption
constexpr char kInputFormat[] = "input%d: %s\n";
constexpr char kReportFormat[] = "report: %s faults=%d done=%d\n";
constexpr char kFaultFormat[] = "fault %d %s %s\n";  // number, done or open, the fault
constexpr char kNoReportFormat[] = "report: none\n";
constexpr char kFaultDone[] = "done";
constexpr char kFaultOpen[] = "open";

// The whole text must be a decimal int. "12x", the empty text and values outside int's range all
// give nothing; from_chars accepts a leading '-' but not a '+'.
std::optional<int> parseNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

std::optional<int> parseKey(std::string_view text) {
  for (const KeyName& k : kKeyNames) {
    if (k.name == text) return k.code;
  }
  // A single capital letter gives its character code, so "R" gives 82. A lowercase letter falls
  // through to parseNumber and fails.
  if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') return text[0];
  return parseNumber(text);
}

// The kinds of argument a command takes; a line whose arguments do not fit is a bad line.
enum class Arg {
  None,       // no further argument
  Number,     // a decimal int
  Key,        // a key name, a letter A to Z or a virtual-key code
  Button,     // left, right or middle
  Close,      // ok, enter or cancel
  Wheel,      // in or out
  OnOff,      // on or off
  Text,       // any text
  MaybeText,  // a text, or nothing
  Texts,      // any number of texts
};

// The lists' order matters: an argument's value is its index, so left=0 and ok=0, and off=0 and
// on=1, the 1 that done tests for.
constexpr std::string_view kButtons[] = {"left", "right", "middle"};
constexpr std::string_view kCloses[] = {"ok", "enter", "cancel"};
constexpr std::string_view kWheelTurns[] = {"in", "out"};
constexpr std::string_view kOnOff[] = {"off", "on"};

template <std::size_t N>
std::optional<int> wordIndex(const std::string_view (&words)[N], std::string_view word) {
  for (std::size_t i = 0; i < N; ++i) {
    if (words[i] == word) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The largest argument count any command takes, as drag's four numbers.
constexpr std::size_t kMaxArgs = 4;

// A command line whose arguments fit its command: the words, and the value of each Number,
// Key, Button or Close argument (a button or close as its place in the list of names).
struct Line {
  std::vector<std::string> words;
  std::array<int, kMaxArgs> values{};
  [[nodiscard]] int value(std::size_t arg) const { return values[arg]; }
  // words[0] is the command name, so argument k is word k+1.
  [[nodiscard]] const std::string& text(std::size_t arg) const { return words[arg + 1]; }
  [[nodiscard]] std::size_t argCount() const { return words.size() - 1; }
};

// Fills line.values; false when the arguments do not fit the kinds.
bool fitArguments(const std::array<Arg, kMaxArgs>& kinds, Line& line) {
  const std::size_t given = line.argCount();
  std::size_t i = 0;
  for (; i < kMaxArgs && kinds[i] != Arg::None; ++i) {
    // Texts takes every remaining word, so nothing after it is checked.
    if (kinds[i] == Arg::Texts) return true;
    if (i >= given) return kinds[i] == Arg::MaybeText;
    const std::string& word = line.text(i);
    // Starts at 0 so that Text and MaybeText pass unparsed with value 0.
    std::optional<int> value = 0;
    switch (kinds[i]) {
      case Arg::Number:
        value = parseNumber(word);
        break;
      case Arg::Key:
        value = parseKey(word);
        break;
      case Arg::Button:
        value = wordIndex(kButtons, word);
        break;
      case Arg::Close:
        value = wordIndex(kCloses, word);
        break;
      case Arg::Wheel:
        value = wordIndex(kWheelTurns, word);
        break;
      case Arg::OnOff:
        value = wordIndex(kOnOff, word);
        break;
      default:
        break;
    }
    if (!value) return false;
    line.values[i] = *value;
  }
  // Rejects lines with more words than the kinds allow.
  return given == i;
}

class Session;
using Handler = void (Session::*)(const Line&, std::string& why);

// One script command: its name, the kinds of its arguments, the handler that runs it, and
// the usage a bad line of it is answered with.
struct Command {
  std::string_view name;
  std::array<Arg, kMaxArgs> args;
  Handler handler;
  std::string_view usage;
};

// One session: the host and the form on it. Pointer lines become the raw events a window
// would send, fed to the form's board pointer as the window feeds it.
class Session {
 public:
  // host_ is declared before form_, so it exists when platform() hands it to the form as all six
  // interfaces.
  Session(std::ostream& out, std::ostream& err)
      : out_(out), err_(err), host_(out), form_(platform()) {
    form_.start();
  }

  // Runs one command line; returns false with `why` set when the line is not a valid command.
  bool run(std::vector<std::string> words, std::string& why);
  [[nodiscard]] bool finished() const { return host_.closed(); }
  // Delivers the movement event of a pointer the program moved, once the command is done, as
  // the window system queues it behind the running handler.
  void deliverPointerMove() {
    // The flag is reset here, so each program move is delivered once.
    if (!host_.takePointerMoved()) return;
    const Pixel p = *host_.pointer();
    // A position outside the board area is not delivered to the form.
    if (p.x >= 0 && p.y >= 0 && p.x < host_.width() && p.y < host_.height()) move(p.x, p.y);
  }

  void size(const Line& line, std::string& why);
  void open(const Line& line, std::string& why);
  void menu(const Line& line, std::string& why);
  void key(const Line& line, std::string& why);
  void moveLine(const Line& line, std::string& why);
  void press(const Line& line, std::string& why);
  void click(const Line& line, std::string& why);
  void dblclick(const Line& line, std::string& why);
  void drag(const Line& line, std::string& why);
  void wheel(const Line& line, std::string& why);
  void drop(const Line& line, std::string& why);
  void dialog(const Line& line, std::string& why);
  void print(const Line& line, std::string& why);
  void save(const Line& line, std::string& why);
  void report(const Line& line, std::string& why);
  void fault(const Line& line, std::string& why);
  void done(const Line& line, std::string& why);

  void printMessages();
  void printStatus();
  void printCaption();
  void printMenus();
  void printView();
  void printState();
  void printMarks();
  void printPointer();
  void printDefaultSize();
  void printReport();
  void printReportMenus();

 private:
  FormPlatform platform() { return {host_, host_, host_, host_, host_, host_}; }
  // The index of fault N (from 1) of the open report, or nothing with `why` set.
  std::optional<int> faultIndex(int number, std::string& why) const;
  BoardPointer& pointer() { return form_.boardPointer(); }
  void move(int x, int y) { pointer().move(x, y); }
  // The menu items of the failure report, or all the others.
  void printMenuItems(bool report);
  // Extra topic: a search dialog's caption and the texts left in its inputs.
  void printDialog(const std::string& which);
  // Writes a line of `print` to standard output.
  __attribute__((format(printf, 2, 3))) void write(const char* format, ...);

  std::ostream& out_;
  std::ostream& err_;
  ScriptHost host_;
  MainForm form_;
};

constexpr Arg N = Arg::Number;
constexpr Arg T = Arg::Text;

// The first entry whose name matches wins; the names are distinct. The number of N entries in args
// fixes how many numbers a line needs.
const Command kCommands[] = {
    {"size", {N, N}, &Session::size, "size W H"},
    {"open", {T}, &Session::open, "open PATH"},
    {"menu", {T}, &Session::menu, "menu NAME"},
    {"key", {Arg::Key}, &Session::key, "key NAME|LETTER|CODE"},
    {"move", {N, N}, &Session::moveLine, "move X Y"},
    {"press", {Arg::Button, N, N}, &Session::press, "press left|right|middle X Y"},
    {"click", {N, N}, &Session::click, "click X Y"},
    {"dblclick", {N, N}, &Session::dblclick, "dblclick X Y"},
    {"drag", {N, N, N, N}, &Session::drag, "drag X0 Y0 X1 Y1"},
    {"wheel", {Arg::Wheel, N, N}, &Session::wheel, "wheel in|out X Y"},
    {"drop", {T}, &Session::drop, "drop PATH"},
    {"dialog", {Arg::Close, Arg::Texts}, &Session::dialog, "dialog ok|enter|cancel TEXT..."},
    {"print", {T, Arg::MaybeText}, &Session::print, "print TOPIC | print dialog signal|device"},
    {"save", {T, Arg::MaybeText}, &Session::save, "save PATH | save sheet PATH"},
    {"report", {T}, &Session::report, "report PATH"},
    {"fault", {N}, &Session::fault, "fault N"},
    {"done", {N, Arg::OnOff}, &Session::done, "done N on|off"},
};

using Printer = void (Session::*)();
struct PrintTopic {
  std::string_view name;
  Printer printer;
};
constexpr PrintTopic kPrintTopics[] = {
    {"messages", &Session::printMessages},
    {"status", &Session::printStatus},
    {"caption", &Session::printCaption},
    {"menus", &Session::printMenus},
    {"view", &Session::printView},
    {"state", &Session::printState},
    {"marks", &Session::printMarks},
    {"pointer", &Session::printPointer},
    {"defaultsize", &Session::printDefaultSize},
    {"report", &Session::printReport},
    {"reportmenus", &Session::printReportMenus},
};

// words[0] is used without a check; runScript only passes lines that hold something other than
// blanks.
bool Session::run(std::vector<std::string> words, std::string& why) {
  for (const Command& command : kCommands) {
    if (command.name != words[0]) continue;
    Line line{std::move(words)};
    if (!fitArguments(command.args, line)) {
      why = std::string{kUsagePrefix}.append(command.usage);
      return false;
    }
    (this->*command.handler)(line, why);
    // A handler reports failure only by setting `why`.
    return why.empty();
  }
  why = std::string{kUnknownCommand}.append(words[0]);
  return false;
}

void Session::size(const Line& line, std::string& why) {
  const int width = line.value(0), height = line.value(1);
  // Each side must lie within 1 to kMaxSide; for example, "size 0 600" fails with the limit in the
  // reason.
  if (width <= 0 || height <= 0 || width > ScriptHost::kMaxSide || height > ScriptHost::kMaxSide) {
    why = std::string{kSizeOutOfRange}.append(std::to_string(ScriptHost::kMaxSide));
    return;
  }
  host_.resize(width, height);
  // The resized canvas is black, so the board is painted again at once.
  form_.paintBoard();
}

void Session::open(const Line& line, std::string&) {
  // The answer is queued before the click, so the Open Board dialog takes this path.
  host_.queueAnswer({DialogClose::Ok, {line.text(0)}});
  form_.clickMenu(MenuItem::OpenBoard);
}

void Session::menu(const Line& line, std::string& why) {
  const std::optional<MenuItem> item = menuItemNamed(line.text(0));
  if (!item) {
    why = std::string{kNoMenuItem}.append(line.text(0));
    return;
  }
  form_.clickMenu(*item);
}

void Session::key(const Line& line, std::string&) {
  form_.onKeyDown(line.value(0));
}

void Session::moveLine(const Line& line, std::string&) {
  move(line.value(0), line.value(1));
}

void Session::press(const Line& line, std::string&) {
  constexpr MouseButton kButtonOf[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
  const int x = line.value(1), y = line.value(2);
  // The pointer is moved first so the form sees the press where the pointer already is.
  move(x, y);
  pointer().press(kButtonOf[line.value(0)], x, y);
}

void Session::wheel(const Line& line, std::string&) {
  constexpr ZoomDirection kDirectionOf[] = {ZoomDirection::In, ZoomDirection::Out};
  form_.boardWheelTurned(kDirectionOf[line.value(0)], line.value(1), line.value(2));
}

void Session::drop(const Line& line, std::string&) {
  form_.openDroppedFile(line.text(0));
}

void Session::click(const Line& line, std::string&) {
  const int x = line.value(0), y = line.value(1);
  move(x, y);
  // A click is a press and a release at one point, with no move between them.
  pointer().press(MouseButton::Left, x, y);
  pointer().release(MouseButton::Left, x, y);
}

void Session::dblclick(const Line& line, std::string&) {
  const int x = line.value(0), y = line.value(1);
  move(x, y);
  // The sequence a window system sends for a double click: press, release, double-click, release.
  pointer().press(MouseButton::Left, x, y);
  pointer().release(MouseButton::Left, x, y);
  pointer().doubleClick(MouseButton::Left, x, y);
  pointer().release(MouseButton::Left, x, y);
}

void Session::drag(const Line& line, std::string&) {
  const int x0 = line.value(0), y0 = line.value(1), x1 = line.value(2), y1 = line.value(3);
  move(x0, y0);
  pointer().press(MouseButton::Left, x0, y0);
  // Each step lies between the two ends, so it fits an int; the difference may not.
  const auto between = [](int from, int to, int step) {
    // The difference is taken in 64 bits, so a drag from −2e9 to 2e9 does not overflow. For
    // example, 0 to 100 at step 3 gives 100*3/8 = 37.
    return static_cast<int>(from + (int64_t{to} - from) * step / kDragSteps);
  };
  for (int step = 1; step <= kDragSteps; ++step) {
    move(between(x0, x1, step), between(y0, y1, step));
  }
  // The last step already stands on the end point, where the release happens.
  pointer().release(MouseButton::Left, x1, y1);
}

void Session::dialog(const Line& line, std::string&) {
  constexpr DialogClose kCloseOf[] = {DialogClose::Ok, DialogClose::Enter, DialogClose::Cancel};
  DialogAnswer answer;
  answer.close = kCloseOf[line.value(0)];
  // The texts are every word after the command name and the close word.
  answer.texts.assign(line.words.begin() + 2, line.words.end());
  host_.queueAnswer(std::move(answer));
}

void Session::print(const Line& line, std::string& why) {
  const std::string& topic = line.text(0);
  // Two arguments are allowed only for the dialog topic with signal or device; any other pair is
  // an unknown topic.
  if (line.argCount() == 2) {
    if (topic == "dialog" && (line.text(1) == "signal" || line.text(1) == "device")) {
      printDialog(line.text(1));
    } else {
      why = std::string{kNoPrintTopic}.append(topic + ' ' + line.text(1));
    }
    return;
  }
  for (const PrintTopic& t : kPrintTopics) {
    if (t.name == topic) return (this->*t.printer)();
  }
  why = std::string{kNoPrintTopic}.append(topic);
}

void Session::save(const Line& line, std::string& why) {
  if (line.argCount() == 2) {
    // The two-argument form needs the literal word "sheet" first.
    if (line.text(0) != "sheet") {
      why = std::string{kUsagePrefix}.append(commandUsage("save"));
      return;
    }
    // As Export Fault Sheet, with the path chosen in its dialog.
    if (!form_.faultList().isOpen()) {
      why = kNoReport;
      return;
    }
    host_.queueAnswer({DialogClose::Ok, {line.text(1)}});
    form_.clickMenu(MenuItem::ExportFaultSheet);
    return;
  }
  // Qt would print warnings of its own for an empty name; the reason here is the only line.
  if (line.text(0).empty()) {
    err_ << kCannotWrite << kEmptyPath << '\n';
    return;
  }
  if (!host_.image()
           .convertToFormat(QImage::Format_RGB888)
           .save(QString::fromStdString(line.text(0)), "PNG")) {
    err_ << kCannotWrite << line.text(0) << '\n';
  }
}

void Session::report(const Line& line, std::string& why) {
  // Without a loaded board, no report is opened and the line fails.
  if (!form_.tables().loaded) {
    why = kNoBoard;
    return;
  }
  host_.queueAnswer({DialogClose::Ok, {line.text(0)}});
  form_.clickMenu(MenuItem::OpenReport);
}

std::optional<int> Session::faultIndex(int number, std::string& why) const {
  if (!form_.faultList().isOpen()) {
    why = kNoReport;
    return std::nullopt;
  }
  // Numbers run from 1 to faultCount, so "fault 0" or a number past the last fault fails.
  if (number < 1 || number > form_.faultList().faultCount()) {
    why = std::string{kNoFault}.append(std::to_string(number));
    return std::nullopt;
  }
  return number - 1;
}

void Session::fault(const Line& line, std::string& why) {
  if (const std::optional<int> index = faultIndex(line.value(0), why)) form_.chooseFault(*index);
}

void Session::done(const Line& line, std::string& why) {
  if (const std::optional<int> index = faultIndex(line.value(0), why)) {
    // On is the value 1 because kOnOff lists off first.
    form_.setFaultDone(*index, line.value(1) == 1);
  }
}

// Formats twice: the first vsnprintf measures the text and the second fills it. va_copy is needed
// because the first pass consumes `args`.
void Session::write(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // One extra byte for vsnprintf's terminator, which pop_back then removes. A negative length,
  // meaning a format error, yields an empty line.
  std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  text.pop_back();
  out_ << text;
}

void Session::printMarks() {
  const BoardTables& t = form_.tables();
  // Only marked entries are printed, each with its table index.
  for (int32_t p = 0; p < t.pinCount; ++p) {
    if (t.pins[p].marked) write(kPinMarkFormat, p, t.pins[p].markSlot);
  }
  for (int32_t q = 0; q < t.partCount; ++q) {
    if (t.parts[q].marked) write(kPartMarkFormat, q, t.parts[q].name.text);
  }
  for (int32_t i = 0; i < t.nailCount; ++i) {
    const NailEntry& nail = t.nails[i];
    if (nail.marked) write(kNailMarkFormat, i, nail.number, nail.markSlot);
  }
}

void Session::printDialog(const std::string& which) {
  const SearchDialog& dialog = which == "signal"
                                   ? static_cast<const SearchDialog&>(form_.signalDialog())
                                   : form_.deviceDialog();
  write(kDialogFormat, which.c_str(), dialog.caption.c_str());
  for (int i = 0; i < SearchDialog::kInputs; ++i) {
    write(kInputFormat, i + 1, dialog.inputs[i].c_str());
  }
}

void Session::printView() {
  const ViewTransform& v = form_.view();
  // Varargs need exact types: the scale becomes a double, and the byte-sized and enum fields
  // become int.
  write(kViewFormat, static_cast<double>(v.scale), v.offsetX, v.offsetY, int{v.rotationStep},
        v.extentX, v.extentY, static_cast<int>(v.currentSide), v.defaultSize, v.zoomLevel,
        v.viewCentreX, v.viewCentreY);
}

void Session::printState() {
  const ViewerState& s = form_.state();
  const PointerState& pointer = form_.pointerState();
  write(kStateFormat, int{form_.tables().loaded},
        static_cast<int>(form_.repeatedSearch().value_or(SearchKind{})), s.currentMarkSlot,
        int{s.showAllPartNames}, int{s.showAllNailNumbers}, int{pointer.pickingViewCentre},
        int{pointer.bandZoomArmed}, s.listNet);
}

void Session::printMessages() {
  for (const std::string& line : host_.messages()) write(kMessageFormat, line.c_str());
}

void Session::printStatus() {
  for (int i = 0; i < kStatusPanelCount; ++i) write(kStatusFormat, i, host_.panel(i).c_str());
}

void Session::printCaption() {
  write(kCaptionFormat, host_.caption().c_str());
}

void Session::printMenus() {
  printMenuItems(false);
}

void Session::printReportMenus() {
  printMenuItems(true);
}

void Session::printMenuItems(bool report) {
  for (const MenuEntry& m : kMenuEntries) {
    // The same table serves both topics; the report's items and the others are split by
    // isReportItem.
    if (isReportItem(m.item) != report) continue;
    write(kMenuFormat, static_cast<int>(m.name.size()), m.name.data(),
          form_.menuEnabled(m.item) ? kMenuEnabled : kMenuDisabled,
          form_.menuChecked(m.item) ? kMenuChecked : "");
  }
}

void Session::printPointer() {
  if (const std::optional<Pixel> p = host_.pointer()) {
    write(kPointerFormat, p->x, p->y);
  } else {
    write(kNoPointerFormat);
  }
}

void Session::printDefaultSize() {
  write(kDefaultSizeFormat, form_.defaultSizeText().c_str());
}

void Session::printReport() {
  const FaultList& faults = form_.faultList();
  if (!faults.isOpen()) {
    write(kNoReportFormat);
    return;
  }
  write(kReportFormat, faults.path().c_str(), faults.faultCount(), faults.doneCount());
  int index = 0;
  // `index` counts only fault lines, so the done flags line up with fault numbers, not with report
  // lines.
  for (const ReportLine& line : faults.report().lines) {
    if (!line.fault) {
      // Lines that were not understood are written as they are, without a prefix.
      out_ << notUnderstoodText(line) << '\n';
      continue;
    }
    write(kFaultFormat, index + 1,
          faults.done()[static_cast<std::size_t>(index)] ? kFaultDone : kFaultOpen,
          faultText(*line.fault).c_str());
    ++index;
  }
}

}  // namespace

// Returns an empty view for a name not in kCommands.
std::string_view commandUsage(std::string_view command) {
  for (const Command& c : kCommands) {
    if (c.name == command) return c.usage;
  }
  return {};
}

// Returns 0 when the script ends or the form closes, and 2 at the first bad line.
int runScript(std::istream& script, std::ostream& out, std::ostream& err) {
  Session session{out, err};
  std::string line;
  std::vector<std::string> words;
  for (int number = 1; std::getline(script, line); ++number) {
    // Blank lines, including ones holding only a carriage return, and #-comments are skipped but
    // still counted.
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string why;
    if (!splitScriptLine(line, words)) {
      why = kUnterminatedQuote;
    } else {
      try {
        if (session.run(std::move(words), why)) why.clear();
        // Runs even after a failed command, as the window system would still deliver the queued
        // move.
        session.deliverPointerMove();
      } catch (const std::exception& e) {
        // An error that escapes a command is shown in a message box; the session goes on.
        out << kMessageBoxPrefix << e.what() << '\n';
      }
    }
    if (!why.empty()) {
      // Flushing the output first keeps everything printed before the failure ahead of the error
      // line.
      out.flush();
      err << kLinePrefix << number << kLineSeparator << why << '\n';
      return 2;
    }
    // Once the form closes the host, no further lines are read.
    if (session.finished()) break;
  }
  out.flush();
  return 0;
}

}  // namespace plexaro
