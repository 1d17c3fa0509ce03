// The curve_move step: its text form read back to the same bytes, and a token whose length is not
// its four coordinates' refused rather than read past.
#include <gtest/gtest.h>

#include <string>

#include "docwindow/shapetools/ShapePointDrags.h"
#include "scripting/script_stream_support.h"

namespace {

using picturetest::Bytes;

TEST(CurveMoveToken, PrintsAndReadsBack) {
  script_handler const handlers[] = {proc_curve_move};
  ASSERT_TRUE(initialize_scripts(handlers));
  // 193, length 24; from (10.5, 20), to (-3.25, 40).
  Bytes const token = {0, 193, 0, 0, 0,    0,    0,    24, 0, 10, 0x80, 0,
                       0, 20,  0, 0, 0xff, 0xfc, 0xc0, 0,  0, 40, 0,    0};
  std::string const line = "curve_move fromx 10.50000 fromy 20.00000 tox -3.25000 toy 40.00000\n";
  EXPECT_EQ(picturetest::print_stream(token), line);
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(writer.get(), line.substr(0, line.size() - 1)));
  EXPECT_EQ(picturetest::bytes_of(*writer), token);

  Bytes longer = token;
  longer[7] = 28;
  longer.insert(longer.end(), {0, 0, 0, 0});
  EXPECT_EQ(picturetest::print_stream(longer).rfind("(failed)", 0), 0u) << "a length other than 24 fails";
  auto refused = open_memory_writer(false);
  EXPECT_FALSE(picturetest::parse_script_line(refused.get(), "curve_move fromx 1 fromy 2 tox 3"));
  terminate_scripts();
}

}  // namespace
