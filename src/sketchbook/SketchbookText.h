// The sketchbook's string-table section and the "{n}" fields of its name formats.
#pragma once

#include <string>

inline constexpr wchar_t kSketchbookStrings[] = L"Sketchbook Strings";

inline void replaceAll(std::wstring& text, std::wstring const& what, std::wstring const& with) {
  for (std::size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}
