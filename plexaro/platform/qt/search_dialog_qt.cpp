/*
 * Shows a `SearchDialog` model as a fixed-size black dialog with three coloured labels, three line
 * edits, and OK and Cancel buttons. Their positions come from one of two tables, chosen by the
 * dialog's kind. Typing copies each edit's text into `dialog_.inputs`. Return or Escape in an
 * edit, or a button click, calls the model, and then `afterHandler` either ends the modal loop or
 * puts the focus where the model says. `run` fills the edits from the model and blocks in `exec`.
 */
#include "plexaro/platform/qt/search_dialog_qt.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "plexaro/ui/keys.h"
#include "plexaro/ui/search_dialog.h"

namespace plexaro {

namespace {

struct Geometry {
  int left, top, width, height;
};
// Pixel rectangles in the dialog's client coordinates; `client` is the dialog's own fixed size,
// and `labels[i]` and `edits[i]` belong to input i.
struct Layout {
  QSize client;
  Geometry bevel;
  std::array<Geometry, 3> labels;
  std::array<Geometry, 3> edits;
  Geometry ok, cancel;
  QColor okColour, cancelColour;
};

const Layout kSignalLayout = {{273, 226},
                              {8, 16, 249, 153},
                              {{{32, 42, 52, 16}, {32, 80, 52, 16}, {32, 120, 52, 16}}},
                              {{{112, 40, 121, 21}, {112, 78, 121, 21}, {110, 118, 121, 21}}},
                              {32, 184, 75, 25},
                              {168, 184, 75, 25},
                              QColor(Qt::black),
                              QColor(Qt::black)};

const Layout kDeviceLayout = {{275, 226},
                              {8, 16, 257, 153},
                              {{{24, 42, 75, 16}, {24, 82, 75, 16}, {24, 122, 75, 16}}},
                              {{{128, 40, 121, 21}, {128, 80, 121, 21}, {128, 120, 121, 21}}},
                              {32, 184, 75, 25},
                              {160, 184, 75, 25},
                              QColor(0, 128, 128),
                              QColor(255, 0, 0)};

// The labels' colours are the mark colours of the inputs: white, red, aqua.
const std::array<QColor, 3> kLabelColours = {QColor(255, 255, 255), QColor(255, 0, 0),
                                             QColor(0, 255, 255)};

QRect toRect(Geometry g) {
  return QRect(g.left, g.top, g.width, g.height);
}

// A size of 0 or less keeps the default font size and only makes the font bold and italic; the
// buttons pass 0.
QFont boldItalic(int pixels) {
  QFont font;
  if (pixels > 0) font.setPixelSize(pixels);
  font.setBold(true);
  font.setItalic(true);
  return font;
}

}  // namespace

QtSearchDialog::QtSearchDialog(SearchDialog& dialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), dialog_(dialog) {
  const bool signal = dialog.kind == SearchDialog::Kind::Signal;
  const Layout& layout = signal ? kSignalLayout : kDeviceLayout;
  const auto& labels = signal ? kSignalLabels : kDeviceLabels;
  setFixedSize(layout.client);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);

  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(toRect(layout.bevel));

  for (int i = 0; i < 3; ++i) {
    // The caption is built from the view's data and size, so the view need not end in a null
    // character.
    auto* label = new QLabel(QString::fromLatin1(labels[i].data(), int(labels[i].size())), this);
    label->setGeometry(toRect(layout.labels[i]));
    label->setFont(boldItalic(13));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kLabelColours[i]);
    label->setPalette(p);

    auto* edit = new QLineEdit(this);
    edit->setGeometry(toRect(layout.edits[i]));
    // The signal dialog tabs between its inputs; the device dialog has no tab stops at all.
    edit->setFocusPolicy(signal ? Qt::StrongFocus : Qt::ClickFocus);
    edit->installEventFilter(this);
    // `textEdited` fires for user edits only, not for `setText`, so filling the edits in `run`
    // does not write back into the inputs.
    connect(edit, &QLineEdit::textEdited, this,
            [this, i](const QString& text) { dialog_.inputs[i] = text.toStdString(); });
    edits_[i] = edit;
  }
  if (signal) {
    setTabOrder(edits_[0], edits_[1]);
    setTabOrder(edits_[1], edits_[2]);
  }

  const auto button = [&](std::string_view caption, Geometry g, QColor colour) {
    auto* b = new QPushButton(QString::fromLatin1(caption.data(), int(caption.size())), this);
    b->setGeometry(toRect(g));
    b->setFont(boldItalic(0));
    // The buttons take focus only by click and are never default buttons, so Return in an edit
    // presses no button; it reaches the model only through `eventFilter`.
    b->setFocusPolicy(Qt::ClickFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, colour);
    b->setPalette(p);
    return b;
  };
  connect(button(kOkCaption, layout.ok, layout.okColour), &QPushButton::clicked, this, [this] {
    dialog_.confirm();
    afterHandler();
  });
  connect(button(kCancelCaption, layout.cancel, layout.cancelColour), &QPushButton::clicked, this,
          [this] {
            dialog_.cancel();
            afterHandler();
          });
}

void QtSearchDialog::run() {
  setWindowTitle(QString::fromStdString(dialog_.caption));
  // The edits start from the model's current inputs; then `shown()` runs and the focus goes to the
  // edit at index `dialog_.focus`.
  for (int i = 0; i < 3; ++i) edits_[i]->setText(QString::fromStdString(dialog_.inputs[i]));
  dialog_.shown();
  edits_[dialog_.focus]->setFocus();
  // Blocks until `done` is called from `afterHandler`, or until the dialog is closed some other
  // way.
  exec();
}

void QtSearchDialog::afterHandler() {
  // When the model asks to close, `exec` ends with Accepted if it confirmed and Rejected if not.
  // Otherwise the dialog stays open and the focus returns to the edit the model names.
  if (dialog_.closeRequested) {
    done(dialog_.confirmed ? Accepted : Rejected);
    return;
  }
  edits_[dialog_.focus]->setFocus();
}

bool QtSearchDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled here; all other events keep Qt's default handling.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  int code = 0;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) code = vk::kReturn;
  if (key == Qt::Key_Escape) code = vk::kEscape;
  // Keys other than Return and Escape go on to the edit, so typing and editing still work.
  if (code == 0) return QDialog::eventFilter(watched, event);
  // The edit is found by pointer: Return in the second edit, for example, calls `inputKeyDown(1,
  // vk::kReturn)`.
  if (watched == edits_[0]) dialog_.inputKeyDown(0, code);
  if (watched == edits_[1]) dialog_.inputKeyDown(1, code);
  if (watched == edits_[2]) dialog_.inputKeyDown(2, code);
  afterHandler();
  // Returning true consumes the key, so QDialog's own Escape-to-reject never runs; whether the
  // dialog closes is decided only by the model through `afterHandler`.
  return true;
}

}  // namespace plexaro
