// The words of a variant's enumerations and flag sets, each vocabulary once as a table of (value,
// word) rows; the value texts' writers and readers are derived from these tables.
#pragma once

#include <cstdint>
#include <span>

struct ValueWord {
  int32_t value;
  const char* word;
};

struct FlagWord {
  uint32_t bit;
  const char* word;
};

// An enumeration. The reader tries the values first..last in increasing order with the writer's
// text, so a value without a word reads from the writer's text for it (see `other`).
struct Vocabulary {
  const char* attribute;  // the variant file's attribute, for messages and tests
  std::span<const ValueWord> words;
  int32_t first, last;
  int unknown_code;
  const char* other = "";  // the text of a value without a word
  // Plug-in values are written "Plugin-%d" of value - plugin_base; 0 when the vocabulary has none.
  int32_t plugin_base = 0;
  int bad_plugin_code = 0;   // not digits to the end after "Plugin-"
  int plugin_over_code = 0;  // a plug-in number over kMaxPluginNumber
};

constexpr int32_t kMaxPluginNumber = 100;

// A flag set, written as the words of its set bits in table order, joined by "|".
struct FlagSet {
  const char* attribute;
  std::span<const FlagWord> words;
  int unknown_code;    // for each unknown word; reading goes on
  int separator_code;  // a character other than "|" between words; reading stops
};

extern const Vocabulary kDabTypes;
extern const Vocabulary kBrushSources;
extern const Vocabulary kStrokeTypes;
extern const Vocabulary kPenTypes;  // the method
extern const Vocabulary kLiquidInkTypes;
extern const Vocabulary kProfiles;  // "profile" and "oil-profile"
extern const Vocabulary kZDrawingTypes;
extern const Vocabulary kColorVariabilityTypes;
extern const Vocabulary kAnimators;  // every expression field
extern const Vocabulary kCloneTypes;

extern const FlagSet kDabFlags;
extern const FlagSet kBehaviorFlags;
extern const FlagSet kPenControlFlags;
extern const FlagSet kZDrawingMask;
extern const FlagSet kCloneFlags;
extern const FlagSet kBrushControlFlags;
extern const FlagSet kBrushControlFlags2;

// Every vocabulary and flag set, for tests and tools that walk them all.
extern const Vocabulary* const kAllVocabularies[10];
extern const FlagSet* const kAllFlagSets[7];
