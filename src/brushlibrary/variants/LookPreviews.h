// The previews of a brush look, as a looks file keeps them: a 'PIKT' (a pic buffer whose rectangle
// and pixels are stored most significant byte first) and a 'PICT' (a QuickDraw picture), both
// 65 pixels wide and 64 high, sharing one id and the look's name. Read back, a preview gives the
// selector's 30 x 30 icon and the full-size picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/ResourceMap.h"

inline constexpr platform::ResType kLookPiktType = platform::MakeResType("PIKT");
inline constexpr platform::ResType kLookPictType = platform::MakeResType("PICT");
inline constexpr short kLookPreviewWidth = 65;
inline constexpr short kLookPreviewHeight = 64;
inline constexpr short kLookIconSide = 30;

// A pic buffer (8-byte native header, then the pixels) as a byte vector.
using PicBytes = std::vector<std::uint8_t>;

struct LookPreview {
  PicBytes icon;     // kLookIconSide square
  PicBytes preview;  // the picture at its own size
};

// A pic buffer of `rows` x `columns` over `pixels` (row by row).
PicBytes make_pic_bytes(short rows, short columns, const std::uint32_t* pixels);
// The stored form of a 'PIKT' in the native form, and back. Null when the stored rectangle is
// empty or promises more pixels than the data holds.
std::optional<PicBytes> pikt_from_stored(std::span<const std::uint8_t> stored);
std::vector<std::uint8_t> pikt_to_stored(const PicBytes& pic);

// A QuickDraw picture (version 2, one direct-bits image) of `pixels`.
std::vector<std::uint8_t> pict_from_pixels(const std::uint32_t* pixels, short rows, short columns);

// A pic resampled to `rows` x `columns` (the same pic when it has that size); null without memory.
std::optional<PicBytes> resize_pic_bytes(const PicBytes& pic, short rows, short columns);

// The icon and preview of a stored 'PIKT' or of a 'PICT'; null for data that cannot be read.
std::optional<LookPreview> look_preview_from_pikt(std::span<const std::uint8_t> stored);
std::optional<LookPreview> look_preview_from_pict(std::span<const std::uint8_t> picture);
