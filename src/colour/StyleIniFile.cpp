/*
 * Reads a sectioned text file into a list of lines, finds values in that list, and converts or
 * compares short strings. read_ini_file fills the vector, find_ini_entry returns pointers into its
 * strings, and free_ini_list ends their life, so a value has to be used or copied before the
 * vector changes. Sections and keys are lower-cased on both sides before they are compared.
 */
#include "colour/StyleIniFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kLineLimit = 400;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<signed char>(c))); }

std::string Lowered(std::string s) {
  for (char& c : s) c = Lower(c);
  return s;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The line's key: the text before '=' after leading blanks, without blanks or tabs before '='.
std::string KeyOf(char const* line, char const* equals) {
  while (line < equals && IsBlank(*line)) ++line;
  char const* end = equals;
  while (end > line && (end[-1] == ' ' || end[-1] == '\t')) --end;
  return Lowered(std::string(line, end));
}

}  // namespace

int read_ini_file(char const* path, std::vector<std::string>& lines) {
  lines.clear();
  if (!path) return 1;
  std::FILE* file = std::fopen(path, "r");
  if (!file) return 1;
  std::string line;
  // c is an int so that EOF stays distinct from a byte of 0xFF.
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\r' || c == '\n') {
      // The empty test also makes a carriage return plus line feed count as one line end.
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
    } else if (line.size() == kLineLimit) {
      // A full buffer ends the line; the character that did not fit is dropped.
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  // A read error is no end of file: nothing read counts.
  bool const failed = std::ferror(file) != 0;
  // fclose may change errno, so the read error is saved first and restored for the caller.
  int const error = errno;
  std::fclose(file);
  if (failed) {
    lines.clear();
    errno = error;
    return 1;
  }
  return 0;
}

char const* find_ini_entry(char const* section, char const* key, std::vector<std::string> const& lines) {
  if (!section || !key) return nullptr;
  std::string const header = Lowered("[" + std::string(section) + "]");
  std::string const wanted = Lowered(key);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    char const* p = lines[i].c_str();
    while (IsBlank(*p)) ++p;
    if (*p != '[') continue;
    // Text after the bracket is ignored, so "[Main] x" matches section "main". A header without a
    // closing bracket never matches.
    char const* close = std::strchr(p, ']');
    std::string const found = close ? std::string(p, close + 1) : std::string(p);
    if (Lowered(found) != header) continue;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      char const* text = lines[j].c_str();
      char const* equals = std::strchr(text, '=');
      // The first matching key wins, and blanks after '=' stay in the value: "Gamma = 2" yields "
      // 2".
      if (equals && KeyOf(text, equals) == wanted) return equals + 1;
    }
    // The inner loop has already covered the lines to the end, so a later header of the same name
    // could add nothing.
    return nullptr;
  }
  return nullptr;
}

void free_ini_list(std::vector<std::string>& lines) {
  lines.clear();
  lines.shrink_to_fit();
}

int LocalStricmp(char const* a, char const* b) {
  for (;; ++a, ++b) {
    int const ca = static_cast<signed char>(Lower(*a));
    int const cb = static_cast<signed char>(Lower(*b));
    // A string that is a prefix of the other differs at its terminator: "abc" against "ab" gives
    // 'c' - 0 = 99.
    if (ca != cb || ca == 0 || cb == 0) return ca - cb;
  }
}

int find_string_index(char const* name, std::vector<std::string> const& list) {
  if (!name || !*name) return -1;
  // Unlike the ini lookup, this comparison is case-sensitive.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

bool CToPascalStr(unsigned char* dst, std::size_t size, char const* src) {
  if (!dst || !src || size < 1) return false;
  std::size_t n = std::strlen(src);
  if (n > size - 1) n = size - 1;
  // The length has to fit in one byte, whatever the buffer size: 280 characters into 300 bytes
  // store 255. No terminator is written.
  if (n > 255) n = 255;
  dst[0] = static_cast<unsigned char>(n);
  std::memcpy(dst + 1, src, n);
  return true;
}

bool PascalToCStr(char* dst, std::size_t size, unsigned char const* src) {
  if (!dst || !src || size < 1) return false;
  std::size_t n = src[0];
  // One byte is kept for the terminator, so a size of 1 yields an empty string.
  if (n > size - 1) n = size - 1;
  std::memcpy(dst, src + 1, n);
  dst[n] = 0;
  return true;
}

bool LocalStrncpy(char* dst, std::size_t size, char const* src) {
  if (!dst || !src || size == 0) return false;
  // strnlen looks at no more than size - 1 bytes, so a longer source is cut and the result is
  // still true.
  std::size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = 0;
  return true;
}
