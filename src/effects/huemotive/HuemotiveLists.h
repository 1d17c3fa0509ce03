// The five lists the editor offers a program's elements from: channels and colours, operators
// and punctuation, functions and generated values, constants, variables. Each entry names string
// `name` of the element names and carries its token (and a constant's value).
#pragma once

#include <cstdint>
#include <span>

#include "effects/huemotive/HuemotiveProgram.h"

constexpr short kHuemotiveNames = 13;
constexpr int kHuemotiveLists = 5;

struct ListEntry {
  uint8_t list;
  short name;  // in string list 13
  uint16_t token;
  int16_t value;
};

// Every entry of the five lists, list by list in the order they show.
std::span<const ListEntry> huemotive_list_entries();
// The entry as an element of the line, its name read through `name_of` (none: empty).
element make_element(const ListEntry& entry, void (*name_of)(short name, unsigned char out[32]));
