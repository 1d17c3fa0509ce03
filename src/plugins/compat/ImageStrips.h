// The strategies that move a module's requests between its strip and the document: filters read
// the pixels saved for undo and write the current layer or canvas, exports read the composite of
// the document, acquires build a new document. Each strategy is seven procedures installed into
// the run's sImageInfo by its constructor.
#pragma once

#include "plugins/compat/ImageInfo.h"

int32_t FilterStrips_FromImage__ConstructoR(sImageInfo* image, void* app);
int32_t ExtractStrips_FromImage__ConstructoR(sImageInfo* image, void* app);
int32_t common_ExtractStrips_Constructor(sImageInfo* image, void* app, bool hostAllocates);
int32_t Build_Image_FromStrips__Constructor(sImageInfo* image, void* app);

int32_t PSPI__LastCallBefore_Plugin(sImageInfo* image);
int32_t PSPI__LastCallBeforeStripLoop(sImageInfo* image);
int32_t PSPI__ReadOrWriteStrip(sImageInfo* image);
int32_t PSPI__FirstCallAfterStripLoop(sImageInfo* image, int32_t error);
int32_t Build_Image_FromStrips__SaveCurrentImageAndStartNewImage(sImageInfo* image);
int32_t PSPI__HandOverImage(sImageInfo* image, canvas*& result);
int32_t PSPI__Destructor(sImageInfo* image);

// One rectangle between a channel's picture and the document-side strip (put: to the picture).
int32_t GetOrPutDataFromOrToImageStrip(sImageInfo* image, bool put);
void InvertAlphaMask(uint8_t* pixels, long count);

// The name new acquired documents get (entry 6 of string list 1).
constexpr short kUntitledList = 1, kUntitledIndex = 6;
