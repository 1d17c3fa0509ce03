// The captured dab's pen picture and the category icons as JPEG files beside the library's
// variant files, from memory or from the resources of old libraries. Every call answers 0 on
// success and a nonzero result on failure (1 no memory, refused or unreadable; 3 not written).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The memory the JPEG coder is given room for before each file.
constexpr unsigned long long kJpegCoderMemory = 2'097'152;
// The largest pictures read back: a captured dab far larger than any brush draws, and room for
// category icons of the wrong size to be read and refused by their callers.
constexpr size_t kPenPictureMaxPixels = size_t{4096} * 4096;
constexpr size_t kIconMaxPixels = size_t{1024} * 1024;
// A 'PPIC' resource: ten 16-bit header values (rows, columns, eight unread), then the grey rows.
constexpr size_t kPenPictureHeaderBytes = 20;
// A 'QZBI' resource: its rectangle (top, left, bottom, right) as 16-bit values, then the pixels.
constexpr size_t kIconHeaderBytes = 8;

short save_JPEG_pen_picture_from_memory(short rows, short columns, char** values, std::string const& path);
// The resource's bytes, header already in host order.
short save_JPEG_pen_picture_from_resource(std::span<uint8_t const> resource, std::string const& path);
// `values` receives a new handle (null on failure); pictures of more than kPenPictureMaxPixels are
// refused unread.
short open_JPEG_pen_picture_to_memory(short& rows, short& columns, char**& values, std::string const& path);

short save_JPEG_icon_from_memory(short rows, short columns, uint32_t const* pixels, std::string const& path);
short save_JPEG_icon_from_resource(std::span<uint8_t const> resource, std::string const& path);
// `pixels` receives a new block freed with std::free (null on failure); icons of more than
// kIconMaxPixels are refused unread. `flag` is not used.
short open_JPEG_icon_to_memory(short& rows, short& columns, uint32_t*& pixels, std::string const& path,
                               bool flag);
// The icon's size from the file's frame header, nothing decoded; a nonzero result when the header
// cannot be followed.
short read_JPEG_icon_size(short& rows, short& columns, std::string const& path);
