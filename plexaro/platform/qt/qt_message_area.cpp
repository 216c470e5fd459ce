#include "plexaro/platform/qt/qt_message_area.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>

#include "plexaro/platform/qt/qt_text.h"

namespace plexaro {

QtMessageArea::QtMessageArea(std::function<void(QKeyEvent*)> keySink, QWidget* parent)
    : QPlainTextEdit(parent), keySink_(std::move(keySink)) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, Qt::black);
  palette.setColor(QPalette::Text, QColor(255, 0, 255));
  setPalette(palette);
  QFont font = QApplication::font();
  font.setPixelSize(kFontPixels);
  setFont(font);
  // The lines, the document's margin above and below them, the frame, and the one pixel the
  // text box wants free below the last line before it counts that line as shown.
  const auto lines = static_cast<int>(std::ceil(kLinesShown * QFontMetricsF(font).lineSpacing()));
  const int height =
      lines + 2 * static_cast<int>(std::ceil(document()->documentMargin())) + 1 + 2 * frameWidth();
  setGeometry(kLeft, kTop, kWidth, height);
}

void QtMessageArea::addMessageLine(std::string_view line) {
  appendPlainText(toQString(line));
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void QtMessageArea::clearMessages() {
  clear();
}

void QtMessageArea::keyPressEvent(QKeyEvent* event) {
  keySink_(event);
  QPlainTextEdit::keyPressEvent(event);
  // The window has seen the key already; passing it on would run its command twice.
  event->accept();
}

}  // namespace plexaro
