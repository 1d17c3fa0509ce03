// Screens compared with reviewed reference images in the test program's data folder. Run with
// JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping them).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScratchRoot.h"
#include "TestPaths.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Surface.h"

namespace referencescreens {

// Each channel may differ from the reference by `tolerance`; with `diffs`, a picture of the
// differences is left in that folder under the scratch root.
inline void ExpectLikeReference(const platform::Surface& screen, const std::string& name, int tolerance,
                                const std::string& diffs = "") {
  ASSERT_FALSE(screen.empty()) << name << ": no screen was taken";
  const std::string reference = TestDataDir() + "/" + name;
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(screen, reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;
  }
  const std::string outputDir = diffs.empty() ? std::string() : (ScratchRoot() / diffs).string();
  const platform::ImageCompareResult r =
      platform::compareWithReference(screen, reference, {tolerance, outputDir});
  EXPECT_TRUE(r.same) << name << ": " << r.message;
}

// The same for a screen whose exact edges depend on timing (a bristle brush's jitter follows the
// pen's speed): at most `allowed` pixels may differ beyond `tolerance`.
inline void ExpectNearReference(const platform::Surface& screen, const std::string& name, int tolerance,
                                std::size_t allowed) {
  ASSERT_FALSE(screen.empty()) << name << ": no screen was taken";
  const std::string reference = TestDataDir() + "/" + name;
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(screen, reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;
  }
  // A comparison that differs within what is allowed still leaves its pictures (in the
  // temporary folder).
  const platform::ImageCompareResult r = platform::compareWithReference(screen, reference, {tolerance, ""});
  EXPECT_TRUE(r.same || r.differingPixels <= allowed) << name << ": " << r.message;
}

}  // namespace referencescreens
