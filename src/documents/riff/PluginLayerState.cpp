/*
 * Carries a plug-in layer's state between the host's hooks and the layer's record. Saving packs,
 * swaps and then adds the resource; loading fetches, swaps back and then unpacks. Either hook may
 * be unset, and each direction then has its own failure result.
 */
#include "documents/riff/PluginLayerState.h"

#include "base/BigEndian.h"
#include "base/hooks/HooksRegistry.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "documents/riff/RiffStream.h"
#include "picture/model/Picture.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

JOT_HOOKS_RECORD(PluginLayerStateHooks, plugin_layer_state_hooks)

namespace {

constexpr std::uint32_t kPluginStateType = platform::fourCharCode("PGFL");

}  // namespace

bool plugin_base_follows(cruiser_plugin const* l) {
  return l && (l->options & kPluginHasBase) && l->base_picture && l->base_picture->plane_valid(kColourPlane);
}

bool add_plugin_layer_state(RIFF_IO_Block* record, cruiser_plugin* l, bool rendered_follows,
                            bool base_follows) {
  // The tests run left to right, so the hook is called only with a record present; a hook that
  // succeeds but leaves the block empty also counts as failure.
  auto pack = plugin_layer_state_hooks().pack;
  std::string block;
  if (!record || !pack || !pack(l, block, rendered_follows, base_follows) || block.empty()) return false;
  // The host gives file order; the stream converts the type's fields from host order itself.
  ByteSwapper(1, static_cast<unsigned long>(kPluginStateType), long(block.size()), block.data());
  ro_AddResource(record, block.data(), long(block.size()), kPluginStateType, 0, nullptr);
  return true;
}

PluginLayerRestore read_plugin_layer_state(RIFF_IO_Block* record, cruiser_plugin* l, bool& rendered_follows,
                                           bool& base_follows) {
  // Cleared first, so the early returns report that no records follow.
  rendered_follows = base_follows = false;
  auto unpack = plugin_layer_state_hooks().unpack;
  char** data = record ? ri_GetResource(record, kPluginStateType, 0, nullptr, nullptr) : nullptr;
  if (!data) return PluginLayerRestore::kDamaged;
  // The string takes its own copy, so the handle can be disposed before the swap and the hook.
  std::string block(*data, std::size_t(GetHandleSize(data)));
  FullDisposeHandle(data);
  ByteSwapper(0, static_cast<unsigned long>(kPluginStateType), long(block.size()), block.data());
  // Tested after the fetch, so a missing resource gives kDamaged even when no hook is set.
  if (!unpack) return PluginLayerRestore::kNotInstalled;
  return unpack(block, l, rendered_follows, base_follows);
}
