// The burn, tear and bevel layers: three kinds of one effect that give a layer's edge a burnt, torn
// or bevelled look from the layer's base picture and a 112-byte record whose `kind` selects the
// look. Their record, its factory and saved defaults per kind, and their registration.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct AIKDWUserSuite;

namespace BurnAndTear {

constexpr size_t kRecordSize = 112;
enum Kind : int32_t { kBurn = 1, kTear = 2, kBevel = 3 };
// Stored with every layer of its kind, and the key of its saved defaults.
constexpr std::array<std::string_view, 3> kIdentifiers{"KDW ZW Burn Floater", "KDW ZW Tear Floater",
                                                       "KDW ZW Bevel Floater"};

// Record offsets used outside.
constexpr size_t kKind = 4, kRenderOk = 8, kPreview = 10, kDialogH = 14, kRows = 18, kMargin = 28,
                 kColor = 40, kIntensity = 48, kInteriorEdges = 24, kDirection = 52, kOutsidePortion = 60,
                 kReflection = 108, kShowEdger = 11, kReviewOriginal = 12, kLightColor = 88,
                 kLightHeight = 96;
// The alert shown when a layer's edge cannot be drawn (text: entry 23 of list 15251).
constexpr short kEdgeAlert = 15251;

// Reverses the fields kept big-endian at rest; `floater` and `kind` stay in the writer's order.
void swap_bytes_floater_data(char* record);
// The saved defaults of the record's kind, else the factory defaults; 'PARM' for another kind
// (which gets the settings common to all kinds). `floater`, `kind`, `render_ok` and the sizes
// stay as they are.
int32_t set_defaults(char* record);
// Bytes 10 to 17 and 24 to 111 of the saved record of the kind; 'CANT' when none (or a short one).
int32_t get_saved_defaults(char* record);
// The record, in native order, as the saved defaults of its kind.
void save_defaults(const char* record);

// The layer's record, 112 bytes read and reversed to native order, `floater` set; 'PARM' when the
// layer holds less than a record (nothing is read).
int32_t unpack_edge_floater(void* layer, char* record);
// Renders the record's layer; 'CANT' for a layer too small to have an edge (it shows its base
// picture).
int32_t do_edge_effect(char* record);
// The user suite kept since start-up (the dialog's modal state and the program's events).
AIKDWUserSuite const* edge_user_suite();
// The record's layer shows its base picture unchanged ("review original").
int32_t copy_base_to_result();
// The edge dialog on a native record: 0 on OK (the record changed in place), 'STOP' on Cancel.
using EdgeDialog = int32_t (*)(char* record);
// A stand-in for the dialog; none: the dialog of EdgeDialog.h.
void set_edge_dialog(EdgeDialog dialog);
int32_t edge_dialog(char* record);
// Level 0 a new layer (record made, rendered, dialog, stored silently), level 1 its options (dialog
// on the stored record, stored as one undo step); 'STOP' when cancelled, 'CANT' when the layer's
// first rendering failed.
int32_t one_pack_round(int32_t kind, void* layer, int level);

int32_t ENTRYPOINT(const char* selector, void* message);

}  // namespace BurnAndTear
