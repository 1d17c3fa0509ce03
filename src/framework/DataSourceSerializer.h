#pragma once
// The persistent data sources' values, kept in one XML document in memory and written to
// "UserPrefs.xml" in the user's contents folder once, when the serializer is deleted at
// shut-down (the registry's finalize). The file looks like
//
//   <?xml version="1.0" encoding="UTF-8" ?>
//   <preferences>
//       <datasource name="current-brush">3</datasource>
//       <datasource name="recent"><listElement>a</listElement></datasource>
//       <user-defaults><default name="show-debug-palettes">1</default></user-defaults>
//   </preferences>
//
// The user defaults are switches that the user sets by hand in the file; the program reads them.
//
// A file that cannot be read whole is moved aside as "UserPrefs.xml.damaged" and the user told
// once; the run uses what could be read of it. A file that cannot be written at quit is left
// whole, and the user told.

#include <string>
#include <vector>

namespace Vnt {
class XmlFile;
}

namespace Vonti::Tessary::Framework {

class DataSourceSerializer {
 public:
  // The serializer, made (and the file loaded) on first call.
  static DataSourceSerializer* Instance();
  static bool Instantiated() { return m_pInstance != nullptr; }

  // The value stored under `name`: true with `out` set, or false with `out` value-initialised.
  template <class T>
  bool Read(const wchar_t* name, T& out);
  // A list: false with `out` untouched when nothing is stored under `name`; otherwise the
  // elements read (maybe fewer than stored) and whether all were.
  template <class E>
  bool Read(const wchar_t* name, std::vector<E>& out);
  template <class T>
  void Write(const wchar_t* name, const T& value);
  // The Boolean user default `key` ("1" or "0"); false when it is missing or not a Boolean,
  // and for a key that holds anything but letters, digits, '-', '_' and '.'.
  bool ReadUserDefault(const std::string& key);
  template <class E>
  void Write(const wchar_t* name, const std::vector<E>& values);

  // Saves the document to the file (unless it has no place), then ends the serializer.
  virtual ~DataSourceSerializer();

  const std::wstring& getFileName() const { return fileName; }

 private:
  DataSourceSerializer();
  void _InitFileName();
  // A file that was not read whole is kept aside before anything can write over it.
  void keepDamagedFile();

  Vnt::XmlFile* xmlFile = nullptr;
  std::wstring fileName;
  // False when the file must not be written over: a damaged one that could not be kept aside.
  bool mayWrite = true;
  static inline DataSourceSerializer* m_pInstance = nullptr;
};

}  // namespace Vonti::Tessary::Framework
