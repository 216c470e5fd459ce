// The window logic without a window: the card view, the status panes, the recent file list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "dravon/render/view_picture.h"
#include "dravon/tests/render_test_support.h"
#include "dravon/ui/card_view.h"
#include "dravon/ui/recent_file_list.h"
#include "dravon/ui/status_panes.h"

namespace dravon {
namespace {

using testing::TempFolder;

// A host as thin as the real ones: a card that opens goes to the view, the window counts what it
// was asked to do.
struct ViewHost : ViewWindow {
  // The members are built in declaration order, so doc and feedback exist before view takes
  // references to them and to this host; moving view above them would hand it objects not yet
  // built.
  CardDocument doc;
  testing::CountingFeedback feedback;
  CardView view{doc, *this, &feedback};
  // These counters are read before and after a step: repaint() counts repaints, every
  // CardView::scrollTo counts a scroll change, and the view's fitSelected callback counts fit
  // selections.
  int repaints = 0;
  int scrollChanges = 0;
  int fitSelections = 0;

  ViewHost() {
    // CardView::update calls fitSelected only when it is set and the view is visible, so this
    // count stays 0 for a host without a client area.
    view.fitSelected = [this] { ++fitSelections; };
  }
  void scrollStateChanged() override { ++scrollChanges; }
  void repaint() override { ++repaints; }
};

class CardViewTest : public ::testing::Test {
 protected:
  void open() {
    // The view's visibility is read at the open, so a test must call sizeChanged first for side
    // images to be built; update() then fits the card and refreshes the composite.
    testing::openSampleCard(host.doc, folder, nullptr, view.isVisible());
    view.update();
  }
  TempFolder folder;
  ViewHost host;
  CardView& view = host.view;
  ViewGeometry& g = host.view.geometry();
};

TEST_F(CardViewTest, ANewCardIsFittedOnItsFrontSide) {
  view.sizeChanged(800, 600);
  open();
  EXPECT_EQ(g.showFront, 1);
  EXPECT_EQ(g.zoomPercent, 0);
  // Fit takes the larger ratio: 1020 / 800 = 1.275 beats 686 / 600 ≈ 1.143, so the width touches
  // the client and the height is 686 / 1.275 ≈ 538.
  EXPECT_DOUBLE_EQ(g.viewScale, 1.275) << "the demo card is 1020 x 686 at resolution 3";
  EXPECT_EQ(view.displayWidth(), 800);
  EXPECT_EQ(view.displayHeight(), 538);
  EXPECT_EQ(host.fitSelections, 1) << "the Zoom % box goes back to " << kFitZoomEntry;
  EXPECT_GT(host.repaints, 0);
  EXPECT_EQ(host.doc.images.compositeContent.side, 1)
      << "the composite was refreshed from the front";

  // Whatever the user did, the next card starts over in fit mode on the front.
  g.zoomPercent = 200;
  // Zooming to 200 %, scrolling and turning to the back give the reopen below every piece of view
  // state to undo.
  g.applyZoom();
  view.scrollTo(300, 200);
  g.upsideDown();
  ASSERT_EQ(g.showFront, 0);
  ASSERT_TRUE(openDocument(host.doc, folder.file("demo.lst"), {folder.folder()}, view.isVisible())
                  .opened());
  view.update();
  EXPECT_EQ(g.showFront, 1);
  EXPECT_EQ(g.zoomPercent, 0);
  EXPECT_EQ(view.displayWidth(), 800);
  EXPECT_EQ(view.scrollX(), 0) << "the fitted picture is no wider than the client area";
  EXPECT_EQ(host.doc.images.compositeContent.side, 1);
}

TEST_F(CardViewTest, SizeChangesRefitInFitModeAndOnlyReclampWhenZoomed) {
  view.sizeChanged(800, 600);
  open();
  // At 400 x 300, 1020 / 400 = 2.55 beats 686 / 300 ≈ 2.29, so the fit is 400 wide and 686 / 2.55
  // ≈ 269 high.
  view.sizeChanged(400, 300);
  EXPECT_EQ(g.fitWidth, 400);
  EXPECT_EQ(g.fitHeight, 269);
  EXPECT_EQ(view.displayWidth(), 400);
  EXPECT_EQ(view.displayHeight(), 269);

  g.zoomPercent = 200;
  g.applyZoom();
  // At 200 % the display is twice the image width: 2 x 1020 = 2040.
  ASSERT_EQ(view.displayWidth(), 2040);
  // Both coordinates are out of range: x is cut to 2040 - 400 = 1640 and y to 0.
  view.scrollTo(100000, -5);
  EXPECT_EQ(view.scrollX(), 2040 - 400) << "clamped as the scroll bars are";
  EXPECT_EQ(view.scrollY(), 0);
  const int scrollChanges = host.scrollChanges;
  // In zoom mode a wider client only clamps again: x falls from 1640 to 2040 - 1000 = 1040, and
  // sizeChanged does this through scrollTo, which reports to the host.
  view.sizeChanged(1000, 1000);
  EXPECT_EQ(g.fitWidth, 400) << "zoom mode keeps the fit of the last fit";
  EXPECT_EQ(view.displayWidth(), 2040);
  EXPECT_EQ(view.scrollX(), 2040 - 1000);
  EXPECT_GT(host.scrollChanges, scrollChanges) << "the scroll bars follow";
}

TEST_F(CardViewTest, AViewWithoutAClientAreaShowsAndBuildsNothing) {
  // A zero width makes isVisible false before the open, so no front image is built, update returns
  // at once and draw refuses.
  view.sizeChanged(0, 600);
  open();
  EXPECT_TRUE(host.doc.images.front.isEmpty());
  EXPECT_EQ(host.fitSelections, 0);
  Surface client;
  // draw returns false before it resets the surface, so the caller's surface is left as it was.
  EXPECT_FALSE(view.draw(client));
  EXPECT_TRUE(client.isEmpty());
}

TEST_F(CardViewTest, TheClientPictureIsTheStretchedComposite) {
  view.sizeChanged(640, 480);
  open();
  g.zoomPercent = 50;
  g.applyZoom();
  view.scrollTo(37, 11);
  Surface shown;
  ASSERT_TRUE(view.draw(shown));
  ASSERT_EQ(shown.width(), 640);
  ASSERT_EQ(shown.height(), 480);
  Surface expected(640, 480);
  // The reference picture is drawn straight from the composite with the view's own geometry and
  // clamped scroll, so draw must show exactly what drawViewPicture gives.
  drawViewPicture(expected, host.doc.images.composite, g, view.scrollX(), view.scrollY());
  for (int y = 0; y < 480; ++y) {
    ASSERT_TRUE(std::equal(shown.row(y), shown.row(y) + 640, expected.row(y))) << "row " << y;
  }
}

// The refresh's beep and wait cursor are the view's, and so is the current net the found item
// gives once it is drawn.
TEST_F(CardViewTest, ARefreshBeepsAndMakesTheFoundPinsNetCurrent) {
  view.sizeChanged(800, 600);
  open();
  const Card& card = host.doc.card;
  // This finds a pad on a device with a positive net, so the found pin has a net to make current.
  const auto pad = std::find_if(card.pads.begin(), card.pads.end(),
                                [](const Pad& p) { return p.device >= 0 && p.net > 0; });
  ASSERT_NE(pad, card.pads.end());
  Selection& selection = host.doc.selection;
  selection.foundName = card.devices[static_cast<std::size_t>(pad->device)].name;
  selection.foundIndex = pad->device;
  selection.foundPin = pad->pin;
  // The expected net is that of the first pad with the same device and pin, which can be an
  // earlier pad than the one found above.
  const auto first = std::find_if(card.pads.begin(), card.pads.end(), [&](const Pad& p) {
    return p.device == pad->device && p.pin == pad->pin;
  });
  const int beeps = host.feedback.beeps;
  // With images present the refresh draws, so it beeps once and the found pin's net becomes
  // current.
  view.refreshComposite();
  EXPECT_EQ(selection.currentNet, first->net);
  EXPECT_EQ(host.feedback.beeps, beeps + 1);
  EXPECT_FALSE(host.feedback.waiting);

  selection.foundPin = -1;
  // With the images released the refresh draws nothing: there is no beep, the current net stays,
  // and the wait cursor is still turned off.
  host.doc.images.release();
  view.refreshComposite();
  EXPECT_EQ(selection.currentNet, first->net) << "nothing drawn, nothing made current";
  EXPECT_EQ(host.feedback.beeps, beeps + 1) << "no beep without images";
  EXPECT_FALSE(host.feedback.waiting);
}

// What was found on a card goes with it; an open that does not get past the parts list keeps it.
TEST(OpenDocument, WhatWasFoundIsForgottenWithItsCard) {
  TempFolder cards;
  // x.lst gets a CAD fixture beside it and is expected to convert; y.lst gets none and is expected
  // to fail conversion.
  const std::string list = cards.write(
      "x.lst", testing::partsList({testing::partLine(' ', "U1", "3310-08", "IC", 124)}));
  cards.write("x.DCA", testing::CadFixture{}.text());
  const std::string other = cards.write(
      "y.lst", testing::partsList({testing::partLine(' ', "R1", "1001-47", "RES", 124)}, "B"));
  const std::vector<std::string> folders{cards.folder()};
  CardDocument doc;
  // select() fills every selection field, so each open below shows which fields it clears and
  // which it keeps.
  const auto select = [&doc] {
    doc.selection.foundName = "U1   ";
    doc.selection.foundIndex = 0;
    doc.selection.foundPin = 1;
    doc.selection.currentNet = 1;
    doc.selection.highlightLayer = 2;
    doc.selection.multiNetMarkup = true;
    doc.selection.markedNets = {{1}};
    doc.selection.currentPdf = "/a.pdf";
  };
  // The first open converts; the second open of the same list, after select(), must still open,
  // and openDocument then replaces the whole Selection.
  ASSERT_EQ(openDocument(doc, list, folders, true).status, OpenStatus::kConverted);
  select();
  ASSERT_TRUE(openDocument(doc, list, folders, true).opened());
  EXPECT_EQ(doc.selection.foundName, "");
  EXPECT_EQ(doc.selection.foundIndex, -1);
  EXPECT_EQ(doc.selection.highlightLayer, -1);
  EXPECT_FALSE(doc.selection.multiNetMarkup) << "a new card starts afresh";
  EXPECT_EQ(doc.selection.currentPdf, "");
  EXPECT_FALSE(doc.images.composite.isEmpty());
  EXPECT_EQ(doc.path, list);
  const std::string title = doc.title;
  EXPECT_EQ(title, cardTitle(doc.card, list));

  select();
  // A failed conversion releases the images and calls forgetCard. The checks below expect the
  // found, current, marked and PDF items cleared, the highlight layer and multi-net switch kept,
  // and path and title untouched.
  EXPECT_EQ(openDocument(doc, other, folders, true).status, OpenStatus::kConversionFailed);
  EXPECT_EQ(doc.selection.foundName, "");
  EXPECT_EQ(doc.selection.foundIndex, -1);
  EXPECT_EQ(doc.selection.foundPin, -1);
  EXPECT_EQ(doc.selection.currentNet, -1);
  EXPECT_TRUE(doc.selection.markedNets.empty());
  EXPECT_EQ(doc.selection.currentPdf, "");
  EXPECT_EQ(doc.selection.highlightLayer, 2) << "the view's switches stay";
  EXPECT_TRUE(doc.selection.multiNetMarkup);
  EXPECT_TRUE(doc.images.composite.isEmpty());
  EXPECT_FALSE(doc.pdfLinks.hasFile());
  EXPECT_EQ(doc.title, title) << "the caption still names the last card that opened";

  select();
  // An unreadable parts list returns before anything in the document is touched.
  EXPECT_EQ(openDocument(doc, cards.file("gone.lst"), folders, true).status,
            OpenStatus::kPartsListUnreadable);
  EXPECT_EQ(doc.selection.foundName, "U1   ") << "nothing was read, nothing is forgotten";
}

TEST(CardViewSize, ClientSidesUpToTheLargestScreen) {
  struct Case {
    const char* why;
    int w, h;
    bool accepted;
  };
  // The cases expect each side checked from 0 to kLargestClientSide and the area checked against
  // kLargestClientArea, 2^26 pixels. 16384 x 4096 is exactly that, two 8K screens give 15360 x
  // 4320 = 66,355,200, which is below it, and 8192 x 8193 is one row over.
  for (const Case& c : {
           Case{"no client area at all", 0, 0, true},
           Case{"the largest side on either side", kLargestClientSide, 4096, true},
           Case{"the other way round", 4096, kLargestClientSide, true},
           Case{"two 8K screens", 2 * 7680, 4320, true},
           Case{"the largest area", 8192, 8192, true},
           Case{"one row more than the largest area", 8192, 8193, false},
           // A picture of 1 GiB, copied twice by Ctrl+Insert, took a session above 2 GB.
           Case{"the largest on both sides", kLargestClientSide, kLargestClientSide, false},
           Case{"one pixel wider", kLargestClientSide + 1, 600, false},
           Case{"one pixel higher", 800, kLargestClientSide + 1, false},
           Case{"a negative width", -1, 600, false},
           Case{"a negative height", 800, -1, false},
       }) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(CardView::isClientSize(c.w, c.h), c.accepted);
  }
  // A window larger than that shows the largest area that can be had, as wide as the window.
  ViewHost host;
  host.view.sizeChanged(kLargestClientSide, kLargestClientSide);
  EXPECT_EQ(host.view.clientWidth(), kLargestClientSide);
  EXPECT_EQ(host.view.clientHeight(), 4096);
}

struct RecordingBar : StatusBar {
  std::vector<std::pair<int, std::string>> shown;
  // Every text that reaches the bar is recorded in order with its pane, so a test can tell which
  // calls were passed on.
  void setPaneText(int pane, std::string_view text) override { shown.emplace_back(pane, text); }
};

TEST(StatusPanes, StartTextsAreKeptAndEveryTextIsShown) {
  RecordingBar bar;
  StatusPanes panes(&bar);
  EXPECT_EQ(panes.texts()[0], kIdlePrompt);
  EXPECT_EQ(panes.texts()[1], kMousePointPane);
  EXPECT_EQ(panes.texts()[2], kCapsPane);
  EXPECT_EQ(panes.texts()[3], "");
  EXPECT_EQ(panes.texts()[4], "");
  // Only the status pane, index 1, is in range; the two calls past either end are expected to
  // change no text and reach no bar.
  panes.setPaneText(kStatusPane, "reading SHAPE data");
  panes.setPaneText(kStatusPaneCount, "past the last pane");
  panes.setPaneText(-1, "before the first");
  EXPECT_EQ(panes.texts()[1], "reading SHAPE data");
  EXPECT_EQ(bar.shown, (std::vector<std::pair<int, std::string>>{{1, "reading SHAPE data"}}));
}

// Settings in memory, by "section/name".
struct MemorySettings : SettingsStore {
  std::map<std::string, std::string> values;
  static std::string key(std::string_view s, std::string_view n) {
    return std::string(s) + "/" + std::string(n);
  }
  std::optional<int> readInt(std::string_view s, std::string_view n) override {
    const auto t = readText(s, n);
    // std::stoi throws on text that does not start with a number, so a stored value must be
    // numeric.
    return t ? std::optional<int>(std::stoi(*t)) : std::nullopt;
  }
  void writeInt(std::string_view s, std::string_view n, int v) override {
    values[key(s, n)] = std::to_string(v);
  }
  std::optional<std::string> readText(std::string_view s, std::string_view n) override {
    const auto at = values.find(key(s, n));
    return at == values.end() ? std::nullopt : std::optional<std::string>(at->second);
  }
  void writeText(std::string_view s, std::string_view n, std::string_view t) override {
    values[key(s, n)] = std::string(t);
  }
  void removeValue(std::string_view s, std::string_view n) override { values.erase(key(s, n)); }
};

TEST(RecentFileList, MostRecentFirstAtMostFour) {
  MemorySettings settings;
  // Slot 2 holds an empty path, so load keeps two of the three slots.
  settings.values = {{"Recent File List/File1", "/c/b.lst"},
                     {"Recent File List/File2", ""},
                     {"Recent File List/File3", "/c/a.lst"}};
  RecentFileList list;
  list.load(settings);
  EXPECT_EQ(list.paths(), (std::vector<std::string>{"/c/b.lst", "/c/a.lst"}))
      << "an empty slot is skipped";
  list.add("/c/a.lst");
  EXPECT_EQ(list.paths(), (std::vector<std::string>{"/c/a.lst", "/c/b.lst"}))
      << "a listed file moves to the top, once";
  // Three new paths go on a list of two: each goes to the top, and the list is cut to four, which
  // drops b.lst, the oldest.
  for (const char* path : {"/c/1.lst", "/c/2.lst", "/c/3.lst"}) list.add(path);
  EXPECT_EQ(list.paths(),
            (std::vector<std::string>{"/c/3.lst", "/c/2.lst", "/c/1.lst", "/c/a.lst"}));
  list.store(settings);
  EXPECT_EQ(settings.values.at("Recent File List/File4"), "/c/a.lst");

  RecentFileList shorter;
  shorter.add("/c/only.lst");
  // Storing a one-path list over four stored slots leaves only File1, because File2 to File4 are
  // removed from the settings.
  shorter.store(settings);
  EXPECT_EQ(settings.values,
            (std::map<std::string, std::string>{{"Recent File List/File1", "/c/only.lst"}}))
      << "slots left empty are removed";
}

}  // namespace
}  // namespace dravon
