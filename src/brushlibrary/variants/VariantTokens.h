// The script tokens of variant switching: "variant" names the variant a recording switched to
// (followed by one parameter change per setting that differs from the stored variant),
// "variant_body" carries a whole variant record and makes sure the variant exists on disk, and
// "restore_current_variant" reloads the current one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scripting/tokens/ScriptHandler.h"

struct BrushDefinition;

constexpr short kTokenVariant = 4;
constexpr short kTokenVariantBody = 164;
constexpr short kTokenRestoreCurrentVariant = 319;
constexpr short kAlertNoMemory = 11;
constexpr short kAlertNoCloneSource = 114;
constexpr std::int32_t kVariantBodyLimit = 1000000;

// Token 4 with the three names, to every recording channel or to one.
void rec_variant_change(std::string const& library, std::string const& category, std::string const& variant);
void rec_variant_change_direct(session_channel* channel, std::string const& library,
                               std::string const& category, std::string const& variant);
// Token 4 for the current selection, then every setting in which `bdef` differs from the variant
// as it is stored.
void rec_current_variant_complete();
void rec_current_variant_complete_direct(session_channel* channel);

// The bare token 319, to every recording channel: playing it reloads the current variant as saved.
void rec_restore_current_variant();

// Whether the variant's base file exists in the user's or the application's contents.
bool test_variant_exists(std::string const& library, std::string const& category, std::string const& variant);
// Writes the variant from its old record form into the user's contents unless it exists already.
bool assure_variant(std::string const& library, std::string const& category, std::string const& variant,
                    std::vector<std::uint8_t> const& record);

// What playing the tokens needs of the program above; unset entries answer "none" or "no".
struct VariantTokenHooks {
  // Applies the variant's clone type (with its controls and marker).
  void (*set_clone_type)(short type) = nullptr;
  bool (*has_clone_source)() = nullptr;
  // Maps a variant of an older release to the one that replaced it; false when it knows none.
  bool (*is_legacy_variant)(std::string& library, std::string& category, std::string& variant) = nullptr;
  // Asks the user what to do about a lost library (kind 11) or variant (kind 12); true continues.
  bool (*handle_lost_lib_item)(short kind, std::string const& text) = nullptr;
  // Decodes an old variant record (big-endian) into `into` with the given name; unset, the brush
  // library's own decoder (LegacyVariantRecord.h) does.
  bool (*open_resource)(BrushDefinition& into, std::vector<std::uint8_t> const& record,
                        std::string const& name) = nullptr;
};
VariantTokenHooks& variant_token_hooks();

bool proc_variant_change(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_variant_body(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);
bool proc_restore_current_variant(short mode, session_channel* channel, token_header* header, char** text,
                                  bool alternate);
std::span<const script_handler> variant_token_script_handlers();
