// "AI Plugin Suite" and "AI Mac Plugin Suite" (queries this host answers with nothing), and
// "AI User Suite": the cancel test, a progress display, fixed-point numbers to and from text, the
// units strings.
#pragma once

#include <cstdint>

struct _t_AIPluginOpaque;

// Fourteen entries that answer 0 at once and write nothing.
using PluginQueryEntry = int32_t (*)(_t_AIPluginOpaque* plugin, void* a, void* b, void* c);
struct AIPluginSuite {
  PluginQueryEntry entries[12];
};
struct AIMacPluginSuite {
  PluginQueryEntry entries[2];
};

using Fixed = int32_t;
struct AIUserSuite {
  bool (*kdwCancel)();
  void (*kdwUpdateProgress)(long done, long total);
  void (*kdwSetProgressText)(const char* text);
  void (*kdwCloseProgress)();
  void (*kdwFixedToString)(Fixed value, int16_t precision, unsigned char* out);
  void (*kdwStringToFixed)(const unsigned char* text, Fixed* out);
  void (*kdwIUFixedToString)(Fixed value, int16_t precision, unsigned char* out);
  void (*kdwIUStringToFixed)(const unsigned char* text, Fixed* out);
  void (*kdwIUFixedToStringUnits)(Fixed value, unsigned char* out);
  void (*kdwIUStringUnitsToFixed)(const unsigned char* text, Fixed* out);
  int32_t (*kdwGetUnitsString)(int16_t units, unsigned char* out);
};
static_assert(sizeof(AIUserSuite) == 11 * sizeof(void*));

void kdwUpdateProgress(long done, long total);
void kdwCloseProgress();
// Length-prefixed text (at most 255 characters) from the nearest integer of the value.
void kdwIUFixedToString(Fixed value, int16_t precision, unsigned char* out);
void kdwIUStringToFixed(const unsigned char* text, Fixed* out);
void kdwIUFixedToStringUnits(Fixed value, unsigned char* out);
void kdwIUStringUnitsToFixed(const unsigned char* text, Fixed* out);
int32_t kdwGetUnitsString(int16_t units, unsigned char* out);

void* kdwPluginInit();
void* kdwMacPluginInit();
void* kdwUserInit();
