// Colour-management styles: named sets of profile choices, arrows and conversion actions, kept
// sorted by name, one of them current, stored in the styles file of sections and keys.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {
class Menu;
}

constexpr int kStyleArrowCount = 9;
constexpr std::size_t kStyleNameSize = 256;

struct StyleInfoRecStruct {
  char StyleName[kStyleNameSize];
  char InternalProf[kStyleNameSize];
  char InputProf[kStyleNameSize];
  char MonitorProf[kStyleNameSize];
  char CompPrinterProf[kStyleNameSize];
  char SepsPrinterProf[kStyleNameSize];
  bool ArrowStates[kStyleArrowCount];
  char RGBDfltImportProf[kStyleNameSize];
  char RGBConstImportProf[kStyleNameSize];
  int32_t RGBImportAction;
  bool RGBImportShowWarning;
  char RGBConstExportProf[kStyleNameSize];
  int32_t RGBExportAction;
  char CMYKDfltImportProf[kStyleNameSize];
  char CMYKConstImportProf[kStyleNameSize];
  int32_t CMYKImportAction;
  bool CMYKImportShowWarning;
  char CMYKConstExportProf[kStyleNameSize];
  int32_t CMYKExportAction;
  int32_t RGBRenderIntent;
  int32_t ColorEngine;
  StyleInfoRecStruct* next;
};

class CCMStyleList {
 public:
  // The custom name is entry 7 of string list 15501.
  CCMStyleList();
  ~CCMStyleList();
  CCMStyleList(CCMStyleList const&) = delete;
  CCMStyleList& operator=(CCMStyleList const&) = delete;

  void FreeList();

  char const* GetCCustomString() const { return custom_; }
  unsigned char const* GetPascalCustomString() const { return pascal_custom_; }

  StyleInfoRecStruct* GetCurrentStyle() const { return current_; }
  void SetCurrentStyle(StyleInfoRecStruct* style) { current_ = style; }
  bool IsCurrentStyleTemporary() const;

  // -1 when absent; the number of styles for a null style.
  int IndexOfRec(StyleInfoRecStruct const* style) const;
  StyleInfoRecStruct* FindRecByIndex(int index) const;
  bool DeleteRecByIndex(int index);
  StyleInfoRecStruct* FindRecByName(char const* name) const;
  StyleInfoRecStruct* InsertNewRecByName(char const* name);
  bool DeleteRecByName(char const* name);
  void InitMenu(platform::Menu* menu, short first_item) const;

  // Reads the styles file at `path`; without a readable file the list stays as it is and only
  // the current style is chosen. Sections lacking a key are left out. The result says what was
  // not read (empty when the file was whole or is absent).
  std::string Restore(std::string const& path);
  bool INISelectCurrentStyle(int styles_read, std::vector<std::string> const& lines);
  // Writes the styles file at `path` through a temporary beside it, so a failed write keeps the
  // old file; a file the last Restore left styles out of is first kept as `path`.damaged.
  // False for an empty path or when the file cannot be written.
  bool update_ini_file(std::string const& path);
  bool WriteToIni(std::FILE* file) const;

 private:
  char custom_[kStyleNameSize] = {};
  unsigned char pascal_custom_[kStyleNameSize] = {};
  StyleInfoRecStruct* first_ = nullptr;
  StyleInfoRecStruct* current_ = nullptr;
  std::string damaged_file_;
};
