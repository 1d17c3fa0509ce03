// The weave's script steps: the change of the current weave ("weaving"), a stored weave carried
// in the script ("weave_body"), the draft texts and tie-up ("weaving_draft"), and the palette's
// sliders, fibre check box and colour-set commands as parameter changes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenWeaving = 108;
constexpr short kTokenWeavingDraft = 123;
constexpr short kTokenWeaveBody = 168;
constexpr short kParameterFiberHScale = 67;
constexpr short kParameterFiberVScale = 68;
constexpr short kParameterFiberHThick = 69;
constexpr short kParameterFiberVThick = 70;
constexpr short kParameterFiberType = 71;
constexpr short kParameterPutColor = 72;
constexpr short kParameterGetColor = 73;
// The bit of the recorded-state mask that says the weave changed.
constexpr std::uint32_t kWeaveChangedBit = 32;
// The library kind of weaves in the lost-item question.
constexpr short kWeaveLibraryKind = 7;

// Records the change to weave `name` of library `library`; while scripts are recorded
// self-contained the stored weave goes first as a body token. The direct form writes only the
// change, to `channel`.
void rec_weaving_change(const std::string& library, const std::string& name);
void rec_weaving_change_direct(session_channel* channel, const std::string& library, const std::string& name);
// "weave_body" with `data` the stored form in native order (written in file order).
void rec_weave_body(session_channel* channel, const std::string& library, const std::string& name,
                    const std::vector<std::uint8_t>& data);
// "weaving_draft" with the current weave's four texts and tie-up; nothing without a weave.
void rec_weaving_draft(session_channel* channel = nullptr);

bool proc_weaving_change(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_weave_body(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_weaving_draft(short mode, session_channel* channel, token_header* header, char** text,
                        bool alternate);

// Every weave handler, for the script registries.
std::span<const script_handler> weave_script_handlers();
