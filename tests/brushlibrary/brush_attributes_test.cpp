// The attribute table of the variant file: its numbers, names, fields and defaults.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "brushlibrary/files/BrushAttributes.h"

namespace {

// The set answers two questions: a repeated number fails its own insert, and a gap or a stray
// number shows when the whole set is compared with the expected one. The retired number is added
// apart because it lies outside the unbroken run.
TEST(BrushAttributes, NumbersRunFrom0To156PlusTheRetiredOne) {
  std::set<unsigned> numbers;
  for (const BrushAttribute& a : kBrushAttributes) {
    EXPECT_TRUE(numbers.insert(a.number).second) << "number " << a.number << " twice";
  }
  std::set<unsigned> expected;
  for (unsigned n = 0; n <= kLastBrushAttributeNumber; ++n) expected.insert(n);
  expected.insert(kRetiredBrushAttribute);
  EXPECT_EQ(numbers, expected);

  const BrushAttribute* retired = brush_attribute_by_number(kRetiredBrushAttribute);
  ASSERT_NE(retired, nullptr);
  EXPECT_STREQ(retired->name, "diffuse-direction-accentuation");
  EXPECT_EQ(retired->group, BrushAttributeGroup::DabApplication);
  EXPECT_EQ(retired->conversion, BrushConversion::Retired);
  // 157 is one past the run, so the lookup must answer null there rather than a neighbouring row.
  EXPECT_EQ(brush_attribute_by_number(157), nullptr);
}

// Every number, those no row has included, finds the row a walk through the table finds; every
// group its rows and nothing else.
TEST(BrushAttributes, LookupsFindWhatAWalkThroughTheTableFinds) {
  // The counter is wider than the 16-bit argument on purpose: a uint16_t would wrap from 65535 to
  // 0 and the loop would not end.
  for (unsigned n = 0; n <= 65535; ++n) {
    const BrushAttribute* walked = nullptr;
    for (const BrushAttribute& a : kBrushAttributes)
      if (a.number == n && !walked) walked = &a;
    ASSERT_EQ(brush_attribute_by_number(uint16_t(n)), walked) << n;
  }
  for (const BrushAttributeGroupInfo& g : kBrushAttributeGroups) {
    // Addresses are compared, not contents, so the lookup must return the table's own rows, in
    // table order, and no copies.
    std::vector<const BrushAttribute*> walked, found;
    for (const BrushAttribute& a : kBrushAttributes)
      if (a.group == g.group) walked.push_back(&a);
    for (const BrushAttribute& a : brush_attributes_of(g.group)) found.push_back(&a);
    EXPECT_EQ(found, walked) << g.name;
  }
  // The number of groups, cast to a group, is one past the last valid value; it must give an empty
  // range instead of reading beyond the table.
  EXPECT_TRUE(brush_attributes_of(BrushAttributeGroup(std::size(kBrushAttributeGroups))).empty());
}

TEST(BrushAttributes, NamesAreUniqueAndFoundOnlyInTheirGroup) {
  std::set<std::string> names;
  for (const BrushAttribute& a : kBrushAttributes) {
    EXPECT_TRUE(names.insert(a.name).second) << a.name;
    EXPECT_EQ(find_brush_attribute(a.group, a.name), &a) << a.name;
  }
  // The misses differ from a hit in one respect each: the wrong group, a capital letter, a
  // trailing space, or no name at all. Matching is therefore exact, and a name counts only inside
  // its own group.
  struct Case {
    BrushAttributeGroup group;
    const char* name;
    bool found;
  } cases[] = {
      {BrushAttributeGroup::PhysicalBrush, "radius", true},
      {BrushAttributeGroup::DabApplication, "radius", false},
      {BrushAttributeGroup::PhysicalBrush, "Radius", false},
      {BrushAttributeGroup::PhysicalBrush, "radius ", false},
      {BrushAttributeGroup::Plugin, "identifier", true},
      {BrushAttributeGroup::Classic, "brush-hash", true},
      {BrushAttributeGroup::FormatControl, "brush-hash", false},
      {BrushAttributeGroup::StrokePath, "direction", true},
      {BrushAttributeGroup::PhysicalBrush, "dm-height_min", true},
      {BrushAttributeGroup::PhysicalBrush, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_brush_attribute(c.group, c.name) != nullptr, c.found) << c.name;
  }
}

TEST(BrushAttributes, GroupsInWritingOrderWithTheirMessages) {
  // The position of a name here is the value its group must have, so inserting or moving a group
  // in the enumeration means changing this list and the counts together.
  const char* names[] = {"format-control-parameters",
                         "brush-type-parameters",
                         "physical-brush-parameters",
                         "dab-application-parameters",
                         "stroke-path-parameters",
                         "color-parameters",
                         "cloning-parameters",
                         "well-parameters",
                         "realtime-expression-parameters",
                         "plugin-parameters",
                         "interface-customization-parameters",
                         "tessary-classic"};
  // The counts add up to 158, which is the 157 numbers from 0 to 156 plus the retired one. A new
  // attribute has to raise one of them.
  const int counts[] = {4, 8, 37, 38, 15, 6, 5, 4, 32, 6, 2, 1};
  // Fatal, because the loop below takes its bounds from the local list and would test the wrong
  // set of groups if the sizes differed.
  ASSERT_EQ(std::size(kBrushAttributeGroups), std::size(names));
  size_t total = 0;
  for (int g = 0; g < int(std::size(names)); ++g) {
    const BrushAttributeGroupInfo* info = find_brush_attribute_group(names[g]);
    ASSERT_NE(info, nullptr) << names[g];
    EXPECT_EQ(int(info->group), g);
    // The first ten groups have codes of their own, 6 for group 0 up to 15 for group 9; groups 10
    // and 11 share 16.
    EXPECT_EQ(info->unknown_attribute_code, g < 10 ? 6 + g : 16);
    EXPECT_EQ(brush_attributes_of(info->group).size(), size_t(counts[g])) << names[g];
    total += brush_attributes_of(info->group).size();
  }
  // Equality with the table's size shows that no row belongs to a group outside the list.
  EXPECT_EQ(total, std::size(kBrushAttributes));
  EXPECT_EQ(find_brush_attribute_group("tessary-brush-definition"), nullptr);
  EXPECT_EQ(find_brush_attribute_group("Color-parameters"), nullptr);
  // Used as an index, the constant must land on the classic group.
  EXPECT_STREQ(kBrushAttributeGroups[kWrittenBrushAttributeGroups].name, "tessary-classic");
}

// The rows cover every field of the record once, so that the reader, the writer and the
// comparison reach every setting.
TEST(BrushAttributes, RowsCoverEveryFieldOnce) {
  std::vector<const BrushAttribute*> rows;
  for (const BrushAttribute& a : kBrushAttributes) {
    // Rows of size 0 have no field in the record, such as the retired one, and would disturb the
    // walk over offsets.
    if (a.size) rows.push_back(&a);
  }
  // The walk below needs the rows in record order, which the table's order need not be.
  std::sort(rows.begin(), rows.end(), [](auto* x, auto* y) { return x->offset < y->offset; });
  size_t end = 0;
  for (const BrushAttribute* a : rows) {
    EXPECT_GE(a->offset, end) << a->name << " overlaps the field before it";
    // Up to three bytes may lie between two fields as alignment padding: a field ending at 5 may
    // be followed by one at 8. A gap of four could hold a whole int or float that no row covers.
    EXPECT_LT(a->offset - end, 4u) << "a field without a row before " << a->name;
    end = a->offset + a->size;
  }
  EXPECT_EQ(end, offsetof(BrushDefinition, substitution_index) + 2);
}

TEST(BrushAttributes, EachRowCarriesTheFieldOfItsName) {
  for (const BrushAttribute& a : kBrushAttributes) {
    if (!a.size) continue;
    // Dashes become underscores before comparing, so "dm-height_min" must carry the field
    // dm_height_min.
    std::string field = a.name;
    std::replace(field.begin(), field.end(), '-', '_');
    EXPECT_EQ(field, a.field_name);
  }
}

TEST(BrushAttributes, ConversionsFitTheirFields) {
  int degrees = 0, read_only = 0;
  for (const BrushAttribute& a : kBrushAttributes) {
    SCOPED_TRACE(a.name);
    switch (a.conversion) {
      case BrushConversion::Float:
      case BrushConversion::Radius:
        EXPECT_EQ(a.type, BrushFieldType::Float);
        // A float that is written needs a format for its text, and one that is only read must have
        // none.
        EXPECT_EQ(a.float_format != nullptr, a.written);
        break;
      case BrushConversion::Bool:
        EXPECT_TRUE(a.type == BrushFieldType::Bool || a.type == BrushFieldType::UInt8);
        break;
      case BrushConversion::Version:
      case BrushConversion::Short:
        EXPECT_EQ(a.type, BrushFieldType::Int16);
        break;
      case BrushConversion::PascalString:
        EXPECT_EQ(a.type, BrushFieldType::Bytes);
        break;
      case BrushConversion::HexData:
        EXPECT_EQ(a.size, 44);
        break;
      case BrushConversion::Color:
      case BrushConversion::ResType:
        EXPECT_EQ(a.type, BrushFieldType::UInt32);
        break;
      case BrushConversion::Nothing:
      case BrushConversion::Retired:
        EXPECT_EQ(a.size, 0);
        break;
      default:
        // The remaining conversions handle a single number, so a byte array must not reach them.
        EXPECT_NE(a.type, BrushFieldType::Bytes);
        break;
    }
    if (a.type != BrushFieldType::Float) {
      EXPECT_EQ(a.float_format, nullptr);
    }
    // Both flags are added as 0 or 1, which makes the sums counts of rows.
    degrees += a.degrees;
    read_only += !a.written;
  }
  EXPECT_EQ(degrees, 4);    // base, delta and min angle; diffuse direction
  EXPECT_EQ(read_only, 4);  // oil-subtractive, direction, the retired one, brush-hash
}

TEST(BrushAttributes, DefaultsFillTheirFields) {
  BrushDefinition d;
  // The pattern is neither zero nor a default checked below, so a field that was skipped can be
  // told from one that was set to 0.
  std::memset(static_cast<void*>(&d), 0xA5, sizeof d);
  int required = 0;
  for (const BrushAttribute& a : kBrushAttributes) {
    BrushDefinition before;
    std::memcpy(static_cast<void*>(&before), &d, sizeof d);  // bools may hold the fill pattern
    bool ok = apply_brush_attribute_default(d, a);
    EXPECT_EQ(ok, a.absent != BrushAbsent::Required) << a.name;
    if (!ok) {
      ++required;
      // The whole record is compared, not just the row's field, so a stray write elsewhere is
      // caught too.
      EXPECT_EQ(std::memcmp(&before, &d, sizeof d), 0) << a.name << " changed though required";
    }
  }
  // Of the 158 rows 99 are required, which leaves 59 for which applying the default succeeds.
  EXPECT_EQ(required, 99);
  // Read back through the record's own names, not the table's offsets.
  EXPECT_EQ(d.substitution_table, -1);
  EXPECT_EQ(d.substitution_index, -1);
  EXPECT_FLOAT_EQ(d.min_x_squeeze, 1.0f);
  EXPECT_FLOAT_EQ(d.max_y_squeeze, 1.0f);
  EXPECT_FLOAT_EQ(d.squeeze_log, 2.0f);
  EXPECT_FALSE(d.use_feature_map);
  EXPECT_FLOAT_EQ(d.min_feature_map, 0.0f);
  EXPECT_FLOAT_EQ(d.max_feature_map, 20.0f);
  EXPECT_FLOAT_EQ(d.min_feature_rad, 1.0f);
  EXPECT_FLOAT_EQ(d.max_feature_rad, 100.0f);
  EXPECT_EQ(d.oil_profile, 7);
  EXPECT_FLOAT_EQ(d.dm_fanness, 0.1f);
  EXPECT_FLOAT_EQ(d.dm_length, 3.0f);
  EXPECT_FLOAT_EQ(d.dm_height_min, 0.5f);
  EXPECT_FLOAT_EQ(d.min_grain, 0.0f);
  EXPECT_FLOAT_EQ(d.max_grain, 1.0f);
  EXPECT_FLOAT_EQ(d.wetness, 38.0f);
  EXPECT_FLOAT_EQ(d.dry_rate, 0.03f);
  EXPECT_FLOAT_EQ(d.evaporation_threshold, 0.53f);
  EXPECT_FLOAT_EQ(d.diffusion_amount, 0.87f);
  EXPECT_FLOAT_EQ(d.capillary_factor, 0.005f);
  // The field is in radians: 270 degrees times pi / 180 is 4.712389.
  EXPECT_FLOAT_EQ(d.diffuse_direction, 4.712389f);
  EXPECT_EQ(d.diffuse_accurate, 1);
  EXPECT_TRUE(d.delayed_diffuse);
  EXPECT_FLOAT_EQ(d.oil_load, 0.35f);
  EXPECT_FLOAT_EQ(d.oil_trailoff, 0.5f);
  EXPECT_FALSE(d.oil_subtractive);
  EXPECT_EQ(d.oil_dirty_mode, 0);
  EXPECT_FLOAT_EQ(d.direction, 0.0f);
  EXPECT_FLOAT_EQ(d.direction_angle, 0.0f);
  EXPECT_FLOAT_EQ(d.direction_volume, 0.0f);
  // Required fields keep what they held.
  EXPECT_EQ(d.dab_type, int32_t(0xA5A5A5A5));
  // The bits are compared rather than the value, so the check does not depend on what number the
  // pattern happens to make.
  uint32_t bits;
  std::memcpy(&bits, &d.mouse_wheel, sizeof bits);
  EXPECT_EQ(bits, 0xA5A5A5A5u);
}

TEST(BrushAttributes, NewRecordIsZeroButForNoSubstitution) {
  const BrushDefinition d;
  for (const BrushAttribute& a : kBrushAttributes) {
    if (a.type == BrushFieldType::Bytes) {
      // Byte arrays have no single numeric value, so they are read as raw bytes here and kept out
      // of the numeric branch.
      const unsigned char* bytes = brush_attribute_bytes(d, a);
      EXPECT_TRUE(std::all_of(bytes, bytes + a.size, [](unsigned char b) { return b == 0; })) << a.name;
    } else if (a.size) {
      // Attributes 143 and 144 are the two substitution fields, where -1 stands for none; 0 would
      // not say that.
      bool substitution = a.number == 143 || a.number == 144;
      EXPECT_EQ(brush_attribute_value(d, a), substitution ? -1 : 0) << a.name;
    }
  }
  EXPECT_EQ(d.reader, nullptr);
}

TEST(BrushAttributes, StoredValuesStayInTheFieldsRange) {
  // Values beyond a field's range stop at its nearest limit: 200 becomes 127 in a signed byte, 300
  // becomes 255 in an unsigned one. Limiting must come before the conversion, since casting an
  // out-of-range double to an integer is undefined in C++. NaN has no nearest limit and becomes 0.
  // For a bool, anything nonzero is 1, so 0.5 is not cut to 0. A float field takes 1e39, which
  // exceeds its range, as infinity.
  struct Case {
    uint16_t number;
    double value, stored;
  } cases[] = {
      {143, -1, -1},        {143, 1e10, 32767},   {143, -1e10, -32768},    {143, std::nan(""), 0},
      {68, 200, 127},       {62, -3, 0},          {62, 300, 255},          {29, 70000, 65535},
      {2, 3e9, 2147483647}, {57, -1, 0},          {57, 5e9, 4294967295.0}, {33, 2, 1},
      {152, 0.5, 1},        {10, 1e39, HUGE_VAL}, {10, 2.5, 2.5},
  };
  for (const Case& c : cases) {
    const BrushAttribute* a = brush_attribute_by_number(c.number);
    ASSERT_NE(a, nullptr);
    BrushDefinition d;
    set_brush_attribute_value(d, *a, c.value);
    // Exact equality holds because each expected value can be represented in its field; 2.5, for
    // one, is exact in a float.
    EXPECT_EQ(brush_attribute_value(d, *a), c.stored) << a->name << " " << c.value;
  }
}

}  // namespace
