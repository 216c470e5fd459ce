#include "dravon/platform/qt/qt_settings_store.h"

#include <QLockFile>

#include "dravon/card/card_settings.h"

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
  for (const auto& [k, v] : unwritten_) {
    if (v.has_value()) {
      settings_.setValue(k, *v);
    } else {
      settings_.remove(k);
    }
  }
  unwritten_.clear();
  settings_.sync();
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
  return !lockFailed_ && settings_.status() == QSettings::NoError;
}

}  // namespace dravon
