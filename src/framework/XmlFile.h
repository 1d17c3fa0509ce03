#pragma once
// A small typed store over one XML file: values are addressed by XPath-like paths, read with the
// foundation library's XPath engine and written by creating whatever elements the path names.
// Each value is stored as its VntPref text; a list as a sequence of child elements. All reads and
// writes work on the document in memory; `Save` writes it out whole, through a temporary file
// beside the target that replaces it only when complete.
//
// Paths that writes understand: "/" and steps separated by "/", a step being an element name with
// optional predicates "[@attr='value']" (the attribute has that value) or "[@attr]" (it exists);
// an attribute path ends in "/@attr". Reads take any expression the engine accepts, evaluated with
// the root element as the context node.

#include <map>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "framework/VntPref.h"

namespace Vnt {

namespace Detail {
// `a` and `b` joined by exactly one '/'; either alone when the other has nothing but slashes.
std::wstring ConcatPaths(std::wstring a, std::wstring b);
// Splits at any of `delimiters` outside single or double quotes; empty tokens are dropped, and
// the last token only counts when the text ends in neither a quote nor a delimiter.
std::vector<std::wstring> Tokenize(const std::wstring& text, std::wstring delimiters);
}  // namespace Detail

class XmlFile;
// The value at the file's current read path.
template <class T>
T Read(XmlFile& file);

class XmlFile {
 public:
  // How the file was found when it was opened.
  enum class LoadState {
    Missing,  // no file: the document holds only the declaration
    Parsed,   // read whole
    Damaged,  // there but not read whole: the document holds what could be read of it
  };

  explicit XmlFile(const wchar_t* path);
  virtual ~XmlFile() = default;

  LoadState loadState() const { return loadState_; }
  // Why a damaged file could not be read whole, in words; empty otherwise.
  const std::string& loadProblem() const { return loadProblem_; }

  // Writes the whole document; false with `reason` (in words) when the file was left as it was.
  bool Save(const wchar_t* path, std::string* reason = nullptr);

  // Whether `path` selects at least one node.
  bool Exists(const wchar_t* path);

  // The value at `path`. When it is missing or its text is not a text of T: with `found`, false
  // there and the value-initialised T; without, VntPref::Detail::BadConversion is thrown.
  template <class T>
  T Get(const wchar_t* path, bool* found) {
    const std::wstring saved = currentPath;
    currentPath = Detail::ConcatPaths(currentPath, path);
    try {
      // A missing setting is common (every first start asks for each): told without a throw.
      std::wstring text;
      if (found && !TextAtCurrentPathIfThere(text)) {
        currentPath = saved;
        *found = false;
        return T{};
      }
      T value = found ? VntPref::FromString<T>(text) : Read<T>(*this);
      currentPath = saved;
      if (found) *found = true;
      return value;
    } catch (const VntPref::Detail::BadConversion&) {
      currentPath = saved;
      if (!found) throw;
      *found = false;
      return T{};
    }
  }

  // Makes the elements `path` names as needed and stores the value's text there (or in the
  // attribute of an attribute path). A path writes cannot follow writes nothing.
  template <class T>
  void Set(const wchar_t* path, const T& value) {
    std::wstring elementPath = path ? path : L"";
    std::string attribute;
    if (IsAttr(elementPath)) {
      const std::size_t at = elementPath.rfind(L'@');
      attribute = w_to_utf8(elementPath.substr(at + 1));
      elementPath.erase(at - 1);
    }
    TiXmlElement* element = EnsureElementExists(elementPath.c_str());
    if (!element) return;
    const std::wstring text = VntPref::ToString(value);
    if (!attribute.empty()) element->SetAttribute(attribute, w_to_utf8(text));
    else SetText(element, text.c_str());
  }

  // Every node `path` selects, in document order, as one element each. A missing path is an
  // empty list, found; an element that cannot be read ends the list there (not found).
  template <class T>
  std::vector<T> GetSequence(const wchar_t* path, bool* found) {
    const std::wstring saved = currentPath;
    const std::wstring base = currentPath = Detail::ConcatPaths(currentPath, path);
    const unsigned count = CountNodes(base);
    std::vector<T> values;
    try {
      for (unsigned i = 1; i <= count; ++i) {
        currentPath = base + L"[" + std::to_wstring(i) + L"]";
        values.push_back(Read<T>(*this));
        currentPath = base;
      }
    } catch (const VntPref::Detail::BadConversion&) {
      currentPath = saved;
      if (!found) throw;
      *found = false;
      return values;
    }
    currentPath = saved;
    if (found) *found = true;
    return values;
  }

  // Replaces the children of the element at `path` by one `elementName` element per value.
  template <class T>
  void SetSequence(const wchar_t* path, const std::vector<T>& values, std::wstring elementName) {
    TiXmlElement* element = EnsureElementExists(path);
    if (!element) return;
    element->Clear();
    const std::string name = w_to_utf8(elementName);
    for (const T& value : values) {
      auto* child = new TiXmlElement(name);
      child->LinkEndChild(new TiXmlText(w_to_utf8(VntPref::ToString(value))));
      element->LinkEndChild(child);
    }
  }

  // The parts of a path and of its steps.
  bool IsAttr(std::wstring path) const;
  std::string GetName(const wchar_t* step) const;
  std::map<std::string, std::string> GetAttributes(const wchar_t* step) const;
  void ParsePredicate(std::wstring predicate, std::map<std::string, std::string>& attributes) const;

  // Matching and making elements.
  bool HasAttributes(TiXmlNode* node, const std::map<std::string, std::string>& attributes) const;
  void AddAttributes(TiXmlNode* node, const std::map<std::string, std::string>& attributes) const;
  TiXmlElement* EnsureChildElementExists(TiXmlNode* parent, const wchar_t* step);
  TiXmlElement* EnsureElementExists(const wchar_t* path);
  void SetText(TiXmlElement* element, const wchar_t* text);
  void CreateDeclaration();

  const TiXmlDocument& getDocument() const { return document; }

 private:
  template <class T>
  friend T Read(XmlFile& file);

  // The text at the current path: an attribute's value or an element's first text; throws
  // BadConversion when the path selects nothing.
  std::wstring TextAtCurrentPath();
  // The same, false instead of the throw when the path selects nothing.
  bool TextAtCurrentPathIfThere(std::wstring& text);
  unsigned CountNodes(const std::wstring& path);

  TiXmlDocument document;
  std::wstring currentPath;
  LoadState loadState_ = LoadState::Missing;
  std::string loadProblem_;
};

template <class T>
T Read(XmlFile& file) {
  return VntPref::FromString<T>(file.TextAtCurrentPath());
}

}  // namespace Vnt
