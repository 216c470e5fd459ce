#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <map>
#include <optional>

#include "dravon/card/settings_store.h"

namespace dravon {

// The program's settings through QSettings, for the organization and application of
// card_settings.h: on Linux $XDG_CONFIG_HOME (or ~/.config) / organization / "Dravon.conf". The
// window and scripted sessions share it. Needs QtCore only, no display. Every write is synced at
// once, so a value written at start is on disk even if the program is killed later.
//
// QSettings writes a temporary file beside the settings file and renames it into place, under a
// lock file ("Dravon.conf.lock"), so a write that fails (disk full, folder not writable) leaves
// the old file whole. It waits for the lock without end, though, and a lock file that can never
// be taken (a folder of that name, one it may not remove) would hang the program: the store first
// tries the lock itself for a while, and when it cannot be had keeps the values in memory, where
// reads find them, and tries again with the next write and when the store ends. After each
// write the store checks that the file can hold what was written, since QSettings may leave an
// empty file on a full disk; if not, it puts the old file back and keeps the values unwritten.
class QtSettingsStore final : public SettingsStore {
 public:
  QtSettingsStore();
  ~QtSettingsStore() override;
  QtSettingsStore(const QtSettingsStore&) = delete;
  QtSettingsStore& operator=(const QtSettingsStore&) = delete;

  std::optional<int> readInt(std::string_view section, std::string_view name) override;
  void writeInt(std::string_view section, std::string_view name, int value) override;
  std::optional<std::string> readText(std::string_view section, std::string_view name) override;
  void writeText(std::string_view section, std::string_view name, std::string_view text) override;
  void removeValue(std::string_view section, std::string_view name) override;

  // False once a write of this store has not reached the file.
  [[nodiscard]] bool allWritesSucceeded() const;

 private:
  QVariant value(const QString& key) const;
  void write(const QString& key, std::optional<QVariant> value);
  void flush();

  QSettings settings_;
  // Values not yet on disk (the lock could not be had, or the write was lost); nothing is a
  // removal.
  std::map<QString, std::optional<QVariant>> unwritten_;
  bool lockFailed_ = false;
  // A write that did not reach the file whole (the old file was put back).
  bool writeFailed_ = false;
};

}  // namespace dravon
