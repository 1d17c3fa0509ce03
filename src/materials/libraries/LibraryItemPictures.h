// The picture a library cell shows for one item, by kind: what each kind's library keeps beside
// its items (icons, previews, thumbnails, paths) read into plain pixels. Damaged or missing
// pictures give nothing, and the cell draws its placeholder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct scr_file;

// 0x00RRGGBB pixels row by row.
struct ItemPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

// The picture of the item `name` of a resource library of `kind` in the current resource file:
// papers, gradients and weaves their icon; selections the paths black on white; brush looks the
// 'PIKT' preview, else the 'PICT' one; scripts the thumbnail of the item's id; lightings the
// 'LITP' picture.
std::optional<ItemPicture> resource_item_picture(short kind, const std::string& name);
// The thumbnail of the script `name` of a script data file.
std::optional<ItemPicture> script_item_picture(scr_file* file, const std::string& name);

// The readers, each refusing data shorter than its own rectangle promises.
// A pic buffer in host order: the rectangle (top, left, bottom, right), then the pixels.
std::optional<ItemPicture> picture_from_pic(std::span<const std::uint8_t> pic);
// A stored 'PIKT': the same, every number most significant byte first.
std::optional<ItemPicture> picture_from_stored_pikt(std::span<const std::uint8_t> stored);
// A QuickDraw picture drawn over white.
std::optional<ItemPicture> picture_from_pict(std::span<const std::uint8_t> picture);
// A 'LITP' picture: format 1, the rectangle, then red, green and blue bytes.
std::optional<ItemPicture> picture_from_litp(std::span<const std::uint8_t> litp);
// A stored selection's paths filled black on white into a side x side square, `inset` pixels in.
std::optional<ItemPicture> picture_from_paths(std::span<const std::uint8_t> item, int side, int inset);

// A 'PIKT' as looks files store it, made from a 'PICT' (a look that has only the older picture).
std::optional<std::vector<std::uint8_t>> stored_pikt_from_pict(std::span<const std::uint8_t> picture);
