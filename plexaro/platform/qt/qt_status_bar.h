#pragma once

#include <QLabel>
#include <QStatusBar>
#include <array>

#include "plexaro/ui/status_bar.h"

namespace plexaro {

// The status bar: four panels, three of 100 pixels and the last reaching to the right edge.
class QtStatusBar final : public QStatusBar, public StatusBar {
 public:
  static constexpr int kPanelWidth = 100;

  explicit QtStatusBar(QWidget* parent);

  void setPanelText(int panel, std::string_view text) override;
  [[nodiscard]] QString panelText(int panel) const;

 private:
  std::array<QLabel*, kStatusPanelCount> panels_{};
};

}  // namespace plexaro
