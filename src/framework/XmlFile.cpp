#include "framework/XmlFile.h"

#include <cstdint>
#include <optional>

#include "base/ResourceMap.h"
#include "base/ResourceStore.h"
#include "framework/XmlPlainPath.h"
#include "kvcore/xml/XPathProcessor.h"
#include "kvcore/xml/XmlUserFile.h"

namespace Vnt {

namespace Detail {

std::wstring ConcatPaths(std::wstring a, std::wstring b) {
  const std::size_t aLast = a.find_last_not_of(L'/');
  const std::size_t bFirst = b.find_first_not_of(L'/');
  if (aLast == std::wstring::npos) return b;
  if (bFirst == std::wstring::npos) return a;
  return a.substr(0, aLast + 1) + L"/" + b.substr(bFirst);
}

std::vector<std::wstring> Tokenize(const std::wstring& text, std::wstring delimiters) {
  std::vector<std::wstring> tokens;
  std::size_t start = 0;
  wchar_t quote = 0;
  auto isQuote = [](wchar_t c) { return c == L'\'' || c == L'"'; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (isQuote(c)) {
      if (!quote) quote = c;
      else if (quote == c) quote = 0;
      continue;
    }
    if (quote || delimiters.find(c) == std::wstring::npos) continue;
    if (i > start) tokens.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  if (!text.empty() && !isQuote(text.back()) && delimiters.find(text.back()) == std::wstring::npos)
    tokens.push_back(text.substr(start));
  return tokens;
}

}  // namespace Detail

namespace {

// Why a save failed, in words.
std::string SaveFailure(short code) {
  switch (code) {
    case platform::kResFileNotFound:
      return "its folder does not exist";
    case platform::kResPermissionErr:
      return "permission denied";
    case platform::kResWritePermissionErr:
      return "the disk is read-only";
    case platform::kResMemFull:
      return "out of memory";
    default:
      return "the file could not be written (error " + std::to_string(code) + ")";
  }
}

}  // namespace

XmlFile::XmlFile(const wchar_t* path) {
  const std::string file = w_to_utf8(path ? path : L"");
  const UserFileOutcome outcome =
      file.empty() ? UserFileOutcome{} : LoadUserXml(file, document, TIXML_DEFAULT_ENCODING);
  if (outcome.state == UserFileRead::kMissing) {
    CreateDeclaration();
    return;
  }
  loadState_ = outcome.state == UserFileRead::kRead ? LoadState::Parsed : LoadState::Damaged;
  loadProblem_ = outcome.problem;
  // What was read stays in the document; the error must not stop later prints.
  document.ClearError();
  if (!document.FirstChild()) CreateDeclaration();
}

bool XmlFile::Save(const wchar_t* path, std::string* reason) {
  TiXmlPrinter printer;
  document.Accept(&printer);
  const std::string text = printer.Str();
  const short result = platform::WriteFileAtomically(w_to_utf8(path ? path : L""),
                                                     std::vector<std::uint8_t>(text.begin(), text.end()));
  if (result == platform::kResOK) return true;
  if (reason) *reason = SaveFailure(result);
  return false;
}

unsigned XmlFile::CountNodes(const std::wstring& path) {
  const std::string utf8 = w_to_utf8(path);
  if (const std::optional<unsigned> count = CountPlainPath(document.RootElement(), utf8)) return *count;
  TinyXPath::xpath_processor processor(document.RootElement(), utf8.c_str());
  return processor.u_compute_xpath_node_set();
}

bool XmlFile::Exists(const wchar_t* path) { return CountNodes(path ? path : L"") > 0; }

std::wstring XmlFile::TextAtCurrentPath() {
  std::wstring text;
  if (!TextAtCurrentPathIfThere(text)) throw VntPref::Detail::BadConversion();
  return text;
}

bool XmlFile::TextAtCurrentPathIfThere(std::wstring& out) {
  // A plain path is walked once for both whether it is there and its text.
  bool found = false;
  if (const std::optional<std::string> text =
          SettingOfPlainPath(document.RootElement(), w_to_utf8(currentPath), found)) {
    if (found) out = utf8_to_w(*text);
    return found;
  }
  if (!Exists(currentPath.c_str())) return false;
  const std::wstring expression =
      IsAttr(currentPath) ? currentPath : Detail::ConcatPaths(currentPath, L"text()");
  const std::string utf8 = w_to_utf8(expression);
  if (const std::optional<std::string> text = TextOfPlainPath(document.RootElement(), utf8)) {
    out = utf8_to_w(*text);
    return true;
  }
  TinyXPath::xpath_processor processor(document.RootElement(), utf8.c_str());
  out = utf8_to_w(processor.S_compute_xpath());
  return true;
}

bool XmlFile::IsAttr(std::wstring path) const {
  if (path.size() < 2) return false;
  const std::size_t slash = path.rfind(L'/');
  if (slash == std::wstring::npos || slash + 1 == path.size()) return false;
  return path[slash + 1] == L'@' && path.back() != L']';
}

std::string XmlFile::GetName(const wchar_t* step) const {
  const std::wstring text = step ? step : L"";
  return w_to_utf8(text.substr(0, text.find(L'[')));
}

std::map<std::string, std::string> XmlFile::GetAttributes(const wchar_t* step) const {
  std::map<std::string, std::string> attributes;
  const std::vector<std::wstring> tokens = Detail::Tokenize(step ? step : L"", L"][");
  for (std::size_t i = 1; i < tokens.size(); ++i) ParsePredicate(tokens[i], attributes);
  return attributes;
}

void XmlFile::ParsePredicate(std::wstring predicate, std::map<std::string, std::string>& attributes) const {
  if (predicate.empty()) return;
  const std::size_t equals = predicate.find(L'=');
  if (equals == std::wstring::npos) {
    attributes[w_to_utf8(predicate.substr(1))] = "<>";  // the attribute must exist
    return;
  }
  // The value between the quotes: from two after the '=' up to the last character.
  const std::size_t first = equals + 2;
  const std::size_t last = predicate.size() - 1;
  const std::wstring value = first < last ? predicate.substr(first, last - first) : std::wstring();
  attributes[w_to_utf8(predicate.substr(1, equals - 1))] = w_to_utf8(value);
}

bool XmlFile::HasAttributes(TiXmlNode* node, const std::map<std::string, std::string>& attributes) const {
  const TiXmlElement* element = node ? node->ToElement() : nullptr;
  if (!element) return false;
  for (const auto& [name, value] : attributes) {
    const char* present = element->Attribute(name.c_str());
    if (!present || (value != "<>" && value != present)) return false;
  }
  return true;
}

void XmlFile::AddAttributes(TiXmlNode* node, const std::map<std::string, std::string>& attributes) const {
  TiXmlElement* element = node ? node->ToElement() : nullptr;
  if (!element) return;
  for (const auto& [name, value] : attributes) element->SetAttribute(name, value == "<>" ? "" : value);
}

TiXmlElement* XmlFile::EnsureChildElementExists(TiXmlNode* parent, const wchar_t* step) {
  const std::string name = GetName(step);
  const std::map<std::string, std::string> attributes = GetAttributes(step);
  for (TiXmlNode* child = parent->FirstChild(name.c_str()); child; child = child->NextSibling(name.c_str()))
    if (child->ToElement() && HasAttributes(child, attributes)) return child->ToElement();
  auto* element = new TiXmlElement(name);
  AddAttributes(element, attributes);
  parent->LinkEndChild(element);
  return element;
}

TiXmlElement* XmlFile::EnsureElementExists(const wchar_t* path) {
  if (!path) return nullptr;
  const std::wstring text = path;
  if (text.size() < 2 || text.front() != L'/' || text.back() == L'/') return nullptr;
  TiXmlNode* node = &document;
  TiXmlElement* element = nullptr;
  for (const std::wstring& step : Detail::Tokenize(text, L"/"))
    node = element = EnsureChildElementExists(node, step.c_str());
  return element;
}

void XmlFile::SetText(TiXmlElement* element, const wchar_t* text) {
  const std::string utf8 = w_to_utf8(text ? text : L"");
  if (TiXmlNode* first = element->FirstChild(); first && first->ToText()) first->SetValue(utf8);
  else element->LinkEndChild(new TiXmlText(utf8));
}

void XmlFile::CreateDeclaration() { document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "")); }

}  // namespace Vnt
