// The Underpainting card's procedures: its sliders' pointers and change procedures, the respond
// procedures the dispatcher finds by name, the two pop-ups' menus, the style presets, and the
// Reset and Apply commands.
#pragma once

#include <cstdint>
#include <span>

class DispatcherFunctions;
struct CMDParams;

namespace app {

// The slider procedures, the pop-up stuffers and the manager's slot in auto-painting's hooks.
void install_underpainting_controls();
// The respond procedures and the preset procedures by the dispatcher's names.
void bind_underpainting_functions(DispatcherFunctions& functions);

// A 'UPPS' body from the style, and the style from one.
void UnderpaintStyle_preset_packer(std::span<std::uint8_t> body);
void UnderpaintStyle_preset_unpacker(std::span<const std::uint8_t> body);
std::int16_t get_UnderpaintStyle_resid();

// The sliders' respond procedures (16.16 values).
void SmartBlur_respond_proc(long value);
void EdgeAmount_respond_proc(long value);
void Hue_respond_proc(long value);
void Saturation_respond_proc(long value);
void Value_respond_proc(long value);
void Contrast_respond_proc(long value);
void Brightness_respond_proc(long value);

}  // namespace app

void CMDUnderpaintingReset(const CMDParams&);
void CMDUnderpaintingApply(const CMDParams&);
