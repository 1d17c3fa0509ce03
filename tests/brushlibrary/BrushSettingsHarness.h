// What the brush settings' tests share: the current variant, the member globals and the hooks put
// back after each case; the palette notifications kept as text; the script registries of the
// settings' handlers; and the script text and token helpers.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "brushlibrary/settings/BrushDabTypeSettings.h"
#include "brushlibrary/settings/BrushExpressionSettings.h"
#include "brushlibrary/settings/BrushImpastoSettings.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/settings/BrushSettings.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/settings/BrushWaterSettings.h"
#include "brushlibrary/settings/SubstitutionListeners.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "brushlibrary/variants/VariantTokens.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Playback.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"

namespace brush_settings_test {

using Bytes = std::vector<std::uint8_t>;

// A static inside an inline function gives one list to all files that include this header. The
// hooks installed in SetUp capture nothing and reach it through notice().
inline std::vector<std::string>& notices() {
  static std::vector<std::string> list;
  return list;
}
inline void notice(const std::string& s) { notices().push_back(s); }

// Every global the members write, saved whole.
struct SavedGlobals {
  // Values in the order of brush_slider_members(); the destructor walks the same table again, so
  // its order must hold for the whole case.
  std::vector<long> sliders;
  long size[11];
  int inbetweens;
  SavedGlobals() {
    for (const auto& m : brush_slider_members()) sliders.push_back(*m.global);
    long* const* g = places();
    for (int i = 0; i < 11; ++i) size[i] = *g[i];
    inbetweens = g_brush_inbetweens;
  }
  ~SavedGlobals() {
    std::size_t i = 0;
    for (const auto& m : brush_slider_members()) *m.global = sliders[i++];
    long* const* g = places();
    for (int k = 0; k < 11; ++k) *g[k] = size[k];
    g_brush_inbetweens = inbetweens;
  }
  // The addresses behind size[], matched by index. The array's length is deduced, but size[] and
  // both loops say 11, so a global added here needs all three changed.
  static long* const* places() {
    static long* const list[] = {
        &pdw_max_radius_log, &mean_radius_log, &radius_variance, &global_min_radius_fraction,
        &global_radius_log,  &global_opacity,  &global_grain,    &subst_grain,
        &global_h_jitter,    &global_s_jitter, &global_v_jitter};
    return list;
  }
};

// State is saved by the member initializers at the bottom, before SetUp runs, and most of it is
// put back by their destructors after TearDown. SetUp can therefore overwrite globals and hooks
// freely, but a new global it touches needs a saver of its own.
class BrushSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    notices().clear();
    PaletteHooks& p = palette_hooks();
    // Resets the whole table first, so a dispatcher not set below has its default value and leaves
    // no notice.
    p = PaletteHooks{};
    p.update_void_dispatcher = [](short c, bool f) {
      notice("void " + std::to_string(c) + (f ? " live" : ""));
    };
    // The value prints as 0 or 1: category 7, true, with the last flag set becomes "bool 7 1
    // live".
    p.update_bool_dispatcher = [](short c, bool v, bool f) {
      notice("bool " + std::to_string(c) + " " + std::to_string(v) + (f ? " live" : ""));
    };
    p.update_short_dispatcher = [](short c, short v, bool f) {
      notice("short " + std::to_string(c) + " " + std::to_string(v) + (f ? " live" : ""));
    };
    p.update_fixed_dispatcher = [](short c, long v, bool f) {
      notice("fixed " + std::to_string(c) + " " + std::to_string(v) + (f ? " live" : ""));
    };
    p.enable_disable_category = [](bool on, short c, bool) {
      notice((on ? "enable " : "disable ") + std::to_string(c));
    };
    // The title is a length-prefixed string without a terminator: t[0] is the count and the text
    // starts at t + 1. The bytes 4, S, i, z, e for category 3 give "title 3 Size".
    p.set_slider_title = [](short c, const unsigned char* t) {
      notice("title " + std::to_string(c) + " " + std::string(reinterpret_cast<const char*>(t + 1), t[0]));
    };
    p.set_slider_help_tag = [](short c, const unsigned char* t) {
      notice("tip " + std::to_string(c) + " " + std::string(reinterpret_cast<const char*>(t + 1), t[0]));
    };
    VariantSwitchHooks& v = variant_switch_hooks();
    v.update_transform = [] { notice("transform"); };
    v.set_pen_type = nullptr;
    v.set_standard_store_level_procs = [] { notice("store levels"); };
    v.invalidate_brush_ghost = [] { notice("ghost"); };
    v.build_brush = nullptr;
    v.set_brush_state_opacity = nullptr;
    v.set_brush_state_grain = nullptr;
    v.use_pixel_well = nullptr;
    brush_object_hooks().set_up = [] { notice("set up"); };
    brush_library_hooks().substitution = nullptr;
    // Stands in for the text lists with a readable key: list 3, index 2 gives "3:2".
    brush_library_hooks().entry_text = [](short list, short index) {
      return std::to_string(list) + ":" + std::to_string(index);
    };
    plugin_method_hooks() = PluginMethodHooks{};
    methods_category = methods_subcategory = 0;
    // The current and the built brush start out equal, both with radius 10, so a difference
    // between them later comes from the case.
    bdef = BrushDefinition{};
    built_bdef = BrushDefinition{};
    bdef.radius = built_bdef.radius = 10;
    std::vector<script_handler> handlers;
    for (auto list :
         {brush_setting_script_handlers(), brush_size_script_handlers(), brush_dab_type_script_handlers(),
          brush_expression_script_handlers(), brush_method_script_handlers(), variant_token_script_handlers(),
          brush_water_script_handlers(), brush_impasto_script_handlers()})
      handlers.insert(handlers.end(), list.begin(), list.end());
    // On failure the assertion leaves SetUp before recording_ is opened; googletest then skips the
    // test body but still runs TearDown.
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
    recording_ = open_memory_writer(true);
  }
  void TearDown() override {
    // The case's substitution hook goes first, so putting the two sources back cannot call it.
    brush_library_hooks().substitution = nullptr;
    subst_max_radius_log_source() = subst_radius_;
    subst_opacity_source() = subst_opacity_;
    recording_.reset();
    terminate_scripts();
  }

  // A recording that runs through the case: what the members record.
  Bytes recorded() const { return bytes(*recording_); }
  static Bytes bytes(const session_channel& c) {
    const auto s = memory_stream_bytes(c);
    return Bytes(s.begin(), s.end());
  }
  // A whole token in big-endian order: two bytes of kind, two of parameter, four of length, then
  // the value. The length counts the 8 header bytes too, hence 8 + 4 = 12. For v = -2 the last
  // four bytes are FF FF FF FE.
  static Bytes long_token(short parameter, std::int32_t v) {
    const auto u = std::uint32_t(v);
    return {0,
            5,
            std::uint8_t(parameter >> 8),
            std::uint8_t(parameter),
            0,
            0,
            0,
            12,
            std::uint8_t(u >> 24),
            std::uint8_t(u >> 16),
            std::uint8_t(u >> 8),
            std::uint8_t(u)};
  }
  // Laid out like long_token but with a two-byte value, so the length is 8 + 2 = 10.
  static Bytes short_token(short parameter, std::int16_t v) {
    const auto u = std::uint16_t(v);
    return {0, 6,  std::uint8_t(parameter >> 8), std::uint8_t(parameter), 0, 0,
            0, 10, std::uint8_t(u >> 8),         std::uint8_t(u)};
  }

  // One text line as the importer hands it to its keyword's handler; the tokens it writes.
  static bool parse(std::string line, Bytes* out) {
    auto writer = open_memory_writer(false);
    // The line is a copy of the caller's, so it can be changed. The return must be appended before
    // data() is taken, since growing the string may move its buffer.
    line += "\r";
    char* cursor = line.data();
    skwhit(&cursor);
    // Takes letters, digits and underscores, and leaves the cursor on the first other character,
    // where the handler starts reading: "abc_d 10" gives "abc_d" with the cursor on the space.
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    const int index = find_keyword(keyword);
    // An unknown keyword returns here with *out untouched. Once a handler has run, *out is filled
    // even if it reports failure.
    if (index < 0) return false;
    const keyword_entry& entry = script_tables()->kw_table[std::size_t(index)];
    const bool ok = entry.handler(kHandlerParseText, writer.get(), nullptr, &cursor, entry.alternate != 0);
    *out = bytes(*writer);
    return ok;
  }

  // Every token of `stream` through its handler; `text` is what mode 3 gets as its playback.
  static bool run(const Bytes& stream, short mode, playback_state* state = nullptr) {
    auto reader = open_memory_reader(stream);
    token_header header;
    // Reads only the 8-byte header, so each handler must consume exactly its own value for the
    // next read to land on a header. Running out of bytes ends the loop, and an empty stream
    // succeeds without calling a handler.
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      const script_handler handler = handler_for_token(header);
      // The first token without a handler, or whose handler fails, stops the run; tokens before it
      // have already taken effect.
      if (!handler || !handler(mode, reader.get(), &header, as_handler_text(state), false)) return false;
    }
    return true;
  }

  // The text the handlers print for `stream`.
  static std::string print(const Bytes& stream) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    const bool ok = run(stream, kHandlerPrintText);
    script_output_file() = nullptr;
    // The stream's buffer and size are dependable only after a flush or close, so the string is
    // built after this. The buffer comes from malloc and is the caller's to free.
    std::fclose(out);
    std::string printed(text, size);
    std::free(text);
    return ok ? printed : "(failed)";
  }

  ScopedRestore<BrushLibraryState> state_{brush_library_state};
  ScopedRestore<PaletteHooks> palette_{palette_hooks()};
  ScopedRestore<VariantSwitchHooks> engine_{variant_switch_hooks()};
  ScopedRestore<BrushObjectHooks> objects_{brush_object_hooks()};
  ScopedRestore<BrushLibraryHooks> library_{brush_library_hooks()};
  ScopedRestore<bool> subst_on_{subst_controls_on};
  ScopedRestore<short> method_{methods_category};
  ScopedRestore<short> submethod_{methods_subcategory};
  ScopedRestore<PluginMethodHooks> plugin_{plugin_method_hooks()};
  ScopedRestore<VariantTokenHooks> tokens_{variant_token_hooks()};
  SavedGlobals globals_;
  SessionChannelPtr recording_;
  // Read while the fixture is constructed, so these are the values from before the case; TearDown
  // assigns them back by hand.
  long subst_radius_ = subst_max_radius_log_source().getValue();
  long subst_opacity_ = subst_opacity_source().getValue();
};

}  // namespace brush_settings_test
