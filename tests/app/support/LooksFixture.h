// A looks file written for a case: each look's session switches to a variant, as a recorded look
// does, and its preview pair shows a band of the look's colour.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "brushlibrary/variants/LookPreviews.h"
#include "brushlibrary/variants/VariantTokens.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"

namespace looksfixture {

struct Look {
  std::string name, category, variant;
  std::uint32_t colour;
};

inline std::vector<std::uint32_t> Band(std::uint32_t colour) {
  std::vector<std::uint32_t> pixels(std::size_t(kLookPreviewWidth) * kLookPreviewHeight, 0x00FFFFFF);
  for (int v = 20; v < 44; ++v)
    for (int h = 0; h < kLookPreviewWidth; ++h)
      pixels[std::size_t(v) * kLookPreviewWidth + std::size_t(h)] = colour;
  return pixels;
}

// Writes the file; the looks file reference of scripting is as it was afterwards.
inline void Write(const std::string& path, const std::vector<Look>& looks) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope keep;
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  ASSERT_NE(file, -1);
  const short kept = scripting_state().brush_looks_file;
  scripting_state().brush_looks_file = file;
  for (const Look& look : looks) {
    session_channel* channel = token_start(kStorageChunks, kPurposeBrushLook);
    ASSERT_NE(channel, nullptr);
    rec_variant_change_direct(channel, "Brushes", look.category, look.variant);
    token_end(channel);
    unsigned char name[32] = {std::uint8_t(look.name.size())};
    std::copy(look.name.begin(), look.name.end(), name + 1);
    EXPECT_TRUE(set_session_resource_name(channel, name));
    delete channel;
    platform::CurrentResourceFileScope scope(file);
    const std::vector<std::uint32_t> pixels = Band(look.colour);
    const std::int16_t id = store.UniqueOneID(kLookPictType);
    store.Add(pict_from_pixels(pixels.data(), kLookPreviewHeight, kLookPreviewWidth), kLookPictType, id,
              look.name);
    store.Add(pikt_to_stored(make_pic_bytes(kLookPreviewHeight, kLookPreviewWidth, pixels.data())),
              kLookPiktType, id, look.name);
  }
  scripting_state().brush_looks_file = kept;
  ASSERT_EQ(store.CloseFile(file), platform::kResOK);
}

}  // namespace looksfixture
