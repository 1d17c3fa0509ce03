// "AI Document View Suite" (the view centre), "AI File Format Suite" and "AI Mac File Format
// Suite" (registering import and export formats) and "KDW Output Preview" (registering an output
// preview). This machine has no volume or folder numbers: the folder queries answer 0.
#pragma once

#include <cstdint>

struct _t_AIPluginOpaque;

struct AIFixedPoint {
  int32_t h, v;  // v upward from a 792-point page
};

// The file type in the first word; the rest is not read.
struct PlatformAddFileFormatData {
  uint32_t type;
};
// The first word points to the zero-terminated wide name.
struct AddOutputPreviewData {
  const char32_t* name;
};

constexpr long kFormatReads = 0x1;
constexpr long kFormatWrites = 0x2;
constexpr long kFormatReadsWithoutMenu = 0x4;

using AIViewEntry = int32_t (*)(void* a, void* b);
struct AIDocumentViewSuite {
  AIViewEntry slots[9];
};
struct AIFileFormatSuite {
  int32_t (*kdwAddFileFormat)(_t_AIPluginOpaque* plugin, const char32_t* name,
                              PlatformAddFileFormatData* data, long options, void** format);
  int32_t (*others[6])(void* a, void* b);
};
struct AIMacFileFormatSuite {
  int32_t (*slots[4])(void* a, void* b);
};
struct KDWOutputPreviewSuite {
  int32_t (*kdwAddOutputPreview)(_t_AIPluginOpaque* plugin, AddOutputPreviewData* data);
  int32_t (*kdwGetBaseVRefNum)(long* out);
  int32_t (*kdwGetBaseDirID)(long* out);
};

int32_t kdwGetDocumentViewCenter(AIFixedPoint* out);
int32_t kdwAddFileFormat(_t_AIPluginOpaque* plugin, const char32_t* name, PlatformAddFileFormatData* data,
                         long options, void** format);
int32_t kdwAddOutputPreview(_t_AIPluginOpaque* plugin, AddOutputPreviewData* data);

void* kdwDocumentViewInit();
void* kdwFileFormatInit();
void* kdwMacFileFormatInit();
void* kdwOutputPreviewInit();
