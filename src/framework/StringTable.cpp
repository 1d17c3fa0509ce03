#include "framework/StringTable.h"

#include "kvcore/strings/Utf8Step.h"

#include <expat.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/BundleResources.h"
#include "framework/PlainXmlScan.h"
#include "base/RegularFile.h"
#include "base/ResourceStore.h"
#include "base/hooks/HooksRegistry.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "kvcore/strings/KVTextEncoding.h"

namespace Vonti::Tessary::Framework::String {

JOT_HOOKS_RECORD(StringSourceHooks, string_source_hooks)

namespace {

Table* g_instance = nullptr;

// The compiled form: this tag (which also tells the byte order it was written in), the XML's
// size and hash, the number of sections; per section its name's length and bytes and its number
// of strings; per string the lengths of its key and value, its index and whether the value is raw,
// then the key's and the value's bytes. Numbers are 32-bit but for the size and hash.
constexpr std::uint64_t kCompiledTag = 0x314C424154525453ull;  // "STRTABL1" read little-endian

// A hash of the XML's bytes, eight at a time: a compiled file made from other bytes is stale. It
// is taken piece by piece as a file is read (every piece but the last a whole number of words).
class SourceHash {
 public:
  void add(std::string_view bytes) {
    size_ += bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      hash_ = (hash_ ^ word) * 0x100000001b3ull;
      hash_ ^= hash_ >> 29;
    }
    for (; i < bytes.size(); ++i) hash_ = (hash_ ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
  }
  std::uint64_t size() const { return size_; }
  std::uint64_t value() const { return hash_ ^ (hash_ >> 32); }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
  std::uint64_t size_ = 0;
};

// The hash of a file's bytes, read a piece at a time into a buffer of its own: checking that a
// compiled form is current takes no room for the whole XML.
bool HashFile(const std::string& path, SourceHash& hash) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char piece[16384];
  while (in.read(piece, sizeof piece), in.gcount() > 0)
    hash.add(std::string_view(piece, std::size_t(in.gcount())));
  return !in.bad();
}

// Whether the file at `path` holds the bytes of that size and hash: vouched for by the record of
// sources that matched before while its stamp is the one remembered, else read and hashed (and
// remembered when it matched and its stamp stayed the same while it was read).
bool SourceMatches(const std::string& path, std::uint64_t size, std::uint64_t hash) {
  const StringSourceHooks& record = string_source_hooks();
  char key[sizeof size + sizeof hash];
  std::memcpy(key, &size, sizeof size);
  std::memcpy(key + sizeof size, &hash, sizeof hash);
  const std::string_view keyText(key, sizeof key);
  const std::string before = record.stamp ? record.stamp(path) : std::string();
  if (!before.empty() && record.vouches && record.vouches(path, before, keyText)) return true;
  SourceHash source;
  if (!HashFile(path, source) || source.size() != size || source.value() != hash) return false;
  if (!before.empty() && record.remember && record.stamp(path) == before)
    record.remember(path, before, keyText);
  return true;
}

// A file's bytes, read in one go into room for its size; false when it cannot be read.
bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  out.clear();
  if (size > 0) {
    out.resize(std::size_t(size));
    in.read(out.data(), size);
    out.resize(std::size_t(in.gcount()));
  }
  return !in.bad();
}

// From this size on a compiled file is mapped rather than read: its pages then come from the
// file cache as they are, where a read copies them into as many fresh pages of our own.
constexpr std::size_t kMapFrom = 16 * 1024;

// The plain file at `path` mapped for reading; none when it is small, not a plain file, outside
// the program's own resource folder or cannot be mapped (then it is read). The build and
// writeCompiled put a new file in place of the old one, never write into it, so the mapped bytes
// stay as they were checked; a file elsewhere could be cut short in place under the mapping.
std::shared_ptr<const char> MapBigFile(const std::string& path, std::size_t& size) {
  if (!platform::ResourceStore::Instance().MapsFilesAt(path)) return nullptr;
  struct stat info {};
  const int fd = platform::OpenRegularFile(path, &info);
  if (fd < 0) return nullptr;
  std::shared_ptr<const char> mapping;
  if (info.st_size >= off_t(kMapFrom)) {
    const std::size_t length = std::size_t(info.st_size);
    void* at = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) {
      mapping.reset(static_cast<const char*>(at),
                    [length](const char* bytes) { ::munmap(const_cast<char*>(bytes), length); });
      size = length;
    }
  }
  ::close(fd);
  return mapping;
}

// The key's first eight bytes, big-endian: most keys differ there, so a sort compares them first.
std::uint64_t HeadOf(std::string_view key) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i)
    head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0);
  return head;
}

template <class T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads the compiled form front to back; every length is checked against what is left.
class CompiledReader {
 public:
  explicit CompiledReader(std::string_view bytes) : rest_(bytes) {}
  template <class T>
  bool take(T& value) {
    if (rest_.size() < sizeof value) return false;
    std::memcpy(&value, rest_.data(), sizeof value);
    rest_.remove_prefix(sizeof value);
    return true;
  }
  bool take(std::size_t length, std::string_view& out) {
    if (rest_.size() < length) return false;
    out = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return true;
  }
  bool atEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

const char* Attribute(const char** attributes, const char* name) {
  for (const char** a = attributes; a && a[0]; a += 2)
    if (std::strcmp(a[0], name) == 0) return a[1];
  return nullptr;
}

// A wide text as UTF-8; false when it holds what no stored text can (a NUL, a surrogate, a
// value past U+10FFFF), so that it matches nothing.
bool ToUtf8(const std::wstring& text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (wchar_t w : text) {
    const auto c = static_cast<std::uint32_t>(w);
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    append_utf8(out, c);
  }
  return true;
}

}  // namespace

// What the reader keeps while one file is read.
struct Table::Loading {
  Section* section = nullptr;  // none until a category was read
  unsigned long index = 0;
};

// The attributes of one start tag that count, each unset when the tag lacks it; they view the
// reader's bytes, which a string's record copies.
struct Table::Fields {
  bool category = false;
  std::optional<std::string_view> key, value, target, os;
  bool valueRaw = false;  // the value as written, decoded when asked for
};

Table& Table::instance() {
  if (!g_instance) {
    g_instance = new Table;
    g_instance->initialize();
  }
  return *g_instance;
}

void Table::finalize() {
  delete g_instance;
  g_instance = nullptr;
}

void Table::initialize() {
  for (const char* file : {"NTS_StringData.xml", "StringData.xml"}) {
    std::string path;
    if (FindLocalizedResource(file, path)) load(path);
  }
}

bool Table::load(const TKVStringUTF8& path) { return load(path.ToUTF8()); }

bool Table::load(const std::string& utf8Path) {
  // Made by the build from the bytes the XML holds: taken as it stands, nothing parsed or sorted.
  if (loadCompiled(utf8Path + kCompiledSuffix, utf8Path)) return true;
  // Read in one go: a character at a time costs as much as the parse. Each string read is
  // copied into a record, so the bytes go once the file is read.
  std::string bytes;
  if (!ReadWhole(utf8Path, bytes)) return false;

  Loading data;
  // The program's string files are plain XML, which the quick reader takes at several times
  // expat's speed: the first string start-up shows waits for the whole table.
  PlainXmlStartTags tags;
  if (tags.scan(bytes)) {
    reserveFor(tags);
    std::string decoded[4];
    for (std::size_t i = 0; i < tags.size(); ++i) {
      const std::string_view name = tags.tagName(i);
      Fields fields;
      fields.category = name == "category";
      if (!fields.category && name != "string") continue;
      std::optional<std::string_view>* const slots[] = {&fields.key, &fields.value, &fields.target,
                                                        &fields.os};
      static constexpr std::string_view kNames[] = {"key", "value", "target", "os"};
      for (const PlainXmlStartTags::Attribute& a : tags.tagAttributes(i)) {
        for (std::size_t n = 0; n < std::size(kNames); ++n) {
          if (a.name != kNames[n]) continue;
          if (a.plain || n == 1) {
            *slots[n] = a.raw;
            if (n == 1) fields.valueRaw = !a.plain;
          } else {
            decoded[n].clear();
            PlainXmlStartTags::decode(a.raw, decoded[n]);
            *slots[n] = decoded[n];
          }
        }
      }
      take(data, fields);
    }
    sortAdded();
    return true;
  }
  // Expat gives texts of its own, copied into records as the quick reader's are.
  std::string text = std::move(bytes);
  // UTF-8 whatever the file's declaration says.
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
  if (!parser) return false;
  std::pair<Table*, Loading*> user{this, &data};
  XML_SetUserData(parser.get(), &user);
  XML_SetStartElementHandler(parser.get(), &Table::StartElement);
  const bool ok = XML_Parse(parser.get(), text.data(), int(text.size()), 1) == XML_STATUS_OK;
  // What was read before an error stays.
  sortAdded();
  return ok;
}

// Room in each section for the strings a scanned file may add to it, so that a section of
// thousands is not copied as it grows.
void Table::reserveFor(const PlainXmlStartTags& tags) {
  std::map<std::string_view, std::size_t> counts;
  std::size_t* count = nullptr;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const std::string_view name = tags.tagName(i);
    if (name == "string") {
      if (count) ++*count;
      continue;
    }
    if (name != "category") continue;
    count = nullptr;
    for (const PlainXmlStartTags::Attribute& a : tags.tagAttributes(i))
      if (a.name == "key" && a.plain && !a.raw.empty()) count = &counts[a.raw];
  }
  for (const auto& [name, n] : counts)
    if (auto it = sections_.find(name); it != sections_.end())
      it->second.strings.reserve(it->second.strings.size() + n);
    else sections_.emplace(std::string(name), Section()).first->second.strings.reserve(n);
}

bool Table::writeCompiled(const std::string& path, std::string_view sourceBytes) const {
  std::string out;
  Put(out, kCompiledTag);
  SourceHash hash;
  hash.add(sourceBytes);
  Put(out, hash.size());
  Put(out, hash.value());
  Put(out, std::uint32_t(sections_.size()));
  for (const auto& [name, section] : sections_) {
    Put(out, std::uint32_t(name.size()));
    out += name;
    Put(out, std::uint32_t(section.strings.size()));
    for (const Stored& string : section.strings) out.append(string.record, string.size());
  }
  // Written beside it and put in its place: a table that has the old file mapped keeps its bytes.
  const std::string temp = path + ".new";
  std::ofstream file(temp, std::ios::binary | std::ios::trunc);
  file.write(out.data(), std::streamsize(out.size()));
  file.close();
  if (file && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  std::remove(temp.c_str());
  return false;
}

// False, the table as it was, when the file is missing, damaged or made from other bytes.
bool Table::loadCompiled(const std::string& path, const std::string& sourcePath) {
  // The strings view the compiled bytes, which stay as long as the table (dropped again when the
  // file cannot be taken).
  std::size_t mappedSize = 0;
  std::shared_ptr<const char> mapping = MapBigFile(path, mappedSize);
  std::string_view kept;
  if (mapping) {
    kept = std::string_view(mapping.get(), mappedSize);
  } else {
    std::string bytes;
    if (!ReadWhole(path, bytes)) return false;
    kept = bytes_.emplace_back(std::move(bytes));
  }
  std::vector<std::pair<std::string_view, std::vector<Stored>>> read;
  if (!readCompiled(kept, sourcePath, read)) {
    if (!mapping) bytes_.pop_back();
    return false;
  }
  if (mapping) mapped_.push_back(std::move(mapping));
  for (auto& [name, strings] : read) {
    auto it = sections_.find(name);
    if (it == sections_.end()) it = sections_.emplace(std::string(name), Section()).first;
    Section& section = it->second;
    if (section.strings.empty()) {
      section.strings = std::move(strings);
      continue;
    }
    section.strings.insert(section.strings.end(), strings.begin(), strings.end());
    section.unsorted = true;
  }
  sortAdded();
  return true;
}

// The sections of a compiled file, read whole before anything is added: a damaged file adds nothing.
bool Table::readCompiled(std::string_view bytes, const std::string& sourcePath,
                         std::vector<std::pair<std::string_view, std::vector<Stored>>>& read) {
  CompiledReader reader(bytes);
  std::uint64_t tag = 0, size = 0, hash = 0;
  std::uint32_t sectionCount = 0;
  if (!reader.take(tag) || tag != kCompiledTag || !reader.take(size) || !reader.take(hash)) return false;
  // The XML is looked at only now, once the compiled form looks like one.
  if (!SourceMatches(sourcePath, size, hash) || !reader.take(sectionCount)) return false;
  for (std::uint32_t s = 0; s < sectionCount; ++s) {
    std::uint32_t nameLength = 0, count = 0;
    std::string_view name;
    if (!reader.take(nameLength) || !reader.take(nameLength, name) || !reader.take(count)) return false;
    std::vector<Stored>& strings = read.emplace_back(name, std::vector<Stored>()).second;
    strings.reserve(std::min<std::size_t>(count, bytes.size() / 13));
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t keyLength = 0, valueLength = 0, index = 0;
      std::uint8_t raw = 0;
      std::string_view head, key, value;
      if (!reader.take(Stored::kHeadSize, head)) return false;
      std::memcpy(&keyLength, head.data(), sizeof keyLength);
      std::memcpy(&valueLength, head.data() + 4, sizeof valueLength);
      std::memcpy(&index, head.data() + 8, sizeof index);
      raw = static_cast<std::uint8_t>(head[12]);
      if (raw > 1 || keyLength == 0 || !reader.take(keyLength, key) || !reader.take(valueLength, value))
        return false;
      // Strictly in key order, as a sorted section is: anything else is not a file this table wrote.
      if (!strings.empty() && !(strings.back().key() < key)) return false;
      strings.push_back(Stored{head.data()});
    }
  }
  return reader.atEnd();
}

void Table::StartElement(void* userData, const char* name, const char** attributes) {
  auto& [table, data] = *static_cast<std::pair<Table*, Loading*>*>(userData);
  Fields fields;
  fields.category = std::strcmp(name, "category") == 0;
  if (!fields.category && std::strcmp(name, "string") != 0) return;
  std::optional<std::string_view>* const slots[] = {&fields.key, &fields.value, &fields.target, &fields.os};
  static constexpr const char* kNames[] = {"key", "value", "target", "os"};
  for (std::size_t n = 0; n < std::size(kNames); ++n)
    if (const char* value = Attribute(attributes, kNames[n])) *slots[n] = value;
  table->take(*data, fields);
}

void Table::take(Loading& data, const Fields& fields) {
  const auto isEmpty = [](const std::optional<std::string_view>& text) { return !text || text->empty(); };
  if (fields.category) {
    if (isEmpty(fields.key)) return;
    auto it = sections_.find(*fields.key);
    if (it == sections_.end()) it = sections_.emplace(std::string(*fields.key), Section()).first;
    data.section = &it->second;
    data.index = 0;
    return;
  }
  if (isEmpty(fields.key) || !fields.value) return;
  if (!isEmpty(fields.target) && *fields.target != "Quillard") return;
  if (!isEmpty(fields.os) && *fields.os != "mac") return;
  // A string before any category has nowhere to go; it is left out.
  if (!data.section) return;
  data.section->strings.push_back(
      Stored{addRecord(*fields.key, *fields.value, std::uint32_t(data.index++), fields.valueRaw)});
  data.section->unsorted = true;
}

// Written into the last block of records while it has room (a block never grows past the room
// it was made with, so the records already in it stay where they are), else into a new block.
const char* Table::addRecord(std::string_view key, std::string_view value, std::uint32_t index, bool raw) {
  constexpr std::size_t kBlock = 64 * 1024;
  const std::size_t size = Stored::kHeadSize + key.size() + value.size();
  if (records_.empty() || records_.back().capacity() - records_.back().size() < size)
    records_.emplace_back().reserve(std::max(kBlock, size));
  std::string& block = records_.back();
  const std::size_t at = block.size();
  Put(block, std::uint32_t(key.size()));
  Put(block, std::uint32_t(value.size()));
  Put(block, index);
  Put(block, std::uint8_t(raw));
  block += key;
  block += value;
  return block.data() + at;
}

// Sorts what a load added; of the strings of one key the one read last stays.
void Table::sortAdded() {
  for (auto& [name, section] : sections_) {
    if (!section.unsorted) continue;
    section.unsorted = false;
    std::vector<Stored>& strings = section.strings;
    // Sorted with each key's head beside it, for the sort only.
    std::vector<std::pair<std::uint64_t, Stored>> keyed;
    keyed.reserve(strings.size());
    for (const Stored& string : strings) keyed.emplace_back(HeadOf(string.key()), string);
    // UTF-8 bytes sort as their code points do, the order of wide keys. Keys hold no NUL, so
    // the zeros that pad a short key's head sort it before the longer ones it begins.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : a.second.key() < b.second.key();
    });
    std::size_t out = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
      if (i + 1 < keyed.size() && keyed[i + 1].second.key() == keyed[i].second.key()) continue;
      strings[out++] = keyed[i].second;
    }
    strings.resize(out);
  }
}

const Table::Section* Table::find(const std::wstring& section) const {
  std::string name;
  if (!ToUtf8(section, name)) return nullptr;
  auto it = sections_.find(name);
  return it == sections_.end() ? nullptr : &it->second;
}

const Table::Stored* Table::find(const std::wstring& section, const std::wstring& key) const {
  std::string sectionName, name;
  if (!ToUtf8(section, sectionName) || !ToUtf8(key, name)) return nullptr;
  return find(std::string_view(sectionName), std::string_view(name));
}

const Table::Stored* Table::find(std::string_view section, std::string_view key) const {
  const auto found = sections_.find(section);
  if (found == sections_.end()) return nullptr;
  const Section& s = found->second;
  auto it = std::lower_bound(s.strings.begin(), s.strings.end(), key,
                             [](const Stored& a, std::string_view b) { return a.key() < b; });
  return it != s.strings.end() && it->key() == key ? &*it : nullptr;
}

std::string Table::utf8TextOf(const Stored& string) {
  std::string utf8;
  if (string.raw()) PlainXmlStartTags::decode(string.value(), utf8);
  else utf8.assign(string.value());
  if (std::size_t amp = utf8.find('&'); amp != std::string::npos) utf8.erase(amp, 1);
  return utf8;
}

std::wstring Table::textOf(const Stored& string) { return utf8_to_w(utf8TextOf(string)); }

std::wstring Table::keyOf(const Stored& string) { return utf8_to_w(std::string(string.key())); }

std::wstring Table::getString(const std::wstring& section, const std::wstring& key) const {
  if (const Stored* s = find(section, key)) return textOf(*s);
  return L"~" + key + L"~";
}

std::wstring Table::getString(const std::wstring& fullKey, char separator) const {
  const std::size_t cut = fullKey.find(static_cast<wchar_t>(separator));
  if (cut == std::wstring::npos) return fullKey;
  return getString(fullKey.substr(0, cut), fullKey.substr(cut + 1));
}

std::wstring Table::getString(const std::string& fullKey) const { return getString(mb_to_w(fullKey), '|'); }

std::string Table::getUtf8(std::string_view fullKey, char separator) const {
  const std::size_t cut = fullKey.find(separator);
  if (cut == std::string_view::npos) return std::string(fullKey);
  const std::string_view key = fullKey.substr(cut + 1);
  if (const Stored* s = find(fullKey.substr(0, cut), key)) return utf8TextOf(*s);
  return "~" + std::string(key) + "~";
}

std::wstring Table::getString(const std::wstring& section, unsigned long index) const {
  if (const Section* s = find(section)) {
    for (const Stored& string : s->strings)
      if (string.index() == index) return textOf(string);
  }
  return std::wstring();
}

std::wstring Table::getKey(const std::wstring& section, unsigned long index) const {
  if (const Section* s = find(section)) {
    for (const Stored& string : s->strings)
      if (string.index() == index) return keyOf(string);
  }
  return std::wstring();
}

unsigned long Table::getStringCount(const std::wstring& section) const {
  const Section* s = find(section);
  return s ? s->strings.size() : 0;
}

unsigned long Table::getIndex(const std::wstring& section, const std::wstring& key) const {
  const Stored* s = find(section, key);
  return s ? s->index() : 0;
}

bool Table::getPascalString(unsigned char* out, const std::wstring& section, const std::wstring& key) const {
  if (!out) return false;
  out[0] = 0;
  return TKVStringUTF8(getString(section, key)).ToPPtr(out);
}

}  // namespace Vonti::Tessary::Framework::String

void WideToPascal(const std::wstring& text, unsigned char* out) {
  if (!out) return;
  out[0] = 0;
  const KVTextEncoding encoding = KVSystemTextEncoding();
  std::size_t length = 0;
  for (wchar_t c : text) {
    std::u16string units;
    if (static_cast<unsigned long>(c) > 0xFFFF) {
      const unsigned long v = static_cast<unsigned long>(c) - 0x10000;
      units = {char16_t(0xD800 + (v >> 10)), char16_t(0xDC00 + (v & 0x3FF))};
    } else {
      units = {char16_t(c)};
    }
    std::string bytes;
    if (!KVEncodeFromUTF16(units, encoding, bytes) || bytes.empty()) bytes = "?";
    if (length + bytes.size() > 255) break;
    std::memcpy(out + 1 + length, bytes.data(), bytes.size());
    length += bytes.size();
  }
  out[0] = static_cast<unsigned char>(length);
}
