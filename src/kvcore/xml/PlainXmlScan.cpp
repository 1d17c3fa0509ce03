/*
 * Reads a document in two passes: Scan checks it and records events that point into the scanner's
 * own copy, and Replay then hands them to the handlers in document order. A fault at the last byte
 * thus still leaves the handlers uncalled. StartTag, EndTag and Comment move one position through
 * the copy, and a stack of open elements ties end tags to their starts. The texts die with the
 * scanner when ScanPlainXml returns, so a handler must copy what it keeps.
 */
#include "kvcore/xml/PlainXmlScan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kvcore::xml {
namespace {

// The document is copied once and cut up where it stands: names and values are ended with a
// zero in place and references are decoded over their own text, which is never shorter.
struct Event {
  enum Kind : std::uint8_t { Start, End, Text } kind;
  std::size_t place;
  const char* text;   // the element's name, or the text
  std::size_t extra;  // Start: the first attribute's place in `attributes`; Text: the length
};

// What each byte may be, looked up once per byte.
enum : std::uint8_t { kSpace = 1, kNameStart = 2, kNameChar = 4, kPlainText = 8, kPlainValue = 16 };

// Tab and line feed are plain in text but not in a value, where they turn into spaces, and ']' is
// left out of plain text so that "]]>" gets checked. Carriage return and zero have no bits at all,
// so the loops over these classes stop at them.
constexpr std::array<std::uint8_t, 256> kClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t bits = 0;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    if (c == ' ' || c == '\n' || c == '\t') bits |= kSpace;
    if (letter) bits |= kNameStart | kNameChar;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') bits |= kNameChar;
    // Copied as they stand; the rest is decoded, checked or changed.
    if (c >= 0x20 && c < 0x80 && c != '&' && c != '<') bits |= kPlainValue;
    if ((c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != ']') || c == '\n' || c == '\t')
      bits |= kPlainText;
    classes[std::size_t(c)] = bits;
  }
  return classes;
}();

bool Is(char c, std::uint8_t bits) { return (kClasses[static_cast<unsigned char>(c)] & bits) != 0; }
bool IsSpace(char c) { return Is(c, kSpace); }
bool IsNameStart(char c) { return Is(c, kNameStart); }
bool IsNameChar(char c) { return Is(c, kNameChar); }

bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

int Utf8Length(std::uint32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

char* PutUtf8(char* out, std::uint32_t c) {
  switch (Utf8Length(c)) {
    case 1:
      *out++ = char(c);
      break;
    case 2:
      *out++ = char(0xC0 | c >> 6);
      *out++ = char(0x80 | (c & 0x3F));
      break;
    case 3:
      *out++ = char(0xE0 | c >> 12);
      *out++ = char(0x80 | (c >> 6 & 0x3F));
      *out++ = char(0x80 | (c & 0x3F));
      break;
    default:
      *out++ = char(0xF0 | c >> 18);
      *out++ = char(0x80 | (c >> 12 & 0x3F));
      *out++ = char(0x80 | (c >> 6 & 0x3F));
      *out++ = char(0x80 | (c & 0x3F));
  }
  return out;
}

// The length of the well-formed UTF-8 sequence of an XML character at `p`, or 0.
int Utf8Sequence(const char* p, const char* end) {
  // The lead byte gives the length, and the decoded value must need that same length: E0 80 80
  // decodes to 0, which needs one byte, so it is refused. F4 90 80 80 gives 0x110000 and fails
  // IsXmlChar.
  const auto b0 = static_cast<unsigned char>(*p);
  int length = 0;
  std::uint32_t c = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) length = 2, c = b0 & 0x1F;
  else if (b0 >= 0xE0 && b0 <= 0xEF) length = 3, c = b0 & 0x0F;
  else if (b0 >= 0xF0 && b0 <= 0xF4) length = 4, c = b0 & 0x07;
  else return 0;
  if (end - p < length) return 0;
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    if ((b & 0xC0) != 0x80) return 0;
    c = c << 6 | (b & 0x3F);
  }
  if (Utf8Length(c) != length || !IsXmlChar(c)) return 0;  // over-long, a surrogate, U+FFFE/FFFF
  return length;
}

// Decodes a reference after its '&' (`p`), writing the character at `out`.
bool Reference(const char*& p, const char* end, char*& out) {
  // The semicolon must lie within 16 bytes, so a number padded with many zeros is declined. Output
  // cannot overtake input: even &#65536; has eight bytes for a character of four.
  const char* semicolon =
      static_cast<const char*>(std::memchr(p, ';', std::size_t(std::min<std::ptrdiff_t>(end - p, 16))));
  if (!semicolon) return false;
  const std::string_view name(p, std::size_t(semicolon - p));
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [named, c] : kNamed)
    if (name == named) {
      *out++ = c;
      p = semicolon + 1;
      return true;
    }
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x';
  std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return false;
  std::uint32_t c = 0;
  for (char d : digits) {
    std::uint32_t v;
    if (d >= '0' && d <= '9') v = std::uint32_t(d - '0');
    else if (hex && d >= 'a' && d <= 'f') v = std::uint32_t(d - 'a' + 10);
    else if (hex && d >= 'A' && d <= 'F') v = std::uint32_t(d - 'A' + 10);
    else return false;
    c = c * (hex ? 16 : 10) + v;
    // Checked after each digit, so c cannot overflow: the largest value reached is 0x10FFFF * 16 +
    // 15.
    if (c > 0x10FFFF) return false;
  }
  if (!IsXmlChar(c)) return false;
  out = PutUtf8(out, c);
  p = semicolon + 1;
  return true;
}

// Scan may run once, since it cuts up buffer_, and Replay is for after it succeeded. events_,
// attributes_ and open_ hold pointers into buffer_, which must therefore not be resized or moved
// meanwhile.
class Scanner {
 public:
  explicit Scanner(std::string_view document) : original_(document), buffer_(document) {
    events_.reserve(document.size() / 24);
    attributes_.reserve(document.size() / 16);
  }

  bool Scan();
  void Replay(const PlainXmlHandlers& handlers) const;

 private:
  // The place in the document of a place in the copy.
  std::size_t PlaceOf(const char* p) const { return std::size_t(p - buffer_.data()); }
  // Decodes [p, end) over itself; in a value, tabs and line ends become spaces. Returns the end
  // of the decoded text, or null.
  static char* Decode(char* p, const char* end, bool value);
  // Returns the end of the name without writing a zero there, as the caller still needs that byte.
  // A non-ASCII letter gives null at the start; later in the name it stops the loop and the
  // callers refuse it.
  char* Name(char* p) {
    if (!IsNameStart(*p)) return nullptr;
    while (IsNameChar(*p)) ++p;
    return p;
  }
  static char* SkipSpace(char* p) {
    while (IsSpace(*p)) ++p;
    return p;
  }
  bool Comment(char*& p);
  bool StartTag(char*& p);
  bool EndTag(char*& p);

  std::string_view original_;
  std::string buffer_;  // ends in a zero, which no test for a character accepts
  std::vector<Event> events_;
  std::vector<const char*> attributes_;
  std::vector<std::pair<const char*, std::size_t>> open_;
};

char* Scanner::Decode(char* p, const char* end, bool value) {
  const std::uint8_t plain = value ? kPlainValue : kPlainText;
  const char* in = p;
  while (in < end && Is(*in, plain)) ++in;  // most texts are this alone, and stay where they are
  char* out = p + (in - p);
  while (in < end) {
    const auto c = static_cast<unsigned char>(*in);
    if (Is(char(c), plain)) {
      *out++ = *in++;
    } else if (c == '&') {
      ++in;
      // A reference is written as it decodes, so &#10; in a value stays a line feed while a
      // literal one becomes a space.
      if (!Reference(in, end, out)) return nullptr;
    } else if (c >= 0x80) {
      const int length = Utf8Sequence(in, end);
      if (!length) return nullptr;
      out = std::copy(in, in + length, out);
      in += length;
    } else if (value && (c == '\t' || c == '\n')) {
      *out++ = ' ';
      ++in;
    } else if (c == ']' && !value) {
      if (end - in >= 3 && in[1] == ']' && in[2] == '>') return nullptr;  // "]]>" ends only CDATA
      *out++ = *in++;
    } else {
      return nullptr;
    }
  }
  return out;
}

bool Scanner::Comment(char*& p) {
  char* body = p + 4;
  const char* end = buffer_.data() + buffer_.size();
  const char* dashes = static_cast<const char*>(memmem(body, std::size_t(end - body), "--", 2));
  // The first "--" must be the one that closes the comment, so "<!-- a -- b -->" is declined. At
  // the very end of the copy dashes[2] reads the closing zero.
  if (!dashes || dashes[2] != '>') return false;
  for (const char* c = body; c < dashes;) {
    const auto b = static_cast<unsigned char>(*c);
    if (b >= 0x80) {
      const int length = Utf8Sequence(c, dashes);
      if (!length) return false;
      c += length;
    } else {
      if (b < 0x20 && b != '\t' && b != '\n') return false;
      ++c;
    }
  }
  p = const_cast<char*>(dashes) + 3;
  return true;
}

bool Scanner::StartTag(char*& p) {
  const std::size_t place = PlaceOf(p);
  char* name = p + 1;
  char* nameEnd = Name(name);
  if (!nameEnd) return false;
  const std::size_t first = attributes_.size();
  char* q = nameEnd;
  // Saved before the zero overwrites it: in "<a>" the byte after the name is the '>' that ends the
  // tag.
  char after = *q;
  *q = '\0';
  for (;;) {
    const bool spaced = IsSpace(after);
    if (spaced) {
      q = SkipSpace(q + 1);
      after = *q;
    }
    if (after == '>' || after == '/') break;
    if (!spaced) return false;
    char* attribute = q;
    char* attributeEnd = Name(attribute);
    if (!attributeEnd) return false;
    // In a="1" the name's end is the '=' itself, so the zero may go in only after '=' has been
    // found.
    q = SkipSpace(attributeEnd);
    if (*q != '=') return false;
    *attributeEnd = '\0';
    q = SkipSpace(q + 1);
    const char quote = *q;
    if (quote != '"' && quote != '\'') return false;
    char* value = q + 1;
    char* close =
        static_cast<char*>(std::memchr(value, quote, buffer_.size() - std::size_t(value - buffer_.data())));
    if (!close) return false;
    // The decoded value ends at the closing quote or before it, so its zero cannot reach the next
    // attribute. Scanning resumes from close, not from valueEnd.
    char* valueEnd = Decode(value, close, true);
    if (!valueEnd) return false;
    *valueEnd = '\0';
    for (std::size_t i = first; i < attributes_.size(); i += 2)
      if (std::strcmp(attributes_[i], attribute) == 0) return false;  // named twice
    attributes_.push_back(attribute);
    attributes_.push_back(value);
    q = close + 1;
    after = *q;
  }
  // Ends this element's list: two attributes take five entries, and a tag without attributes still
  // gets a list holding just the null.
  attributes_.push_back(nullptr);
  // `first` is an index because attributes_ may reallocate as later tags are read.
  events_.push_back({Event::Start, place, name, first});
  // The slash form records both events here and does not enter open_; in "<a/>" the start is at 0
  // and the end at 4.
  if (after == '/') {
    if (q[1] != '>') return false;
    // An empty element ends where its tag ends, after its "/>".
    events_.push_back({Event::End, PlaceOf(q + 2), name, 0});
    p = q + 2;
  } else {
    open_.emplace_back(name, std::size_t(nameEnd - name));
    p = q + 1;
  }
  return true;
}

bool Scanner::EndTag(char*& p) {
  if (open_.empty()) return false;
  const std::size_t place = PlaceOf(p);
  char* name = p + 2;
  char* nameEnd = Name(name);
  if (!nameEnd) return false;
  const auto [openName, length] = open_.back();
  if (std::size_t(nameEnd - name) != length || std::memcmp(name, openName, length) != 0) return false;
  char* q = SkipSpace(nameEnd);
  if (*q != '>') return false;
  // The start tag's name is used since it is ended with a zero; the one in this tag is not.
  events_.push_back({Event::End, place, openName, 0});
  open_.pop_back();
  p = q + 1;
  return true;
}

bool Scanner::Scan() {
  char* p = buffer_.data();
  char* const end = p + buffer_.size();
  for (std::string_view declaration :
       {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\"?>"})
    if (original_.starts_with(declaration)) {
      p += declaration.size();
      break;
    }
  // True once the root has closed; a later start tag is then refused, as in "<a/><b/>", while
  // comments and spaces may still follow.
  bool rootRead = false;
  while (p < end) {
    if (*p != '<') {
      char* text = p;
      char* next = static_cast<char*>(std::memchr(p, '<', std::size_t(end - p)));
      if (!next) next = end;
      if (open_.empty()) {  // outside the root only spaces may stand
        if (!std::all_of(text, next, IsSpace)) return false;
      } else {
        const std::size_t place = PlaceOf(text);
        char* textEnd = Decode(text, next, false);
        if (!textEnd) return false;
        // The text gets a length and no zero, which could fall on the '<' that starts the next
        // tag.
        events_.push_back({Event::Text, place, text, std::size_t(textEnd - text)});
      }
      p = next;
    } else if (p[1] == '!') {
      if (std::strncmp(p, "<!--", 4) != 0 || !Comment(p)) return false;
    } else if (p[1] == '/') {
      if (!EndTag(p)) return false;
      rootRead = open_.empty();
    } else {
      if (rootRead || p[1] == '?' || !StartTag(p)) return false;
      rootRead = open_.empty();  // an empty root
    }
  }
  // False for an empty document, and for one that ends with an element still open.
  return rootRead && open_.empty();
}

void Scanner::Replay(const PlainXmlHandlers& h) const {
  for (const Event& e : events_) {
    if (h.place) *h.place = e.place;
    switch (e.kind) {
      case Event::Start:
        if (h.start) h.start(h.data, e.text, const_cast<const char**>(attributes_.data() + e.extra));
        break;
      case Event::End:
        if (h.end) h.end(h.data, e.text);
        break;
      case Event::Text:
        if (h.text) h.text(h.data, e.text, int(e.extra));
        break;
    }
  }
}

}  // namespace

bool ScanPlainXml(std::string_view document, const PlainXmlHandlers& handlers) {
  Scanner scanner(document);
  if (!scanner.Scan()) return false;
  scanner.Replay(handlers);
  return true;
}

long PlainXmlLine(std::string_view document, std::size_t place) {
  const std::string_view before = document.substr(0, place);
  return 1 + long(std::count(before.begin(), before.end(), '\n'));
}

}  // namespace kvcore::xml
