// The Brush Creator's parts talk through numbered messages (BLBroadcaster); these are all the
// numbers in use. A broadcaster whose value message is 0 reaches nobody.
#pragma once

#include <cstdint>

enum BLMessage : int32_t {
  kBLMsgNone = 0,
  kBLMsgRandomize = 2,       // data: the randomize button
  kBLMsgBrushChanged = 3,    // data: null, or the brush size slider's value pointer
  kBLMsgGridItem = 4,        // data: the grid item clicked
  kBLMsgAmount = 5,          // data: the amount slider's value pointer
  kBLMsgClearPad = 6,        // data: the clear button
  kBLMsgCategoryChosen = 8,  // data: the category selector
  kBLMsgVariantChosen = 9,   // data: the variant selector
  kBLMsgTranspose = 10,      // data: the transpose button
};
