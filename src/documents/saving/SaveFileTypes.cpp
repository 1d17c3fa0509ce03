/*
 * Translates between save types, file types and extensions by scanning one table, so a new type
 * needs a single row to be known in every direction.
 */
#include "documents/saving/SaveFileTypes.h"

namespace {

struct SaveType {
  short saveType;
  std::uint32_t fileType;
  const char* extension;
};

constexpr SaveType kSaveTypes[] = {
    {1, platform::fourCharCode("RIFF"), ".rif"}, {2, platform::fourCharCode("TIFF"), ".tif"},
    {3, platform::fourCharCode("PNGf"), ".png"}, {4, platform::fourCharCode("8BPS"), ".psd"},
    {5, platform::fourCharCode("JPEG"), ".jpg"},
};

const SaveType* Find(short saveType) {
  for (const SaveType& row : kSaveTypes)
    if (row.saveType == saveType) return &row;
  return nullptr;
}

}  // namespace

std::uint32_t sot2type(short saveType) {
  const SaveType* row = Find(saveType);
  return row ? row->fileType : platform::fourCharCode("????");
}

short type2sot(std::uint32_t fileType) {
  for (const SaveType& row : kSaveTypes)
    if (row.fileType == fileType) return row.saveType;
  return -1;
}

const char* sot2ext(short saveType) {
  const SaveType* row = Find(saveType);
  return row ? row->extension : "";
}
