// The weave draft language: short texts over one-character symbols (runs, repeats, mirrors,
// interleaves, permutations, substitutions) that expand into one symbol per thread or pick.
// Each evaluation works in fixed pools and copies its result out; nothing is read past a string.
#pragma once

#include <cstdint>
#include <string>

// The origin (position of the first usable symbol) and the cycle of up and down runs.
constexpr int kDraftOrigin = 1;
constexpr int kDraftModulo = 8;
// One result holds at most this many symbols; the block operator stops one earlier.
constexpr int kDraftResultLimit = 1020;
constexpr int kDraftBlockLimit = 1019;
// Pool sizes of one evaluation.
constexpr int kDraftTokenPool = 500;
constexpr int kDraftLevelPool = 250;
constexpr int kDraftStringPool = 10000;

// The alphabet of threadings and treadlings: "1".."9" are positions 1..9, "0" is 10, "A".."Z" 11..36.
constexpr const char* kThreadingAlphabet = ".1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Messages of string list 1.
enum DraftMessage : short {
  // Not a string: an unexpected character, shown as itself.
  kDraftUnexpectedCharacter = 1,
  kDraftNoLevel = 416,
  kDraftNoOperand = 417,
  kDraftTwoOperands = 418,
  kDraftOperatorAlone = 419,
  kDraftNoLeftOperand = 420,
  kDraftEmptyParens = 421,
  kDraftCrowdedParens = 422,
  kDraftUnmatchedClose = 423,
  kDraftUnclosedOpen = 424,
  kDraftEqualHyphen = 425,
  kDraftBadBlockCount = 426,
  kDraftRepeatNotNumber = 427,
  kDraftRepeatRange = 428,
  kDraftExtendCount = 429,
  kDraftPoolFull = 430,
  kDraftListCountHigh = 431,
  kDraftListNoCount = 432,
  kDraftListBad = 433,
  kDraftBlockCut = 434,
  kDraftTemplateLimit = 435,
  kDraftRepeatLimit = 436,
  kDraftPalindromeLimit = 437,
  kDraftReverseLimit = 438,
  kDraftRotateLimit = 439,
  kDraftUpLimit = 440,
  kDraftDownLimit = 441,
  kDraftInterleaveLimit = 442,
  // Ours: faults that would read outside a string.
  kDraftEmptyPermute = 445,
  kDraftEmptyOperand = 446,
  kDraftAfterOutermost = 447,
  kDraftShortTable = 452,
  kDraftOutsideAlphabet = 453,
  kDraftOperatorFirst = 454,
  // The names of the four texts, the first parameter of every message.
  kDraftWarpThreading = 448,
  kDraftWarpColours = 449,
  kDraftTreadling = 450,
  kDraftWeftColours = 451,
};
// The alert that shows a draft message: the text's name, then the message (or the character).
constexpr short kDraftAlert = 128;

// Resets the pools (and makes the tables on first use).
void initpats();
// Makes `text` the current alphabet: position 0 a placeholder, symbols from position 1.
void sequence_definition(const char* text);
// The expansion of `text` under the current alphabet, or null; the caller frees it with delete[].
char* getpat(const char* text);
// The same, showing the first fault as a message naming text `context` of string list 1.
char* getpat_with_alerts(const char* text, short context);
// Each of the first `count` bytes becomes its zero-based symbol index (255: not in the alphabet).
void string_to_index(uint8_t* bytes, int count);
// The position of a character in the current alphabet (0 when it has none).
int draft_position(unsigned char c);

// The first fault of the last evaluation (0 when none).
short draft_last_message();

// Convenience: the expansion as a string; false on failure. `message` gets the first fault seen
// (0 when none), also when the evaluation succeeded with a cut result.
bool expand_draft(const std::string& text, std::string& out, short* message = nullptr);

// Who shows a draft message: alert 128 with the two texts. Tests install their own.
using DraftAlertSink = void (*)(short context, short message, char character);
DraftAlertSink& draft_alert_sink();
