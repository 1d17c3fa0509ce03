// A host with the built-in plug-ins installed and a small document under a photograph-like
// gradient, every pixel different from its neighbours, for the effects' layers to show.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "picture/model/Picture.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/DialogHost.h"
#include "plugins/PluginRecords.h"

namespace builtintest {

constexpr short kDocHeight = 24, kDocWidth = 32;

// The document pixel at (v, h): red, green and blue all vary.
uint32_t Under(int v, int h);

// The registered kind of an identifier (length counted), or none.
AI_plugin_instance* KindOf(std::string_view identifier);

class BuiltinHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A lens layer of `kind` holding `record` (stored order) as its data: over the whole document,
  // or of the given size about the document point (centre_v, centre_h).
  cruiser_plugin* MakeLayer(AI_plugin_instance* kind, std::vector<uint8_t> const& record, short height = 0,
                            short width = 0, short centre_v = 0, short centre_h = 0);
  // The layer's data as bytes.
  static std::vector<uint8_t> Record(cruiser_plugin* layer);
  int32_t Render(cruiser_plugin* layer);
  // The document made again, without layers.
  void NewDocument();

  canvas* doc = nullptr;
};

// The effects' dialogs answered headless from the program's resource file, while it lives.
struct HeadlessDialogs {
  HeadlessDialogs();
  ~HeadlessDialogs();
  HeadlessDialogs(const HeadlessDialogs&) = delete;
  HeadlessDialogs& operator=(const HeadlessDialogs&) = delete;

  platform::HeadlessBackend backend{1024, 768};
  platform::DialogHost host{backend};
  std::int16_t resources = -1;
};

}  // namespace builtintest
