/*
 * Keeps named values in sections of an INI file through QSettings. Reads and writes join section
 * and entry into one key, and the reads convert whatever variant type comes back, since a value
 * loaded from the file may be text while one written in the same run keeps its own type. Changes
 * gather in the QSettings object, and Flush and the destructor force them to disk. One
 * program-wide store is made on first use and can be moved to another file.
 */
#include "interfaces/win/settings_store.h"

#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

namespace {

QString Q(const char* s) { return QString::fromUtf8(s ? s : ""); }

QString KeyOf(const char* section, const char* entry) {
  // QSettings treats '/' as a group separator; section and entry names of
  // the program never contain one, and a stray one must not open a group.
  QString sec = Q(section), ent = Q(entry);
  // "a/b" with "c" becomes "a_b/c", so a section "a/b" shares its values with a section "a_b".
  sec.replace(QLatin1Char('/'), QLatin1Char('_'));
  ent.replace(QLatin1Char('/'), QLatin1Char('_'));
  return sec + QLatin1Char('/') + ent;
}

std::unique_ptr<CSettingsStore>& AppStore() {
  static std::unique_ptr<CSettingsStore> store;
  return store;
}

}  // namespace

struct CSettingsStore::Impl {
  explicit Impl(const CString& path) : settings(QString::fromUtf8(path.c_str()), QSettings::IniFormat) {}
  QSettings settings;
};

CSettingsStore::CSettingsStore(const CString& path) : m_path(path), m_impl(std::make_unique<Impl>(path)) {}

CSettingsStore::~CSettingsStore() { m_impl->settings.sync(); }

// Parsing goes through text so that an int set in this run and a string loaded from the file read
// alike: " 42 " gives 42, while "4.5", "abc" or a number too large for int gives `def`.
int CSettingsStore::GetInt(const char* section, const char* entry, int def) const {
  QVariant v = m_impl->settings.value(KeyOf(section, entry));
  if (!v.isValid()) return def;
  bool ok = false;
  int n = v.toString().trimmed().toInt(&ok);
  return ok ? n : def;
}

CString CSettingsStore::GetString(const char* section, const char* entry, const char* def) const {
  QVariant v = m_impl->settings.value(KeyOf(section, entry));
  if (!v.isValid()) return CString(def);
  // Bytes are passed on as they are, so a block that is not valid UTF-8 is not altered on a detour
  // through QString.
  if (v.typeId() == QMetaType::QByteArray) return CString(v.toByteArray().toStdString());
  // An unquoted text with commas, edited by hand, reads back as a list.
  if (v.typeId() == QMetaType::QStringList) return CString(v.toStringList().join(QStringLiteral(", ")).toStdString());
  return CString(v.toString().toStdString());
}

bool CSettingsStore::GetBinary(const char* section, const char* entry, std::vector<BYTE>& out) const {
  out.clear();
  QVariant v = m_impl->settings.value(KeyOf(section, entry));
  if (!v.isValid()) return false;
  // A value that is not a byte array yields the UTF-8 bytes of its text: the integer 12 gives the
  // two bytes '1' and '2'.
  QByteArray b = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
  out.assign(reinterpret_cast<const BYTE*>(b.constData()), reinterpret_cast<const BYTE*>(b.constData()) + b.size());
  return true;
}

bool CSettingsStore::Contains(const char* section, const char* entry) const {
  return m_impl->settings.contains(KeyOf(section, entry));
}

void CSettingsStore::WriteInt(const char* section, const char* entry, int value) {
  m_impl->settings.setValue(KeyOf(section, entry), value);
}

void CSettingsStore::WriteString(const char* section, const char* entry, const char* value) {
  m_impl->settings.setValue(KeyOf(section, entry), Q(value));
}

void CSettingsStore::WriteBinary(const char* section, const char* entry, const BYTE* data, size_t size) {
  m_impl->settings.setValue(KeyOf(section, entry),
                            QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

void CSettingsStore::RemoveEntry(const char* section, const char* entry) {
  m_impl->settings.remove(KeyOf(section, entry));
}

void CSettingsStore::RemoveSection(const char* section) {
  // The same replacement as in KeyOf, or the group written under that name would not be found.
  QString sec = Q(section);
  sec.replace(QLatin1Char('/'), QLatin1Char('_'));
  m_impl->settings.remove(sec);
}

bool CSettingsStore::Flush() {
  m_impl->settings.sync();
  return m_impl->settings.status() == QSettings::NoError;
}

CSettingsStore& CSettingsStore::App() {
  // The store is made at the first call, so SetAppFile called before that keeps the default file
  // from being opened at all.
  auto& s = AppStore();
  if (!s) s = std::make_unique<CSettingsStore>(DefaultAppFile());
  return *s;
}

void CSettingsStore::SetAppFile(const CString& path) {
  auto& s = AppStore();
  // A reference taken from App() earlier is no longer valid after this.
  s.reset();  // writes what the old store still holds
  s = std::make_unique<CSettingsStore>(path);
}

CString CSettingsStore::DefaultAppFile() {
  CString folder = UserSettingsFolder();
  return folder + "/" + kApplication + ".ini";
}

// An empty variable counts as unset. Trailing slashes are cut, so "/tmp/cfg//" gives "/tmp/cfg",
// but a lone "/" stays.
CString UserSettingsFolder() {
  QString dir = qEnvironmentVariable("ZOREK5_CONFIG_DIR");
  if (dir.isEmpty()) {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    dir = base + QLatin1Char('/') + QLatin1String(CSettingsStore::kCompany) + QLatin1Char('/') +
          QLatin1String(CSettingsStore::kApplication);
  }
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  return CString(dir.toStdString());
}
