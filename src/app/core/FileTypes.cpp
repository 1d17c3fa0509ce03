/*
 * Translates between file-name extensions and four-character type codes by scanning one constant
 * table from the top. From name to type, the first row whose primary or second extension matches
 * wins, whatever the case of the letters. From type to extension, the row is found by its code.
 * The scans stop before the closing zero row, whose extension pointers are null.
 */
#include "app/core/FileTypes.h"

#include <strings.h>

#include "base/BigEndian.h"

namespace {
using platform::fourCharCode;
}  // namespace

// Rows and kFileTypeCount must change together. Too many rows do not compile; too few leave zeroed
// rows inside the scanned range, and GetFileTypeFromExt would pass their null extensions to
// strcasecmp.
const FileTypeExtensions wp_mac_map[kFileTypeCount + 1] = {
    {fourCharCode("RIFF"), "RIF", "RIFF"},
    {fourCharCode("TIFF"), "TIF", "TIFF"},
    {fourCharCode("PNGf"), "PNG", ""},
    {fourCharCode("PCX "), "PCX", ""},
    {fourCharCode("BMP "), "BMP", ""},
    {fourCharCode("TPIC"), "TGA", ""},
    {fourCharCode("GIFf"), "GIF", ""},
    {fourCharCode("QZPB"), "BRS", ""},
    {fourCharCode("QZPF"), "FRS", "selections"},
    {fourCharCode("QZPP"), "PAP", "papers"},
    {fourCharCode("EPSF"), "EPS", "EPSF"},
    {fourCharCode("QZSE"), "SSK", ""},
    {fourCharCode("LWFN"), "PFB", ""},
    {fourCharCode("QZST"), "SET", ""},
    {fourCharCode("QZBL"), "BLK", "looks"},

    {fourCharCode("TEXT"), "TXT", ""},
    {fourCharCode("EPSI"), "EPI", ""},
    {fourCharCode("8BAM"), "8BA", ""},
    {fourCharCode("8BEM"), "8BE", ""},
    {fourCharCode("8BFM"), "8BF", ""},
    {fourCharCode("8BPI"), "8BP", ""},
    {fourCharCode("8EFF"), "EFF", ""},
    {fourCharCode("8BPS"), "PSD", ""},
    {fourCharCode("PICD"), "POR", "portfolio"},
    {fourCharCode("TCST"), "TCS", "colors"},
    {fourCharCode("QZFS"), "FRM", ""},
    {fourCharCode("QZGZ"), "GRD", "gradients"},
    {fourCharCode("QZWZ"), "WEV", "weaves"},
    {fourCharCode("QZLZ"), "LIT", ""},
    {fourCharCode("QZIZ"), "IFC", ""},
    {fourCharCode("AVI "), "AVI", ""},
    {fourCharCode("JPEG"), "JPG", "JPEG"},
    {fourCharCode("T4SD"), "SSD", "scripts"},
    {fourCharCode("PYRA"), "PYR", ""},
    {fourCharCode("ARTF"), "ART", ""},

    {fourCharCode("PATL"), "PTL", "patterns"},
    {fourCharCode("NOZL"), "NZL", "nozzles"},
    {fourCharCode("rsrc"), "RSR", ""},
    {fourCharCode("ART5"), "AI", ""},
    {fourCharCode("ARPI"), "ARP", ""},
    {fourCharCode("PALF"), "PAL", ""},
    {fourCharCode("HTML"), "HTM", "HTML"},
    {fourCharCode("MooV"), "MOV", ""},
    {fourCharCode("prof"), "ICC", ""},
    {fourCharCode("prf2"), "ICP", ""},
    {fourCharCode("prf3"), "ICM", ""},
    {fourCharCode("prf4"), "CC", ""},
    {fourCharCode("MSWT"), "MSW", ""},
    {fourCharCode("SCRT"), "MXS", ""},
    {fourCharCode("TPRE"), "PRE", "presets"},
    {fourCharCode("VTKS"), "TKY", ""},
    {fourCharCode("PSP "), "PSPIMAGE", ""},
    {fourCharCode("TWS "), "TWP", "tws"},
    {fourCharCode("PICT"), "PCT", ""},
    {fourCharCode("QLBP"), "QLBP", "scrivelle"},
    {0, nullptr, nullptr},
};

namespace {

// The result points into the table, so it stays valid for the whole run and is not to be freed.
const FileTypeExtensions* Find(std::uint32_t type) {
  for (std::size_t i = 0; i < kFileTypeCount; ++i)
    if (wp_mac_map[i].type == type) return &wp_mac_map[i];
  return nullptr;
}

}  // namespace

bool IsKnownFileType(std::uint32_t type) { return type != 0 && Find(type) != nullptr; }

// `type` is both input and output: pass 0 to have the name decide. For "scan.tiff" the second
// extension of the TIFF row matches, and that row's code is stored and returned. Without a match
// the result is 0 and `type` keeps what it held.
std::uint32_t GetFileTypeFromExt(const std::string& name, std::uint32_t& type) {
  if (IsKnownFileType(type)) return type;
  if (name.size() < 3) return 0;
  const std::size_t dot = name.rfind('.');
  // Only the last dot counts, so "a.tif.png" is looked up as PNG; a name without a dot, or ending
  // in one, has no extension to look up.
  if (dot == std::string::npos || dot + 1 == name.size()) return 0;
  const char* extension = name.c_str() + dot + 1;
  for (std::size_t i = 0; i < kFileTypeCount; ++i) {
    const FileTypeExtensions& row = wp_mac_map[i];
    if (strcasecmp(extension, row.extension) == 0 ||
        (*row.second && strcasecmp(extension, row.second) == 0)) {
      type = row.type;
      return type;
    }
  }
  return 0;
}

// For a known type without a second extension, asking for the second gives "", not null, so
// callers have to test for both.
const char* GetExtFromFileType(std::uint32_t type, bool second) {
  const FileTypeExtensions* row = Find(type);
  if (!row) return nullptr;
  return second ? row->second : row->extension;
}
