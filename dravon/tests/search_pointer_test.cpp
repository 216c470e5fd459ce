// The search toolbar's boxes, the pointer's rubber band and the view commands' rules, without a
// window. Whole sessions on small cards are in sessions/.
#include <gtest/gtest.h>

#include "dravon/tests/render_test_support.h"
#include "dravon/ui/card_view.h"
#include "dravon/ui/combo_box_model.h"
#include "dravon/ui/file_filter.h"
#include "dravon/ui/search_toolbar.h"
#include "dravon/ui/status_panes.h"
#include "dravon/ui/view_commands.h"
#include "dravon/ui/view_pointer.h"

namespace dravon {
namespace {

// findString searches from the entry after the given position, wraps past the end and matches the
// text as a case-free prefix of an entry; a start of -1 or one past the end begins at entry 0.
TEST(ComboBoxModel, SelectStringSearchesOnFromAPositionAndWrapsWithoutRegardToCase) {
  ComboBoxModel box;
  for (const char* e : {"U1    IC", "U30   IC", "U3    IC", "u3a"}) box.addString(e);
  struct Case {
    const char* why;
    int after;
    const char* prefix;
    int found;
  };
  // "U3" is a prefix of "U30   IC", so a search from the start meets entry 1 before entry 2, "U3
  // IC".
  for (const Case& c : {
           // With "U3   " and a start of 0, entry 1 fails at its third character ('0' against a
           // blank) and entry 2 matches, so blanks count like any other character.
           Case{"from the first entry", -1, "U3", 1},
           Case{"from the second on: the first match after entry 0", 0, "U3", 1},
           Case{"after the match: the next one", 1, "U3", 2},
           Case{"lower-case entries match upper-case text", 2, "U3", 3},
           Case{"the search wraps to the start", 3, "u1", 0},
           Case{"blanks are part of the text", 0, "U3   ", 2},
           Case{"a past-the-end start searches from the first", 9, "U1", 0},
       }) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(box.findString(c.after, c.prefix), c.found);
  }
  // Entry 2 is selected first, so the test can see that a failed selectString leaves both the
  // selection and the edit text on it.
  box.setCurrentSelection(2);
  EXPECT_EQ(box.selectString(0, "X"), -1);
  EXPECT_EQ(box.currentSelection(), 2) << "nothing found: the selection stays";
  EXPECT_EQ(box.editText(), "U3    IC");
}

TEST(ComboBoxModel, SortedBoxesKeepCaseFreeOrderAndEqualsInArrivalOrder) {
  ComboBoxModel one(true);
  ComboBoxModel bulk(true);
  const std::vector<std::string> nets = {" VCC", " +VCC", " gnd", " GND", " VCC_3V3", " A"};
  for (const std::string& n : nets) one.addString(n);
  bulk.addStrings(nets);
  // " gnd" comes before " GND" only because it arrived first; '+' sorts before letters, and " VCC"
  // before " VCC_3V3" as its shorter prefix.
  EXPECT_EQ(one.entries(),
            (std::vector<std::string>{" +VCC", " A", " gnd", " GND", " VCC", " VCC_3V3"}));
  EXPECT_EQ(bulk.entries(), one.entries()) << "adding many at once is adding one by one";

  // The zoom box is not sorted, so each entry stays where it is put.
  ComboBoxModel zoom;
  for (const char* e : {"Wind", " 50%", "100%"}) zoom.addString(e);
  zoom.setCurrentSelection(2);
  // Inserting at 1 moves entries 1 and up one place on, so the selected "100%" goes from 2 to 3.
  zoom.insertString(1, " 25%");
  EXPECT_EQ(zoom.currentSelection(), 3) << "the selected entry moves with the insertion";
  EXPECT_EQ(zoom.entry(1), " 25%");
  // With four entries, an index of 99 appends and returns the new last index, 4.
  EXPECT_EQ(zoom.insertString(99, "800%"), 4) << "past the end: at the end";
}

TEST(PinLines, ThePinIsReadUpToItsBlankSoWidePinsKeepTheirNet) {
  struct Case {
    const char* why;
    const char* line;
    int pin;
    const char* net;
  };
  // In "U3   .1000 VCC_3V3" the pin touches the dot with no blank before it; reading digits up to
  // the next blank gives pin 1000 and leaves "VCC_3V3" whole as the net.
  for (const Case& c : {
           Case{"three columns", "U1   .  5 NET5", 5, "NET5"},
           Case{"a net name with blanks", "U1   . 12 A B", 12, "A B"},
           Case{"four columns: pin 1000", "U3   .1000 VCC_3V3", 1000, "VCC_3V3"},
           Case{"five columns", "U3   .32000 X", 32000, "X"},
           Case{"no net name", "U1   .  7", 7, ""},
       }) {
    SCOPED_TRACE(c.why);
    const PinLine p = parsePinLine(c.line);
    // The reference is the line's first five characters, blanks included.
    EXPECT_EQ(p.ref, std::string(c.line).substr(0, 5));
    EXPECT_EQ(p.pin, c.pin);
    EXPECT_EQ(p.net, c.net);
  }
}

// Scroll and repaint notices do nothing here, which is enough to build a CardView without a
// screen.
struct NullWindow : ViewWindow {
  void scrollStateChanged() override {}
  void repaint() override {}
};

TEST(SearchToolbar, ANetOfMoreThan3000ComponentsListsTheFirst3000) {
  CardDocument doc;
  NullWindow window;
  CardView view(doc, window, nullptr);
  SearchToolbar toolbar(doc, view);
  doc.card.netNames = {"BIG"};
  // Two more components than the box may list, so the cap is passed by exactly two.
  constexpr int kParts = kMaxNetComponents + 2;
  for (int i = 0; i < kParts; ++i) {
    const std::string name = padName("C" + std::to_string(i), 5);
    PartsListEntry e;
    e.refDes = name;
    doc.card.listEntries.push_back(e);
    Device d;
    d.name = name;
    doc.card.devices.push_back(d);
  }
  // Pads in reverse list order, each device twice: the list comes out in parts list order, once
  // per component, and the collection stops at its capacity.
  for (int i = kParts - 1; i >= 0; --i) {
    for (int k = 0; k < 2; ++k) {
      Pad pad;
      // Net 0 is "BIG"; each device gets two pads on it.
      pad.device = static_cast<int16_t>(i);
      pad.net = 0;
      doc.card.pads.push_back(pad);
    }
  }
  toolbar.fillNetComponents(0);
  ASSERT_EQ(toolbar.componentBox().count(), kMaxNetComponents);
  // The pads are met from the last device down, so the cap is reached before devices 1 and 0 are
  // seen; the kept components are then listed in parts list order, from component 2 to kParts - 1.
  EXPECT_EQ(toolbar.componentBox().entry(0), doc.card.componentText(2));
  EXPECT_EQ(toolbar.componentBox().entry(kMaxNetComponents - 1),
            doc.card.componentText(kParts - 1));
}

// U1 on the back with pins 1 and 2, and a parts list line Q9 that no device has.
struct TinyCard : ::testing::Test {
  CardDocument doc;
  NullWindow window;
  // The view and toolbar hold doc and window, so they are declared after them and built in that
  // order.
  CardView view{doc, window, nullptr};
  SearchToolbar toolbar{doc, view};

  void SetUp() override {
    doc.card.name = "TINY";
    doc.card.imageRect = CardRect{0, 0, 1000, 800};
    doc.card.netNames = {"A", "B"};
    for (const char* ref : {"U1   ", "Q9   "}) {
      PartsListEntry e;
      e.refDes = ref;
      doc.card.listEntries.push_back(e);
    }
    Device u1;
    u1.name = "U1   ";
    u1.x = 600;
    u1.y = 300;
    // Layer 2 is the back here: choosing U1 turns the view to showFront 0.
    u1.layer = 2;
    doc.card.devices.push_back(u1);
    for (int16_t pin : {1, 2}) {
      Pad pad;
      pad.device = 0;
      pad.pin = pin;
      // Pin 1 is on net A and pin 2 on net B; their pads lie at x 700 and 800.
      pad.net = static_cast<int16_t>(pin - 1);
      pad.x = static_cast<int16_t>(600 + pin * 100);
      pad.y = 300;
      doc.card.pads.push_back(pad);
    }
    // The box entries follow the parts list, so entry 0 is U1 and entry 1 is Q9.
    toolbar.refillComponentList({doc.card.componentText(0), doc.card.componentText(1)});
    // The centring numbers below rely on a 200 x 100 client, set both through sizeChanged and on
    // the geometry directly.
    view.sizeChanged(200, 100);
    view.geometry().clientWidth = 200;
    view.geometry().clientHeight = 100;
  }
  // Selects an entry and runs the toolbar's own choose step, as a pick in the box would.
  void choose(int entry) {
    toolbar.componentBox().setCurrentSelection(entry);
    toolbar.chooseComponent();
  }
};

TEST_F(TinyCard, ALineWhoseReferenceNoDeviceHasUsesNoDevice) {
  choose(0);
  EXPECT_EQ(doc.selection.foundIndex, 0);
  EXPECT_EQ(toolbar.netBox().count(), 2);
  EXPECT_EQ(view.geometry().showFront, 0) << "turned to U1's side";
  // The view is put on the front so that choosing Q9 can be seen not to turn it.
  view.geometry().showFront = 1;
  choose(1);
  EXPECT_EQ(doc.selection.foundName, "Q9   ");
  EXPECT_EQ(doc.selection.foundIndex, -1) << "not U1's index under Q9's name";
  EXPECT_EQ(toolbar.netBox().count(), 0) << "no pins of U1, nor of pads without a device";
  EXPECT_EQ(view.geometry().showFront, 1) << "the view is not turned";
  EXPECT_EQ(toolbar.currentPartKey(), "Q9   ");
}

TEST_F(TinyCard, APinTheDeviceLacksCentresOnTheDeviceItself) {
  ViewGeometry& g = view.geometry();
  // At 100% the expected scroll is the mirrored x less half the client width: pin 1 gives 1000 -
  // 700 - 100 = 200, the device alone 1000 - 600 - 100 = 300.
  g.zoomPercent = 100;
  g.applyZoom();
  struct Case {
    const char* why;
    int32_t pin;
    int scrollX;
  };
  // The back image is mirrored: image x = 1000 - x; the client is 200 x 100.
  for (const Case& c : {Case{"pin 1 at x 700", 1, 1000 - 700 - 100},
                        Case{"no pin 7: the device at x 600", 7, 1000 - 600 - 100},
                        Case{"no pin chosen: the device", -1, 1000 - 600 - 100}}) {
    SCOPED_TRACE(c.why);
    // Each case starts from U1 found, so only the pin differs.
    doc.selection.foundIndex = 0;
    doc.selection.foundPin = c.pin;
    toolbar.centreOnFound("U1   ");
    EXPECT_EQ(view.scrollX(), c.scrollX);
    // The same row in every case: image height 800, less the device's y 300, less half the client
    // height 50, which is 450.
    EXPECT_EQ(view.scrollY(), 800 - 300 - 50);
  }
}

TEST(ContextMenu, AKeyboardRequestOpensFivePixelsInsideTheClientArea) {
  // The point (-1, -1) is the keyboard request and opens at the client origin (200, 100) moved 5
  // each way; any other point is used as given.
  EXPECT_EQ(contextMenuPoint({-1, -1}, {200, 100}), (ScreenPoint{205, 105}));
  EXPECT_EQ(contextMenuPoint({300, 400}, {200, 100}), (ScreenPoint{300, 400}));
}

// The demo card in a view of 640 x 480 with the toolbar, pointer and commands around it.
struct Window : ViewWindow, Clipboard {
  CardDocument doc;
  testing::CountingFeedback feedback;
  // Members are built in declaration order, so doc and feedback exist before the view, and the
  // view and toolbar before the pointer and commands that hold them.
  CardView view{doc, *this, &feedback};
  SearchToolbar toolbar{doc, view};
  StatusPanes panes;
  ViewPointer pointer{doc, view, toolbar, &feedback, &panes};
  // The platform gets this window and the status panes; its other slots are null.
  ViewCommands commands{doc, view, toolbar,
                        ViewPlatform{this, nullptr, nullptr, nullptr, nullptr, &panes}};
  // Counts setImage calls, so a test can see whether a copy command reached the clipboard.
  int clipboardImages = 0;

  // The sample card opened as the program opens a card.
  void openSample(const testing::TempFolder& folder) {
    testing::openSampleCard(doc, folder, nullptr, view.isVisible());
    // The component box gets one line per parts list entry, in list order.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < doc.card.listEntries.size(); ++i) {
      lines.push_back(doc.card.componentText(static_cast<int>(i)));
    }
    toolbar.refillComponentList(lines);
    view.update();
  }
  void scrollStateChanged() override {}
  void repaint() override {}
  // Each image is counted and reported as taken; none is kept.
  bool setImage(const ClipboardImage&) override {
    ++clipboardImages;
    return true;
  }
};

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size is set first, so the card is opened into a view of its final size.
    w.view.sizeChanged(640, 480);
    w.openSample(folder);
  }
  testing::TempFolder folder;
  Window w;
};

TEST_F(PointerTest, TheRubberBandIsDrawnInExclusiveOrAndLeavesNoTrace) {
  Surface before;
  // This picture is the reference both for the inverted inside of the band and for the untouched
  // pixels outside it.
  ASSERT_TRUE(w.view.draw(before));
  w.pointer.leftButtonDown(100, 100);
  // The band runs from the press at (100, 100) to the latest point (160, 150); (165, 125) lies
  // right of it.
  w.pointer.pointerMove(130, 120);
  w.pointer.pointerMove(160, 150);
  const Surface& during = w.view.screen();
  EXPECT_EQ(testing::at(during, 130, 125), testing::inverted(testing::at(before, 130, 125)))
      << "the white brush inverts the band's inside";
  EXPECT_EQ(testing::at(during, 145, 140), testing::inverted(testing::at(before, 145, 140)));
  EXPECT_EQ(testing::at(during, 165, 125), testing::at(before, 165, 125)) << "outside the band";
  int changedOnBorder = 0;
  // Along the top edge, y 100, over the band's 60 columns a solid border would change all 60
  // pixels; a dashed one changes some but fewer.
  for (int x = 100; x < 160; ++x) {
    changedOnBorder += testing::at(during, x, 100) != testing::at(before, x, 100) ? 1 : 0;
  }
  EXPECT_GT(changedOnBorder, 0);
  EXPECT_LT(changedOnBorder, 60) << "the border is dashed";
  w.pointer.leftButtonUp(105, 105);  // a click: the band is erased before the colour is read
  EXPECT_FALSE(w.pointer.captured());
  const Surface& after = w.view.screen();
  Surface fresh;
  ASSERT_TRUE(w.view.draw(fresh));
  // The screen after the click must match a fresh drawing of the same view, row by row.
  for (int y = 0; y < 480; ++y) {
    ASSERT_TRUE(std::equal(after.row(y), after.row(y) + 640, fresh.row(y))) << "row " << y;
  }

  // The picture drawn anew in the middle of a drag has lost the band: the next step does not
  // erase it once more, which would leave a ghost.
  w.pointer.leftButtonDown(100, 100);
  w.pointer.pointerMove(160, 150);
  // repaint draws the picture anew, so the band is gone from the screen while the drag still holds
  // it.
  w.view.repaint();
  w.pointer.pointerMove(170, 160);
  w.pointer.leftButtonUp(105, 105);
  const Surface& last = w.view.screen();
  for (int y = 0; y < 480; ++y) {
    ASSERT_TRUE(std::equal(last.row(y), last.row(y) + 640, fresh.row(y))) << "row " << y;
  }
}

TEST_F(PointerTest, ThePickRunsWithoutScrollingAndUnderTheWaitPointer) {
  // Set before the pick, so the test can check that it is set again afterwards.
  w.doc.selection.scrollToFound = true;
  // The waits so far; the pick must add at least one and leave none open.
  const int waits = w.feedback.waits;
  w.pointer.leftButtonDown(5, 5);
  w.pointer.leftButtonUp(5, 5);
  EXPECT_GT(w.feedback.waits, waits);
  EXPECT_FALSE(w.feedback.waiting);
  EXPECT_TRUE(w.doc.selection.scrollToFound) << "set again once the pick is done";
}

TEST_F(PointerTest, UpdateRulesOfTheCommandTable) {
  struct Case {
    const char* why;
    int id;
    bool enabled;
    bool checked;
  };
  // Reads the enabled and checked state of each command id and compares both.
  const auto check = [this](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.why);
      const CommandState s = w.commands.commandState(c.id);
      EXPECT_EQ(s.enabled, c.enabled);
      EXPECT_EQ(s.checked, c.checked);
    }
  };
  check({
      {"fit mode: 130 unchecked", command::kApplyZoom, true, false},
      {"front: Up Side Down unchecked", command::kUpSideDown, true, false},
      {"single markup", command::kMarkupMultiNet, true, false},
      {"no part chosen: no PDF", command::kViewPdf, false, false},
      {"Link PDF File always", command::kLinkPdf, true, false},
  });
  // After these three commands the checks turn over: zoomed, back side, multi markup.
  w.commands.runCommand(command::kZoomIn);
  w.commands.runCommand(command::kUpSideDown);
  w.commands.runCommand(command::kMarkupMultiNet);
  // A PDF path on the selection is what enables View PDF.
  w.doc.selection.currentPdf = "/parts/lm317.pdf";
  check({
      {"zoomed: 130 checked", command::kApplyZoom, true, true},
      {"back: Up Side Down checked", command::kUpSideDown, true, true},
      {"multi markup checked", command::kMarkupMultiNet, true, true},
      {"a part with a link", command::kViewPdf, true, false},
  });
  EXPECT_EQ(w.view.geometry().zoomPercent, 50);

  // An empty card name counts as no card loaded.
  w.doc.card.name.clear();  // no card loaded
  check({
      {"zoom needs a card", command::kZoomIn, false, false},
      {"Window Size needs a card", command::kWindowSize, false, false},
      {"Up Side Down needs a card, its check follows the side", command::kUpSideDown, false, true},
      {"markup needs a card", command::kMarkupMultiNet, false, true},
      {"Copy is always enabled", command::kCopy, true, false},
      {"so is Copy Mono. Image", command::kCopyMono, true, false},
  });
  // Copy and Copy Mono stay enabled without a card, yet setImage must not be called.
  const int images = w.clipboardImages;
  w.commands.runCommand(command::kCopy);
  w.commands.runCommand(command::kCopyMono);
  EXPECT_EQ(w.clipboardImages, images) << "without a card nothing goes on the clipboard";
  // Zoom In is disabled now, so running it must leave the scale as it was.
  const double scale = w.view.geometry().viewScale;
  w.commands.runCommand(command::kZoomIn);
  EXPECT_EQ(w.view.geometry().viewScale, scale) << "a disabled command does nothing";
}

}  // namespace
}  // namespace dravon

namespace dravon {
namespace {

TEST(FileFilter, PairsBecomeToolkitEntries) {
  struct Case {
    const char* why;
    std::string_view filter;
    std::vector<std::string> entries;
  };
  // Each "description|patterns" pair becomes one entry; patterns split at ';' and each gains its
  // other case, so "*.lst;*.Q?X" gives "*.lst *.LST *.Q?X *.q?x", while an entry already in
  // toolkit form passes unchanged and an empty filter gives none.
  for (const Case& c : {
           Case{"Link PDF File's filter: either case, and *.* also names without a dot",
                kPdfFileFilter,
                {"PDF Files (*.PDF *.pdf)", "All Files (*)"}},
           Case{"two patterns of one description",
                "Cards|*.lst;*.Q?X||",
                {"Cards (*.lst *.LST *.Q?X *.q?x)"}},
           Case{"already one entry", "Dravon Files (*.lst)", {"Dravon Files (*.lst)"}},
           Case{"nothing", "", {}},
       }) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(fileFilterEntries(c.filter), c.entries);
  }
}

}  // namespace
}  // namespace dravon
