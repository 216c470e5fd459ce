// Smoke tests of the real main window under the offscreen platform: the Qt layer must turn
// menus, keys and mouse events into the form's handlers and show what the form sets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "plexaro/board/board_file.h"
#include "plexaro/display/view_transform.h"
#include "plexaro/platform/qt/qt_fault_list.h"
#include "plexaro/platform/qt/qt_keys.h"
#include "plexaro/platform/qt/qt_main_window.h"
#include "plexaro/platform/qt/qt_message_area.h"
#include "plexaro/platform/qt/qt_status_bar.h"
#include "plexaro/tests/qt_test_application.h"
#include "plexaro/ui/main_form.h"

namespace plexaro {
namespace {

// Qt packs QRgb as 0xAARRGGBB, so this is opaque pure red; the outline check compares pixels to it
// exactly, and an anti-aliased or blended edge pixel does not count.
constexpr QRgb kOutlineRed = 0xffff0000;

// The demo board copied into a folder of the test's own, with a default size of 10 so that
// nails are large enough to hit, and the window shown at the screen's size.
class QtWindowTest : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary folder. A fatal ASSERT here stops the fixture, and gtest then
  // skips the test body.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    boardPath_ = folder_.filePath(QStringLiteral("demo.brd"));
    // TEST_SOURCE_DIR is a string macro pasted in front of the relative path. QFile::copy refuses
    // to overwrite, which is fine here because the folder starts empty.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_SOURCE_DIR "/../../samples/demo.brd"), boardPath_));
    // The size file shares the board's base name "demo" and sits in the same folder.
    QFile size(folder_.filePath(QStringLiteral("demo.con")));
    ASSERT_TRUE(size.open(QIODevice::WriteOnly));
    size.write("10");
    size.close();
  }

  // Starts the window with an optional board and an optional failure report, then waits until the
  // platform reports it exposed. An ASSERT failure here only returns from this helper.
  void show(const std::optional<std::string>& boardPath = std::nullopt,
            const std::optional<std::string>& reportPath = std::nullopt) {
    window_.start(boardPath, reportPath);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  // Shows the window only if a test has not already done so. The file dialog's answer is queued
  // before the action fires, so triggering does not block on a real dialog. The board must be
  // loaded by the time trigger() returns.
  void open() {
    if (!window_.isVisible()) show();
    window_.dialogs().answerNextFileDialog(boardPath_.toStdString());
    window_.action(MenuItem::OpenBoard)->trigger();
    ASSERT_TRUE(window_.form().tables().loaded);
  }

  // The board-area pixel of the first nail on the viewed side.
  QPoint firstNailPixel(int32_t* index) {
    // Reads the tables and view the form holds now.
    const BoardTables& t = window_.form().tables();
    // A copy of the view, so refreshing angles below leaves the window's own transform untouched.
    ViewTransform view = window_.form().view();
    refreshAngles(view);
    // Returns the first nail, in table order, whose side matches the viewed side, and writes its
    // index through the pointer.
    for (int32_t n = 0; n < t.nailCount; ++n) {
      if (t.nails[n].side != view.currentSide) continue;
      const Pixel p = mapPoint(view, ItemKind::Nail, t.nails[n].side, t.nails[n].x, t.nails[n].y);
      *index = n;
      return {p.x, p.y};
    }
    // The failure is non-fatal: the caller still gets QPoint(0, 0), and the index keeps whatever
    // value the caller put in it.
    ADD_FAILURE() << "the demo board has no nail on its viewed side";
    return {};
  }

  QWidget* board() { return window_.boardArea(); }

  // The board is fitted into the area as shown: its outline lies centred left to right.
  void expectOutlineCentred() {
    // The check reads the canvas image, not a screenshot, so it needs the canvas to match the
    // widget's size first.
    const QImage& image = window_.boardArea()->canvas().image();
    ASSERT_EQ(image.size(), board()->size());
    // Only the middle row is scanned. left is the first red pixel and right is the last. For width
    // 600, left 50 and right 549, the right margin is 600 - 1 - 549 = 50, which equals the left.
    const int row = image.height() / 2;
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, row) != kOutlineRed) continue;
      if (left < 0) left = x;
      right = x;
    }
    ASSERT_GE(left, 0) << "no outline across the middle of the board area";
    // A tolerance of 2 pixels allows for rounding when the board is fitted.
    EXPECT_NEAR(left, image.width() - 1 - right, 2);
  }

  // Declared before window_, so it is destroyed after the window, and the files are removed only
  // once the window is gone.
  QTemporaryDir folder_;
  QString boardPath_;
  QtMainWindow window_;
};

// A plain test with no fixture: the key mapping needs no window. virtualKeyFor returns an empty
// optional for keys that have no command code.
TEST(QtKeysTest, MapsQtKeysToTheVirtualKeyCodes) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<int> code;
    const char* why;
  };
  const Case cases[] = {
      {Qt::Key_U, Qt::NoModifier, 'U', "a letter is its capital"},
      {Qt::Key_U, Qt::ShiftModifier, 'U', "the shift state is not looked at"},
      {Qt::Key_W, Qt::ControlModifier, 'W', "nor the control state"},
      {Qt::Key_Plus, Qt::KeypadModifier, vk::kAdd, "+ on the numeric pad"},
      {Qt::Key_Minus, Qt::KeypadModifier, vk::kSubtract, "- on the numeric pad"},
      {Qt::Key_Plus, Qt::ShiftModifier, vk::kOemPlus, "shifted = on the main keyboard"},
      {Qt::Key_Equal, Qt::NoModifier, vk::kOemPlus, "= on the main keyboard"},
      {Qt::Key_Minus, Qt::NoModifier, vk::kOemMinus, "- on the main keyboard"},
      {Qt::Key_Underscore, Qt::ShiftModifier, vk::kOemMinus, "shifted - on the main keyboard"},
      {Qt::Key_Enter, Qt::KeypadModifier, vk::kReturn, "Enter on the numeric pad"},
      {Qt::Key_Return, Qt::NoModifier, vk::kReturn, "Return"},
      {Qt::Key_Escape, Qt::NoModifier, vk::kEscape, "Esc"},
      {Qt::Key_Space, Qt::NoModifier, vk::kSpace, "Space"},
      {Qt::Key_Home, Qt::NoModifier, vk::kHome, "Home"},
      {Qt::Key_Left, Qt::KeypadModifier, vk::kLeft, "an arrow on the pad is still the arrow"},
      {Qt::Key_Down, Qt::NoModifier, vk::kDown, "Down"},
      {Qt::Key_Delete, Qt::NoModifier, vk::kDelete, "Delete"},
      {Qt::Key_PageDown, Qt::NoModifier, vk::kNext, "Page Down: the next fault"},
      {Qt::Key_PageUp, Qt::NoModifier, vk::kPrior, "Page Up: the previous fault"},
      {Qt::Key_F1, Qt::NoModifier, std::nullopt, "a key without a code reaches no handler"},
      {Qt::Key_Shift, Qt::ShiftModifier, std::nullopt, "a modifier alone is no command"},
  };
  // SCOPED_TRACE adds each case's reason to any failure message, so a failing row can be told
  // apart in the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(virtualKeyFor(c.key, c.modifiers), c.code);
  }
}

// Each row gives an action's enabled state without a board and with one.
TEST_F(QtWindowTest, MenuStatesFollowTheLoadedBoard) {
  struct Case {
    MenuItem item;
    bool withoutBoard;
    bool withBoard;
  };
  const Case cases[] = {
      {MenuItem::OpenBoard, true, false},
      {MenuItem::CloseBoard, false, true},
      {MenuItem::Exit, true, true},
      {MenuItem::ViewMenu, false, true},
      {MenuItem::SearchOpen, false, true},
      {MenuItem::SearchShort, false, true},
      {MenuItem::SearchComponentPin, false, true},
      {MenuItem::SearchNet, false, true},
      {MenuItem::SearchDevice, false, true},
      {MenuItem::HelpContent, true, true},
      {MenuItem::About, true, true},
  };
  // Picks one column or the other from the loaded flag, and checks every row against it.
  const auto expectStates = [&](bool loaded) {
    for (const Case& c : cases) {
      SCOPED_TRACE(window_.action(c.item)->text().toStdString());
      EXPECT_EQ(window_.action(c.item)->isEnabled(), loaded ? c.withBoard : c.withoutBoard);
    }
  };
  show();
  EXPECT_EQ(window_.windowTitle().toStdString(), kMainCaption);
  // The check runs before any board, just after the window is shown.
  expectStates(false);

  open();
  expectStates(true);
  EXPECT_EQ(window_.windowTitle().toStdString(),
            std::string{kCaptionPrefix} + boardPath_.toStdString());
  // Loading also fits the board into the area, so its outline should lie centred.
  expectOutlineCentred();

  // Closing must restore every state and the plain caption.
  window_.action(MenuItem::CloseBoard)->trigger();
  expectStates(false);
  EXPECT_EQ(window_.windowTitle().toStdString(), kMainCaption);
}

TEST_F(QtWindowTest, BoardNamedAtStartOpensInTheShownWindow) {
  show(boardPath_.toStdString());
  // The board named at start may load after start() returns. This polls up to 50 times with a 10
  // ms wait, about half a second. qWait runs events meanwhile.
  for (int i = 0; i < 50 && !window_.form().tables().loaded; ++i) QTest::qWait(10);
  ASSERT_TRUE(window_.form().tables().loaded);
  EXPECT_FALSE(window_.action(MenuItem::OpenBoard)->isEnabled());
  expectOutlineCentred();
}

TEST_F(QtWindowTest, KeysReachTheFormFromTheMessageAreaAndTheWindow) {
  open();
  QAction* partNames = window_.action(MenuItem::ShowAllPartNames);
  // The key goes to the message area, which passes it on to the form's handler.
  QTest::keyClick(window_.messageArea(), Qt::Key_U);
  EXPECT_TRUE(partNames->isChecked());
  EXPECT_TRUE(window_.form().state().showAllPartNames);
  // Lower case on the window itself: the same key, and delivered once.
  QTest::keyClick(&window_, 'u');
  // If the window delivered the key twice, the toggle would flip twice and the item would stay
  // checked. Unchecked proves it arrived once.
  EXPECT_FALSE(partNames->isChecked());
  EXPECT_FALSE(window_.form().state().showAllPartNames);

  const int32_t level = window_.form().view().zoomLevel;
  // The keypad plus maps to the add code, which zooms in by exactly one level.
  QTest::keyClick(window_.messageArea(), Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(window_.form().view().zoomLevel, level + 1);
}

TEST_F(QtWindowTest, CheckMarksAreTheFormsAlone) {
  show();
  QAction* nailNumbers = window_.action(MenuItem::ShowAllNailNumbers);
  // Without a board the command does nothing, so Qt must not tick the item by itself.
  nailNumbers->trigger();
  // The item stays unchecked because the form changed no state. The check mark follows the form,
  // not Qt's own toggling.
  EXPECT_FALSE(nailNumbers->isChecked());
  open();
  // With a board the same command turns the flag on, and the mark follows it.
  nailNumbers->trigger();
  EXPECT_TRUE(nailNumbers->isChecked());
  EXPECT_TRUE(window_.form().state().showAllNailNumbers);
}

TEST_F(QtWindowTest, ClickOnTheBoardAsksThePoint) {
  open();
  int32_t nail = -1;
  // Clicks the centre pixel of the first visible nail, so the hit test picks that nail.
  const QPoint at = firstNailPixel(&nail);
  QTest::mouseClick(board(), Qt::LeftButton, Qt::NoModifier, at);
  const BoardTables& t = window_.form().tables();
  const NailEntry& entry = t.nails[nail];
  EXPECT_TRUE(entry.marked);
  // The expected text is built with the same format string. snprintf cuts it to
  // kMessageLineCapacity - 1 characters, as the panel line would be.
  char line[kMessageLineCapacity];
  std::snprintf(line, sizeof line, kAskNailFormat, static_cast<int>(entry.number),
                static_cast<int>(entry.net), std::string{netName(t, entry.net)}.c_str());
  EXPECT_EQ(window_.panels()->panelText(kPointerPanel).toStdString(), line);
}

TEST_F(QtWindowTest, DoubleClickAsksOnceThenZooms) {
  open();
  int32_t nail = -1;
  const QPoint at = firstNailPixel(&nail);
  const int32_t level = window_.form().view().zoomLevel;
  // Qt's order: press, release, double click, release. Only the first release is a click.
  QTest::mouseClick(board(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(board(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(board(), Qt::LeftButton, Qt::NoModifier, at);
  // The nail is marked from the first click's release.
  EXPECT_TRUE(window_.form().tables().nails[nail].marked);
  // The double click zooms exactly one level; the trailing release adds no second ask or zoom.
  EXPECT_EQ(window_.form().view().zoomLevel, level + 1);
}

TEST_F(QtWindowTest, PanShowsTheCrossUntilARightPressCancelsIt) {
  open();
  const int32_t level = window_.form().view().zoomLevel;
  // The A key arms picking a view centre. The window shows a cross cursor and puts the prompt in
  // the pointer panel.
  QTest::keyClick(window_.messageArea(), Qt::Key_A);
  EXPECT_EQ(window_.cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(window_.panels()->panelText(kPointerPanel).toStdString(), kSelectViewCenter);
  // A right press and release cancels the pick instead of choosing a centre. The cursor reverts to
  // the arrow and the zoom is unchanged.
  QTest::mousePress(board(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseRelease(board(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(window_.cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(window_.form().pointerState().pickingViewCentre);
  EXPECT_EQ(window_.form().view().zoomLevel, level);
}

TEST_F(QtWindowTest, DragAfterWZoomsToTheBandWithoutAClick) {
  open();
  const int32_t level = window_.form().view().zoomLevel;
  // The W key arms band zoom and puts the pointer into drag mode before any press.
  QTest::keyClick(window_.messageArea(), Qt::Key_W);
  EXPECT_TRUE(window_.form().boardPointer().dragMode());
  const QPoint middle(board()->width() / 2, board()->height() / 2);
  // The drag spans an 80 by 60 band around the middle. It runs from middle - (40, 30) to middle +
  // (40, 30).
  QTest::mousePress(board(), Qt::LeftButton, Qt::NoModifier, middle - QPoint(40, 30));
  QTest::mouseMove(board(), middle + QPoint(40, 30));
  QTest::mouseRelease(board(), Qt::LeftButton, Qt::NoModifier, middle + QPoint(40, 30));
  // The release both zooms in and disarms. The blank pointer panel shows no nail or point was
  // asked as a click would.
  EXPECT_FALSE(window_.form().pointerState().bandZoomArmed);
  EXPECT_FALSE(window_.form().boardPointer().dragMode());
  EXPECT_GT(window_.form().view().zoomLevel, level);
  EXPECT_EQ(window_.panels()->panelText(kPointerPanel).toStdString(), kBlankPanel);
}

TEST_F(QtWindowTest, AnExposeRedrawsTheBoardFromTheTablesAndOtherPaintsOnlyShowIt) {
  open();
  // Pending paints are flushed so the snapshot holds the board as drawn from the tables.
  QCoreApplication::processEvents();
  // copy() takes a detached image, so later fills on the canvas cannot change the reference.
  const QImage drawn = window_.boardArea()->canvas().image().copy();
  // Fills the whole canvas green, so any redraw from the tables is easy to tell apart.
  const auto scribble = [&] {
    Canvas& canvas = window_.boardArea()->canvas();
    canvas.setBrushColour(Rgb{0, 255, 0});
    canvas.fillRect({0, 0, board()->width(), board()->height()});
  };
  const auto screen = [&] { return window_.boardArea()->canvas().image(); };

  // A handler's own paint shows the canvas as the handler left it: a band stays, no redraw.
  scribble();
  // A handler run through the window ends with a paint of the canvas as it stands. The green fill
  // must survive it.
  window_.run([](MainForm&) {});
  QCoreApplication::processEvents();
  EXPECT_NE(screen(), drawn);

  // The window uncovered.
  QExposeEvent expose{QRegion(QRect(QPoint(), window_.size()))};
  // Sent to the platform window, not the widget, like an uncover from the windowing system.
  QCoreApplication::sendEvent(window_.windowHandle(), &expose);
  QCoreApplication::processEvents();
  EXPECT_EQ(screen(), drawn);

  // A dialog closed over the board area, where the platform keeps the old pixels.
  scribble();
  // The zero timer fires inside the About dialog's modal loop and closes it. trigger() below
  // returns only after that.
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  window_.action(MenuItem::About)->trigger();
  QCoreApplication::processEvents();
  // Closing the dialog must bring back the board drawn from the tables, not the green fill.
  EXPECT_EQ(screen(), drawn);
}

TEST_F(QtWindowTest, RestoredFromMaximizedTheWindowTakesItsNormalSizeCentred) {
  show();
  window_.showNormal();
  // Leaving maximized may take a few event rounds, so this polls for the normal size of 704 by
  // 436.
  for (int i = 0; i < 50 && window_.size() != QSize(704, 436); ++i) QTest::qWait(10);
  EXPECT_EQ(window_.size(), QSize(704, 436));
  const QRect available = window_.screen()->availableGeometry();
  // The frame's centre must match the available area's centre within one pixel on each axis.
  EXPECT_NEAR(window_.frameGeometry().center().x(), available.center().x(), 1);
  EXPECT_NEAR(window_.frameGeometry().center().y(), available.center().y(), 1);
  // The frame must not start above the available area, for example under a top panel.
  EXPECT_GE(window_.frameGeometry().top(), available.top());
}

TEST_F(QtWindowTest, TheWheelZoomsAboutThePointerOneStepPerNotch) {
  open();
  const ViewTransform before = window_.form().view();
  // A quarter of the way in, so zooming about the pointer differs from zooming about the centre.
  const QPoint at(board()->width() / 4, board()->height() / 4);
  const auto turn = [&](int delta) {
    // A vertical angle delta of 120 is one standard wheel notch; the event is built by hand and
    // sent straight to the board area.
    QWheelEvent wheel(QPointF(at), QPointF(board()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(board(), &wheel);
  };
  turn(120);
  EXPECT_EQ(window_.form().view().zoomLevel, before.zoomLevel + 1);
  // The form records the wheel's position as the pointer position it zooms about.
  EXPECT_EQ(window_.form().pointerState().at.x, at.x());
  EXPECT_EQ(window_.form().pointerState().at.y, at.y());
  // A fine wheel's parts add up to one notch.
  turn(-60);
  EXPECT_EQ(window_.form().view().zoomLevel, before.zoomLevel + 1);
  turn(-60);
  EXPECT_EQ(window_.form().view().zoomLevel, before.zoomLevel);
}

TEST_F(QtWindowTest, AFileDroppedOnTheWindowReplacesTheOpenBoard) {
  open();
  // Part names are switched on so the test can see that the new load resets them.
  window_.action(MenuItem::ShowAllPartNames)->trigger();
  const QString other = folder_.filePath(QStringLiteral("other.brd"));
  ASSERT_TRUE(QFile::copy(boardPath_, other));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(other)});
  // The drag events go to the window, so the point is mapped from board-area to window
  // coordinates.
  const QPoint at = board()->mapTo(&window_, QPoint(20, 20));
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window_, &enter);
  // A local file URL is accepted as a drop target on enter.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window_, &drop);
  ASSERT_TRUE(window_.form().tables().loaded);
  EXPECT_EQ(window_.windowTitle().toStdString(), std::string{kCaptionPrefix} + other.toStdString());
  // The flag set before the drop is cleared, so the old board was closed and its state not carried
  // over.
  EXPECT_FALSE(window_.action(MenuItem::ShowAllPartNames)->isChecked());
  // Closed first: the message area holds only the new load.
  EXPECT_EQ(window_.messageArea()->toPlainText(),
            QStringLiteral("Load file %1 .........\nOK.").arg(other));

  // Text that is no file is not taken.
  QMimeData text;
  // Text alone, with no URL, must be refused at enter.
  text.setText(QStringLiteral("U1"));
  QDragEnterEvent enterText(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window_, &enterText);
  EXPECT_FALSE(enterText.isAccepted());
}

TEST_F(QtWindowTest, ADropIsTakenAsACopyEvenWhenTheSourceProposesAMove) {
  show();
  const QString other = folder_.filePath(QStringLiteral("other.brd"));
  ASSERT_TRUE(QFile::copy(boardPath_, other));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(other)});
  const QPoint at = board()->mapTo(&window_, QPoint(20, 20));
  const Qt::DropActions copyOrMove = Qt::CopyAction | Qt::MoveAction;
  // A file manager that allows both proposes a move; the window answers with a copy.
  QDragEnterEvent enter(at, copyOrMove, &data, Qt::LeftButton, Qt::ShiftModifier);
  // Simulates the source proposing a move. The window must accept and change the action to copy at
  // each stage.
  enter.setDropAction(Qt::MoveAction);
  QCoreApplication::sendEvent(&window_, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  // The move events during the drag are checked the same way as enter and drop.
  QDragMoveEvent move(at, copyOrMove, &data, Qt::LeftButton, Qt::ShiftModifier);
  move.setDropAction(Qt::MoveAction);
  QCoreApplication::sendEvent(&window_, &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_EQ(move.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPointF(at), copyOrMove, &data, Qt::LeftButton, Qt::ShiftModifier);
  drop.setDropAction(Qt::MoveAction);
  QCoreApplication::sendEvent(&window_, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_TRUE(window_.form().tables().loaded);
  // The dropped file is still in the folder after the copy drop.
  EXPECT_TRUE(QFile::exists(other));

  // A source that allows only a move is refused, and its drop opens nothing.
  window_.action(MenuItem::CloseBoard)->trigger();
  QDragEnterEvent moveOnly(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window_, &moveOnly);
  // Only a move is allowed here, so the window has no copy to pick and refuses.
  EXPECT_FALSE(moveOnly.isAccepted());
  QDropEvent moveDrop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window_, &moveDrop);
  EXPECT_FALSE(moveDrop.isAccepted());
  EXPECT_FALSE(window_.form().tables().loaded);
}

TEST_F(QtWindowTest, TheMessageAreaShowsThreeLinesWithoutScrolling) {
  show();
  QtMessageArea* messages = window_.messageArea();
  // Three lines are the most the area shows without a scroll range.
  for (const char* line :
       {"Search $1 not found !", "Search $2 not found !", "Search $3 not found !"}) {
    messages->addMessageLine(line);
  }
  QCoreApplication::processEvents();
  // A scroll maximum of zero means all content fits in the visible area.
  EXPECT_EQ(messages->verticalScrollBar()->maximum(), 0) << "three lines fit";
  messages->addMessageLine("a fourth line");
  QCoreApplication::processEvents();
  EXPECT_GT(messages->verticalScrollBar()->maximum(), 0) << "a fourth scrolls";
  // The board area starts below it.
  EXPECT_GT(board()->mapTo(&window_, QPoint(0, 0)).y(),
            messages->mapTo(&window_, QPoint(0, messages->height())).y());
}

TEST_F(QtWindowTest, ABoardNamedAtStartThatCannotBeReadSaysSoOnStandardErrorToo) {
  const std::string missing = folder_.filePath(QStringLiteral("missing.brd")).toStdString();
  std::ostringstream errors;
  // std::cerr is pointed at a string stream; rdbuf returns the old buffer so it can be restored.
  std::streambuf* const saved = std::cerr.rdbuf(errors.rdbuf());
  show(missing);
  // Polls until something reaches standard error, up to about half a second.
  for (int i = 0; i < 50 && errors.str().empty(); ++i) QTest::qWait(10);
  // The stream is restored before the checks, so later output goes to the real standard error.
  std::cerr.rdbuf(saved);
  const std::string lines =
      "Can not open board file !!\n" + missing + ": No such file or directory\n";
  EXPECT_EQ(errors.str(), lines);
  // The message area's plain text has no trailing newline, so one is added to compare with the
  // same two lines.
  EXPECT_EQ(window_.messageArea()->toPlainText().toStdString() + "\n", lines);
}

}  // namespace
}  // namespace plexaro

namespace plexaro {
namespace {

// The failure report named at start beside the board: its list, a click that runs a fault, the
// done check box, the fault keys and the File menu's order.
TEST_F(QtWindowTest, AReportNamedAtStartListsItsFaultsBesideTheBoard) {
  // The report sits beside the board in the test folder.
  const QString report = folder_.filePath(QStringLiteral("demo.frp"));
  {
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("device U1\nwhat is this\nnet GND\n");
  }
  show(boardPath_.toStdString(), report.toStdString());
  // The list opens after start. This polls up to 100 times with a 10 ms wait, about one second.
  for (int i = 0; i < 100 && !window_.form().faultList().isOpen(); ++i) QTest::qWait(10);
  ASSERT_TRUE(window_.form().faultList().isOpen());
  QtFaultList* list = window_.faultList();
  ASSERT_TRUE(list->isVisible());
  QTreeWidget* tree = list->tree();
  // Rows keep file order: the device in row 0, the unreadable line in row 1, the net in row 2.
  ASSERT_EQ(tree->topLevelItemCount(), 3) << "two faults and the line not understood";
  EXPECT_EQ(tree->topLevelItem(1)->text(QtFaultList::kInputsColumn),
            QStringLiteral("line 2: unknown keyword what"));
  // Neither the list nor its tree may take focus, so key presses keep reaching the form.
  EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(tree->focusPolicy(), Qt::NoFocus) << "the board's keys keep working";

  // A click on fault 2's inputs runs its search; its done box writes the file beside.
  QTreeWidgetItem* net = list->faultItem(1);
  ASSERT_NE(net, nullptr);
  const QRect inputs = tree->visualItemRect(net);
  // The click lands 4 pixels into the inputs column, on the row's vertical centre, inside that
  // cell.
  QTest::mouseClick(
      tree->viewport(), Qt::LeftButton, {},
      QPoint(tree->header()->sectionPosition(QtFaultList::kInputsColumn) + 4, inputs.center().y()));
  // The click selects the fault and runs its search. The message area then shows the net's result.
  EXPECT_EQ(window_.form().faultList().current(), 1);
  EXPECT_EQ(tree->currentItem(), net);
  EXPECT_TRUE(window_.messageArea()->toPlainText().startsWith(QStringLiteral("Net #")));
  // Ticking the box changes the form's count and writes the .done file beside the report.
  net->setCheckState(QtFaultList::kDoneColumn, Qt::Checked);
  EXPECT_EQ(window_.form().faultList().doneCount(), 1);
  QFile done(report + QStringLiteral(".done"));
  ASSERT_TRUE(done.open(QIODevice::ReadOnly));
  // The 3 matches the line number of "net GND" in the report.
  EXPECT_TRUE(done.readAll().contains("3 net GND"));

  // Page Up from the message area goes back to fault 1, the device.
  QTest::keyClick(window_.messageArea(), Qt::Key_PageUp);
  EXPECT_EQ(window_.form().faultList().current(), 0);
  EXPECT_EQ(window_.messageArea()->toPlainText(), QStringLiteral("Device U1 ."));

  // The report's items stand above Exit in the File menu, the keys beside the fault steps.
  QStringList file;
  // Takes the first menu on the bar, as File, and writes separators as "-" so the order can be
  // compared in one string.
  for (QAction* action : window_.menuBar()->actions().front()->menu()->actions()) {
    file.append(action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  // A tab in an action's text separates the item name from its shortcut label.
  EXPECT_EQ(file.join(QLatin1Char('|')),
            QStringLiteral("Open|Close|-|Open Report...|Next Fault\tPgDown|Previous Fault\tPgUp|-|"
                           "Print Fault Sheet...|Export Fault Sheet...|-|Exit"));

  // Closing the board closes the list.
  window_.action(MenuItem::CloseBoard)->trigger();
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(window_.action(MenuItem::NextFault)->isEnabled());
}

}  // namespace
}  // namespace plexaro
