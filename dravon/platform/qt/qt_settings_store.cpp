#include "dravon/platform/qt/qt_settings_store.h"

#include <QLockFile>
#include <QSet>
#include <QtGlobal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dravon/card/card_settings.h"
#include "dravon/card/replace_file.h"

namespace dravon {
namespace {

// Another instance holds the lock only while it writes its few lines; a lock that stays taken
// that long is taken for good, and is not waited for again.
constexpr int kLockWaitMs = 2000;

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// While it lives, Qt's own warnings are not printed: a stored value Qt cannot decode (a damaged
// "@Variant(...)") warns each time it is read, about nothing the user did; the store reads it as
// no value and the program's default takes its place.
class QuietQtMessages {
 public:
  QuietQtMessages() : previous_(qInstallMessageHandler(&dropMessage)) {}
  ~QuietQtMessages() { qInstallMessageHandler(previous_); }
  QuietQtMessages(const QuietQtMessages&) = delete;
  QuietQtMessages& operator=(const QuietQtMessages&) = delete;

 private:
  QtMessageHandler previous_;
};

QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// QSettings keys are "section/name"; a section with blanks is kept as it is and escaped only
// in the file ("[Recent%20File%20List]").
QString key(std::string_view section, std::string_view name) {
  return text(section) + QLatin1Char('/') + text(name);
}

std::unique_ptr<QSettings> openSettings() {
  return std::make_unique<QSettings>(text(kSettingsOrganization), text(kSettingsApplication));
}

// The bytes of the file at `path`, or nothing when it cannot be read.
std::optional<std::string> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the file can hold everything the settings hold: every key's name and every text or
// number value stands in it at least once, at least a byte a character (escaping only lengthens
// them). An empty or cut file fails this. Other values, which only a damaged file brings (byte
// arrays, binary variants), count nothing: what they take in the file is not their text. A
// damaged file may also make QSettings list a key of the first section twice, with and without
// a leading "/", though the file holds it once: each key counts once.
bool holdsAll(const QSettings& settings, const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return false;
  QSet<QString> counted;
  std::uintmax_t least = 0;
  for (const QString& k : settings.allKeys()) {
    QString key = k;
    while (key.startsWith(QLatin1Char('/'))) key.remove(0, 1);
    if (counted.contains(key)) continue;
    counted.insert(key);
    least += static_cast<std::uintmax_t>(key.section(QLatin1Char('/'), -1).size());
    const QVariant v = settings.value(k);
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Int) {
      least += static_cast<std::uintmax_t>(v.toString().size());
    }
  }
  return size >= least;
}

}  // namespace

QtSettingsStore::QtSettingsStore(std::function<void(const std::string& file)> onFirstFailure)
    : onFirstFailure_(std::move(onFirstFailure)) {
  const QuietQtMessages quiet;
  settings_ = openSettings();
}

QtSettingsStore::~QtSettingsStore() {
  if (!unwritten_.empty()) flush();
}

QVariant QtSettingsStore::value(const QString& key) const {
  const auto unwritten = unwritten_.find(key);
  if (unwritten != unwritten_.end()) return unwritten->second.value_or(QVariant());
  const QuietQtMessages quiet;
  return settings_->value(key);
}

void QtSettingsStore::write(const QString& key, std::optional<QVariant> value) {
  unwritten_[key] = std::move(value);
  flush();
}

void QtSettingsStore::flush() {
  const QuietQtMessages quiet;
  // Only a lock file that exists and cannot be taken makes QSettings wait; any other failure to
  // lock (a missing folder, no permission, a full disk) it reports at once itself.
  QLockFile lock(settings_->fileName() + QLatin1String(".lock"));
  if (!lock.tryLock(lockWaitedInVain_ ? 0 : kLockWaitMs) &&
      lock.error() == QLockFile::LockFailedError) {
    lockWaitedInVain_ = true;
    lockFailed_ = true;
    failed();
    return;
  }
  lock.unlock();
  const std::string path = settings_->fileName().toStdString();
  const std::optional<std::string> before = fileBytes(path);
  for (const auto& [k, v] : unwritten_) {
    if (v.has_value()) {
      settings_->setValue(k, *v);
    } else {
      settings_->remove(k);
    }
  }
  settings_->sync();
  if (written(path, before)) {
    unwritten_.clear();
    return;
  }
  writeFailed_ = true;
  // On a disk too full for the new file, QSettings (Qt 6.4) may leave an empty or cut file in
  // its place and report no error: the old file is put back, and the values wait in memory for
  // the next write.
  if (before.has_value()) {
    (void)replaceFile(path, *before);
  } else {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
  failed();
}

bool QtSettingsStore::written(const std::string& path, const std::optional<std::string>& before) {
  switch (settings_->status()) {
    case QSettings::NoError:
      return holdsAll(*settings_, path);
    case QSettings::FormatError: {
      // The file held lines QSettings could not parse (a stray byte, a lone "["). It keeps that
      // first error for good, which hides the outcome of every later write, but it still writes
      // a whole, correct file of what it could read and the new values: the file tells whether
      // that write got there. Once it did, a fresh QSettings reads the good file without error.
      const std::optional<std::string> after = fileBytes(path);
      if (!after.has_value() || after == before || !holdsAll(*settings_, path)) return false;
      settings_ = openSettings();
      return true;
    }
    default:
      return false;
  }
}

void QtSettingsStore::failed() {
  if (failureTold_) return;
  failureTold_ = true;
  if (onFirstFailure_) onFirstFailure_(settings_->fileName().toStdString());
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
  return !lockFailed_ && !writeFailed_;
}

}  // namespace dravon
