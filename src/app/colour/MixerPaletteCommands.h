// The colour mixer palette's commands: its menu items, the procedures its controls run (swatches,
// tools, zoom, brush size), the modifier keys over the pad, the first loading of the mixer's
// files and their saving at quit, and the brush size's script parameter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/commands/CommandsTypes.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/tokens/ScriptHandler.h"

// The brush size slider's value, 16.16 pad pixels.
inline constexpr long kDefaultMixerBrushSize = 24L << 16;
long& global_MixerBrushSize();

// Sets the tools' size and the slider (16.16).
void SetMixerBrushSize(long value);
void MixerBrushSize_changeproc();
// After the user moved the slider: sets the size and records it.
void MixerBrushSize_respond_proc();
// Points the slider at the size.
void MixerBrushSize_stuffer(slider* s);

void DoMixerPaletteClear();
void reset_mixer_swatches();
void mixer_toggle_mixing_mode();
void mixer_palette_zoom_in();
void mixer_palette_zoom_out();
// A double press on a tool button: the zoom tool's sets the scale back to 1.
void DoMixerPaletteToolDoubleClick(long n);
void ToggleUseMixerBrushLoading();
void add_mixer_swatch_to_colset();
void change_mixer_background();

// A press on the swatch control of this name: Command stores the edited colour in it, a plain
// press makes its colour the edited one. True.
bool mixer_swatch_hit(std::string_view control_name, std::uint16_t modifiers);

// Fills a swatch control's picture with swatch `n`'s colour; the current swatch gets a frame two
// pixels wide in its colour XOR 0x808080.
void SetMixerSwatchColour(char** picture, int n);

// The cursor over the pad for the keys held now (calling up the tool they stand for).
short mixer_palette_cursor(bool option, bool command, bool space);

// Loads both files the first time the pad is drawn: from the user's folder, the pad else from
// the program's resources folder. Both folders end in "/".
void load_mixer_files_once(const std::string& user_folder, const std::string& resources_folder);
// At quit: both files into the user's folder when the mixer changed. True.
bool ColorMixPersistData(const std::string& user_folder);
// A workspace was selected: the files load again at the next drawing of the pad.
void ResetColorMixer();

// "mixer_brush_size_slider", parameter 165.
inline constexpr short kParameterMixerBrushSize = 165;
bool proc_MixerBrushSize_slider(short mode, session_channel* channel, token_header* header, char** text,
                                bool alternate);

// The mixer's menu: its commands and the check marks of its two switches.
void CMDToggleMixerBrushLoading(const CMDParams& params);
void CMDToggleMixerBrushLoadingUpdate(const CMDUpdateParams& params);
void CMDMakeMixerColorSet(const CMDParams& params);
void CMDAddSwatchToColorSet(const CMDParams& params);
void CMDLoadMixerColors(const CMDParams& params);
void CMDSaveMixerColors(const CMDParams& params);
void CMDSubtractiveColorMixing(const CMDParams& params);
void CMDSubtractiveColorMixingUpdate(const CMDUpdateParams& params);
void CMDResetMixerColors(const CMDParams& params);
void CMDLoadMixerScratch(const CMDParams& params);
void CMDSaveMixerScratch(const CMDParams& params);
void CMDMixerPaletteClear(const CMDParams& params);
void CMDChangeMixerBack(const CMDParams& params);

class DispatcherFunctions;
// The mixer's brush size and tools as the dispatcher's operations name them.
void bind_mixer_functions(DispatcherFunctions& functions);
// Fills the mixer's control procedure slots (swatches, swatch presses, the zoom tool's double press).
void register_mixer_control_procedures();
