#include "framework/StringTable.h"

#include "kvcore/strings/Utf8Step.h"

#include <expat.h>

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
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "kvcore/strings/KVTextEncoding.h"

namespace Vonti::Tessary::Framework::String {
namespace {

Table* g_instance = nullptr;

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

// The attributes of one start tag that count, each unset when the tag lacks it. A key or value views
// bytes the table keeps when it is lasting, else the reader's own (which are copied).
struct Table::Fields {
  bool category = false;
  std::optional<std::string_view> key, value, target, os;
  bool valueRaw = false;  // the value as written, decoded when asked for
  bool keyLasting = false;
  bool valueLasting = false;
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
  std::ifstream in(utf8Path, std::ios::binary);
  if (!in) return false;
  // Read in one go: a character at a time costs as much as the parse. The strings read view
  // these bytes, which stay as long as the table.
  std::string bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    bytes.resize(std::size_t(size));
    in.read(bytes.data(), size);
    bytes.resize(std::size_t(in.gcount()));
  }
  if (in.bad()) return false;

  Loading data;
  // The program's string files are plain XML, which the quick reader takes at several times
  // expat's speed: the first string start-up shows waits for the whole table.
  PlainXmlStartTags tags;
  if (const std::string& kept = bytes_.emplace_back(std::move(bytes)); tags.scan(kept)) {
    reserveFor(tags);
    std::string decoded[4];
    for (std::size_t i = 0; i < tags.size(); ++i) {
      const std::string_view name = tags.tagName(i);
      Fields fields;
      fields.category = name == "category";
      if (!fields.category && name != "string") continue;
      fields.keyLasting = fields.valueLasting = true;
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
            if (n == 0) fields.keyLasting = false;
          }
        }
      }
      take(data, fields);
    }
    sortAdded();
    return true;
  }
  // Expat gives texts of its own, which are copied: the file's bytes are not kept.
  std::string text = std::move(bytes_.back());
  bytes_.pop_back();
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
  Stored string;
  string.key = fields.keyLasting ? *fields.key : keep(*fields.key);
  for (std::size_t i = 0; i < 8; ++i)
    string.head = string.head << 8 | (i < string.key.size() ? static_cast<unsigned char>(string.key[i]) : 0);
  string.value = fields.valueLasting ? *fields.value : keep(*fields.value);
  string.raw = fields.valueRaw;
  string.index = data.index++;
  data.section->strings.push_back(string);
  data.section->unsorted = true;
}

std::string_view Table::keep(std::string_view text) { return bytes_.emplace_back(text); }

// Sorts what a load added; of the strings of one key the one read last stays.
void Table::sortAdded() {
  for (auto& [name, section] : sections_) {
    if (!section.unsorted) continue;
    section.unsorted = false;
    std::vector<Stored>& strings = section.strings;
    // UTF-8 bytes sort as their code points do, the order of wide keys. Keys hold no NUL, so
    // the zeros that pad a short key's head sort it before the longer ones it begins.
    std::stable_sort(strings.begin(), strings.end(), [](const Stored& a, const Stored& b) {
      return a.head != b.head ? a.head < b.head : a.key < b.key;
    });
    std::size_t out = 0;
    for (std::size_t i = 0; i < strings.size(); ++i) {
      if (i + 1 < strings.size() && strings[i + 1].key == strings[i].key) continue;
      strings[out++] = strings[i];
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
  const Section* s = find(section);
  std::string name;
  if (!s || !ToUtf8(key, name)) return nullptr;
  auto it = std::lower_bound(s->strings.begin(), s->strings.end(), std::string_view(name),
                             [](const Stored& a, std::string_view b) { return a.key < b; });
  return it != s->strings.end() && it->key == name ? &*it : nullptr;
}

std::wstring Table::textOf(const Stored& string) {
  std::string utf8;
  if (string.raw) PlainXmlStartTags::decode(string.value, utf8);
  else utf8.assign(string.value);
  std::wstring text = utf8_to_w(utf8);
  if (std::size_t amp = text.find(L'&'); amp != std::wstring::npos) text.erase(amp, 1);
  return text;
}

std::wstring Table::keyOf(const Stored& string) { return utf8_to_w(std::string(string.key)); }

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

std::wstring Table::getString(const std::wstring& section, unsigned long index) const {
  if (const Section* s = find(section)) {
    for (const Stored& string : s->strings)
      if (string.index == index) return textOf(string);
  }
  return std::wstring();
}

std::wstring Table::getKey(const std::wstring& section, unsigned long index) const {
  if (const Section* s = find(section)) {
    for (const Stored& string : s->strings)
      if (string.index == index) return keyOf(string);
  }
  return std::wstring();
}

unsigned long Table::getStringCount(const std::wstring& section) const {
  const Section* s = find(section);
  return s ? s->strings.size() : 0;
}

unsigned long Table::getIndex(const std::wstring& section, const std::wstring& key) const {
  const Stored* s = find(section, key);
  return s ? s->index : 0;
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
