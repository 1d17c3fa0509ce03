/*
 * Sends text, hexadecimal sample rows, resources and string-table fragments to the writer. A
 * fragment with arguments is fetched by get_post_string, checked by post_string_takes, filled in
 * by Format and passed to the send callback. The check has to come before Format, which trusts its
 * pattern completely.
 */
#include "documents/print/PostScriptSink.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "documents/print/IPSWriter.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

constexpr short kFragmentList = 5;
constexpr long kHexBytesPerLine = 32;

// The fragment filled in; the text is the program's own, never the user's.
std::string Format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  // The measuring pass uses up its argument list, so the writing pass needs a copy taken
  // beforehand.
  va_list again;
  va_copy(again, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int size = std::vsnprintf(nullptr, 0, pattern, args);
  std::string out(size > 0 ? std::size_t(size) : 0, '\0');
  // The extra byte in the size lets the closing zero fall on the string's own terminator; without
  // it the last character would be cut off.
  if (size > 0) std::vsnprintf(out.data(), out.size() + 1, pattern, again);
#pragma GCC diagnostic pop
  va_end(again);
  va_end(args);
  return out;
}

}  // namespace

// Walks the conversions and the kinds side by side. For "%.2f %d" with "fd", the precision is
// skipped, f and d each match, and both run out together, giving true. With "f" alone, the d meets
// the end of the kinds and the pattern is refused.
bool post_string_takes(const char* pattern, const char* kinds) {
  if (!pattern || !kinds) return false;
  for (const char* p = pattern; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    // "%lf" still takes a double, but "%ld" is refused because it would read a long where an int
    // is passed.
    const bool long_modifier = *p == 'l';
    if (long_modifier) ++p;
    char kind = 0;
    if (*p && std::strchr("fFeEgGaA", *p)) kind = 'f';
    else if (!long_modifier && *p && std::strchr("diuxXo", *p)) kind = 'd';
    else if (!long_modifier && *p == 'c') kind = 'c';
    else if (!long_modifier && *p == 's') kind = 's';
    // A width or precision from the arguments ('*'), a pointer, a count written back: refused.
    if (!kind || *kinds != kind) return false;
    ++kinds;
  }
  // Kinds left over also refuse the pattern, so one with too few conversions is not sent.
  return *kinds == 0;
}

void sendstring(IPSWriter* writer, const char* text) {
  if (writer && text) writer->PS(text, -1);
}

void sendhexdata(IPSWriter* writer, const unsigned char* bytes, long count) {
  if (!writer || !bytes) return;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Holds 64 digits and the line end but no closing zero, which is why the length is passed to PS.
  char line[2 * kHexBytesPerLine + 2];
  // 70 bytes give lines of 32, 32 and 6 bytes; a count of zero or less sends nothing.
  for (long start = 0; start < count; start += kHexBytesPerLine) {
    const long n = count - start < kHexBytesPerLine ? count - start : kHexBytesPerLine;
    char* out = line;
    for (long i = 0; i < n; ++i) {
      *out++ = kDigits[bytes[start + i] >> 4];
      *out++ = kDigits[bytes[start + i] & 0xF];
    }
    *out++ = '\r';
    *out++ = '\n';
    writer->PS(line, int(out - line));
  }
}

void send_postscript_TEXT_resource(IPSWriter* writer, short id) {
  if (!writer) return;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(platform::MakeResType("TEXT"), id);
  if (!res) return;
  // Refers to the resource's own bytes, so the release has to wait until the writer has taken
  // them.
  const std::vector<std::uint8_t>& text = res->data;
  if (!text.empty()) writer->PS(reinterpret_cast<const char*>(text.data()), int(text.size()));
  store.Release(res);
}

const char* get_post_string(short index) {
  // One buffer that stays where it is while the entries fit, so that the text of the previous
  // call is overwritten rather than freed under a caller still holding it.
  static auto* buffer = new std::vector<char>(1024);
  TKVStringUTF8 entry;
  GetIndexString(entry, kFragmentList, index);
  std::string const text = entry.ToUTF8();
  // The buffer only grows. An entry over 1023 bytes may move it, which ends pointers from earlier
  // calls.
  if (text.size() + 1 > buffer->size()) buffer->resize(text.size() + 1);
  std::memcpy(buffer->data(), text.c_str(), text.size() + 1);
  return buffer->data();
}

void post_string(IPSWriter* writer, short index, PostScriptSend send) {
  if (send) send(writer, get_post_string(index));
}

void post_string_two_doubles(IPSWriter* writer, short index, PostScriptSend send, double a, double b) {
  const char* pattern = get_post_string(index);
  // The formatted text lives only until send returns, so a callback must not keep the pointer.
  if (send && post_string_takes(pattern, "ff")) send(writer, Format(pattern, a, b).c_str());
}

void post_string_three_doubles(IPSWriter* writer, short index, PostScriptSend send, double a, double b,
                               double c) {
  const char* pattern = get_post_string(index);
  if (send && post_string_takes(pattern, "fff")) send(writer, Format(pattern, a, b, c).c_str());
}
