// Record layouts for the byte-order rules: runs of fields of one width at
// byte offsets, converted in place. A field is converted only when it lies
// wholly inside the record, so a short record never reaches past its size.
#pragma once

#include <array>
#include <cstdint>
#include <span>

enum class FieldWidth : std::uint8_t { Word, Long, Double, Extended, Rect };

// Fields of one width at first, first + step, ... up to last (inclusive).
struct FieldRun {
  FieldWidth width;
  std::uint16_t first;
  std::uint16_t last;
  std::uint16_t step;
};

constexpr int BytesOf(FieldWidth w) {
  switch (w) {
    case FieldWidth::Word:
      return 2;
    case FieldWidth::Long:
      return 4;
    case FieldWidth::Extended:
      return 12;
    case FieldWidth::Double:
    case FieldWidth::Rect:
      return 8;
  }
  return 0;
}

// One field, or a run of them (the step defaults to the field's width).
constexpr FieldRun W(std::uint16_t at) { return {FieldWidth::Word, at, at, 2}; }
constexpr FieldRun W(std::uint16_t first, std::uint16_t last, std::uint16_t step = 2) {
  return {FieldWidth::Word, first, last, step};
}
constexpr FieldRun L(std::uint16_t at) { return {FieldWidth::Long, at, at, 4}; }
constexpr FieldRun L(std::uint16_t first, std::uint16_t last, std::uint16_t step = 4) {
  return {FieldWidth::Long, first, last, step};
}
constexpr FieldRun F(std::uint16_t at) { return L(at); }  // a float: four bytes, like a long
constexpr FieldRun D(std::uint16_t at) { return {FieldWidth::Double, at, at, 8}; }
constexpr FieldRun D(std::uint16_t first, std::uint16_t last, std::uint16_t step = 8) {
  return {FieldWidth::Double, first, last, step};
}
constexpr FieldRun X(std::uint16_t at) { return {FieldWidth::Extended, at, at, 12}; }
constexpr FieldRun X(std::uint16_t first, std::uint16_t last, std::uint16_t step = 12) {
  return {FieldWidth::Extended, first, last, step};
}
constexpr FieldRun R(std::uint16_t at) { return {FieldWidth::Rect, at, at, 8}; }

// True when no byte belongs to two fields, so that converting twice gives the
// record back.
constexpr bool FieldsDisjoint(std::span<const FieldRun> runs) {
  constexpr int kLongest = 8192;  // past the largest record layout
  std::array<bool, kLongest> taken{};
  for (const FieldRun& run : runs)
    for (int at = run.first; at <= run.last; at += run.step)
      for (int b = at; b < at + BytesOf(run.width); ++b) {
        if (b >= kLongest || taken[std::size_t(b)]) return false;
        taken[std::size_t(b)] = true;
      }
  return true;
}

// Converts the fields of runs that lie inside size bytes of data, each field
// offset taken from base.
void SwapFields(std::span<const FieldRun> runs, std::uint8_t* data, long size, long base = 0);
