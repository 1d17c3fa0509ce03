/*
 * Turns the XML source of a dialog or alert into a DialogTemplate and, through
 * CompileDialogTemplate, into resource bytes. Expat drives the parse: OnStart, OnEnd and OnText
 * share one ParseState, passed as user data. OnStart sends the element at depth 1 to StartRoot and
 * those at depth 2 to StartItem, which appends the item; OnEnd later fills in that item's text.
 * The first failure is kept with its line and stops the parser, and the caller receives a template
 * only after the finished one has passed validation.
 */
#include "DialogTemplateXml.h"

#include <expat.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <type_traits>

namespace rescomp {

namespace {

using platform::DialogItemType;
using platform::DialogKind;
using platform::DialogTemplate;
using platform::DialogTemplateItem;

// `hasText` decides whether OnEnd accepts non-blank text in the element; `enabledByDefault` is the
// value an item keeps when it has no `enabled` attribute.
struct ItemElement {
  const char* name;
  DialogItemType type;
  bool hasText;
  bool enabledByDefault;
};

// The size must equal the number of rows: with a row too few, the last entry would have a null
// name, which StartItem compares with a std::string. StartItem's error message lists the names by
// hand, so a new row belongs there too.
constexpr std::array<ItemElement, 9> kItemElements = {{
    {"button", DialogItemType::Button, true, true},
    {"pop-up", DialogItemType::PopupButton, false, true},
    {"check-box", DialogItemType::CheckBox, true, true},
    {"radio-button", DialogItemType::RadioButton, true, true},
    {"static-text", DialogItemType::StaticText, true, false},
    {"edit-text", DialogItemType::EditText, true, true},
    {"user-item", DialogItemType::UserItem, false, true},
    {"icon", DialogItemType::Icon, false, false},
    {"picture", DialogItemType::Picture, false, false},
}};

struct AlertKindName {
  const char* name;
  DialogKind kind;
};
constexpr std::array<AlertKindName, 4> kAlertKinds = {{
    {"stop", DialogKind::Stop},
    {"caution", DialogKind::Caution},
    {"note", DialogKind::Note},
    {"plain", DialogKind::Plain},
}};

using Attributes = std::map<std::string, std::string>;

// Lives on the stack of ParseDialogTemplateXml for exactly one parse.
struct ParseState {
  // Borrowed; the unique_ptr in ParseDialogTemplateXml frees it.
  XML_Parser parser = nullptr;
  platform::ResType type = 0;
  DialogTemplate tmpl;
  // Number of elements open now: 1 directly inside the root, 2 inside an item.
  int depth = 0;
  bool sawRoot = false;
  // Kept because validation runs after the parse, when the parser's own line has moved to the end
  // of the input.
  long rootLine = 0;
  // Points into kItemElements, and is null outside an item or when the item's start was refused.
  const ItemElement* item = nullptr;  // the item element being read
  std::string text;                   // its text so far
  std::string error;

  long Line() const { return static_cast<long>(XML_GetCurrentLineNumber(parser)); }
  // Keeps only the first error, because Expat may still deliver a few callbacks after
  // XML_StopParser, and a follow-on error must not replace the cause. XML_FALSE makes the stop
  // final, not a pause.
  void Fail(const std::string& what) {
    if (!error.empty()) return;
    error = "line " + std::to_string(Line()) + ": " + what;
    XML_StopParser(parser, XML_FALSE);
  }
};

// Accepts a decimal number that fills the whole string and lies within min and max; on failure
// `out` is untouched.
bool ParseInt(const std::string& s, long min, long max, long& out) {
  if (s.empty()) return false;
  const char* begin = s.c_str();
  // strtol alone would skip leading white space and take a plus sign, so " 5" and "+5" are refused
  // here. A lone "-" gets through, but strtol then converts nothing and leaves `end` on the '-',
  // which fails the end test below.
  if (!(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '-')) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old value would look like a failure.
  errno = 0;
  const long v = std::strtol(begin, &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

// Ask for every attribute the element may have, then call NoOthers last. The checking methods
// report through ParseState::Fail and return false, so callers can chain them with || and stop at
// the first error.
class AttributeReader {
 public:
  AttributeReader(ParseState& state, const char* element, const XML_Char** atts)
      : state_(state), element_(element) {
    // Expat passes names and values in turn, ended by a null name. It rejects a repeated attribute
    // itself, so the map drops nothing.
    for (int i = 0; atts[i]; i += 2) attrs_[atts[i]] = atts[i + 1];
  }
  // Reads an integer attribute; a missing one keeps `value` unless required.
  bool Int(const char* name, long min, long max, long& value, bool required) {
    // Noted even when the attribute is absent; NoOthers reports the names that were never noted.
    used_.insert(name);
    auto it = attrs_.find(name);
    if (it == attrs_.end()) {
      if (required) state_.Fail("<" + element_ + "> needs the attribute " + name);
      return !required;
    }
    if (!ParseInt(it->second, min, max, value)) {
      state_.Fail("<" + element_ + "> " + name + "=\"" + it->second + "\" is not a whole number from " +
                  std::to_string(min) + " to " + std::to_string(max));
      return false;
    }
    return true;
  }
  // Only the exact words count, so "1" or "True" fails. A missing attribute is a success that
  // leaves the caller's default in place.
  bool Bool(const char* name, bool& value) {
    used_.insert(name);
    auto it = attrs_.find(name);
    if (it == attrs_.end()) return true;
    if (it->second == "true") value = true;
    else if (it->second == "false") value = false;
    else {
      state_.Fail("<" + element_ + "> " + name + "=\"" + it->second + "\" must be true or false");
      return false;
    }
    return true;
  }
  // Null means absent, while an empty attribute gives a pointer to an empty string. The pointer
  // leads into `attrs_` and is valid only while the reader lives.
  const std::string* String(const char* name) {
    used_.insert(name);
    auto it = attrs_.find(name);
    return it == attrs_.end() ? nullptr : &it->second;
  }
  // Every attribute given must have been asked for.
  bool NoOthers() {
    for (const auto& [name, value] : attrs_)
      if (!used_.count(name)) {
        state_.Fail("<" + element_ + "> has no attribute " + name);
        return false;
      }
    return true;
  }

 private:
  ParseState& state_;
  std::string element_;
  Attributes attrs_;
  std::set<std::string> used_;
};

constexpr long kCoordinate = platform::kMaxDialogCoordinate;
constexpr long kSide = platform::kMaxDialogSide;

// Fills the template's own fields from the root element. An early return may leave them partly
// set, which does no harm because the recorded error keeps the template from reaching the caller.
void StartRoot(ParseState& s, const std::string& name, const XML_Char** atts) {
  const bool wantAlert = s.type == platform::MakeResType("ALRT");
  const std::string expected = wantAlert ? "alert" : "dialog";
  if (name != expected) {
    s.Fail("the root element is <" + name + ">; a '" + platform::ResTypeToString(s.type) +
           "' is written as <" + expected + ">");
    return;
  }
  AttributeReader a(s, name.c_str(), atts);
  DialogTemplate& t = s.tmpl;
  // These are the values that missing optional attributes keep. Width and height are required and
  // at least 1, so their zeros never reach the template.
  long x = 0, y = 0, w = 0, h = 0, def = wantAlert ? 1 : 0, cancel = 0;
  // The items have not been read yet, so default and cancel are only held to the largest possible
  // item number here; whether they suit this template is left to the validation after the parse.
  if (!a.Int("x", -kCoordinate, kCoordinate, x, false) || !a.Int("y", -kCoordinate, kCoordinate, y, false) ||
      !a.Int("width", 1, kSide, w, true) || !a.Int("height", 1, kSide, h, true) ||
      !a.Int("default", 0, static_cast<long>(platform::kMaxDialogItems), def, false) ||
      !a.Int("cancel", 0, static_cast<long>(platform::kMaxDialogItems), cancel, false) ||
      !a.Bool("visible", t.visible) || !a.Bool("close-box", t.closeBox))
    return;
  if (const std::string* title = a.String("title")) t.title = *title;
  if (wantAlert) {
    const std::string* kind = a.String("kind");
    if (!kind) return s.Fail("<alert> needs the attribute kind (stop, caution, note or plain)");
    bool known = false;
    for (const auto& k : kAlertKinds)
      if (*kind == k.name) t.kind = k.kind, known = true;
    if (!known) return s.Fail("<alert> kind=\"" + *kind + "\" is not stop, caution, note or plain");
  }
  // `kind` is asked for only on alerts, so a <dialog> that carries it is refused here.
  if (!a.NoOthers()) return;
  t.x = static_cast<int>(x);
  t.y = static_cast<int>(y);
  t.width = static_cast<int>(w);
  t.height = static_cast<int>(h);
  t.defaultItem = static_cast<int>(def);
  t.cancelItem = static_cast<int>(cancel);
  // Computed from `defaultItem`, so it must follow that assignment.
  t.stages = wantAlert ? platform::alertStagesFor(t.defaultItem) : 0;
}

// Appends the item as soon as its attributes are accepted, before its text is known.
void StartItem(ParseState& s, const std::string& name, const XML_Char** atts) {
  const ItemElement* kind = nullptr;
  for (const auto& e : kItemElements)
    if (name == e.name) kind = &e;
  if (!kind)
    return s.Fail("<" + name +
                  "> is not an item (button, pop-up, check-box, radio-button, "
                  "static-text, edit-text, user-item, icon or picture)");
  // Tested before the append, so the list never grows past the limit.
  if (s.tmpl.items.size() >= platform::kMaxDialogItems)
    return s.Fail("more than " + std::to_string(platform::kMaxDialogItems) + " items");
  AttributeReader a(s, kind->name, atts);
  DialogTemplateItem item;
  item.type = kind->type;
  // Must be set before the `enabled` attribute is read, since a missing attribute keeps the value
  // found here.
  item.enabled = kind->enabledByDefault;
  // Places count from 1: with two items stored, this one is 3, so number="3" passes and number="2"
  // fails below. `number` starts as the place, so leaving it out also passes.
  const long place = static_cast<long>(s.tmpl.items.size()) + 1;
  long number = place, x = 0, y = 0, w = 0, h = 0, group = 0, resource = 0;
  if (!a.Int("number", 1, static_cast<long>(platform::kMaxDialogItems), number, false) ||
      !a.Int("x", -kCoordinate, kCoordinate, x, true) || !a.Int("y", -kCoordinate, kCoordinate, y, true) ||
      !a.Int("width", 0, kSide, w, true) || !a.Int("height", 0, kSide, h, true) ||
      !a.Bool("enabled", item.enabled) || !a.Bool("hidden", item.hidden))
    return;
  if (number != place)
    return s.Fail("<" + name + "> says number=\"" + std::to_string(number) + "\" but is item " +
                  std::to_string(place));
  // From here on, attributes are asked for only on the types that have them; `group` on a check
  // box, for example, is never noted and fails in NoOthers.
  const bool mark = kind->type == DialogItemType::CheckBox || kind->type == DialogItemType::RadioButton;
  if (mark && !a.Bool("on", item.on)) return;
  // The range fits the std::uint8_t cast below; 0 cannot be written and remains as the mark of a
  // missing group.
  if (kind->type == DialogItemType::RadioButton && !a.Int("group", 1, 255, group, false)) return;
  const bool image = kind->type == DialogItemType::Icon || kind->type == DialogItemType::Picture;
  if (image && !a.Int("resource", SHRT_MIN, SHRT_MAX, resource, true)) return;
  // A pop-up's menu, an image's resource and a button's icon share one variable. An item has one
  // type, so at most one of them is read, and their ranges fit the 16-bit cast below.
  if (kind->type == DialogItemType::PopupButton && !a.Int("menu", SHRT_MIN, SHRT_MAX, resource, true)) return;
  // A button may show an icon ('PNGI') before its text; 0 is none.
  if (kind->type == DialogItemType::Button && !a.Int("icon", 1, SHRT_MAX, resource, false)) return;
  if (!a.NoOthers()) return;
  item.x = static_cast<int>(x);
  item.y = static_cast<int>(y);
  item.width = static_cast<int>(w);
  item.height = static_cast<int>(h);
  item.group = static_cast<std::uint8_t>(group);
  item.resourceId = static_cast<std::int16_t>(resource);
  s.tmpl.items.push_back(item);
  // Set only after the item is stored. If the start was refused, this stays null and OnEnd does
  // not touch `items.back()`, which would be an earlier item or none.
  s.item = kind;
  s.text.clear();
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
  auto& s = *static_cast<ParseState*>(data);
  // Counted before any check, so OnEnd's decrement matches even for a refused element.
  ++s.depth;
  if (s.depth == 1) {
    s.sawRoot = true;
    s.rootLine = s.Line();
    StartRoot(s, name, atts);
  } else if (s.depth == 2) {
    StartItem(s, name, atts);
  } else {
    s.Fail("<" + std::string(name) + "> inside an item; items hold only text");
  }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Strips only the four XML white space characters; a string of nothing else becomes empty. For "\n
// OK " a stops at 3 and b at 5, giving "OK".
std::string Trim(const std::string& t) {
  std::size_t a = 0, b = t.size();
  while (a < b && IsSpace(t[a])) ++a;
  while (b > a && IsSpace(t[b - 1])) --b;
  return t.substr(a, b - a);
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
  auto& s = *static_cast<ParseState*>(data);
  if (s.depth == 2 && s.item) {
    // Trimmed before the checks, so line breaks and indentation neither count toward the byte
    // limit nor make a text-less item such as <icon> fail.
    std::string text = Trim(s.text);
    if (!s.item->hasText && !text.empty()) {
      s.Fail("<" + std::string(s.item->name) + "> holds no text");
    } else if (text.size() > platform::kMaxDialogItemTextBytes) {
      s.Fail("the text of <" + std::string(s.item->name) + "> is longer than " +
             std::to_string(platform::kMaxDialogItemTextBytes) + " bytes");
    } else {
      // The last item is the one being closed, because an element nested in an item is an error
      // and cannot append another.
      s.tmpl.items.back().text = std::move(text);
    }
    s.item = nullptr;
  }
  // Lowered last, since the test above needs the depth of the element that is closing.
  --s.depth;
}

// Expat may split one run of text over several calls and does not end it with a null, so pieces
// are appended by length and trimmed only in OnEnd. Outside an item, white space is mere layout
// and anything else is an error.
void XMLCALL OnText(void* data, const XML_Char* text, int len) {
  auto& s = *static_cast<ParseState*>(data);
  if (s.depth == 2 && s.item) {
    s.text.append(text, static_cast<std::size_t>(len));
  } else if (!Trim(std::string(text, static_cast<std::size_t>(len))).empty()) {
    s.Fail("text outside an item");
  }
}

}  // namespace

Result ParseDialogTemplateXml(const std::string& xml, platform::ResType type, DialogTemplate& out) {
  // Checked first because StartRoot treats every type other than 'ALRT' as a dialog.
  if (type != platform::MakeResType("DLOG") && type != platform::MakeResType("ALRT"))
    return Result::Fail("XML sources compile only as 'DLOG' (dialogs) or 'ALRT' (alerts), not '" +
                        platform::ResTypeToString(type) + "'");
  // XML_Parser is itself a pointer type, hence the remove_pointer; the deleter frees the parser on
  // each return path.
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
      XML_ParserCreate("UTF-8"), XML_ParserFree);
  if (!parser) return Result::Fail("out of memory");
  ParseState state;
  state.parser = parser.get();
  state.type = type;
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  // XML_Parse takes its length as an int, so a larger size would not survive the cast.
  if (xml.size() > INT_MAX) return Result::Fail("the file is too large");
  // XML_TRUE marks this as the last piece, so an element left open is reported as an error. The
  // callbacks run inside this call, while `state` is alive.
  const XML_Status status = XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE);
  // Comes before the status test: Fail also makes XML_Parse return an error, whose message would
  // say only that parsing was aborted.
  if (!state.error.empty()) return Result::Fail(state.error);
  if (status != XML_STATUS_OK)
    return Result::Fail("line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                        XML_ErrorString(XML_GetErrorCode(parser.get())));
  if (!state.sawRoot) return Result::Fail("no root element");
  // What only the whole template can show (default and cancel items, sizes).
  if (std::string why = platform::validateDialogTemplate(state.tmpl); !why.empty())
    return Result::Fail("line " + std::to_string(state.rootLine) + ": " + why);
  out = std::move(state.tmpl);
  return {};
}

// Errors from the parse pass through unchanged; encoding works on the finished template, so its
// errors carry no line.
Result CompileDialogTemplate(const std::string& xml, platform::ResType type, std::vector<std::uint8_t>& out) {
  DialogTemplate t;
  if (Result r = ParseDialogTemplateXml(xml, type, t); !r.ok) return r;
  std::string error;
  if (!platform::encodeDialogTemplate(t, out, error)) return Result::Fail(error);
  return {};
}

}  // namespace rescomp
