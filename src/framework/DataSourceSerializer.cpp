#include "framework/DataSourceSerializer.h"

#include <algorithm>
#include <cctype>

#include "framework/DataSource.h"
#include "framework/FrameworkHost.h"
#include "framework/XmlFile.h"
#include "framework/controls/NativePicturePromise.h"

namespace Vonti::Tessary::Framework {

namespace {

// Where a source's value is: its "datasource" element, found by name.
std::wstring PathOf(const wchar_t* name) {
  return std::wstring(L"/preferences/datasource[@name='") + (name ? name : L"") + L"']";
}

}  // namespace

DataSourceSerializer* DataSourceSerializer::Instance() {
  if (!m_pInstance) m_pInstance = new DataSourceSerializer;
  return m_pInstance;
}

DataSourceSerializer::DataSourceSerializer() {
  _InitFileName();
  xmlFile = new Vnt::XmlFile(fileName.c_str());
  // The Jotterine that holds the user folder writes the file; another one only reads it, and
  // leaves a damaged one where it is for the first to set aside.
  mayWrite = !fileName.empty() && !framework_user_files_in_use();
  if (mayWrite && xmlFile->loadState() == Vnt::XmlFile::LoadState::Damaged) keepDamagedFile();
  // The file's root, so that it is a whole document even before any source writes into it.
  if (!xmlFile->getDocument().RootElement()) xmlFile->EnsureElementExists(L"/preferences");
}

DataSourceSerializer::~DataSourceSerializer() {
  if (mayWrite) {
    std::string reason;
    if (!xmlFile->Save(fileName.c_str(), &reason))
      framework_warn(FrameworkMessage::UserPrefsNotSaved, w_to_utf8(fileName), reason);
  }
  delete xmlFile;
  m_pInstance = nullptr;
}

void DataSourceSerializer::_InitFileName() {
  if (!fileName.empty()) return;
  const FrameworkHostHooks& host = framework_host_hooks();
  std::string name;
  if (!host.default_file_name || !host.default_file_name(name, kContentUserPrefs) || name.empty()) return;
  const std::string folder = host.user_folder ? host.user_folder() : std::string();
  if (folder.empty()) return;  // no user folder: nothing is read, nothing written
  fileName = utf8_to_w(folder + "/" + name);
}

void DataSourceSerializer::keepDamagedFile() {
  const std::string path = w_to_utf8(fileName);
  std::string problem = "nothing can keep it";
  const FrameworkHostHooks& host = framework_host_hooks();
  const std::string kept = host.keep_damaged_copy ? host.keep_damaged_copy(path, problem) : std::string();
  if (!kept.empty()) {
    framework_warn(FrameworkMessage::UserPrefsDamaged, path, kept);
    return;
  }
  // Left where it is, and not written over at quit: nothing of it is lost.
  mayWrite = false;
  framework_warn(FrameworkMessage::UserPrefsNotKept, path, problem);
}

template <class T>
bool DataSourceSerializer::Read(const wchar_t* name, T& out) {
  bool found = false;
  out = xmlFile->Get<T>(PathOf(name).c_str(), &found);
  return found;
}

template <class E>
bool DataSourceSerializer::Read(const wchar_t* name, std::vector<E>& out) {
  const std::wstring path = PathOf(name);
  if (!xmlFile->Exists(path.c_str())) return false;
  bool found = false;
  out = xmlFile->GetSequence<E>((path + L"/listElement").c_str(), &found);
  return found;
}

template <class T>
void DataSourceSerializer::Write(const wchar_t* name, const T& value) {
  xmlFile->Set<T>(PathOf(name).c_str(), value);
}

bool DataSourceSerializer::ReadUserDefault(const std::string& key) {
  // The key goes into a path: only plain names may.
  const auto plain = [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; };
  if (key.empty() || !std::all_of(key.begin(), key.end(), plain)) return false;
  bool found = false;
  const std::wstring path = L"/preferences/user-defaults/default[@name='" + utf8_to_w(key) + L"']";
  const bool value = xmlFile->Get<bool>(path.c_str(), &found);
  return found && value;
}

template <class E>
void DataSourceSerializer::Write(const wchar_t* name, const std::vector<E>& values) {
  xmlFile->SetSequence<E>(PathOf(name).c_str(), values, L"listElement");
}

// The value types sources are made of.
#define JOT_SERIALIZED_VALUE(T)                                    \
  template bool DataSourceSerializer::Read<T>(const wchar_t*, T&); \
  template void DataSourceSerializer::Write<T>(const wchar_t*, T const&);
#define JOT_SERIALIZED_LIST(E)                                                  \
  template bool DataSourceSerializer::Read<E>(const wchar_t*, std::vector<E>&); \
  template void DataSourceSerializer::Write<E>(const wchar_t*, const std::vector<E>&);
JOT_SERIALIZED_VALUE(bool)
JOT_SERIALIZED_VALUE(short)
JOT_SERIALIZED_VALUE(int)
JOT_SERIALIZED_VALUE(long)
JOT_SERIALIZED_VALUE(unsigned long)
JOT_SERIALIZED_VALUE(std::wstring)
JOT_SERIALIZED_VALUE(TKVStringUTF8)
JOT_SERIALIZED_VALUE(TKVDynamicString)
JOT_SERIALIZED_VALUE(NativePicture*)
JOT_SERIALIZED_VALUE(IDataFormatter*)
JOT_SERIALIZED_LIST(TKVDynamicString)
JOT_SERIALIZED_LIST(TKVStringUTF8)
JOT_SERIALIZED_LIST(NativePicturePromise)
JOT_SERIALIZED_LIST(std::wstring)
#undef JOT_SERIALIZED_VALUE
#undef JOT_SERIALIZED_LIST

}  // namespace Vonti::Tessary::Framework
