#include "framework/PlainXmlScan.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kvcore/strings/Utf8Step.h"

namespace Vonti::Tessary::Framework {
namespace {

// A character XML allows in a document.
bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// True when none of the eight bytes of `word` is a control character or past ASCII: the plain
// text most of a string file is, checked a word at a time.
bool PlainAsciiWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  // A byte below 0x20 borrows in the subtraction and gets its high bit (as does one past 0x7F).
  return ((word | (word - 0x20 * kOnes)) & kHighs) == 0;
}

// Well-formed UTF-8 of XML characters only.
bool IsXmlUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  std::uint32_t c = 0;
  while (p < end) {
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if (PlainAsciiWord(word)) {
        p += 8;
        continue;
      }
    }
    if (!next_utf8(p, end, c) || !IsXmlChar(c)) return false;
  }
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where a plain run of an attribute value ends: its quote, or one of these.
constexpr std::array<bool, 256> kValueStops = [] {
  std::array<bool, 256> stops{};
  for (unsigned char c : {'<', '&', '\t', '\n', '\r'}) stops[c] = true;
  return stops;
}();
bool IsValueStop(char c, char quote) { return c == quote || kValueStops[static_cast<unsigned char>(c)]; }

// Where the plain run of a value that starts at `at` ends: at the first stop or the text's end.
// Eight bytes at a time while none of them is the quote, '<', '&' or a control character (the
// only ones a value can hold are the tab and the line ends, which are stops).
std::size_t PlainRunEnd(std::string_view s, std::size_t at, char quote) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const auto hasZero = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  const std::uint64_t quotes = kOnes * static_cast<unsigned char>(quote), lts = kOnes * '<',
                      amps = kOnes * '&';
#if defined(__SSE2__)
  // Sixteen bytes at a time where the machine compares them at once. The text holds no control
  // characters but the tab and the line ends (the scan checked it first), so a byte below 0x20
  // is one of those stops.
  const __m128i quote16 = _mm_set1_epi8(quote), lt16 = _mm_set1_epi8('<'), amp16 = _mm_set1_epi8('&'),
                below16 = _mm_set1_epi8(0x1F);
  while (at + 16 <= s.size()) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at));
    const __m128i stops = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, quote16), _mm_cmpeq_epi8(bytes, lt16)),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, amp16), _mm_cmpeq_epi8(_mm_min_epu8(bytes, below16), bytes)));
    if (const int mask = _mm_movemask_epi8(stops)) return at + std::size_t(__builtin_ctz(unsigned(mask)));
    at += 16;
  }
#endif
  while (at + 8 <= s.size()) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + at, sizeof word);
    const bool control = ((word - 0x20 * kOnes) & ~word & kHighs) != 0;
    if (control || hasZero(word ^ quotes) || hasZero(word ^ lts) || hasZero(word ^ amps)) break;
    at += 8;
  }
  while (at < s.size() && !IsValueStop(s[at], quote)) ++at;
  return at;
}
// The ASCII name characters: 1 for one that may start a name, 2 for one that may only follow.
constexpr std::array<std::uint8_t, 256> kNameChars = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':') kinds[c] = 1;
    else if ((c >= '0' && c <= '9') || c == '-' || c == '.') kinds[c] = 2;
  }
  return kinds;
}();
bool IsNameStart(char c) { return kNameChars[static_cast<unsigned char>(c)] == 1; }
bool IsNameChar(char c) { return kNameChars[static_cast<unsigned char>(c)] != 0; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  bool atEnd() const { return at_ >= s_.size(); }
  bool startsWith(std::string_view what) const {
    return at_ <= s_.size() && s_.size() - at_ >= what.size() &&
           std::memcmp(s_.data() + at_, what.data(), what.size()) == 0;
  }
  // The character `ahead` places on; '\0' past the end.
  char peekAt(std::size_t ahead) const {
    return at_ < s_.size() && s_.size() - at_ > ahead ? s_[at_ + ahead] : '\0';
  }
  void skip(std::size_t n) { at_ += n; }
  void skipSpace() {
    while (!atEnd() && IsSpace(s_[at_])) ++at_;
  }
  char peek() const { return atEnd() ? '\0' : s_[at_]; }

  // An ASCII name (the string tables' names are); anything else is left to expat.
  bool name(std::string_view& out) {
    const std::size_t begin = at_;
    if (atEnd() || !IsNameStart(s_[at_])) return false;
    while (!atEnd() && IsNameChar(s_[at_])) ++at_;
    if (!atEnd() && static_cast<unsigned char>(s_[at_]) >= 0x80) return false;
    out = s_.substr(begin, at_ - begin);
    return true;
  }

  // A reference after its '&': the character it stands for, as UTF-8, appended to `out` when
  // there is one.
  bool reference(std::string* out) {
    static constexpr struct {
      std::string_view name;
      char c;
    } kNamed[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& named : kNamed)
      if (startsWith(named.name)) {
        if (out) *out += named.c;
        skip(named.name.size());
        return true;
      }
    if (peek() != '#') return false;
    ++at_;
    const bool hex = peek() == 'x';
    if (hex) ++at_;
    std::uint32_t c = 0;
    int digits = 0;
    for (; !atEnd() && s_[at_] != ';'; ++at_, ++digits) {
      const char d = s_[at_];
      int v;
      if (d >= '0' && d <= '9') v = d - '0';
      else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
      else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
      else return false;
      c = c * (hex ? 16 : 10) + std::uint32_t(v);
      if (c > 0x10FFFF) return false;
    }
    if (atEnd() || digits == 0 || !IsXmlChar(c)) return false;
    ++at_;  // the ';'
    if (out) append_utf8(*out, c);
    return true;
  }

  // A quoted attribute value: `raw` is what stands between the quotes, `plain` whether that is
  // the value itself. When `out` is given, the value normalised as XML does is appended to it:
  // each line end or tab a space, references replaced (a referenced tab or line end stays what
  // it is).
  bool value(std::string_view& raw, bool& plain, std::string* out) {
    const char quote = peek();
    if (quote != '"' && quote != '\'') return false;
    ++at_;
    const std::size_t begin = at_;
    plain = true;
    for (;;) {
      const std::size_t run = PlainRunEnd(s_, at_, quote);
      if (run == s_.size()) return false;
      if (out) out->append(s_.data() + at_, run - at_);
      at_ = run;
      const char c = s_[at_++];
      if (c == quote) {
        raw = s_.substr(begin, at_ - 1 - begin);
        return true;
      }
      if (c == '<') return false;
      plain = false;
      if (c == '&') {
        if (!reference(out)) return false;
        continue;
      }
      if (c == '\r' && peek() == '\n') ++at_;
      if (out) *out += ' ';
    }
  }

  // The whole text is a value's raw text that value() accepted: its value appended to `out`.
  void decodeAll(std::string& out) {
    while (!atEnd()) {
      std::size_t run = at_;
      while (run < s_.size() && !IsValueStop(s_[run], '\0')) ++run;
      out.append(s_.data() + at_, run - at_);
      at_ = run;
      if (atEnd()) return;
      const char c = s_[at_++];
      if (c == '&') {
        reference(&out);
        continue;
      }
      if (c == '\r' && peek() == '\n') ++at_;
      out += ' ';
    }
  }

  // Text between tags up to the next '<': only references are checked, the text is not kept.
  bool text(bool& onlySpace) {
    onlySpace = true;
    while (!atEnd() && s_[at_] != '<') {
      const char c = s_[at_];
      if (c == '&') {
        ++at_;
        if (!reference(nullptr)) return false;
        onlySpace = false;
        continue;
      }
      if (c == ']' && startsWith("]]>")) return false;
      if (!IsSpace(c)) onlySpace = false;
      ++at_;
    }
    return true;
  }

  // "<!--" already seen: up to and past "-->", with no "--" inside.
  bool comment() {
    const std::size_t dashes = s_.find("--", at_);
    if (dashes == std::string_view::npos || s_.substr(dashes, 3) != "-->") return false;
    at_ = dashes + 3;
    return true;
  }

 private:
  std::string_view s_;
  std::size_t at_ = 0;
};

// The declaration's pseudo-attributes as expat accepts them, read plainly: version 1.0, then an
// optional UTF-8 encoding and an optional standalone.
bool Declaration(Scanner& in) {
  in.skip(5);  // "<?xml"
  const char* const kOrder[] = {"version", "encoding", "standalone"};
  int next = 0;
  bool first = true;
  for (;;) {
    const bool spaced = IsSpace(in.peek());
    in.skipSpace();
    if (in.startsWith("?>")) {
      in.skip(2);
      return !first;
    }
    if (!spaced) return false;
    std::string_view key;
    if (!in.name(key)) return false;
    in.skipSpace();
    if (in.peek() != '=') return false;
    in.skip(1);
    in.skipSpace();
    std::string value;
    std::string_view raw;
    bool plain = true;
    if (!in.value(raw, plain, &value)) return false;
    while (next < 3 && key != kOrder[next]) {
      if (next == 0) return false;  // the version comes first
      ++next;
    }
    if (next == 3) return false;
    if (next == 0 && value != "1.0") return false;
    if (next == 1 && value != "UTF-8" && value != "utf-8") return false;
    if (next == 2 && value != "yes" && value != "no") return false;
    ++next;
    first = false;
  }
}

}  // namespace

bool PlainXmlStartTags::scan(std::string_view input) {
  attributes_.clear();
  tags_.clear();
  const auto fail = [this] {
    attributes_.clear();
    tags_.clear();
    return false;
  };
  if (!IsXmlUtf8(input)) return fail();
  // Room for every tag at once (each starts at a '<'), so that the lists are never copied as they
  // grow: a string table has thousands.
  std::size_t opens = 0;
  for (const char *p = input.data(), *end = p + input.size();
       (p = static_cast<const char*>(std::memchr(p, '<', std::size_t(end - p)))) != nullptr; ++p)
    ++opens;
  tags_.reserve(opens);
  attributes_.reserve(2 * opens);
  Scanner in(input);
  if (in.startsWith("<?xml") && !Declaration(in)) return fail();
  std::vector<std::string_view> open;
  bool rootSeen = false;
  // Room for the tags and attributes of a string file (a line of some forty bytes each) at once.
  tags_.reserve(input.size() / 32);
  attributes_.reserve(input.size() / 16);
  for (;;) {
    bool onlySpace = true;
    if (!in.text(onlySpace)) return fail();
    if (open.empty() && !onlySpace) return fail();  // text outside the root element
    if (in.atEnd()) break;
    // At a '<': what follows it says which markup this is.
    const char next = in.peekAt(1);
    if (next == '!' && in.startsWith("<!--")) {
      in.skip(4);
      if (!in.comment()) return fail();
      continue;
    }
    if (next == '!' || next == '?') return fail();  // DOCTYPE, CDATA, instructions
    if (next == '/') {
      in.skip(2);
      std::string_view name;
      if (!in.name(name) || open.empty() || open.back() != name) return fail();
      in.skipSpace();
      if (in.peek() != '>') return fail();
      in.skip(1);
      open.pop_back();
      continue;
    }
    in.skip(1);  // '<'
    std::string_view name;
    if (!in.name(name)) return fail();
    if (open.empty() && rootSeen) return fail();  // a second root element
    rootSeen = true;
    Tag tag;
    tag.name = name;
    tag.first = attributes_.size();
    for (;;) {
      const bool spaced = IsSpace(in.peek());
      in.skipSpace();
      if (in.startsWith("/>")) {
        in.skip(2);
        break;
      }
      if (in.peek() == '>') {
        in.skip(1);
        open.push_back(name);
        break;
      }
      Attribute attribute;
      if (!spaced || !in.name(attribute.name)) return fail();
      in.skipSpace();
      if (in.peek() != '=') return fail();
      in.skip(1);
      in.skipSpace();
      if (!in.value(attribute.raw, attribute.plain, nullptr)) return fail();
      for (std::size_t i = tag.first; i < attributes_.size(); ++i)
        if (attributes_[i].name == attribute.name) return fail();  // given twice
      attributes_.push_back(attribute);
    }
    tag.count = attributes_.size() - tag.first;
    tags_.push_back(tag);
  }
  if (!rootSeen || !open.empty()) return fail();
  return true;
}

void PlainXmlStartTags::decode(std::string_view raw, std::string& out) {
  Scanner in(raw);
  in.decodeAll(out);
}

const char* PlainXmlStartTags::name(std::size_t tag) {
  nameText_.assign(tags_[tag].name);
  return nameText_.c_str();
}

const char** PlainXmlStartTags::attributes(std::size_t tag) {
  text_.clear();
  std::vector<std::size_t> offsets;
  for (const Attribute& a : tagAttributes(tag)) {
    offsets.push_back(text_.size());
    text_.append(a.name);
    text_ += '\0';
    offsets.push_back(text_.size());
    if (a.plain) text_.append(a.raw);
    else decode(a.raw, text_);
    text_ += '\0';
  }
  pointers_.clear();
  for (std::size_t offset : offsets) pointers_.push_back(text_.data() + offset);
  pointers_.push_back(nullptr);
  return pointers_.data();
}

}  // namespace Vonti::Tessary::Framework
