// Writing an object's picture into the current resource file as a 'T3PC' resource, for palettes
// that are saved with their pictures.
#pragma once

#include <cstdint>

#include "base/ResourceStore.h"

namespace palettes {

// Adds `data` as resource `type` `id` of the current file with `name` (length-prefixed; null: none);
// when that fails, once more without the name; when that fails too, reports "AddResource error
// <code>" with the type and id through the error hook. Answers 0 or the error code.
short err_addresource(const std::vector<std::uint8_t>& data, platform::ResType type, short id,
                      const unsigned char* name);

// Writes the pic buffer `picture` into the current resource file as 'T3PC' and answers its id:
// `id` itself (replacing a picture of that id there), or for -1 palettes_state.T3PC_id, which then
// moves on by one.
// The caller keeps the buffer. -1 without a picture; the error code when it cannot be added.
// 8-bit masks go as `type` 'T3P8', where their readers look for them.
short pack_pic(char** picture, short id, const unsigned char* name,
               platform::ResType type = platform::MakeResType("T3PC"));

// What an object writes in its record for a picture it keeps under `id`: the id pack_pic stored
// the picture under, which `id` takes so that the next save replaces it; -1 without a picture, and
// -1 rather than an error code when it cannot be written (reported).
short pack_object_picture(char** picture, short& id, const unsigned char* name,
                          platform::ResType type = platform::MakeResType("T3PC"));

}  // namespace palettes
