/*
 * Builds `kStatusPanelCount` sunken plain-text labels from left to right. Every panel but the last
 * has a fixed width, and the last takes the stretch. `setPanelText` ignores a panel index out of
 * range, and `panelText` returns an empty string for one.
 */
#include "plexaro/platform/qt/qt_status_bar.h"

#include "plexaro/platform/qt/qt_text.h"

namespace plexaro {

QtStatusBar::QtStatusBar(QWidget* parent) : QStatusBar(parent) {
  for (int i = 0; i < kStatusPanelCount; ++i) {
    auto* panel = new QLabel(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setTextFormat(Qt::PlainText);
    const bool last = i == kStatusPanelCount - 1;
    if (!last) panel->setFixedWidth(kPanelWidth);
    // A long ask-point line must not widen the window.
    panel->setMinimumWidth(last ? 1 : kPanelWidth);
    // A stretch factor of 1 on the last panel only gives it all the width the fixed panels leave.
    addWidget(panel, last ? 1 : 0);
    panels_[i] = panel;
  }
}

void QtStatusBar::setPanelText(int panel, std::string_view text) {
  if (panel < 0 || panel >= kStatusPanelCount) return;
  panels_[panel]->setText(toQString(text));
}

QString QtStatusBar::panelText(int panel) const {
  if (panel < 0 || panel >= kStatusPanelCount) return {};
  return panels_[panel]->text();
}

}  // namespace plexaro
