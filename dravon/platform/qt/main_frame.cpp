#include "dravon/platform/qt/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "dravon/platform/qt/card_view_widget.h"

// The pictures are linked into a static library, so they are registered by hand.
static void initDravonResources() {
  Q_INIT_RESOURCE(dravon);
}

namespace dravon {
namespace {

QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A menu caption up to its tab; the shortcut after the tab comes from the accelerator table.
QString menuText(std::string_view caption) {
  return qtext(caption.substr(0, caption.find('\t')));
}

const CommandPrompt* promptOf(int id) {
  for (const CommandPrompt& p : kCommandPrompts) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Button `cell` of the toolbar bitmap, its face transparent. High-density screens get it
// enlarged pixel for pixel, so it stays as crisp as the bitmap.
QIcon toolbarIcon(const QImage& bitmap, int cell) {
  QImage picture =
      bitmap.copy(cell * kToolbarButtonWidth, 0, kToolbarButtonWidth, kToolbarButtonHeight)
          .convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (row[x] == kToolbarButtonFace) row[x] = qRgba(0, 0, 0, 0);
    }
  }
  QIcon icon;
  for (int scale = 1; scale <= 4; ++scale) {
    QPixmap pixmap = QPixmap::fromImage(
        picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
  }
  return icon;
}

// A fixed-pitch font of kBoxFontWidth x kBoxFontHeight pixels.
QFont boxFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(kBoxFontHeight);
  const int advance = QFontMetrics(font).horizontalAdvance(QLatin1Char('M'));
  if (advance > 0 && advance != kBoxFontWidth) font.setStretch(kBoxFontWidth * 100 / advance);
  return font;
}

// The width a label has for its text: inside the frame and margins, less the indent a framed
// label keeps (half an "x" when none is set).
int textRoom(const QLabel& label) {
  int indent = label.indent();
  if (indent < 0)
    indent = label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance('x') / 2 : 0;
  return label.contentsRect().width() - 2 * label.margin() - indent;
}

// A text longer than its pane shows whole as the pane's tooltip.
void showCutTextAsTooltip(QLabel& label) {
  const bool cut = label.fontMetrics().horizontalAdvance(label.text()) > textRoom(label);
  label.setToolTip(cut ? label.text() : QString());
}

// A status pane: its tooltip follows its width too, since the stretching pane 0 narrows and
// widens with the window.
class PaneLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    showCutTextAsTooltip(*this);
  }
};

}  // namespace

MainFrame::MainFrame(SettingsStore& settings, Splash* splash) {
  initDravonResources();
  setWindowIcon(QIcon(":/dravon/icon128.png"));
  view_ = new CardViewWidget(this);
  setCentralWidget(view_);
  createStatusBar();
  app_ = std::make_unique<DravonApp>(settings,
                                     AppPlatform{*this, *this, *view_, *this, fileDialog_, this});
  viewCommands_ = std::make_unique<ViewCommands>(
      app_->doc(), app_->view(), app_->toolbar(),
      ViewPlatform{&clipboard_, &opener_, &fileDialog_, &printer_, this, this, &app_->panes()});
  app_->setViewCommands(viewCommands_.get());
  view_->attach(&app_->view(), &app_->pointer());
  view_->interacted = [this] { updateActions(); };
  // The keys go to the view at start and after every open, where PageDown and the arrows scroll
  // and Ctrl+C copies the picture; a box's list would otherwise take them.
  app_->viewFocusRequested = [this] { view_->setFocus(Qt::OtherFocusReason); };
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    panes_[i]->setText(qtext(app_->panes().texts()[i]));
  }
  createActions();
  createToolBar();
  setAcceptDrops(true);
  view_->setFocus(Qt::OtherFocusReason);
  updateActions();
  if (splash != nullptr) splash->showSplash();
}

MainFrame::~MainFrame() {
  // The application stores the settings while the view it draws into still exists.
  app_->setViewCommands(nullptr);
  viewCommands_.reset();
  app_.reset();
}

QAction* MainFrame::action(int id) const {
  const auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

QComboBox* MainFrame::box(int boxId) const {
  const auto found = boxes_.find(boxId);
  return found == boxes_.end() ? nullptr : found->second;
}

QAction* MainFrame::commandAction(int id, std::string_view caption) {
  if (QAction* existing = action(id)) return existing;
  auto* a = new QAction(menuText(caption), this);
  QList<QKeySequence> keys;
  for (const Accelerator& accelerator : kAccelerators) {
    if (accelerator.id == id) keys.push_back(QKeySequence(qtext(accelerator.key)));
  }
  a->setShortcuts(keys);
  a->setCheckable(isCheckableCommand(id));
  if (const CommandPrompt* p = promptOf(id)) {
    a->setStatusTip(qtext(p->prompt));
    if (!p->tooltip.empty()) a->setToolTip(qtext(p->tooltip));
  }
  connect(a, &QAction::triggered, this, [this, id] { app_->runCommand(id); });
  addAction(a);  // keys work wherever the focus is in the window
  actions_[id] = a;
  return a;
}

void MainFrame::addMenuItems(QMenu* menu, std::span<const MenuItem> items) {
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItem::Kind::kCommand:
        menu->addAction(commandAction(item.id, item.caption));
        break;
      case MenuItem::Kind::kSeparator:
        menu->addSeparator();
        break;
      case MenuItem::Kind::kSubmenu:
        break;
      case MenuItem::Kind::kRecentFiles:
        // The recent files are put in front of the item that follows them (updateRecentFiles).
        recentEnd_ = menu->addSeparator();
        recentEnd_->setVisible(false);
        break;
      case MenuItem::Kind::kLayers: {
        QMenu* layers = menu->addMenu(qtext(item.caption));
        for (std::size_t n = 0; n < command::kLayers.size(); ++n) {
          char caption[32];
          std::snprintf(caption, sizeof caption, kLayerCaptionFormat.data(),
                        static_cast<int>(n + 1));
          layers->addAction(commandAction(command::kLayers[n], caption));
        }
        break;
      }
      case MenuItem::Kind::kResolutions: {
        QMenu* resolutions = menu->addMenu(menuText(item.caption));
        for (const ResolutionCommand& r : kResolutionCommands) {
          resolutions->addAction(commandAction(r.id, std::to_string(r.resolution)));
        }
        break;
      }
    }
  }
}

void MainFrame::createActions() {
  for (const Menu& m : kMainMenu) {
    QMenu* menu = menuBar()->addMenu(menuText(m.caption));
    if (m.caption == kMainMenu.front().caption) fileMenu_ = menu;
    addMenuItems(menu, m.items);
    // The states are brought up to date whenever a menu opens.
    connect(menu, &QMenu::aboutToShow, this, &MainFrame::updateActions);
  }
  // The card view's context menu, with the same actions.
  contextMenu_ = new QMenu(this);
  addMenuItems(contextMenu_, kContextMenuItems);
  connect(contextMenu_, &QMenu::aboutToShow, this, &MainFrame::updateActions);
  view_->setContextMenu(contextMenu_);
  // Commands that only the toolbar or the keys send.
  for (const CommandPrompt& p : kCommandPrompts) {
    if (p.id != kComponentBoxId && p.id != kNetBoxId && p.id != kZoomBoxId) {
      (void)commandAction(p.id, p.tooltip);
    }
  }
}

void MainFrame::createToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Search"));
  bar->setObjectName(QStringLiteral("searchToolBar"));
  bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  bar->setIconSize(QSize(kToolbarButtonWidth, kToolbarButtonHeight));
  const QImage bitmap(qtext(kToolbarBitmap));
  int button = 0;
  const QFont font = boxFont();
  for (const ToolbarSlot& slot : kToolbarSlots) {
    switch (slot.kind) {
      case ToolbarSlot::Kind::kButton: {
        QAction* a = action(slot.id);
        a->setIcon(toolbarIcon(bitmap, button++));
        bar->addAction(a);
        break;
      }
      case ToolbarSlot::Kind::kSeparator:
        bar->addSeparator();
        break;
      case ToolbarSlot::Kind::kBox: {
        auto* box = new QComboBox(bar);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setFixedWidth(slot.width);
        box->setFont(font);
        if (const CommandPrompt* p = promptOf(slot.id)) {
          box->setStatusTip(qtext(p->prompt));
          box->setToolTip(qtext(p->tooltip));
        }
        boxes_[slot.id] = box;
        wireBox(box, slot.id == kComponentBoxId ? SearchBox::kComponent
                     : slot.id == kNetBoxId     ? SearchBox::kNet
                                                : SearchBox::kZoom);
        bar->addWidget(box);
        break;
      }
    }
  }
}

QComboBox* MainFrame::searchBox(SearchBox which) const {
  return searchBoxes_.at(static_cast<std::size_t>(which));
}

void MainFrame::wireBox(QComboBox* combo, SearchBox which) {
  searchBoxes_.at(static_cast<std::size_t>(which)) = combo;
  combo->setCompleter(nullptr);  // the searches choose the entry, not the box
  combo->setMaxVisibleItems(kBoxDropHeight / kBoxFontHeight);
  ComboBoxModel& model = app_->toolbar().box(which);
  model.changed = [this, which] { showBox(which); };
  showBox(which);
  combo->installEventFilter(this);
  combo->lineEdit()->installEventFilter(this);
  connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, which](const QString& text) {
    app_->toolbar().box(which).setEditText(text.toStdString());
  });
  connect(combo, &QComboBox::activated, this, [this, which](int index) {
    app_->toolbar().focusGained(which);
    app_->toolbar().box(which).setCurrentSelection(index);
    app_->toolbar().chosen(which);
    updateActions();
  });
  app_->toolbar().focusRequested = [this](SearchBox box) {
    if (QComboBox* c = searchBox(box)) c->setFocus(Qt::OtherFocusReason);
  };
}

void MainFrame::showBox(SearchBox which) {
  QComboBox* combo = searchBox(which);
  if (combo == nullptr) return;
  const ComboBoxModel& model = app_->toolbar().box(which);
  const QSignalBlocker block(combo);
  std::vector<std::string>& shown = shownEntries_.at(static_cast<std::size_t>(which));
  if (shown != model.entries()) {
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(model.entries().size()));
    for (const std::string& e : model.entries()) entries << QString::fromStdString(e);
    combo->clear();
    combo->addItems(entries);
    shown = model.entries();
  }
  if (combo->currentIndex() != model.currentSelection()) {
    combo->setCurrentIndex(model.currentSelection());
  }
  const QString text = QString::fromStdString(model.editText());
  if (combo->lineEdit()->text() != text) combo->lineEdit()->setText(text);
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
  for (std::size_t i = 1; i < searchBoxes_.size(); ++i) {
    QComboBox* combo = searchBoxes_[i];
    if (combo == nullptr || (watched != combo && watched != combo->lineEdit())) continue;
    const auto which = static_cast<SearchBox>(i);
    if (event->type() == QEvent::FocusIn) {
      app_->toolbar().focusGained(which);
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Esc leaves the box: the keys go back to the view.
      if (key == Qt::Key_Escape) {
        view_->setFocus(Qt::ShortcutFocusReason);
        return true;
      }
      // The toolbar sees Enter before the box: it runs the search of the box with the focus.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        app_->toolbar().focusGained(which);
        app_->toolbar().box(which).setEditText(combo->lineEdit()->text().toStdString());
        app_->toolbar().enter();
        updateActions();
        return true;
      }
    }
    break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainFrame::createStatusBar() {
  QStatusBar* bar = statusBar();
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    auto* label = new PaneLabel(bar);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    panes_[i] = label;
  }
  bar->addWidget(panes_[0], 1);
  panes_[1]->setFixedWidth(kItemPaneWidth);
  // The readout pane is as wide as the status bar's font needs for a readout of six-digit
  // coordinates, and never narrower than its nominal width.
  char widestReadout[40];
  std::snprintf(widestReadout, sizeof widestReadout, kReadoutFormat.data(), -99999, -99999);
  const int readoutWidth =
      QFontMetrics(bar->font()).horizontalAdvance(QString::fromLatin1(widestReadout)) +
      2 * panes_[2]->frameWidth() + 2 * panes_[2]->margin() + 4;
  panes_[2]->setFixedWidth(std::max(kReadoutPaneWidth, readoutWidth));
  const int indicatorWidth =
      QFontMetrics(bar->font()).horizontalAdvance(QStringLiteral("SCRL")) + 8;
  panes_[3]->setMinimumWidth(indicatorWidth);
  panes_[4]->setMinimumWidth(indicatorWidth);
  for (std::size_t i = 1; i < panes_.size(); ++i) bar->addPermanentWidget(panes_[i]);
}

void MainFrame::setPaneText(int pane, std::string_view text) {
  if (pane < 0 || pane >= kStatusPaneCount) return;
  QLabel* label = panes_[static_cast<std::size_t>(pane)];
  label->setText(qtext(text));
  showCutTextAsTooltip(*label);
  label->repaint();  // progress texts are seen while a long read runs
}

void MainFrame::updateActions() {
  for (const auto& [id, a] : actions_) {
    const CommandState state = app_->commandState(id);
    a->setEnabled(state.enabled);
    if (a->isCheckable()) a->setChecked(state.checked);
  }
  setWindowTitle(qtext(app_->caption()));
  updateRecentFiles();
}

void MainFrame::updateRecentFiles() {
  if (fileMenu_ == nullptr || recentEnd_ == nullptr) return;
  for (QAction* a : recentActions_) {
    fileMenu_->removeAction(a);
    delete a;
  }
  recentActions_.clear();
  const std::vector<std::string>& paths = app_->recentFiles().paths();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const int id = command::kRecentFile1 + static_cast<int>(i);
    auto* a = new QAction(qtext(kRecentFileCaptionFormat)
                              .arg(i + 1)
                              .arg(QDir::toNativeSeparators(QString::fromStdString(paths[i]))),
                          this);
    a->setEnabled(app_->commandState(id).enabled);
    connect(a, &QAction::triggered, this, [this, id] { app_->runCommand(id); });
    recentActions_.push_back(a);
  }
  fileMenu_->insertActions(recentEnd_,
                           QList<QAction*>(recentActions_.begin(), recentActions_.end()));
  recentEnd_->setVisible(!paths.empty());
}

bool MainFrame::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    app_->showPrompt(static_cast<QStatusTipEvent*>(event)->tip().toStdString());
    return true;
  }
  return QMainWindow::event(event);
}

namespace {

std::vector<std::string> droppedPartsLists(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    std::string path = url.toLocalFile().toStdString();
    if (isPartsListPath(path)) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace

// A drop is taken as a copy only, whatever the source proposes: a file manager told that its
// file was moved would delete the user's parts list.
std::vector<std::string> MainFrame::takeAsCopy(QDropEvent* event) const {
  if (!(event->possibleActions() & Qt::CopyAction)) return {};
  std::vector<std::string> paths = droppedPartsLists(event->mimeData());
  if (paths.empty()) return {};
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return paths;
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
  (void)takeAsCopy(event);
}

void MainFrame::dragMoveEvent(QDragMoveEvent* event) {
  (void)takeAsCopy(event);
}

void MainFrame::dropEvent(QDropEvent* event) {
  const std::vector<std::string> paths = takeAsCopy(event);
  if (!paths.empty()) app_->dropFiles(paths);
}

void MainFrame::showAbout() {
  QDialog box(this);
  box.setWindowTitle(qtext(kAboutCaption));
  auto* icon = new QLabel(&box);
  icon->setPixmap(windowIcon().pixmap(32, 32));
  auto* text = new QLabel(qtext(kAboutText), &box);
  auto* ok = new QPushButton(qtext(kAboutButton), &box);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  auto* row = new QHBoxLayout(&box);
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(text, 1);
  row->addWidget(ok, 0, Qt::AlignTop);
  box.exec();
}

void MainFrame::showPrintSetup() {
  QPageSetupDialog dialog(&printer_.printer(), this);
  dialog.exec();
}

void MainFrame::showMessage(std::string_view text, MessageIcon icon) {
  QMessageBox::Icon shown = QMessageBox::NoIcon;
  if (icon == MessageIcon::kExclamation) shown = QMessageBox::Warning;
  if (icon == MessageIcon::kError) shown = QMessageBox::Critical;
  QMessageBox box(shown, qtext(kProgramTitle), qtext(text), QMessageBox::Ok, this);
  box.exec();
}

void MainFrame::setWaitCursor(bool wait) {
  if (wait) {
    ++waitDepth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (waitDepth_ > 0) {
    --waitDepth_;
    QApplication::restoreOverrideCursor();
  }
}

void MainFrame::paintNow() {
  if (isVisible()) repaint();  // synchronous, also for the children: the view and the bars
}

void MainFrame::beep() {
  QApplication::beep();
}

}  // namespace dravon
