// The variant record's comparison, its use of paper grain and the clearing of unused plug-in blocks.

#include <gtest/gtest.h>

#include <cstring>

#include "brushlibrary/files/BrushAttributes.h"
#include "brushlibrary/BrushDefinition.h"

namespace {

// Checks BrushDefinition through its != operator, its copying, uses_grain and the two plug-in
// clearing calls, and fast_sqrt beside them. The comparison tests start from records made by
// sample(), change one side and expect a verdict, while the table tests fill a default record for
// each row. Names are length-prefixed: set_name puts the count in byte 0 and the characters after
// it with no terminator, so a text may have at most 63 characters.
void set_name(unsigned char (&field)[64], const char* text) {
  field[0] = uint8_t(std::strlen(text));
  std::memcpy(field + 1, text, field[0]);
}

BrushDefinition sample() {
  BrushDefinition d;
  d.radius = 12.5f;
  d.opacity = 0.5f;
  set_name(d.variant_name, "Soft Round");
  return d;
}

TEST(BrushVariantCompare, EqualWithinTheFloatTolerance) {
  // The nearest pair differs by 0.000005 and counts as equal, the next by 0.00002 and does not, in
  // both directions, so the tolerance lies between those two values.
  struct Case {
    float opacity;
    bool differs;
  } cases[] = {{0.5f, false}, {0.500005f, false}, {0.499995f, false}, {0.50002f, true}, {0.49998f, true}};
  for (const Case& c : cases) {
    BrushDefinition a = sample(), b = sample();
    b.opacity = c.opacity;
    EXPECT_EQ(a != b, c.differs) << c.opacity;
  }
}

TEST(BrushVariantCompare, NamesCompareByLengthAndCharacters) {
  BrushDefinition a = sample(), b = sample();
  set_name(b.variant_name, "soft round");  // same length, other case
  EXPECT_TRUE(a != b);
  // set_name overwrites only the length and nine characters, so the final "d" of the earlier name
  // stays in byte 10. Apart from case, which this call restores, only the length byte, 9 against
  // 10, tells the names apart.
  set_name(b.variant_name, "Soft Roun");
  EXPECT_TRUE(a != b);
  // Bytes past the length are not part of the name.
  b = a;
  b.variant_name[40] = 'x';
  EXPECT_FALSE(a != b);
}

TEST(BrushVariantCompare, VersionPluginBlocksAndReaderAreNotCompared) {
  BrushDefinition a = sample(), b = sample();
  b.version_number = 7;
  b.pf_identifier[0] = 3;
  b.pf_res_type = 0x41424344;
  b.pf_private_data[43] = 9;
  b.identifier[0] = 2;
  b.res_type = 1;
  b.private_data[0] = 1;
  // The address is never used as a parser here; it only has to differ from the reader in a.
  b.reader = reinterpret_cast<XML_ParserStruct*>(&b);
  EXPECT_FALSE(a != b);
}

TEST(BrushVariantCompare, EveryOtherFieldIsCompared) {
  const BrushDefinition a = sample();
  // Counting the rows keeps the loop from passing merely because rows were skipped: 156 less 7
  // must leave 149.
  int compared = 0;
  for (const BrushAttribute& row : kBrushAttributes) {
    if (!brush_attribute_compared(row)) continue;
    ++compared;
    BrushDefinition b = a;
    if (row.type == BrushFieldType::Bytes) {
      // Flipping the lowest bit changes the byte whatever it holds; the length of "Soft Round"
      // goes from 10 to 11.
      brush_attribute_bytes(b, row)[0] ^= 1;  // the length byte
    } else {
      set_brush_attribute_value(b, row, brush_attribute_value(a, row) + 1);
    }
    EXPECT_TRUE(a != b) << row.name;
  }
  // Every row with a field but the version and the six plug-in rows.
  EXPECT_EQ(compared, 156 - 7);
  // A few fields by name, so that a row pointing at the wrong field shows.
  BrushDefinition b = a;
  // The loop reads and writes through the same row, so it would agree with itself on a misplaced
  // field. These writes name the member directly, and b is reset from a each time so that one
  // difference stands alone.
  b.brush_control_flags2 = 1;
  EXPECT_TRUE(a != b);
  b = a;
  b.substitution_index = 3;
  EXPECT_TRUE(a != b);
  b = a;
  b.direction_volume = 1;
  EXPECT_TRUE(a != b);
  b = a;
  b.oil_subtractive = true;
  EXPECT_TRUE(a != b);
}

TEST(BrushVariantRecord, CopiesWhole) {
  BrushDefinition a = sample();
  a.private_data[43] = 7;
  a.substitution_table = 4;
  BrushDefinition b(a);
  // memcmp covers padding and the bytes behind the end of a name, which != would let pass.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  // self is b under another name, so source and destination of the assignment coincide and no byte
  // may change.
  BrushDefinition& self = b;
  b = self;
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(BrushVariantRecord, UsesGrain) {
  // The answer depends on all three fields. With source 0 and method 4, dab 25 gives no grain but
  // 26 does; dab 26 keeps grain under method 2, where dab 0 has none; and dab 13 with method 4 has
  // grain from source 5 but not from source 2.
  struct Case {
    int32_t dab_type;
    int16_t brush_source;
    int16_t pen_type;
    bool grain;
  } cases[] = {
      {24, 0, 4, false}, {25, 0, 4, false}, {24, 0, 2, false}, {26, 0, 2, true},  {26, 0, 4, true},
      {0, 0, 2, false},  {0, 0, 4, true},   {0, 0, 36, false}, {0, 0, 35, true},  {4, 0, 15, false},
      {4, 0, 21, true},  {-1, 0, 4, true},  {13, 5, 4, true},  {13, 5, 1, false}, {13, 2, 4, false},
      {5, 0, 4, false},  {9, 5, 4, false},  {0, 0, 29, false}, {0, 0, 100, true},
  };
  for (const Case& c : cases) {
    BrushDefinition d;
    d.dab_type = c.dab_type;
    d.brush_source = c.brush_source;
    d.pen_type = c.pen_type;
    EXPECT_EQ(d.uses_grain(), c.grain)
        << c.dab_type << " source " << c.brush_source << " method " << c.pen_type;
  }
}

TEST(BrushVariantRecord, ClearsOnlyUnusedPluginBlocks) {
  struct Case {
    // Each flag keeps its own block only, and dab type 5 loses both blocks even with both flags
    // set.
    int32_t dab_type;
    uint32_t pen_control_flags;
    bool keeps_floater, keeps_brush;
  } cases[] = {
      {0, 0, false, false},
      {0, kPenPluginFloater, true, false},
      {0, kPenPluginBrush, false, true},
      {4, kPenPluginFloater | kPenPluginBrush, true, true},
      {5, kPenPluginFloater | kPenPluginBrush, false, false},
      {0, kPenSaveColors | kPenCurrentVariant, false, false},
  };
  for (const Case& c : cases) {
    BrushDefinition d;
    d.dab_type = c.dab_type;
    d.pen_control_flags = c.pen_control_flags;
    // A nonzero fill makes a cleared block distinguishable from one left alone.
    std::memset(d.pf_identifier, 0x5A, sizeof d.pf_identifier);
    std::memset(d.pf_private_data, 0x5A, sizeof d.pf_private_data);
    std::memset(d.identifier, 0x5A, sizeof d.identifier);
    std::memset(d.private_data, 0x5A, sizeof d.private_data);
    d.pf_res_type = d.res_type = 0x41424344;
    const BrushDefinition before = d;
    // Both calls act on the same record, so one that cleared the other's block would fail the
    // checks below.
    d.zero_pcf_plugin_floater();
    d.zero_pcf_plugin_brush();

    SCOPED_TRACE(testing::Message() << "dab " << c.dab_type << " flags " << c.pen_control_flags);
    const unsigned char zeros[44] = {};
    auto check = [&](bool keeps, const unsigned char* id, const unsigned char* id0, uint32_t type,
                     const unsigned char* data, const unsigned char* data0) {
      EXPECT_EQ(std::memcmp(id, keeps ? id0 : zeros, 32), 0);
      EXPECT_EQ(type, keeps ? 0x41424344u : 0u);
      EXPECT_EQ(std::memcmp(data, keeps ? data0 : zeros, 44), 0);
    };
    check(c.keeps_floater, d.pf_identifier, before.pf_identifier, d.pf_res_type, d.pf_private_data,
          before.pf_private_data);
    check(c.keeps_brush, d.identifier, before.identifier, d.res_type, d.private_data, before.private_data);
    // A clear that ran past the end of its block would alter these.
    EXPECT_EQ(d.substitution_table, before.substitution_table);  // the fields after the blocks
    EXPECT_EQ(d.brush_control_flags, before.brush_control_flags);
  }
}

TEST(BrushVariantRecord, FastSqrt) {
  EXPECT_FLOAT_EQ(fast_sqrt(6.25f), 2.5f);
  EXPECT_EQ(fast_sqrt(0), 0);
}

}  // namespace
