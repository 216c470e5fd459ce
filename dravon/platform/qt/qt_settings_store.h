#pragma once

#include <QSettings>

#include "dravon/platform/settings_store.h"

namespace dravon {

// The program's settings through QSettings, for the organization and application of
// card_settings.h: on Linux $XDG_CONFIG_HOME (or ~/.config) / organization / "Dravon.conf". The
// window and scripted sessions share it. Needs QtCore only, no display. Every write is synced at
// once, so a value written at start is on disk even if the program is killed later.
class QtSettingsStore final : public SettingsStore {
 public:
  QtSettingsStore();

  std::optional<int> readInt(std::string_view section, std::string_view name) override;
  void writeInt(std::string_view section, std::string_view name, int value) override;
  std::optional<std::string> readText(std::string_view section, std::string_view name) override;
  void writeText(std::string_view section, std::string_view name, std::string_view text) override;
  void removeValue(std::string_view section, std::string_view name) override;

 private:
  QSettings settings_;
};

}  // namespace dravon
