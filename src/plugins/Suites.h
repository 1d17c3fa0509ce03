// Suite lookup: plug-ins ask for records of host functions by name and version. Each suite is
// built on its first request and kept for the whole run; a request for a version above the one
// served, or for a name the host does not know (exact, case-sensitive), finds nothing ('STE?').
// Plug-ins in code files would get twins of the same records; on this machine one function
// pointer serves both, so the twins are the records themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct SuiteRow {
  std::string_view name;
  int32_t version;  // the highest served
  void* (*init)();  // null: not served yet
};

// The table, in lookup order.
extern SuiteRow const kSuiteTable[];
extern size_t const kSuiteCount;

// The suite record, or none.
void* get_suite(const char* name, int32_t version);
void* get_suiteCFM(const char* name, int32_t version);
// Basic suite slot 0: 'PARM' for a null place; else the place gets the record (or none) and the
// answer is 0 or 'STE?'.
int32_t kdwAcquireSuite(const char* name, int32_t version, void** suite);
// Basic suite slot 1: suites are shared and never freed; 0.
int32_t kdwReleaseSuite(void* suite);
int32_t kdwAcquireSuiteCFM(const char* name, int32_t version, void** suite);
int32_t kdwReleaseSuiteCFM(void* suite);

// The suites' init functions.
void* kdwFloaterInit();
void* kdwPictureInit();
void* kdwBrushInit();
void* kdwBlockInit();
void* kdwPluginInit();
void* kdwMacPluginInit();
void* kdwUserInit();
void* kdwArtInit();
void* kdwGroupInit();
void* kdwLayerInit();
void* kdwMatchingArtInit();
void* kdwPathInit();
void* kdwPathStyleInit();
void* kdwDocumentViewInit();
void* kdwFileFormatInit();
void* kdwMacFileFormatInit();
void* kdwOutputPreviewInit();
void* kdwArtMaterialInit();
void* kdwTessaryPackInit();
void* kdwMacUserInit();
void* kdwKDWUserInit();
