/*
 * Translates between composite method numbers and merge-mode keys, keeps the current key and
 * passes layer palette events to listeners. Setting a method turns it into a key, compares that
 * with the stored one and notifies only on a change. Unlisted methods collapse to the first key,
 * so the number a listener gets can differ from the one sent.
 */
#include "picture/hooks/LayersModel.h"

#include <array>

#include "picture/hooks/PictureHooks.h"

namespace {

struct MergeModeKey {
  short method;
  std::string_view key;
};

// The composite methods the merge-mode control offers; every other method shows as the first.
constexpr std::array<MergeModeKey, 11> kMergeModeKeys{{
    {0, "alg_opacity"},
    {1, "alg_dye_absorption"},
    {9, "alg_dissolve"},
    {11, "alg_multiply"},
    {12, "alg_screen"},
    {13, "alg_overlay"},
    {14, "alg_soft_light"},
    {15, "alg_hard_light"},
    {17, "alg_darken"},
    {18, "alg_lighten"},
    {19, "alg_difference"},
}};

// Returns a reference so that setting and resetting write the one shared key.
std::string_view& current_merge_mode() {
  static std::string_view key = kMergeModeKeys[0].key;
  return key;
}

}  // namespace

Layers* Layers::getInstance() {
  static Layers model;
  return &model;
}

void Layers::UpdateLayerThumb(cruiser* item) {
  if (auto f = picture_hooks().update_layer_thumb) f(item);
}

void Layers::SetVisible(cruiser* item, bool visible) {
  if (item && visibility_listener) visibility_listener(item, visible);
}

void Layers::OnWaterColorFlow(cruiser* item, short index, short icon) {
  if (item && water_color_flow_listener) water_color_flow_listener(item, index, icon);
}

std::string_view MergeModeDataSource::keyOfMethod(short method) {
  for (const MergeModeKey& entry : kMergeModeKeys)
    if (entry.method == method) return entry.key;
  return kMergeModeKeys[0].key;
}

short MergeModeDataSource::methodOfKey(std::string_view key) {
  for (const MergeModeKey& entry : kMergeModeKeys)
    if (entry.key == key) return entry.method;
  return 0;
}

void MergeModeDataSource::setMergeMode(short method) {
  const std::string_view key = keyOfMethod(method);
  // Keys are compared, not methods: with "alg_opacity" current, method 5 maps to the same key and
  // returns here.
  if (key == current_merge_mode()) return;
  // Stored before the listener runs, so a listener that reads mergeMode sees the new key, and one
  // that sends the same method back stops at the comparison.
  current_merge_mode() = key;
  if (listener) listener(methodOfKey(key));
}

std::string_view MergeModeDataSource::mergeMode() { return current_merge_mode(); }

// Writes the key directly, so the listener is not called.
void MergeModeDataSource::reset() { current_merge_mode() = kMergeModeKeys[0].key; }
