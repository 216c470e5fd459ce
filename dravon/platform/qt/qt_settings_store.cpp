#include "dravon/platform/qt/qt_settings_store.h"

#include "dravon/card/card_settings.h"

namespace dravon {
namespace {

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

std::optional<int> QtSettingsStore::readInt(std::string_view section, std::string_view name) {
  const QVariant value = settings_.value(key(section, name));
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  const int number = value.toString().toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

void QtSettingsStore::writeInt(std::string_view section, std::string_view name, int value) {
  settings_.setValue(key(section, name), value);
  settings_.sync();
}

std::optional<std::string> QtSettingsStore::readText(std::string_view section,
                                                     std::string_view name) {
  const QVariant value = settings_.value(key(section, name));
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void QtSettingsStore::writeText(std::string_view section, std::string_view name,
                                std::string_view value) {
  settings_.setValue(key(section, name), text(value));
  settings_.sync();
}

void QtSettingsStore::removeValue(std::string_view section, std::string_view name) {
  settings_.remove(key(section, name));
  settings_.sync();
}

}  // namespace dravon
