#include "dravon/platform/qt/qt_settings_store.h"

#include <QLockFile>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dravon/card/card_settings.h"
#include "dravon/card/replace_file.h"

namespace dravon {
namespace {

// Another instance holds the lock only while it writes its few lines.
constexpr int kLockWaitMs = 2000;

QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// QSettings keys are "section/name"; a section with blanks is kept as it is and escaped only
// in the file ("[Recent%20File%20List]").
QString key(std::string_view section, std::string_view name) {
  return text(section) + QLatin1Char('/') + text(name);
}

// The bytes of the file at `path`, or nothing when it cannot be read.
std::optional<std::string> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the file can hold everything the settings hold: every name and value stands in it at
// least once, escaping only lengthens them. An empty or cut file fails this.
bool holdsAll(const QSettings& settings, const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return false;
  std::uintmax_t least = 0;
  for (const QString& k : settings.allKeys()) {
    least += static_cast<std::uintmax_t>(k.section(QLatin1Char('/'), -1).toUtf8().size());
    least += static_cast<std::uintmax_t>(settings.value(k).toString().toUtf8().size());
  }
  return size >= least;
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(text(kSettingsOrganization), text(kSettingsApplication)) {}

QtSettingsStore::~QtSettingsStore() {
  if (!unwritten_.empty()) flush();
}

QVariant QtSettingsStore::value(const QString& key) const {
  const auto unwritten = unwritten_.find(key);
  if (unwritten != unwritten_.end()) return unwritten->second.value_or(QVariant());
  return settings_.value(key);
}

void QtSettingsStore::write(const QString& key, std::optional<QVariant> value) {
  unwritten_[key] = std::move(value);
  flush();
}

void QtSettingsStore::flush() {
  // Only a lock file that exists and cannot be taken makes QSettings wait; any other failure to
  // lock (a missing folder, no permission, a full disk) it reports at once itself.
  QLockFile lock(settings_.fileName() + QLatin1String(".lock"));
  if (!lock.tryLock(kLockWaitMs) && lock.error() == QLockFile::LockFailedError) {
    lockFailed_ = true;
    return;
  }
  lock.unlock();
  const std::string path = settings_.fileName().toStdString();
  const std::optional<std::string> before = fileBytes(path);
  for (const auto& [k, v] : unwritten_) {
    if (v.has_value()) {
      settings_.setValue(k, *v);
    } else {
      settings_.remove(k);
    }
  }
  settings_.sync();
  // On a disk too full for the new file, QSettings (Qt 6.4) may leave an empty or cut file in
  // its place and report no error: the old file is put back, and the values wait in memory for
  // the next write.
  if (settings_.status() == QSettings::NoError && holdsAll(settings_, path)) {
    unwritten_.clear();
    return;
  }
  writeFailed_ = true;
  if (before.has_value()) {
    (void)replaceFile(path, *before);
  } else {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
}

std::optional<int> QtSettingsStore::readInt(std::string_view section, std::string_view name) {
  const QVariant v = value(key(section, name));
  if (!v.isValid()) return std::nullopt;
  bool ok = false;
  const int number = v.toString().toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

void QtSettingsStore::writeInt(std::string_view section, std::string_view name, int value) {
  write(key(section, name), QVariant(value));
}

std::optional<std::string> QtSettingsStore::readText(std::string_view section,
                                                     std::string_view name) {
  const QVariant v = value(key(section, name));
  if (!v.isValid()) return std::nullopt;
  return v.toString().toStdString();
}

void QtSettingsStore::writeText(std::string_view section, std::string_view name,
                                std::string_view value) {
  write(key(section, name), QVariant(text(value)));
}

void QtSettingsStore::removeValue(std::string_view section, std::string_view name) {
  write(key(section, name), std::nullopt);
}

bool QtSettingsStore::allWritesSucceeded() const {
  return !lockFailed_ && !writeFailed_ && settings_.status() == QSettings::NoError;
}

}  // namespace dravon
