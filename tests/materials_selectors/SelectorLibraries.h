// Library files of papers and gradients written under the scratch root for the selectors' tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/ResourceStore.h"
#include "materials/gradients/Gradient.h"
#include "materials/papers/PaperItem.h"

namespace selectortest {

// A 4 x 4 paper of one grey.
inline std::vector<uint8_t> Paper(uint8_t grey) {
  std::vector<uint8_t> pixels(16, grey);
  return make_paper_item(4, 4, pixels.data());
}

// Two points joined by a straight RGB transition.
inline std::vector<uint8_t> Ramp(uint32_t from, uint32_t to) {
  GradientRecord r;
  r.kind = kGradientPoints;
  r.points = {{0, 0, from, 0}, {0, 65536, to, 0}};
  r.transitions = {{kTransitionStraight, kMixRgb, 32768}};
  r.count = 2;
  return gradient_record_bytes(r);
}

// A library file of items (name, data) of one type.
inline void WriteLibrary(const std::string& path, platform::ResType type,
                         const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope keep;
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  ASSERT_NE(file, -1);
  std::int16_t id = 128;
  for (const auto& [name, data] : items) store.Add(data, type, id++, name);
  ASSERT_EQ(store.CloseFile(file), platform::kResOK);
}

}  // namespace selectortest
