// Weaves in a resource file: stored weaves ('WEAV') and their 30 x 30 icons ('QZWI'), reading a
// weave from a file, writing one into it, its icons. Which file is the current library is the
// library's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ResourceMap.h"
#include "materials/weaves/Weaving.h"

constexpr platform::ResType kWeaveItemType = platform::ResType(0x57454156);  // 'WEAV'
constexpr platform::ResType kWeaveIconType = platform::ResType(0x515A5749);  // 'QZWI'
constexpr int kWeaveIconSize = 30;
// Icons are rendered at this size and shrunk.
constexpr int kWeaveIconRender = 64;

constexpr short kAlertWeaveNoMemory = 11;

// The names of the weaves in resource file `file`, in resource order.
std::vector<std::string> weaving_names(std::int16_t file);
// The stored form of the named weave of `file` (native order); empty when it is missing or not of
// the stored size (then `why` says so).
std::vector<std::uint8_t> read_weaving_resource(std::int16_t file, const std::string& name,
                                                std::string* why = nullptr);
// A record from a stored form in native order, evaluated; null when the form is damaged or memory
// is short.
WeavingPtr weaving_from_bytes(const std::vector<std::uint8_t>& data, const std::string& name);
// The named weave of `file`, evaluated; null when it is missing, damaged or memory is short.
WeavingPtr open_weaving(std::int16_t file, const std::string& name);
// Stores `w` under `name` in `file`: a new resource is added and written first, then an older weave
// of that name and its icon go, and the icon is made. False (the file unchanged) on failure.
bool write_weaving(std::int16_t file, const weaving& w, const std::string& name);

// A 30 x 30 icon picture (8-byte header and pixels) of `w`: rendered at 64 x 64 and shrunk.
std::vector<std::uint8_t> weaving_icon(weaving& w);
// Makes the missing icons of `file` and deletes the icons without a weave. The current weave
// becomes the last one whose icon was made.
void build_weaving_icons(std::int16_t file);
