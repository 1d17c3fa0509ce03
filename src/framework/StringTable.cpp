#include "framework/StringTable.h"

#include <expat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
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

bool IsEmpty(const char* s) { return !s || !*s; }

}  // namespace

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
  // Read in one go: a character at a time costs as much as the parse.
  std::vector<char> bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    bytes.resize(std::size_t(size));
    in.read(bytes.data(), size);
    bytes.resize(std::size_t(in.gcount()));
  }
  if (in.bad()) return false;

  // The program's string files are plain XML, which the quick reader takes at several times
  // expat's speed: the first string start-up shows waits for the whole table.
  PlainXmlStartTags tags;
  if (tags.scan(std::string_view(bytes.data(), bytes.size()))) {
    ParserData data;
    data.table = this;
    for (std::size_t i = 0; i < tags.size(); ++i) StartElement(&data, tags.name(i), tags.attributes(i));
    return true;
  }
  // UTF-8 whatever the file's declaration says.
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
  if (!parser) return false;
  ParserData data;
  data.table = this;
  XML_SetUserData(parser.get(), &data);
  XML_SetStartElementHandler(parser.get(), &Table::StartElement);
  return XML_Parse(parser.get(), bytes.data(), int(bytes.size()), 1) == XML_STATUS_OK;
}

void Table::StartElement(void* userData, const char* name, const char** attributes) {
  auto& data = *static_cast<ParserData*>(userData);
  if (std::strcmp(name, "category") == 0) {
    const char* key = Attribute(attributes, "key");
    if (IsEmpty(key)) return;
    data.section = &data.table->sections_[utf8_to_w(key)];
    data.index = 0;
    return;
  }
  if (std::strcmp(name, "string") != 0) return;
  const char* key = Attribute(attributes, "key");
  const char* value = Attribute(attributes, "value");
  const char* target = Attribute(attributes, "target");
  const char* os = Attribute(attributes, "os");
  if (IsEmpty(key) || !value) return;
  if (!IsEmpty(target) && std::strcmp(target, "Quillard") != 0) return;
  if (!IsEmpty(os) && std::strcmp(os, "mac") != 0) return;
  // A string before any category has nowhere to go; it is left out.
  if (!data.section) return;
  std::wstring text = utf8_to_w(value);
  if (std::size_t amp = text.find(L'&'); amp != std::wstring::npos) text.erase(amp, 1);
  (*data.section)[utf8_to_w(key)] = Entry{data.index++, std::move(text)};
}

const Table::Section* Table::find(const std::wstring& section) const {
  auto it = sections_.find(section);
  return it == sections_.end() ? nullptr : &it->second;
}

std::wstring Table::getString(const std::wstring& section, const std::wstring& key) const {
  if (const Section* s = find(section)) {
    if (auto it = s->find(key); it != s->end()) return it->second.text;
  }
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
    for (const auto& [key, entry] : *s)
      if (entry.index == index) return entry.text;
  }
  return std::wstring();
}

std::wstring Table::getKey(const std::wstring& section, unsigned long index) const {
  if (const Section* s = find(section)) {
    for (const auto& [key, entry] : *s)
      if (entry.index == index) return key;
  }
  return std::wstring();
}

unsigned long Table::getStringCount(const std::wstring& section) const {
  const Section* s = find(section);
  return s ? s->size() : 0;
}

unsigned long Table::getIndex(const std::wstring& section, const std::wstring& key) const {
  if (const Section* s = find(section)) {
    if (auto it = s->find(key); it != s->end()) return it->second.index;
  }
  return 0;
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
