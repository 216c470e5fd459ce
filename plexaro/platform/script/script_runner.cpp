#include "plexaro/platform/script/script_runner.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "plexaro/platform/keys.h"
#include "plexaro/platform/script/script_host.h"
#include "plexaro/platform/status_bar.h"
#include "plexaro/ui/main_form.h"

namespace plexaro {

bool splitScriptLine(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  std::size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (true) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) return true;
    std::string word;
    if (line[i] == '"') {
      ++i;
      while (true) {
        if (i == line.size()) return false;
        const char c = line[i++];
        if (c == '"') break;
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else {
          word += c;
        }
      }
    } else {
      while (i < line.size() && !blank(line[i])) word += line[i++];
    }
    words.push_back(std::move(word));
  }
}

namespace {

// Names a `key` line may use in place of the virtual-key code.
struct KeyName {
  std::string_view name;
  int code;
};
constexpr KeyName kKeyNames[] = {
    {"Enter", vk::kReturn},      {"Esc", vk::kEscape},        {"Space", vk::kSpace},
    {"Home", vk::kHome},         {"Left", vk::kLeft},         {"Up", vk::kUp},
    {"Right", vk::kRight},       {"Down", vk::kDown},         {"Delete", vk::kDelete},
    {"Add", vk::kAdd},           {"Subtract", vk::kSubtract}, {"OemPlus", vk::kOemPlus},
    {"OemMinus", vk::kOemMinus},
};

constexpr int kDragSteps = 8;
constexpr char kRealFormat[] = "%.9g";  // reals print exactly enough to read back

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
  Text,       // any text
  MaybeText,  // a text, or nothing
  Texts,      // any number of texts
};

constexpr std::string_view kButtons[] = {"left", "right", "middle"};
constexpr std::string_view kCloses[] = {"ok", "enter", "cancel"};

template <std::size_t N>
std::optional<int> wordIndex(const std::string_view (&words)[N], std::string_view word) {
  for (std::size_t i = 0; i < N; ++i) {
    if (words[i] == word) return static_cast<int>(i);
  }
  return std::nullopt;
}

constexpr std::size_t kMaxArgs = 4;

// A command line whose arguments fit its command: the words, and the value of each Number,
// Key, Button or Close argument (a button or close as its place in the list of names).
struct Line {
  std::vector<std::string> words;
  std::array<int, kMaxArgs> values{};
  [[nodiscard]] int value(std::size_t arg) const { return values[arg]; }
  [[nodiscard]] const std::string& text(std::size_t arg) const { return words[arg + 1]; }
  [[nodiscard]] std::size_t argCount() const { return words.size() - 1; }
};

// Fills line.values; false when the arguments do not fit the kinds.
bool fitArguments(const std::array<Arg, kMaxArgs>& kinds, Line& line) {
  const std::size_t given = line.argCount();
  std::size_t i = 0;
  for (; i < kMaxArgs && kinds[i] != Arg::None; ++i) {
    if (kinds[i] == Arg::Texts) return true;
    if (i >= given) return kinds[i] == Arg::MaybeText;
    const std::string& word = line.text(i);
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
      default:
        break;
    }
    if (!value) return false;
    line.values[i] = *value;
  }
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
  Session(std::ostream& out, std::ostream& err)
      : out_(out), err_(err), host_(out), form_(platform()) {
    form_.FormCreate();
  }

  // Runs one command line; returns false with `why` set when the line is not a valid command.
  bool run(std::vector<std::string> words, std::string& why);
  [[nodiscard]] bool finished() const { return host_.closed(); }
  // Delivers the movement event of a pointer the program moved, once the command is done, as
  // the window system queues it behind the running handler.
  void deliverPointerMove() {
    if (!host_.takePointerMoved()) return;
    const Pixel p = *host_.pointer();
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
  void dialog(const Line& line, std::string& why);
  void print(const Line& line, std::string& why);
  void save(const Line& line, std::string& why);

  void printMessages();
  void printStatus();
  void printCaption();
  void printMenus();
  void printView();
  void printState();
  void printMarks();
  void printPointer();
  void printDefaultSize();

 private:
  FormPlatform platform() { return {host_, host_, host_, host_, host_}; }
  BoardPointer& pointer() { return form_.boardPointer(); }
  void move(int x, int y) { pointer().move(x, y); }
  // Extra topic: a search dialog's caption and the texts left in its inputs.
  void printDialog(const std::string& which);

  std::ostream& out_;
  std::ostream& err_;
  ScriptHost host_;
  TForm1 form_;
};

constexpr Arg N = Arg::Number;
constexpr Arg T = Arg::Text;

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
    {"dialog", {Arg::Close, Arg::Texts}, &Session::dialog, "dialog ok|enter|cancel TEXT..."},
    {"print", {T, Arg::MaybeText}, &Session::print, "print TOPIC | print dialog signal|device"},
    {"save", {T}, &Session::save, "save PATH"},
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
};

bool Session::run(std::vector<std::string> words, std::string& why) {
  for (const Command& command : kCommands) {
    if (command.name != words[0]) continue;
    Line line{std::move(words)};
    if (!fitArguments(command.args, line)) {
      why = std::string{kUsagePrefix}.append(command.usage);
      return false;
    }
    (this->*command.handler)(line, why);
    return why.empty();
  }
  why = std::string{kUnknownCommand}.append(words[0]);
  return false;
}

void Session::size(const Line& line, std::string& why) {
  const int width = line.value(0), height = line.value(1);
  if (width <= 0 || height <= 0 || width > ScriptHost::kMaxSide || height > ScriptHost::kMaxSide) {
    why = std::string{kSizeOutOfRange}.append(std::to_string(ScriptHost::kMaxSide));
    return;
  }
  host_.resize(width, height);
  form_.PaintBox1Paint();
}

void Session::open(const Line& line, std::string&) {
  host_.queueAnswer({DialogClose::Ok, {line.text(0)}});
  form_.clickMenu(MenuItem::Open1);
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
  move(x, y);
  pointer().press(kButtonOf[line.value(0)], x, y);
}

void Session::click(const Line& line, std::string&) {
  const int x = line.value(0), y = line.value(1);
  move(x, y);
  pointer().press(MouseButton::Left, x, y);
  pointer().release(MouseButton::Left, x, y);
}

void Session::dblclick(const Line& line, std::string&) {
  const int x = line.value(0), y = line.value(1);
  move(x, y);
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
    return static_cast<int>(from + (int64_t{to} - from) * step / kDragSteps);
  };
  for (int step = 1; step <= kDragSteps; ++step) {
    move(between(x0, x1, step), between(y0, y1, step));
  }
  pointer().release(MouseButton::Left, x1, y1);
}

void Session::dialog(const Line& line, std::string&) {
  constexpr DialogClose kCloseOf[] = {DialogClose::Ok, DialogClose::Enter, DialogClose::Cancel};
  DialogAnswer answer;
  answer.close = kCloseOf[line.value(0)];
  answer.texts.assign(line.words.begin() + 2, line.words.end());
  host_.queueAnswer(std::move(answer));
}

void Session::print(const Line& line, std::string& why) {
  const std::string& topic = line.text(0);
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

void Session::save(const Line& line, std::string&) {
  if (!host_.image()
           .convertToFormat(QImage::Format_RGB888)
           .save(QString::fromStdString(line.text(0)), "PNG")) {
    err_ << kCannotWrite << line.text(0) << '\n';
  }
}

void Session::printMarks() {
  const BoardTables& t = form_.tables();
  for (int32_t p = 0; p < t.pinCount; ++p) {
    if (t.pins[p].marked) out_ << "pin " << p << " slot=" << t.pins[p].markSlot << '\n';
  }
  for (int32_t q = 0; q < t.partCount; ++q) {
    if (t.parts[q].marked) out_ << "part " << q << ' ' << t.parts[q].name.view() << '\n';
  }
  for (int32_t i = 0; i < t.nailCount; ++i) {
    const NailEntry& nail = t.nails[i];
    if (nail.marked)
      out_ << "nail " << i << " number=" << nail.number << " slot=" << nail.markSlot << '\n';
  }
}

void Session::printDialog(const std::string& which) {
  const SearchDialog& dialog =
      which == "signal" ? static_cast<const SearchDialog&>(form_.signalForm()) : form_.deviceForm();
  out_ << "dialog " << which << ": " << dialog.caption << '\n';
  for (int i = 0; i < SearchDialog::kInputs; ++i) {
    out_ << "input" << i + 1 << ": " << dialog.inputs[i] << '\n';
  }
}

void Session::printView() {
  const ViewTransform& v = form_.view();
  char scale[32];
  std::snprintf(scale, sizeof scale, kRealFormat, static_cast<double>(v.scale));
  out_ << "view: scale=" << scale << " offsetX=" << v.offsetX << " offsetY=" << v.offsetY
       << " rotationStep=" << int{v.rotationStep} << " extentX=" << v.extentX
       << " extentY=" << v.extentY << " currentSide=" << v.currentSide
       << " defaultSize=" << v.defaultSize << " zoomLevel=" << v.zoomLevel
       << " viewCentreX=" << v.viewCentreX << " viewCentreY=" << v.viewCentreY << '\n';
}

void Session::printState() {
  const ViewerState& s = form_.state();
  out_ << "state: loaded=" << int{form_.tables().loaded} << " searchMode=" << int{s.searchMode}
       << " currentMarkSlot=" << s.currentMarkSlot
       << " showAllPartNames=" << int{s.showAllPartNames}
       << " showAllNailNumbers=" << int{s.showAllNailNumbers}
       << " selectViewCenter=" << int{s.selectViewCenter} << " dragZoom=" << int{s.dragZoom}
       << " listNet=" << s.listNet << '\n';
}

void Session::printMessages() {
  for (const std::string& line : host_.messages()) out_ << "message: " << line << '\n';
}

void Session::printStatus() {
  for (int i = 0; i < kStatusPanelCount; ++i)
    out_ << "status" << i << ": " << host_.panel(i) << '\n';
}

void Session::printCaption() {
  out_ << "caption: " << host_.caption() << '\n';
}

void Session::printMenus() {
  for (const MenuEntry& m : kMenuEntries) {
    out_ << "menu " << m.name << (form_.menuEnabled(m.item) ? " enabled" : " disabled")
         << (form_.menuChecked(m.item) ? " checked" : "") << '\n';
  }
}

void Session::printPointer() {
  if (const std::optional<Pixel> p = host_.pointer()) {
    out_ << "pointer: " << p->x << ' ' << p->y << '\n';
  } else {
    out_ << "pointer: none\n";
  }
}

void Session::printDefaultSize() {
  out_ << "defaultsize: " << form_.defaultSizeText() << '\n';
}

}  // namespace

std::string_view commandUsage(std::string_view command) {
  for (const Command& c : kCommands) {
    if (c.name == command) return c.usage;
  }
  return {};
}

int runScript(std::istream& script, std::ostream& out, std::ostream& err) {
  Session session{out, err};
  std::string line;
  std::vector<std::string> words;
  for (int number = 1; std::getline(script, line); ++number) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string why;
    if (!splitScriptLine(line, words)) {
      why = kUnterminatedQuote;
    } else {
      try {
        if (session.run(std::move(words), why)) why.clear();
        session.deliverPointerMove();
      } catch (const std::exception& e) {
        // An error that escapes a command is shown in a message box; the session goes on.
        out << kMessageBoxPrefix << e.what() << '\n';
      }
    }
    if (!why.empty()) {
      out.flush();
      err << kLinePrefix << number << kLineSeparator << why << '\n';
      return 2;
    }
    if (session.finished()) break;
  }
  out.flush();
  return 0;
}

}  // namespace plexaro
