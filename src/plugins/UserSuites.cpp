/*
 * Builds the plug-in, Mac plug-in and user suites, each allocated on the first request and then
 * handed out again from a static pointer. Progress runs through one shared flag, gProgressActive:
 * the first update opens the display, later ones move it, and closing clears the flag. Text passes
 * in and out with a length byte in front, and numbers are 16.16 fixed point, written and read as
 * whole numbers.
 */
#include "plugins/UserSuites.h"

#include <cstring>
#include <new>
#include <string>

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"

namespace {

constexpr short kPluginTexts = 27;
constexpr short kProgressTitle = 8;
constexpr char kUnitsSuffix[] = " pt";
constexpr const char* kUnitsStrings[] = {" pt", " point", " points"};

AIPluginSuite*& gPluginSuite() {
  static AIPluginSuite* value = nullptr;
  return value;
}
AIMacPluginSuite*& gMacPluginSuite() {
  static AIMacPluginSuite* value = nullptr;
  return value;
}
AIUserSuite*& gUserSuite() {
  static AIUserSuite* value = nullptr;
  return value;
}
// The last fraction shown, on a scale of 0 to 65535. Opening the display sets it back to 0.
uint16_t& last_frac() {
  static uint16_t value = 0;
  return value;
}

int32_t Nothing(_t_AIPluginOpaque*, void*, void*, void*) { return kPluginOK; }

// One byte holds the length, so text is cut at 255 characters. The buffer needs room for the text
// plus that byte, 256 at most.
void SetPascal(unsigned char* out, std::string const& text) {
  size_t const length = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(length);
  std::memcpy(out + 1, text.data(), length);
}

bool Cancel() {
  auto test = plugin_shell_hooks().test_abort;
  return test && test();
}
void SetProgressText(const char*) {}

}  // namespace

// The call that opens the display shows no fraction: its `done` and `total` are not read.
void kdwUpdateProgress(long done, long total) {
  PluginShellHooks const& host = plugin_shell_hooks();
  if (!gProgressActive) {
    TKVStringUTF8 title;
    GetIndexString(title, kPluginTexts, kProgressTitle);
    if (host.open_progress) host.open_progress(title.ToUTF8().c_str());
    gProgressActive = true;
    last_frac() = 0;
    return;
  }
  if (total == 0) return;
  // For example, 25 of 100 gives 16383.
  long const f = long(double(done) / double(total) * 65535.0);
  // Only forward moves of more than 2 show.
  if ((f % 65536) - long(last_frac()) <= 2) return;
  if (host.progress_fraction) host.progress_fraction(uint16_t(f), true);
  // Moves only when a fraction is shown, so small steps add up: after 16383, 16385 is held back
  // and 16386 goes out.
  last_frac() = uint16_t(f);
}

void kdwCloseProgress() {
  if (gProgressActive)
    if (auto close = plugin_shell_hooks().close_progress) close();
  gProgressActive = false;
}

void kdwIUFixedToString(Fixed value, int16_t, unsigned char* out) {
  if (!out) return;
  // Adding one half before the shift rounds to nearest, halves upward: 1.5 gives 2 and -1.5 gives
  // -1. The 64-bit sum cannot overflow for values near the top of Fixed.
  SetPascal(out, std::to_string((int64_t(value) + 0x8000) >> 16));
}

void kdwIUStringToFixed(const unsigned char* text, Fixed* out) {
  if (!out) return;
  *out = 0;
  if (!text) return;
  // The number is the leading run of signs and digits.
  std::string kept;
  for (int i = 1; i <= text[0]; ++i) {
    char const c = char(text[i]);
    if (c != '+' && c != '-' && (c < '0' || c > '9')) break;
    kept.push_back(c);
  }
  long number = 0;
  bool negative = false;
  size_t i = 0;
  // A sign counts only in front: "12-3" is kept whole above but reads as 12.
  if (i < kept.size() && (kept[i] == '+' || kept[i] == '-')) negative = kept[i++] == '-';
  for (; i < kept.size() && kept[i] >= '0' && kept[i] <= '9'; ++i) number = number * 10 + (kept[i] - '0');
  if (negative) number = -number;
  *out = Fixed(uint32_t(uint16_t(number)) << 16);
}

void kdwIUFixedToStringUnits(Fixed value, unsigned char* out) {
  if (!out) return;
  kdwIUFixedToString(value, 2, out);
  std::string text(reinterpret_cast<char*>(out + 1), out[0]);
  text += kUnitsSuffix;
  SetPascal(out, text.substr(0, 254));
}

void kdwIUStringUnitsToFixed(const unsigned char* text, Fixed* out) {
  if (!out) return;
  if (!text) {
    *out = 0;
    return;
  }
  unsigned char copy[256];
  // The copy keeps the text intact should `out` point into it, since the parser zeroes `out`
  // before reading. The unit needs no stripping, as parsing stops at the space in "12 pt".
  std::memcpy(copy, text, size_t(text[0]) + 1);
  kdwIUStringToFixed(copy, out);
}

int32_t kdwGetUnitsString(int16_t units, unsigned char* out) {
  if (out && units >= 0 && units < int16_t(std::size(kUnitsStrings))) SetPascal(out, kUnitsStrings[units]);
  return kPluginOK;
}

void* kdwPluginInit() {
  if (gPluginSuite()) return gPluginSuite();
  auto* s = new (std::nothrow) AIPluginSuite;
  if (!s) return nullptr;
  for (PluginQueryEntry& e : s->entries) e = Nothing;
  return gPluginSuite() = s;
}

void* kdwMacPluginInit() {
  if (gMacPluginSuite()) return gMacPluginSuite();
  auto* s = new (std::nothrow) AIMacPluginSuite;
  if (!s) return nullptr;
  for (PluginQueryEntry& e : s->entries) e = Nothing;
  return gMacPluginSuite() = s;
}

void* kdwUserInit() {
  if (gUserSuite()) return gUserSuite();
  // The order must follow AIUserSuite's fields; several neighbours share a signature, so the
  // compiler would not notice a swap. A failed allocation stores null, and the next call tries
  // again.
  return gUserSuite() = new (std::nothrow) AIUserSuite{
             Cancel,
             kdwUpdateProgress,
             SetProgressText,
             kdwCloseProgress,
             kdwIUFixedToString,
             kdwIUStringToFixed,
             kdwIUFixedToString,
             kdwIUStringToFixed,
             kdwIUFixedToStringUnits,
             kdwIUStringUnitsToFixed,
             kdwGetUnitsString,
         };
}
