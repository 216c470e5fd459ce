// Smoke tests of the real window, offscreen: the sample card shown pixel for pixel, a size change
// in fit mode, the splash swallowing its key, and settings shared with scripted sessions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "dravon/card/cad_export_reader.h"
#include "dravon/card/card_open.h"
#include "dravon/card/card_settings.h"
#include "dravon/platform/qt/card_view_widget.h"
#include "dravon/platform/qt/main_frame.h"
#include "dravon/platform/qt/qt_settings_store.h"
#include "dravon/platform/qt/qt_splash.h"
#include "dravon/platform/script/script_host.h"
#include "dravon/render/view_picture.h"
#include "dravon/tests/card_test_support.h"
#include "dravon/ui/view_pointer.h"

namespace dravon {
namespace {

using testing::TempFolder;

// One application for the whole test program, with settings and card folders of its own.
class QtWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static TempFolder home;
    static int argc = 1;
    static char name[] = "dravon_qt_window_tests";
    static char* argv[] = {name, nullptr};
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.file("config")));
    // Never destroyed: a static application would go after the Qt globals it needs.
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }

  void SetUp() override {
    for (const char* name : {"demo.lst", "demo.DCA"}) {
      std::filesystem::copy_file(std::string(DRAVON_SAMPLES_DIR) + "/" + name, cards.file(name));
    }
    setenv(kCardFoldersVariable.data(), cards.folder().c_str(), 1);
  }

  // Opens the sample card in the window: the first open converts it.
  static void openSample(MainFrame& frame, const std::string& list) {
    EXPECT_FALSE(frame.app().openFile(list).opened);
    ASSERT_TRUE(frame.app().openFile(list).opened);
  }

  static QImage shown(CardViewWidget* view) {
    const Surface& s = view->shownPicture();
    return QImage(s.bits(), s.width(), s.height(), s.bytesPerLine(), QImage::Format_RGB32).copy();
  }

  TempFolder cards;
  QtSettingsStore settings;
};

TEST_F(QtWindowTest, TheViewShowsTheCompositesPixels) {
  MainFrame frame(settings, nullptr);
  frame.resize(900, 700);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  openSample(frame, cards.file("demo.lst"));
  CardViewWidget* view = frame.view();
  QTRY_VERIFY(view->paintCount() > 0 && !view->shownPicture().isEmpty());
  QTest::qWait(50);

  // What the viewport shows is the picture the logic drew, and that is the fitted composite.
  CardView& logic = frame.app().view();
  EXPECT_EQ(view->shownPicture().width(), logic.clientWidth());
  Surface expected;
  ASSERT_TRUE(expected.reset(logic.clientWidth(), logic.clientHeight()));
  drawViewPicture(expected, frame.app().doc().images.composite, logic.geometry(), 0, 0);
  const QImage grabbed = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(grabbed.size(), QSize(logic.clientWidth(), logic.clientHeight()));
  int differing = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const QRgb p = grabbed.pixel(x, y);
      const Rgb e = *expected.pixel(x, y);
      differing += (qRed(p) != e.red || qGreen(p) != e.green || qBlue(p) != e.blue) ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(frame.windowTitle().toStdString(), frame.app().caption());
  EXPECT_EQ(frame.box(kZoomBoxId)->currentText().toStdString(), kFitZoomEntry);
  EXPECT_EQ(frame.pane(0)->text().toStdString(), kIdlePrompt);
}

TEST_F(QtWindowTest, ASizeChangeInFitModeRefits) {
  MainFrame frame(settings, nullptr);
  frame.resize(900, 700);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  openSample(frame, cards.file("demo.lst"));
  const ViewGeometry& g = frame.app().view().geometry();
  const int wideFit = g.fitWidth;
  frame.resize(500, 450);
  QTRY_VERIFY(frame.app().view().clientWidth() == frame.view()->viewport()->width());
  EXPECT_LT(g.fitWidth, wideFit);
  EXPECT_TRUE(g.fitWidth == g.clientWidth || g.fitHeight == g.clientHeight)
      << g.fitWidth << "x" << g.fitHeight << " in " << g.clientWidth << "x" << g.clientHeight;
  EXPECT_EQ(frame.app().view().displayWidth(), g.fitWidth);
  QTRY_COMPARE(frame.view()->shownPicture().width(), g.clientWidth);
}

// A file manager that proposes a move deletes its file once the drop is taken as one: the frame
// takes a dropped parts list as a copy only, and refuses a drop that can only be a move.
TEST_F(QtWindowTest, ADropIsTakenAsACopyWhateverTheSourceProposes) {
  MainFrame frame(settings, nullptr);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  const std::string list = cards.file("demo.lst");
  EXPECT_FALSE(frame.app().openFile(list).opened);  // the first open converts the card
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(list))});
  const QPoint at(frame.width() / 2, frame.height() / 2);
  const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;

  QDragEnterEvent enter(at, both, &data, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(enter.proposedAction(), Qt::MoveAction) << "Shift proposes a move";
  QApplication::sendEvent(&frame, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDragMoveEvent move(at, both, &data, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(&frame, &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_EQ(move.dropAction(), Qt::CopyAction);
  QDropEvent drop(at, both, &data, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(&frame, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(frame.app().doc().path, list) << "the dropped card is open";
  EXPECT_TRUE(std::filesystem::exists(list));

  QDragEnterEvent moveOnly(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&frame, &moveOnly);
  EXPECT_FALSE(moveOnly.isAccepted()) << "a drop that can only move the file is refused";
}

// The keys go to the view at start and after an open, not to the Component ID box whose list
// holds every part: PageDown scrolls and Ctrl+C copies the picture. Esc in a box gives them back.
TEST_F(QtWindowTest, TheKeysGoToTheViewAtStartAndAfterAnOpen) {
  MainFrame frame(settings, nullptr);
  frame.resize(900, 700);
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  CardViewWidget* view = frame.view();
  EXPECT_EQ(QApplication::focusWidget(), view) << "at start";

  QComboBox* component = frame.searchBox(SearchBox::kComponent);
  component->lineEdit()->setFocus();
  ASSERT_TRUE(component->lineEdit()->hasFocus());
  openSample(frame, cards.file("demo.lst"));
  EXPECT_EQ(QApplication::focusWidget(), view) << "after an open";

  frame.app().runCommand(command::kZoomIn);
  ASSERT_GT(frame.app().view().displayHeight(), frame.app().view().clientHeight());
  const int selected = frame.app().toolbar().componentBox().currentSelection();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
  EXPECT_GT(frame.app().view().scrollY(), 0) << "PageDown scrolls the view";
  EXPECT_EQ(frame.app().toolbar().componentBox().currentSelection(), selected)
      << "and picks no part";
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(),
            QSize(frame.app().view().clientWidth(), frame.app().view().clientHeight()))
      << "Ctrl+C copies the picture";

  QComboBox* net = frame.searchBox(SearchBox::kNet);
  net->lineEdit()->setFocus();
  ASSERT_TRUE(net->lineEdit()->hasFocus());
  QTest::keyClick(net->lineEdit(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), view) << "Esc in a box";
}

// A status text longer than its pane shows whole as the pane's tooltip; the reasons an open
// gives in pane 1 are short enough to read in it.
TEST_F(QtWindowTest, APaneTextTooLongForItsPaneIsItsTooltip) {
  MainFrame frame(settings, nullptr);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QLabel* pane = frame.pane(kStatusPane);
  const std::string longText(120, 'W');
  frame.setPaneText(kStatusPane, longText);
  EXPECT_EQ(pane->toolTip().toStdString(), longText);
  for (std::string_view reason : {kCardConverted, kCardNotConvertible, kCardCacheUnreadable,
                                  kCardConversionFailed, kCadEndsEarly, kCadTooLarge}) {
    frame.setPaneText(kStatusPane, reason);
    EXPECT_TRUE(pane->toolTip().isEmpty()) << reason << " is cut in the pane";
  }
  // Pane 0 stretches with the window: a text that fits a wide window is cut in a narrow one.
  QLabel* first = frame.pane(0);
  frame.resize(1200, 600);
  QTRY_VERIFY(first->width() > 400);
  const std::string middling(40, 'n');
  frame.setPaneText(0, middling);
  EXPECT_TRUE(first->toolTip().isEmpty());
  frame.resize(420, 600);
  QTRY_VERIFY(first->width() < 300);
  EXPECT_EQ(first->toolTip().toStdString(), middling);
  frame.resize(1200, 600);
  QTRY_VERIFY(first->width() > 400);
  EXPECT_TRUE(first->toolTip().isEmpty());
}

TEST_F(QtWindowTest, TheSplashClosesOnAKeyAndSwallowsIt) {
  QtSplashWindow window;
  Splash splash(window);
  window.setSplash(&splash);
  splash.enableSplash(true);
  SplashInputFilter filter(splash);
  qApp->installEventFilter(&filter);
  MainFrame frame(settings, &splash);
  window.setMainWindow(&frame);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  ASSERT_TRUE(splash.isShown());
  ASSERT_NE(window.window(), nullptr);
  EXPECT_EQ(window.window()->size(), QSize(kSplashWidth, kSplashHeight));

  QComboBox* box = frame.box(kComponentBoxId);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A);
  EXPECT_FALSE(splash.isShown());
  EXPECT_EQ(box->currentText(), "") << "the key that closed the splash did nothing else";
  QTest::keyClick(box, Qt::Key_B);
  EXPECT_EQ(box->currentText(), "b");

  // A shortcut is swallowed too: Ctrl+N while the splash is up leaves the title alone.
  Splash again(window);
  window.setSplash(&again);
  again.enableSplash(true);
  SplashInputFilter filter2(again);
  qApp->installEventFilter(&filter2);
  openSample(frame, cards.file("demo.lst"));
  again.showSplash();
  QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
  EXPECT_FALSE(again.isShown());
  EXPECT_NE(frame.app().doc().title, kUntitled);
  qApp->removeEventFilter(&filter);
  qApp->removeEventFilter(&filter2);
}

TEST_F(QtWindowTest, SettingsWrittenByAScriptAreReadByTheWindowAndBack) {
  const auto session = [this](const std::string& script) {
    std::FILE* out = std::tmpfile();
    {
      QtSettingsStore store;
      ScriptSession s(out, stderr, store);
      std::istringstream in(script);
      EXPECT_EQ(s.run(in), kScriptExitOk);
    }
    std::rewind(out);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    std::fclose(out);
    return text;
  };
  (void)session("command 32792\n");  // Resolution 9
  {
    MainFrame frame(settings, nullptr);
    EXPECT_EQ(frame.app().doc().card.resolution, 9);
    EXPECT_TRUE(frame.action(32792)->isChecked());
    frame.action(32789)->trigger();  // Resolution 1, from the menu
    EXPECT_TRUE(frame.action(32789)->isChecked());
    EXPECT_FALSE(frame.action(32792)->isChecked());
  }
  const std::string out = session("print commands\n");
  EXPECT_NE(out.find("command 32789 enabled checked\n"), std::string::npos) << out;
}

// The search toolbar, the pointer and printing through the real widgets.
class QtToolbarTest : public QtWindowTest {
 protected:
  void SetUp() override {
    QtWindowTest::SetUp();
    frame = std::make_unique<MainFrame>(settings, nullptr);
    frame->resize(900, 700);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    openSample(*frame, cards.file("demo.lst"));
  }
  std::unique_ptr<MainFrame> frame;
};

// Every button shows its own picture of the toolbar bitmap, whatever the desktop theme has, and
// a high-density screen shows it enlarged pixel for pixel.
TEST_F(QtToolbarTest, TheButtonsShowTheirPicturesFromTheToolbarBitmap) {
  const QImage bitmap(QString::fromUtf8(kToolbarBitmap.data(), kToolbarBitmap.size()));
  ASSERT_EQ(bitmap.size(), QSize(129, 15));
  ASSERT_LE(bitmap.colorCount(), 16) << "a 16-colour bitmap";
  struct Row {
    int command;
    int cell;  // the button's picture in the bitmap, in the order of the buttons
  };
  const Row rows[] = {
      {command::kOpen, 0},    {command::kCopy, 1},  {command::kUpSideDown, 2},
      {command::kPrint, 3},   {command::kAbout, 4}, {command::kMarkupMultiNet, 5},
      {command::kViewPdf, 6},
  };
  auto* bar = frame->findChild<QToolBar*>(QStringLiteral("searchToolBar"));
  ASSERT_NE(bar, nullptr);
  std::vector<QAction*> buttons;
  for (QAction* a : bar->actions()) {
    if (!a->isSeparator() && qobject_cast<QComboBox*>(bar->widgetForAction(a)) == nullptr) {
      buttons.push_back(a);
    }
  }
  ASSERT_EQ(buttons.size(), std::size(rows));
  std::vector<QImage> seen;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.command);
    ASSERT_EQ(buttons[i], frame->action(row.command)) << "the buttons in slot order";
    const QIcon icon = buttons[i]->icon();
    ASSERT_FALSE(icon.isNull());
    const QSize size(kToolbarButtonWidth, kToolbarButtonHeight);
    const QImage picture = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), size);
    const QImage enlarged = icon.pixmap(size, 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(enlarged.size(), size * 2);
    int drawn = 0;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        const QRgb source = bitmap.pixel(row.cell * kToolbarButtonWidth + x, y);
        const QRgb expected = source == kToolbarButtonFace ? qRgba(0, 0, 0, 0) : source;
        drawn += source != kToolbarButtonFace;
        ASSERT_EQ(picture.pixel(x, y), expected) << x << "," << y;
        for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
          ASSERT_EQ(enlarged.pixel(2 * x + d.x(), 2 * y + d.y()), expected) << x << "," << y;
        }
      }
    }
    EXPECT_GT(drawn, 40) << "a picture, not an empty cell";
    for (const QImage& other : seen) EXPECT_NE(picture, other) << "a picture of its own";
    seen.push_back(picture);
  }
}

TEST_F(QtToolbarTest, TypingInABoxAndEnterFillsItsList) {
  QComboBox* component = frame->searchBox(SearchBox::kComponent);
  component->lineEdit()->setFocus();
  QTest::keyClicks(component->lineEdit(), "*");
  QTest::keyClick(component->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(frame->app().toolbar().activeBox(), SearchBox::kComponent);
  const ComboBoxModel& model = frame->app().toolbar().componentBox();
  ASSERT_GT(model.count(), 1);
  ASSERT_EQ(component->count(), model.count()) << "the box shows the model's list";
  for (int i = 0; i < model.count(); ++i) {
    ASSERT_EQ(component->itemText(i).toStdString(), model.entry(i)) << i;
  }
  EXPECT_EQ(component->currentIndex(), model.currentSelection());
}

TEST_F(QtToolbarTest, ChoosingAnEntryRunsTheChoice) {
  QComboBox* zoom = frame->searchBox(SearchBox::kZoom);
  zoom->setFocus();
  ASSERT_EQ(zoom->currentIndex(), 0);
  // Each arrow key chooses the next entry: " 50%", "100%", "200%".
  for (int i = 0; i < 3; ++i) QTest::keyClick(zoom, Qt::Key_Down);
  EXPECT_EQ(frame->app().view().geometry().zoomPercent, 200);
  EXPECT_EQ(zoom->currentText().toStdString(), "200%");
  EXPECT_TRUE(frame->action(command::kApplyZoom)->isChecked()) << "the states follow";
}

TEST_F(QtToolbarTest, AClickOnAPadPicksIt) {
  CardViewWidget* view = frame->view();
  const Surface& screen = view->shownPicture();
  int px = -1;
  int py = -1;
  for (int y = 0; y < screen.height() && px < 0; ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      if (kPadGrey.holds(*screen.pixel(x, y))) {
        px = x;
        py = y;
        break;
      }
    }
  }
  ASSERT_GE(px, 0) << "no pad grey on the fitted card";
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(px, py));
  const CardDocument& doc = frame->app().doc();
  EXPECT_GE(doc.selection.foundIndex, 0);
  EXPECT_GE(doc.selection.currentNet, 0);
  EXPECT_EQ(frame->searchBox(SearchBox::kNet)->count(), frame->app().toolbar().netBox().count())
      << "the pin list is shown";
  EXPECT_GT(frame->searchBox(SearchBox::kNet)->count(), 0);
}

// Zoomed in, the scroll bars take part of the client area; Window Size then fits the card to the
// whole area, as the bars go: no bar, no scroll offset, so the picture a pick reads is not shifted.
TEST_F(QtToolbarTest, WindowSizeAfterAZoomRemovesTheScrollBars) {
  CardViewWidget* view = frame->view();
  // A client area of the card's own shape: the fitted picture fills it on both axes, so it
  // cannot fit beside either bar.
  const CardDocument& doc = frame->app().doc();
  const QSize start = view->maximumViewportSize();
  const int shapedHeight = static_cast<int>(int64_t{start.width()} * doc.card.imageRect.bottom /
                                            doc.card.imageRect.right);
  frame->resize(frame->width(), frame->height() + shapedHeight - start.height());
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->app().view().clientHeight() == shapedHeight; }));
  const QSize whole = view->maximumViewportSize();
  // A dragged rectangle in the middle of the fitted card.
  const QPoint from(whole.width() / 2 - 100, whole.height() / 2 - 80);
  const QPoint to = from + QPoint(200, 150);
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(view->viewport(), from + QPoint(100, 75));
  QTest::mouseMove(view->viewport(), to);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
  ASSERT_GT(frame->app().view().geometry().zoomPercent, 0);
  QComboBox* zoom = frame->searchBox(SearchBox::kZoom);
  EXPECT_EQ(zoom->currentText().toStdString(),
            zoomEntryText(frame->app().view().geometry().zoomPercent))
      << "the Zoom % box shows the zoom reached";
  EXPECT_EQ(zoom->count(), static_cast<int>(kZoomEntries.size())) << "without a new entry";
  // The bars are shown and take their room.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->viewport()->width() < whole.width(); }));
  ASSERT_GT(frame->app().view().scrollX(), 0);

  frame->app().runCommand(command::kWindowSize);
  const CardView& logic = frame->app().view();
  const ViewGeometry& g = logic.geometry();
  ASSERT_EQ(g.zoomPercent, 0);
  (void)QTest::qWaitFor([&] { return view->viewport()->size() == whole; }, 2000);
  EXPECT_EQ(view->viewport()->size(), whole);
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(logic.scrollX(), 0);
  EXPECT_EQ(logic.scrollY(), 0);
  EXPECT_EQ(logic.clientWidth(), whole.width());
  EXPECT_TRUE(g.fitWidth == whole.width() || g.fitHeight == whole.height())
      << g.fitWidth << "x" << g.fitHeight << " in " << whole.width() << "x" << whole.height();
}

// The pointer readout is shown whole in its pane, in the status bar's font, also far out on a
// card with large coordinates.
TEST_F(QtToolbarTest, TheReadoutFitsItsPane) {
  CardViewWidget* view = frame->view();
  QLabel* readout = frame->pane(kReadoutPane);
  const int room = readout->contentsRect().width() - 2 * readout->margin();
  QTest::mouseMove(view->viewport(), QPoint(view->viewport()->width() - 2, 1));
  ASSERT_TRUE(readout->text().startsWith(QStringLiteral("x=")));
  EXPECT_LE(readout->fontMetrics().horizontalAdvance(readout->text()), room)
      << readout->text().toStdString();
  EXPECT_LE(readout->fontMetrics().horizontalAdvance(QStringLiteral("x=-99999 y=-99999")), room);
}

// Shift+F10 asks for the context menu from the keyboard, as the Menu key does: it opens 5 pixels
// right of and below the client area's top-left corner.
TEST_F(QtToolbarTest, ShiftF10OpensTheContextMenuAtTheClientCorner) {
  CardViewWidget* view = frame->view();
  QMenu* menu = frame->contextMenu();
  ASSERT_NE(menu, nullptr);
  QPoint shownAt(-1, -1);
  QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
    QTimer::singleShot(0, menu, [&] {
      shownAt = menu->pos();
      menu->close();
    });
  });
  view->setFocus();
  QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
  const QPoint corner = view->viewport()->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(shownAt, corner + QPoint(kKeyboardMenuOffset, kKeyboardMenuOffset));
}

// A printer of a very high resolution gets the picture made at a whole fraction of it, so that
// the page picture stays of a bounded size; up to A4 at 600 dpi it is made at the printer's own.
TEST_F(QtWindowTest, ThePagePictureIsBoundedOnPrintersOfVeryHighResolution) {
  struct Case {
    const char* why;
    int dpi;
    int divisor;
  };
  for (const Case& c : {Case{"300 dpi", 300, 1}, Case{"600 dpi", 600, 1},
                        Case{"1200 dpi: half", 1200, 2}, Case{"2400 dpi: a third", 2400, 3}}) {
    SCOPED_TRACE(c.why);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(c.dpi);
    const QRect area = printer.pageLayout().paintRectPixels(c.dpi);
    EXPECT_EQ(pageDivisor(area.width(), area.height()), c.divisor);
  }
  struct Recording : PageSource {
    QSize asked;
    PrintPage page(int width, int height) override {
      asked = QSize(width, height);
      return {};
    }
  } source;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setResolution(1200);
  printer.setOutputFileName(QString::fromStdString(cards.file("page.pdf")));
  (void)QtPrinter::printPage(printer, source);
  const QRect area = printer.pageLayout().paintRectPixels(1200);
  EXPECT_EQ(source.asked, QSize(area.width() / 2, area.height() / 2));
}

// Prints through the real print path into a PDF file and renders the page back: the picture the
// view shows (here fitted to the window) fills the printable area's width or height with its
// aspect kept, from the area's corner, each of its pixels enlarged; the rest of the page is white.
TEST_F(QtToolbarTest, PrintingScalesThePictureShownToFillThePage) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  const ViewGeometry& g = frame->app().view().geometry();
  ASSERT_EQ(g.zoomPercent, 0);
  QTRY_VERIFY(!frame->view()->shownPicture().isEmpty());
  const Surface& shown = frame->view()->shownPicture();
  ASSERT_GE(shown.width(), g.fitWidth);
  ASSERT_GE(shown.height(), g.fitHeight);

  constexpr int kDpi = 150;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(kDpi);
  printer.setOutputFileName(QString::fromStdString(cards.file("page.pdf")));
  ASSERT_TRUE(QtPrinter::printPage(printer, frame->viewCommands()));
  const QRect paint = printer.pageLayout().paintRectPixels(kDpi);

  QProcess render;
  render.start(pdftoppm, {"-r", QString::number(kDpi), "-png", "-singlefile",
                          QString::fromStdString(cards.file("page.pdf")),
                          QString::fromStdString(cards.file("page"))});
  ASSERT_TRUE(render.waitForFinished(30000));
  const QImage page(QString::fromStdString(cards.file("page.png")));
  ASSERT_FALSE(page.isNull());

  const PageSize filled = fitOnPage(g.fitWidth, g.fitHeight, paint.width(), paint.height());
  EXPECT_TRUE(filled.width == paint.width() || filled.height == paint.height());
  ASSERT_GT(filled.width, g.fitWidth) << "the page is larger than the window: it is enlarged";
  const int w = std::min(filled.width, page.width() - paint.x());
  const int h = std::min(filled.height, page.height() - paint.y());
  int matching = 0;
  int compared = 0;
  for (int y = 0; y < h; y += 3) {
    for (int x = 0; x < w; x += 3) {
      const QRgb p = page.pixel(paint.x() + x, paint.y() + y);
      const Rgb c = *shown.pixel(static_cast<int>(int64_t{x} * g.fitWidth / filled.width),
                                 static_cast<int>(int64_t{y} * g.fitHeight / filled.height));
      ++compared;
      // The PDF keeps the picture compressed with loss: edges come back a little soft.
      matching += (std::abs(qRed(p) - c.red) <= 48 && std::abs(qGreen(p) - c.green) <= 48 &&
                   std::abs(qBlue(p) - c.blue) <= 48)
                      ? 1
                      : 0;
    }
  }
  EXPECT_GT(matching, compared * 97 / 100) << matching << " of " << compared;
  if (filled.height + 20 < paint.height()) {
    EXPECT_EQ(page.pixel(paint.x() + w / 2, paint.y() + filled.height + 10), qRgb(255, 255, 255))
        << "below the picture";
  }
}

}  // namespace
}  // namespace dravon
