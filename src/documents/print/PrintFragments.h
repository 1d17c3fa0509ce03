// The fragments of string list 5 that the separation marks send, filled in with arguments of any
// type the list's table gives (doubles, ints, letters, strings) and checked against the entry's
// conversions first, so that an edited or damaged string table sends nothing rather than reading
// arguments that are not there.
#pragma once

#include <string>
#include <type_traits>

#include "documents/print/PostScriptSink.h"

// Entry `index` of string list 5; empty when the table lacks it.
std::string print_fragment(short index);

// printf of a fragment into a text of any length.
std::string format_fragment(char const* format, ...) __attribute__((format(printf, 1, 2)));

template <class T>
constexpr char fragment_kind() {
  if constexpr (std::is_floating_point_v<T>) return 'f';
  else if constexpr (std::is_same_v<T, char>) return 'c';
  else if constexpr (std::is_integral_v<T>) return 'd';
  else {
    static_assert(std::is_convertible_v<T, char const*>, "fragments take doubles, ints, letters and strings");
    return 's';
  }
}

// Sends entry `index`, formatted with the arguments when there are any.
template <class... Args>
void post_fragment(IPSWriter* writer, PostScriptSend send, short index, Args... args) {
  std::string const pattern = print_fragment(index);
  if (pattern.empty()) return;
  if constexpr (sizeof...(Args) == 0) {
    send(writer, pattern.c_str());
  } else {
    constexpr char kinds[] = {fragment_kind<Args>()..., '\0'};
    if (!post_string_takes(pattern.c_str(), kinds)) return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    send(writer, format_fragment(pattern.c_str(), args...).c_str());
#pragma GCC diagnostic pop
  }
}
