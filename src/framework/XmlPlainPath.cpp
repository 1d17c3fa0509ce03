#include "framework/XmlPlainPath.h"

#include <cctype>
#include <vector>

namespace Vnt {

namespace {

struct Predicate {
  std::string attribute;             // empty for a position
  std::optional<std::string> value;  // none: the attribute need only exist
  unsigned position = 0;
};

struct Step {
  std::string name;
  std::vector<Predicate> predicates;
};

struct PlainPath {
  std::vector<Step> steps;
  std::string attribute;  // a final "@attr"
  bool text = false;      // a final "text()"
};

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Reads a name at `at`; empty when there is none.
std::string NameAt(const std::string& path, std::size_t& at) {
  const std::size_t start = at;
  if (at >= path.size() || std::isdigit(static_cast<unsigned char>(path[at])) || path[at] == '-' ||
      path[at] == '.')
    return {};
  while (at < path.size() && IsNameChar(path[at])) ++at;
  return path.substr(start, at - start);
}

bool ParsePredicate(const std::string& path, std::size_t& at, Predicate& predicate) {
  ++at;  // '['
  if (at < path.size() && path[at] == '@') {
    ++at;
    predicate.attribute = NameAt(path, at);
    if (predicate.attribute.empty()) return false;
    if (at < path.size() && path[at] == '=') {
      ++at;
      if (at >= path.size() || path[at] != '\'') return false;
      const char quote = path[at++];
      const std::size_t close = path.find(quote, at);
      if (close == std::string::npos) return false;
      predicate.value = path.substr(at, close - at);
      at = close + 1;
    }
  } else {
    const std::size_t start = at;
    while (at < path.size() && std::isdigit(static_cast<unsigned char>(path[at]))) ++at;
    if (at == start || at - start > 9) return false;
    predicate.position = unsigned(std::stoul(path.substr(start, at - start)));
    if (predicate.position == 0) return false;
  }
  if (at >= path.size() || path[at] != ']') return false;
  ++at;
  return true;
}

std::optional<PlainPath> Parse(const std::string& path) {
  PlainPath parsed;
  std::size_t at = 0;
  while (at < path.size()) {
    if (path[at] != '/') return std::nullopt;
    ++at;
    if (!parsed.attribute.empty() || parsed.text) return std::nullopt;  // nothing after them
    if (at < path.size() && path[at] == '@') {
      ++at;
      parsed.attribute = NameAt(path, at);
      if (parsed.attribute.empty()) return std::nullopt;
      continue;
    }
    if (path.compare(at, 6, "text()") == 0) {
      parsed.text = true;
      at += 6;
      continue;
    }
    Step step;
    step.name = NameAt(path, at);
    if (step.name.empty()) return std::nullopt;
    if (at < path.size() && path[at] == '[') {
      Predicate predicate;
      if (!ParsePredicate(path, at, predicate)) return std::nullopt;
      step.predicates.push_back(std::move(predicate));
    }
    parsed.steps.push_back(std::move(step));
  }
  if (parsed.steps.empty()) return std::nullopt;
  return parsed;
}

bool Passes(const TiXmlElement& element, const Predicate& predicate) {
  const char* value = element.Attribute(predicate.attribute.c_str());
  return value && (!predicate.value || *predicate.value == value);
}

// The elements `step` selects among `candidates` (the children of one parent, in order).
void Select(std::vector<const TiXmlElement*> candidates, const Step& step,
            std::vector<const TiXmlElement*>& out) {
  for (const Predicate& predicate : step.predicates) {
    std::vector<const TiXmlElement*> kept;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const bool pass =
          predicate.attribute.empty() ? i + 1 == predicate.position : Passes(*candidates[i], predicate);
      if (pass) kept.push_back(candidates[i]);
    }
    candidates.swap(kept);
  }
  out.insert(out.end(), candidates.begin(), candidates.end());
}

std::vector<const TiXmlElement*> Elements(const TiXmlElement* root, const PlainPath& path) {
  std::vector<const TiXmlElement*> set;
  if (!root) return set;
  if (path.steps.front().name == root->ValueStr()) Select({root}, path.steps.front(), set);
  for (std::size_t s = 1; s < path.steps.size() && !set.empty(); ++s) {
    std::vector<const TiXmlElement*> next;
    for (const TiXmlElement* parent : set) {
      std::vector<const TiXmlElement*> children;
      for (const TiXmlElement* child = parent->FirstChildElement(path.steps[s].name.c_str()); child;
           child = child->NextSiblingElement(path.steps[s].name.c_str()))
        children.push_back(child);
      Select(std::move(children), path.steps[s], next);
    }
    set.swap(next);
  }
  return set;
}

}  // namespace

std::optional<unsigned> CountPlainPath(const TiXmlElement* root, const std::string& text) {
  const std::optional<PlainPath> path = Parse(text);
  if (!path) return std::nullopt;
  unsigned count = 0;
  for (const TiXmlElement* element : Elements(root, *path)) {
    if (!path->attribute.empty()) count += element->Attribute(path->attribute.c_str()) != nullptr;
    else if (path->text) {
      for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
        count += child->ToText() != nullptr;
    } else {
      ++count;
    }
  }
  return count;
}

std::optional<std::string> TextOfPlainPath(const TiXmlElement* root, const std::string& text) {
  const std::optional<PlainPath> path = Parse(text);
  if (!path) return std::nullopt;
  for (const TiXmlElement* element : Elements(root, *path)) {
    if (!path->attribute.empty()) {
      if (const char* value = element->Attribute(path->attribute.c_str())) return std::string(value);
    } else if (path->text) {
      for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
        if (const TiXmlText* node = child->ToText()) return node->ValueStr();
    } else {
      return element->ValueStr();  // the processor gives an element's name
    }
  }
  return std::string();
}

std::optional<std::string> SettingOfPlainPath(const TiXmlElement* root, const std::string& text,
                                              bool& found) {
  found = false;
  const std::optional<PlainPath> path = Parse(text);
  if (!path || path->text) return std::nullopt;
  std::optional<std::string> first;
  for (const TiXmlElement* element : Elements(root, *path)) {
    if (!path->attribute.empty()) {
      if (const char* value = element->Attribute(path->attribute.c_str())) {
        found = true;
        return std::string(value);
      }
      continue;
    }
    found = true;
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
      if (const TiXmlText* node = child->ToText()) return node->ValueStr();
  }
  return std::string();
}

}  // namespace Vnt
