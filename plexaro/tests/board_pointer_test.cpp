// The board area's pointer event order, which the window and scripted sessions share: raw
// events in, the form's pointer handler calls out.
#include "plexaro/ui/board_pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plexaro/tests/recording_canvas.h"
#include "plexaro/ui/main_window.h"

namespace plexaro {
namespace {

// With these sizes, x from 0 to 799 and y from 0 to 599 lie in the board area; a press at x 800 or
// y 600 is outside.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// This gives BoardPointer a surface of fixed size whose drawing goes to a recording canvas and
// whose pointer moves are ignored.
class Area final : public BoardSurface {
 public:
  [[nodiscard]] int width() const override { return kWidth; }
  [[nodiscard]] int height() const override { return kHeight; }
  Canvas& canvas() override { return canvas_; }
  void movePointer(int, int) override {}

 private:
  testing::RecordingCanvas canvas_;
};

// This returns "?" only for a value outside the enumeration.
std::string name(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return "left";
    case MouseButton::Right:
      return "right";
    case MouseButton::Middle:
      return "middle";
  }
  return "?";
}

// Writes each handler call as a short text. The end of a drag returns the board area to its
// normal mode, as the form's band zoom does.
class Recorder final : public PointerHandlers {
 public:
  void boardPointerMoved(int x, int y) override { add("move", x, y); }
  void boardButtonPressed(MouseButton b, int x, int y) override { add("down " + name(b), x, y); }
  void boardClicked() override { calls.emplace_back("click"); }
  void boardDoubleClicked() override { calls.emplace_back("dblclick"); }
  void bandDragStarted() override { calls.emplace_back("startdrag"); }
  void bandDraggedOver(int x, int y) override { add("dragover", x, y); }
  // The drag's end switches the drag mode off through `pointer`, so the pointer must be set before
  // the first event.
  void bandDragEnded(int x, int y) override {
    add("enddrag", x, y);
    pointer->setDragMode(false);
  }

  BoardPointer* pointer = nullptr;
  std::vector<std::string> calls;

 private:
  void add(const std::string& what, int x, int y) {
    calls.push_back(what + " " + std::to_string(x) + " " + std::to_string(y));
  }
};

// There is one kind for each BoardPointer entry point the cases drive; ArmDrag calls
// setDragMode(true), as the W key does.
enum class Kind { Move, Press, DoubleClick, Release, Cancel, ArmDrag };
struct Event {
  Kind kind;
  MouseButton button = MouseButton::Left;
  int x = 0;
  int y = 0;
};
Event moveTo(int x, int y) {
  return {Kind::Move, MouseButton::Left, x, y};
}
Event pressAt(MouseButton b, int x, int y) {
  return {Kind::Press, b, x, y};
}
Event doubleAt(MouseButton b, int x, int y) {
  return {Kind::DoubleClick, b, x, y};
}
Event releaseAt(MouseButton b, int x, int y) {
  return {Kind::Release, b, x, y};
}
// This is the window losing the pointer, which calls cancel().
const Event kCancel{Kind::Cancel};
const Event kArmDrag{Kind::ArmDrag};  // key W
constexpr MouseButton L = MouseButton::Left;
constexpr MouseButton R = MouseButton::Right;
constexpr MouseButton M = MouseButton::Middle;

struct Case {
  const char* why;
  std::vector<Event> events;
  std::vector<std::string> calls;
};

// Each case lists raw events and the exact handler calls they must produce. A press with no move
// reported there gets a move first, and a release anywhere inside the area completes the click. A
// double click produces dblclick then a press. Right and middle releases produce nothing. Once W
// is pressed, the next left press starts a band drag and no press or click. During a drag, moves
// outside the area and other presses are dropped, and a release or cancel ends it at the last
// point inside.
TEST(BoardPointerTest, RawEventsBecomeTheHandlerCallsInOrder) {
  const Case cases[] = {
      {"a move is reported as it comes, also without a board", {moveTo(5, 6)}, {"move 5 6"}},
      {"a click: press, then the click on the release",
       {moveTo(10, 20), pressAt(L, 10, 20), releaseAt(L, 10, 20)},
       {"move 10 20", "down left 10 20", "click"}},
      {"a press where no move was reported is preceded by a move there",
       {pressAt(L, 10, 20), releaseAt(L, 12, 20)},
       {"move 10 20", "down left 10 20", "click"}},
      {"a double click: click on the first release, then the double click and the press, and "
       "no second click",
       {pressAt(L, 3, 4), releaseAt(L, 3, 4), doubleAt(L, 3, 4), releaseAt(L, 3, 4)},
       {"move 3 4", "down left 3 4", "click", "dblclick", "down left 3 4"}},
      {"a press released outside the board area is no click",
       {pressAt(L, 3, 4), moveTo(-1, 4), releaseAt(L, -1, 4)},
       {"move 3 4", "down left 3 4", "move -1 4"}},
      {"a right press is a press (it zooms out or cancels Pan); releases of other buttons are "
       "nothing",
       {pressAt(R, 7, 8), releaseAt(R, 7, 8), pressAt(M, 7, 8), releaseAt(M, 7, 8)},
       {"move 7 8", "down right 7 8", "down middle 7 8"}},
      {"a right double click is two right presses",
       {pressAt(R, 7, 8), releaseAt(R, 7, 8), doubleAt(R, 7, 8), releaseAt(R, 7, 8)},
       {"move 7 8", "down right 7 8", "down right 7 8"}},
      {"a right press between a left press and its release leaves the click",
       {pressAt(L, 1, 1), pressAt(R, 1, 1), releaseAt(L, 1, 1)},
       {"move 1 1", "down left 1 1", "down right 1 1", "click"}},
      {"after W a left press starts the drag: no press, no click; moves are the drag's",
       {kArmDrag, moveTo(100, 100), pressAt(L, 100, 100), moveTo(150, 120), releaseAt(L, 150, 120)},
       {"move 100 100", "startdrag", "dragover 150 120", "enddrag 150 120"}},
      {"the drag ends the automatic mode: the next press is a press again",
       {kArmDrag, pressAt(L, 100, 100), releaseAt(L, 110, 110), pressAt(L, 110, 110),
        releaseAt(L, 110, 110)},
       {"move 100 100", "startdrag", "enddrag 110 110", "move 110 110", "down left 110 110",
        "click"}},
      {"a drag's moves outside the board area are not reported; released outside, it ends where "
       "the band was last",
       {kArmDrag, pressAt(L, 100, 100), moveTo(200, 150), moveTo(900, 150), releaseAt(L, 900, 150)},
       {"move 100 100", "startdrag", "dragover 200 150", "enddrag 200 150"}},
      {"released outside without a move, the drag ends at its press point",
       {kArmDrag, pressAt(L, 100, 100), releaseAt(L, -5, -5)},
       {"move 100 100", "startdrag", "enddrag 100 100"}},
      {"no press reaches the board area during a drag",
       {kArmDrag, pressAt(L, 100, 100), pressAt(R, 120, 120), releaseAt(R, 120, 120),
        releaseAt(L, 130, 130)},
       {"move 100 100", "startdrag", "enddrag 130 130"}},
      {"after W a right press is still a press, and the left drag follows",
       {kArmDrag, pressAt(R, 50, 50), pressAt(L, 50, 50), releaseAt(L, 60, 60)},
       {"move 50 50", "down right 50 50", "startdrag", "enddrag 60 60"}},
      {"a double click after W: its first press is the drag, its second the double click",
       {kArmDrag, pressAt(L, 5, 5), releaseAt(L, 5, 5), doubleAt(L, 5, 5), releaseAt(L, 5, 5)},
       {"move 5 5", "startdrag", "enddrag 5 5", "dblclick", "down left 5 5"}},
      {"presses outside the board area never reach it",
       {pressAt(L, 800, 10), releaseAt(L, 800, 10), pressAt(R, 10, 600), doubleAt(L, -1, 0),
        pressAt(L, 7, -2147483647 - 1)},
       {}},
      {"the window losing the pointer ends the drag where the band was last",
       {kArmDrag, pressAt(L, 10, 10), moveTo(30, 40), kCancel, releaseAt(L, 50, 50)},
       {"move 10 10", "startdrag", "dragover 30 40", "enddrag 30 40"}},
      {"the window losing the pointer forgets the pending click",
       {pressAt(L, 10, 10), kCancel, releaseAt(L, 10, 10)},
       {"move 10 10", "down left 10 10"}},
  };
  // Each case gets its own surface, recorder and pointer, so no drag mode or pending click carries
  // over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Area area;
    Recorder recorder;
    BoardPointer pointer{recorder, area};
    // This must come before any event, because the recorder's bandDragEnded calls setDragMode
    // through it.
    recorder.pointer = &pointer;
    for (const Event& e : c.events) {
      switch (e.kind) {
        case Kind::Move:
          pointer.move(e.x, e.y);
          break;
        case Kind::Press:
          pointer.press(e.button, e.x, e.y);
          break;
        case Kind::DoubleClick:
          pointer.doubleClick(e.button, e.x, e.y);
          break;
        case Kind::Release:
          pointer.release(e.button, e.x, e.y);
          break;
        case Kind::Cancel:
          pointer.cancel();
          break;
        case Kind::ArmDrag:
          pointer.setDragMode(true);
          break;
      }
    }
    EXPECT_EQ(recorder.calls, c.calls);
    // Every case, including one that arms W, cancels or releases outside, ends with no drag in
    // progress.
    EXPECT_FALSE(pointer.dragging());
  }
}

}  // namespace
}  // namespace plexaro
