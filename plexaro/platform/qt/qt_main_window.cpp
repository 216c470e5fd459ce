#include "plexaro/platform/qt/qt_main_window.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>
#include <iostream>

#include "plexaro/platform/qt/qt_fault_list.h"
#include "plexaro/platform/qt/qt_keys.h"
#include "plexaro/platform/qt/qt_message_area.h"
#include "plexaro/platform/qt/qt_status_bar.h"
#include "plexaro/platform/qt/qt_text.h"
#include "plexaro/ui/main_form.h"

// The pictures are compiled into a static library, so the program has to ask for them.
static void initPictures() {
  Q_INIT_RESOURCE(plexaro);
}

namespace plexaro {

namespace {

constexpr std::string_view kUnknownError = "Unknown error";

int index(MenuItem item) {
  return static_cast<int>(item);
}

}  // namespace

QtMainWindow::QtMainWindow()
    : messages_(nullptr),
      board_(nullptr),
      status_(nullptr),
      faultList_(nullptr),
      dialogs_((initPictures(), this)) {
  setWindowIcon(QIcon(QStringLiteral(":/plexaro/icon128.png")));
  auto* central = new QWidget(this);
  central->setAutoFillBackground(true);
  QPalette black = central->palette();
  black.setColor(QPalette::Window, Qt::black);
  central->setPalette(black);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* top = new QWidget(central);
  top->setAutoFillBackground(true);
  QPalette face = top->palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  top->setPalette(face);
  messages_ = new QtMessageArea([this](QKeyEvent* event) { deliverKey(event); }, top);
  top->setFixedHeight(messages_->geometry().bottom() + 1 + kTopPanelMarginBelow);
  layout->addWidget(top);

  board_ = new QtBoardArea([this](const FormCall& call) { run(call); }, central);
  layout->addWidget(board_, 1);
  setCentralWidget(central);

  status_ = new QtStatusBar(this);
  setStatusBar(status_);
  createMenus();

  faultList_ = new QtFaultList(
      [this](int fault) { run([fault](MainForm& form) { form.chooseFault(fault); }); },
      [this](int fault, bool done) {
        run([fault, done](MainForm& form) { form.setFaultDone(fault, done); });
      },
      this);
  addDockWidget(Qt::RightDockWidgetArea, faultList_);
  reports_ =
      std::make_unique<QtReportHost>(*faultList_, this, [this] { board_->repaintFromTables(); });

  form_ = std::make_unique<MainForm>(
      FormPlatform{port_, *messages_, *status_, board_->surface(), dialogs_, *reports_});
  run([](MainForm& form) { form.start(); });
  resize(kNormalWidth, kNormalHeight);
  dialogs_.setClosedHandler([this] { board_->repaintFromTables(); });
  setAcceptDrops(true);
}

// One file among those dropped: the first local one.
static std::optional<QString> droppedFile(const QMimeData* data) {
  if (data == nullptr) return std::nullopt;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return std::nullopt;
}

// Takes a drag of a local file as a copy, whatever the source proposes: a move would let a file
// manager delete the user's board. Returns the file, or nothing for a drag the window refuses
// (no local file, or a source that does not allow a copy).
static std::optional<QString> takeAsCopy(QDropEvent* event) {
  if (!(event->possibleActions() & Qt::CopyAction)) return std::nullopt;
  std::optional<QString> file = droppedFile(event->mimeData());
  if (!file) return std::nullopt;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return file;
}

void QtMainWindow::dragEnterEvent(QDragEnterEvent* event) {
  takeAsCopy(event);
}

void QtMainWindow::dragMoveEvent(QDragMoveEvent* event) {
  takeAsCopy(event);
}

void QtMainWindow::dropEvent(QDropEvent* event) {
  const std::optional<QString> file = takeAsCopy(event);
  if (!file) return;
  run([path = toLocalPath(*file)](MainForm& form) { form.openDroppedFile(path); });
}

QtMainWindow::~QtMainWindow() = default;

void QtMainWindow::createMenus() {
  QMenu* file = menuBar()->addMenu(toQString(kFileMenuCaption));
  viewMenu_ = menuBar()->addMenu(toQString(kViewMenuCaption));
  actions_[index(MenuItem::ViewMenu)] = viewMenu_->menuAction();
  QMenu* help = nullptr;        // after the commands on the bar
  QAction* exitLine = nullptr;  // File items after Exit in the table go above its line
  for (const MenuEntry& entry : kMenuEntries) {
    QAction* action = nullptr;
    const QString caption = toQString(entry.caption);
    switch (entry.parent) {
      case MenuParent::File:
        if (exitLine != nullptr) {
          if (entry.separatorBefore) file->insertSeparator(exitLine);
          action = new QAction(caption, file);
          file->insertAction(exitLine, action);
          break;
        }
        if (entry.separatorBefore) exitLine = file->addSeparator();
        action = file->addAction(caption);
        break;
      case MenuParent::View:
        action = viewMenu_->addAction(caption);
        break;
      case MenuParent::Bar:
        action = menuBar()->addAction(caption);
        break;
      case MenuParent::Help:
        if (help == nullptr) help = menuBar()->addMenu(toQString(kHelpMenuCaption));
        action = help->addAction(caption);
        break;
    }
    const MenuItem item = entry.item;
    action->setCheckable(entry.checkable);
    connect(action, &QAction::triggered, this, [this, action, item] {
      // Qt flips a check mark by itself; only the form decides it.
      if (action->isCheckable()) action->setChecked(form_->menuChecked(item));
      run([item](MainForm& form) { form.clickMenu(item); });
    });
    actions_[index(item)] = action;
  }
}

QAction* QtMainWindow::action(MenuItem item) const {
  return actions_[index(item)];
}

void QtMainWindow::start(const std::optional<std::string>& boardPath,
                         const std::optional<std::string>& reportPath) {
  // Taking the screen's size first also maximizes where no window manager does it; the
  // normal state is put back to its own size when the window is restored.
  if (const QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
  showMaximized();
  messages_->setFocus();
  if (QWindow* window = windowHandle()) window->installEventFilter(this);
  if (!boardPath && !reportPath) return;
  // The board is fitted into the board area, so it opens once the window is on the screen
  // with its final size, as when the user opens it. Its path is made full, as the Open
  // dialog gives it.
  if (boardPath) {
    openWhenExposed_ =
        toLocalPath(QFileInfo(QString::fromStdString(*boardPath)).absoluteFilePath());
  }
  if (reportPath) {
    // The list takes its place before the board is fitted into what is left of the window.
    faultList_->show();
    reportWhenExposed_ =
        toLocalPath(QFileInfo(QString::fromStdString(*reportPath)).absoluteFilePath());
  }
}

QRect QtMainWindow::normalPlacement() const {
  const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  QRect outer(QPoint(), QSize(kNormalWidth, kNormalHeight).grownBy(frame));
  outer.moveCenter(available.center());
  return outer.marginsRemoved(frame);
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
  QWindow* window = windowHandle();
  if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
    board_->repaintFromTables();
    std::optional<std::string> board = std::exchange(openWhenExposed_, std::nullopt);
    std::optional<std::string> report = std::exchange(reportWhenExposed_, std::nullopt);
    if (board || report) {
      QTimer::singleShot(0, this, [this, board = std::move(board), report = std::move(report)] {
        if (board) run([&board](MainForm& form) { form.openFromCommandLine(*board, std::cerr); });
        if (!report) return;
        run([&report](MainForm& form) { form.openReport(*report); });
        // The list shown at start for it goes when the report could not be read.
        if (form_->tables().loaded && !form_->faultList().isOpen()) faultList_->hide();
      });
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void QtMainWindow::run(const FormCall& call) {
  if (!form_) return;  // events of the widgets' construction, before the form exists
  try {
    call(*form_);
  } catch (const std::exception& e) {
    dialogs_.showMessageBox(e.what());
  } catch (...) {
    dialogs_.showMessageBox(kUnknownError);
  }
  board_->update();
}

void QtMainWindow::deliverKey(QKeyEvent* event) {
  const std::optional<int> key = virtualKeyFor(event->key(), event->modifiers());
  if (!key) return;
  run([code = *key](MainForm& form) { form.onKeyDown(code); });
}

void QtMainWindow::keyPressEvent(QKeyEvent* event) {
  deliverKey(event);
  QMainWindow::keyPressEvent(event);
}

void QtMainWindow::changeEvent(QEvent* event) {
  // A drag whose window loses the pointer is over; the form still sees its end.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) board_->cancelDrag();
  if (event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Restored from maximized, the window would keep the screen's size it was given at start
    // (its title bar above the screen's edge): it gets its normal size, centred.
    if ((change->oldState() & Qt::WindowMaximized) &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
      QTimer::singleShot(0, this, [this] {
        if (windowState() == Qt::WindowNoState) setGeometry(normalPlacement());
      });
    }
  }
  QMainWindow::changeEvent(event);
}

void QtMainWindow::Port::setCaption(std::string_view caption) {
  window_.setWindowTitle(toQString(caption));
}

void QtMainWindow::Port::setMenuEnabled(MenuItem item, bool enabled) {
  if (QAction* action = window_.action(item)) action->setEnabled(enabled);
}

void QtMainWindow::Port::setMenuChecked(MenuItem item, bool checked) {
  if (QAction* action = window_.action(item)) action->setChecked(checked);
}

void QtMainWindow::Port::setCursor(CursorShape shape) {
  if (shape == CursorShape::Cross) {
    window_.setCursor(Qt::CrossCursor);
  } else {
    window_.unsetCursor();
  }
}

void QtMainWindow::Port::close() {
  window_.close();
}

}  // namespace plexaro
