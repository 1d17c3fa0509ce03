// The fixed record layouts: every field each rule converts, by width and offset.
#include "documents/byteorder/ByteSwapFields.h"
#include "documents/byteorder/ByteSwapRules.h"

#include <array>

namespace {

// pen_control
constexpr FieldRun kQZVG[] = {W(0),       L(2, 50), W(54),  W(56),  L(58),  W(62),  W(64),       L(66),
                              L(70, 102), W(106),   W(108), L(110), W(114), W(116), W(118),      L(120, 132),
                              W(136),     L(138),   L(142), L(146), W(154), W(156), W(158),      L(162),
                              L(166),     W(170),   W(172), W(176), W(178), L(182), L(190),      W(194),
                              W(196),     L(202),   L(210), L(214), L(218), W(224), L(226, 238), L(274),
                              L(354),     L(418),   W(422), W(424), L(426), L(442), L(446),      W(450)};
// prefs_record
constexpr FieldRun kTSRP[] = {W(2),   W(68),  L(644), W(648), W(650), F(656), L(664), L(668), L(672),
                              L(678), L(682), L(686), W(690), L(692), W(698), F(700), W(706)};
// RIFF_Layer_Properties: the four bytes at 292 stay as they are.
constexpr FieldRun kIPAR[] = {L(0),  L(4),  W(12), W(16),       W(18),  L(20),
                              L(24), W(28), W(30), L(296, 332), L(336), W(346)};
// sep_settings: dot-gain tables (a word and three extended values), each followed by extended values.
constexpr FieldRun kQZEP[] = {
    W(0),          W(2),          X(4, 88),      W(100, 118),   W(478),        X(480, 504),   X(520, 640),
    W(652),        X(654, 678),   X(694, 814),   W(826),        X(828, 852),   X(868, 988),   W(1000),
    X(1002, 1026), X(1042, 1162), W(1174),       X(1176, 1200), X(1216, 1456), W(1468),       X(1470, 1494),
    X(1510, 1750), W(1762),       X(1764, 1788), X(1804, 2044), W(2056),       X(2058, 2082), X(2098, 2338),
    W(2350, 2860), W(2862, 3372), W(3374, 3884), W(3886, 4396), W(4398)};
// packed_weaving
constexpr FieldRun kWEAV[] = {W(0, 10), W(4108), W(4110), L(5136), L(5396, 5396 + 255 * 4)};
// liquid_ink_parameters
constexpr FieldRun kLIPR[] = {L(0, 28), W(32), W(34), W(36), L(40), W(44), W(46), W(48)};
// grid_def: bytes 36 to 51 are plain fields, each converted once; the long at
// 62 holds bytes 62 to 65, so no word of its own starts at 64.
constexpr FieldRun kGRST[] = {L(0, 16), L(20), L(24), W(28, 34), W(36, 44), L(46),
                              W(50),    L(52), L(56), W(60),     L(62)};
// LayoutGridData
constexpr FieldRun kLGPS[] = {W(2), W(4), D(8, 40), L(50), L(56), W(60)};
// GoldenGridData
constexpr FieldRun kGGPS[] = {D(2), D(10), L(20), L(26), L(32), D(36), D(44), W(52), W(54)};
// UnderpaintStyle
constexpr FieldRun kUPPS[] = {D(0, 40)};
// BLSettings
constexpr FieldRun kBLSE[] = {W(0), W(4), F(8), R(12), W(20), W(24), W(28, 104, 4), W(108)};
// shapes_prefs
constexpr FieldRun kSHPF[] = {L(0, 44), W(48, 54), L(56)};
// save_new_parms
constexpr FieldRun kNEWP[] = {L(0), L(4), W(8), W(10), L(12), W(16), L(18)};
// fillpat_header
constexpr FieldRun kQZPG[] = {W(0, 8), L(10), L(14), L(18)};
// interface_prefs
constexpr FieldRun kT3IN[] = {W(0, 10), L(12), L(16)};
// pf_save_obj
constexpr FieldRun kPGFL[] = {L(34), R(38), L(46)};
// woodcut_preset
constexpr FieldRun kWCPS[] = {W(2), W(4), W(6), L(8, 20)};
// perspective_grid_preset
constexpr FieldRun kPGPS[] = {L(0, 32)};
// sketch_preset
constexpr FieldRun kSKPS[] = {L(0, 16)};
// palettes_settings
constexpr FieldRun kPSTS[] = {W(0, 8), L(12)};
// file_save_settings
constexpr FieldRun kQZVE[] = {W(0, 6)};
// packed_rg_pref
constexpr FieldRun kRULR[] = {W(2), L(4), L(8)};
// mask_parameters
constexpr FieldRun kMASK[] = {W(2), L(4)};
// CDropDownListControl::ControlState
constexpr FieldRun kDDSS[] = {W(0), R(4)};
// library_rec: two words follow the long.
constexpr FieldRun kT5LB[] = {L(0), W(4), W(6)};

// Checked while compiling, one table at a time. A byte claimed by two fields would be reversed
// twice and end up scrambled, and a second conversion would no longer restore the record: adding
// W(64) to kGRST, say, collides with L(62) at byte 64 and stops the build. Fields must also end
// below byte 8192; the furthest here is the last long of kWEAV, at 5396 + 1020 = 6416 to 6419.
// Gaps pass unnoticed, as does an offset that is merely wrong, and a new table is checked only
// once it is added to this list.
static_assert(FieldsDisjoint(kQZVG) && FieldsDisjoint(kTSRP) && FieldsDisjoint(kIPAR) &&
              FieldsDisjoint(kQZEP) && FieldsDisjoint(kWEAV) && FieldsDisjoint(kLIPR) &&
              FieldsDisjoint(kGRST) && FieldsDisjoint(kLGPS) && FieldsDisjoint(kGGPS) &&
              FieldsDisjoint(kUPPS) && FieldsDisjoint(kBLSE) && FieldsDisjoint(kSHPF) &&
              FieldsDisjoint(kNEWP) && FieldsDisjoint(kQZPG) && FieldsDisjoint(kT3IN) &&
              FieldsDisjoint(kPGFL) && FieldsDisjoint(kWCPS) && FieldsDisjoint(kPGPS) &&
              FieldsDisjoint(kSKPS) && FieldsDisjoint(kPSTS) && FieldsDisjoint(kQZVE) &&
              FieldsDisjoint(kRULR) && FieldsDisjoint(kMASK) && FieldsDisjoint(kDDSS) &&
              FieldsDisjoint(kT5LB));

}  // namespace

// The code is pasted into both names, so FIXED_RULE(MASK) defines ByteSwapMASK over kMASK, and a
// code without a table does not compile. The table's length travels with it into the span. The
// first argument is ignored and base stays 0, so offsets count from data itself. size decides how
// much of a table applies: for kQZVE, whose words start at 0, 2, 4 and 6, a 6-byte record has its
// first three words converted and the fourth left out.
#define FIXED_RULE(code) \
  void ByteSwap##code(unsigned, long size, std::uint8_t* data) { SwapFields(k##code, data, size); }
// One function for each table above, in the same order, though the order has no effect. The lines
// take no semicolon because each expands to a whole function definition. As an example,
// ByteSwapMASK on the eight bytes 01 02 0A 0B 01 02 03 04 leaves the first two, which no field
// covers, turns the word at 2 into 0B 0A and the long at 4 into 04 03 02 01; a second call gives
// the first bytes back. With a size of 6 the long would be skipped, since it ends at 8.
FIXED_RULE(QZVG)
FIXED_RULE(TSRP)
FIXED_RULE(IPAR)
FIXED_RULE(QZEP)
FIXED_RULE(WEAV)
FIXED_RULE(LIPR)
FIXED_RULE(GRST)
FIXED_RULE(LGPS)
FIXED_RULE(GGPS)
FIXED_RULE(UPPS)
FIXED_RULE(BLSE)
FIXED_RULE(SHPF)
FIXED_RULE(NEWP)
FIXED_RULE(QZPG)
FIXED_RULE(T3IN)
FIXED_RULE(PGFL)
FIXED_RULE(WCPS)
FIXED_RULE(PGPS)
FIXED_RULE(SKPS)
FIXED_RULE(PSTS)
FIXED_RULE(QZVE)
FIXED_RULE(RULR)
FIXED_RULE(MASK)
FIXED_RULE(DDSS)
FIXED_RULE(T5LB)
#undef FIXED_RULE
