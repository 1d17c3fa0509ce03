// Localized strings: XML string files read once into memory and looked up by
// section and key. The application's own table (instance()) holds
// "NTS_StringData.xml" and then "StringData.xml" from the resource folder;
// other string files (the menu strings) are loaded into tables of their own.
//
// File format: only start tags count, nesting plays no part.
//   <category key="Section"/>            makes Section current, index restarts at 0
//   <string key="K" value="Text" [target="Quillard"] [os="mac"]/>
// A string whose target or os names something else is skipped; the first '&'
// of a value (a menu mnemonic) is dropped.
//
// A table keeps, per section, the strings sorted by key, each one record in the
// compiled form's layout: a compiled file's own bytes (nothing copied), or
// records written as an XML file is read. A text is widened (its references
// decoded) only when it is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TKVStringUTF8;

namespace Vonti::Tessary::Framework {
class PlainXmlStartTags;
}

namespace Vonti::Tessary::Framework::String {

// What spares reading a compiled string file's source again: a record of the sources that matched
// before, by the stamp of the file (kept by the workspace; unset, every source is read and
// hashed). `stamp` describes the file at `path` as it is now, empty when it cannot be had;
// `vouches` says whether the record holds that stamp with `key` (the size and hash the compiled
// file was made from); `remember` notes a source that, hashed just now with that stamp before
// and after, gave `key`.
struct StringSourceHooks {
  std::string (*stamp)(const std::string& path) = nullptr;
  bool (*vouches)(const std::string& path, const std::string& stamp, std::string_view key) = nullptr;
  void (*remember)(const std::string& path, const std::string& stamp, std::string_view key) = nullptr;
};
StringSourceHooks& string_source_hooks();

class Table {
 public:
  Table() = default;
  // The strings view the table's own bytes: a copy would view another table's.
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  Table(Table&&) = default;
  Table& operator=(Table&&) = default;

  // The application's table, made and filled on first use.
  static Table& instance();
  // Drops the application's table (at quit); the next instance() reads the files again.
  static void finalize();

  // Loads the application's two files; a file that is not there is skipped.
  void initialize();
  // Adds one file; false when it cannot be read or is not well-formed XML
  // (what was read before the error stays).
  bool load(const TKVStringUTF8& path);
  bool load(const std::string& utf8Path);

  // A file's strings ready to be taken without reading the XML: the build writes one beside each
  // string file (its name with kCompiledSuffix added), and load() takes it instead of the XML
  // while it was made from exactly the bytes the XML file holds (else it reads the XML).
  static constexpr const char* kCompiledSuffix = ".strings";
  // Writes what this table holds (filled by one load of `sourceBytes`) as that file.
  bool writeCompiled(const std::string& path, std::string_view sourceBytes) const;

  // The text; ~key~ when the section or the key is missing.
  std::wstring getString(const std::wstring& section, const std::wstring& key) const;
  // Splits at the first separator into section and key; without one the text itself.
  std::wstring getString(const std::wstring& fullKey, char separator) const;
  // "Section|Key" in the system encoding.
  std::wstring getString(const std::string& fullKey) const;
  // getString(fullKey, separator) for a UTF-8 key, in UTF-8: nothing widened on the way (the
  // menus look up hundreds of labels and keep them in UTF-8).
  std::string getUtf8(std::string_view fullKey, char separator) const;
  // By index: the text (or key) of the first entry in key order with that index; empty when none.
  std::wstring getString(const std::wstring& section, unsigned long index) const;
  std::wstring getKey(const std::wstring& section, unsigned long index) const;
  // The entry's index; 0 when missing.
  unsigned long getIndex(const std::wstring& section, const std::wstring& key) const;
  // How many entries the section has; 0 for a section that is not there.
  unsigned long getStringCount(const std::wstring& section) const;
  // getString(section, key) as a length-prefixed string in the system encoding
  // (256 bytes); false when it cannot be converted (out is then empty).
  bool getPascalString(unsigned char* out, const std::wstring& section, const std::wstring& key) const;

  bool empty() const { return sections_.empty(); }

 private:
  // One string of a section: a record of the compiled form, in bytes the table keeps: the lengths
  // of its key and value, its index and whether the value is raw (32, 32, 32 and 8 bits), then
  // the key's bytes (UTF-8) and the value's (as written in the file when raw: references, tabs or
  // line ends still to be decoded). One pointer, as a table holds thousands.
  struct Stored {
    static constexpr std::size_t kHeadSize = 13;
    const char* record = nullptr;
    std::uint32_t field(std::size_t at) const {
      std::uint32_t value;
      std::memcpy(&value, record + at, sizeof value);
      return value;
    }
    std::uint32_t keyLength() const { return field(0); }
    std::uint32_t valueLength() const { return field(4); }
    std::uint32_t index() const { return field(8); }
    bool raw() const { return record[12] != 0; }
    std::string_view key() const { return {record + kHeadSize, keyLength()}; }
    std::string_view value() const { return {record + kHeadSize + keyLength(), valueLength()}; }
    std::size_t size() const { return kHeadSize + keyLength() + valueLength(); }
  };
  struct Section {
    std::vector<Stored> strings;  // by key in code point order, one per key once sorted
    bool unsorted = false;        // strings were added since
  };
  struct Loading;
  struct Fields;

  static void StartElement(void* userData, const char* name, const char** attributes);
  void reserveFor(const PlainXmlStartTags& tags);
  bool loadCompiled(const std::string& path, const std::string& sourcePath);
  static bool readCompiled(std::string_view bytes, const std::string& sourcePath,
                           std::vector<std::pair<std::string_view, std::vector<Stored>>>& read);
  void take(Loading& loading, const Fields& fields);
  const char* addRecord(std::string_view key, std::string_view value, std::uint32_t index, bool raw);
  void sortAdded();
  const Section* find(const std::wstring& section) const;
  const Stored* find(const std::wstring& section, const std::wstring& key) const;
  const Stored* find(std::string_view section, std::string_view key) const;
  static std::string utf8TextOf(const Stored& string);
  static std::wstring textOf(const Stored& string);
  static std::wstring keyOf(const Stored& string);

  std::map<std::string, Section, std::less<>> sections_;
  std::deque<std::string> bytes_;    // the compiled files read
  std::deque<std::string> records_;  // the records of the XML files read, filled one at a time
  // Compiled files mapped rather than read, unmapped with the table.
  std::vector<std::shared_ptr<const char>> mapped_;
};

}  // namespace Vonti::Tessary::Framework::String

// A wide text as a length-prefixed string in the system encoding, at most 255
// bytes: characters the encoding lacks become '?', the rest is cut.
void WideToPascal(const std::wstring& text, unsigned char* out);
