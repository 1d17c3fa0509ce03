// The vector-art interface over the current document: "AI Art Suite", "AI Group Suite", "AI Layer
// Suite" and "AI Matching Art Suite". There is no art tree: the document stands for the one
// layer's root group, its layer list for the root's members, groups for groups, shapes for paths
// (compound paths when they have holes), and every other item for art of type 0.
#pragma once

#include <cstdint>

class cruiser;

using AIArtHandle = cruiser*;
using AILayerHandle = void*;

// The one layer: a constant with nothing behind it.
inline AILayerHandle const kDummyLayer = reinterpret_cast<AILayerHandle>(uintptr_t(7));

enum AIArtType : int16_t { kArtOther = 0, kArtGroup = 1, kArtPath = 2, kArtCompoundPath = 3 };
constexpr int32_t kArtSelected = 1;
constexpr int32_t kArtLocked = 2;
constexpr int32_t kArtHidden = 4;
constexpr uint32_t kCompoundGroup = 0x200;     // a group made as a compound path
constexpr int32_t kArtPageHeight = 792 << 16;  // art y runs upward from the page's foot

// Left, top, right, bottom (16.16).
struct AIFixedRect {
  int32_t left, top, right, bottom;
};

struct AIArtSuite {
  int32_t (*kdwNewArt)(int16_t type, int16_t order, AIArtHandle reference, AIArtHandle* out);
  int32_t (*kdwDisposeArt)(AIArtHandle art);
  int32_t (*kdwReorderArt)(AIArtHandle art, int16_t order, AIArtHandle reference);
  int32_t (*kdwDuplicateArt)(AIArtHandle art, int16_t order, AIArtHandle reference, AIArtHandle* out);
  int32_t (*kdwGetFirstArtOfLayer)(AILayerHandle layer, AIArtHandle* out);
  int32_t (*kdwGetLayerOfArt)(AIArtHandle art, AILayerHandle* out);
  int32_t (*kdwGetArtType)(AIArtHandle art, int16_t* out);
  int32_t (*kdwGetArtUserAttr)(AIArtHandle art, long which, long* out);
  int32_t (*kdwSetArtUserAttr)(AIArtHandle art, long which, long value);
  int32_t (*kdwGetArtParent)(AIArtHandle art, AIArtHandle* out);
  int32_t (*kdwGetArtFirstChild)(AIArtHandle art, AIArtHandle* out);
  int32_t (*kdwGetArtSibling)(AIArtHandle art, AIArtHandle* out);
  int32_t (*kdwGetArtPriorSibling)(AIArtHandle art, AIArtHandle* out);
  int32_t (*kdwGetArtBounds)(AIArtHandle art, AIFixedRect* out);
  int32_t (*kdwGetArtCenterPointVisible)(AIArtHandle art, bool* out);
  int32_t (*kdwSetArtCenterPointVisible)(AIArtHandle art, bool visible);
};
static_assert(sizeof(AIArtSuite) == 16 * sizeof(void*));

struct AIGroupSuite {
  int32_t (*kdwGetGroupClipped)(AIArtHandle art, bool* out);
  int32_t (*kdwSetGroupClipped)(AIArtHandle art, bool clipped);
};

// Slots 0 to 21; every entry takes a layer and an output or a value.
using AILayerEntry = int32_t (*)(void* a, void* b, void* c);
struct AILayerSuite {
  AILayerEntry slots[22];
};

struct AIMatchingArtSuite {
  int32_t (*kdwGetSelectedArt)(AIArtHandle*** matches, long* count);
  int32_t (*kdwGetMatchingArt)(void* specs, long spec_count, AIArtHandle*** matches, long* count);
};

int16_t art_type(AIArtHandle art);
int32_t kdwNewArt(int16_t type, int16_t order, AIArtHandle reference, AIArtHandle* out);
int32_t kdwDisposeArt(AIArtHandle art);
int32_t kdwReorderArt(AIArtHandle art, int16_t order, AIArtHandle reference);
int32_t kdwGetArtBounds(AIArtHandle art, AIFixedRect* out);
int32_t kdwGetArtSibling(AIArtHandle art, AIArtHandle* out);
// A match list from either Matching Art entry: count handles, freed by the caller.
void dispose_art_matches(AIArtHandle** matches);

// The reorder cache: the reference art most recently found, its hits and misses.
int16_t art_reorder_cache_count();

void* kdwArtInit();
void* kdwGroupInit();
void* kdwLayerInit();
void* kdwMatchingArtInit();
