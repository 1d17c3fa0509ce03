/*
 * Each test starts from a fresh undo pool, the built-in plug-ins installed and a new gradient
 * document that is also made canvas::main_buffer. MakeLayer creates an effect layer on that
 * document through kdwNewFloater, Render runs the effect over it, and Record copies its data out.
 * The plug-in state and main_buffer are global, so SetUp prepares them anew and TearDown resets
 * them. RIP_init runs once, before the suite's first test.
 */
#include "builtins_fixture.h"

#include <cstring>

#include "picture/model/UndoRedo.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture_test_support.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"

namespace builtintest {

// Red grows by 10 a row, green by 8 a column and blue by 5 for either, so (2, 3) gives 0x141819.
uint32_t Under(int v, int h) { return uint32_t(v * 10) << 16 | uint32_t(h * 8) << 8 | uint32_t((v + h) * 5); }

AI_plugin_instance* KindOf(std::string_view identifier) {
  // The lookup takes a Pascal string, a length byte followed by the characters, so an identifier
  // has to fit in 255.
  std::basic_string<unsigned char> p(1, static_cast<unsigned char>(identifier.size()));
  p.append(identifier.begin(), identifier.end());
  return lookup_plugin_floater(p.c_str());
}

void BuiltinHost::SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }

void BuiltinHost::SetUp() {
  before_install_plugins();
  plugin_calls().added_plugin = false;
  lensCount = 0;
  ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
  ASSERT_TRUE(install_plugins());
  NewDocument();
}

void BuiltinHost::NewDocument() {
  // Cleared before the delete, so main_buffer is not left pointing at a destroyed document.
  if (canvas::main_buffer == doc) canvas::main_buffer = nullptr;
  delete doc;
  doc = picturetest::make_document(kDocHeight, kDocWidth, 0);
  for (int v = 0; v < kDocHeight; ++v)
    for (int h = 0; h < kDocWidth; ++h) picturetest::set_pixel(doc, kColourPlane, v, h, Under(v, h));
  canvas::main_buffer = doc;
}

void BuiltinHost::TearDown() {
  if (canvas::main_buffer == doc) canvas::main_buffer = nullptr;
  delete doc;
  doc = nullptr;
  plugin_calls().gPcp = nullptr;
  release_undo_vector();
  before_install_plugins();
  lensCount = 0;
}

cruiser_plugin* BuiltinHost::MakeLayer(AI_plugin_instance* kind, std::vector<uint8_t> const& record,
                                       short height, short width, short centre_v, short centre_h) {
  EXPECT_NE(kind, nullptr);
  if (!kind) return nullptr;
  // An empty record with a height given passes a null handle; with height 0 it passes a handle of
  // no bytes.
  char** data = record.empty() && height > 0 ? nullptr : FullNewHandle(long(record.size()));
  if (!record.empty()) std::memcpy(*data, record.data(), record.size());
  // The centre is 16.16 fixed point with the horizontal part first: 16 is stored as 1048576.
  doc->picture_center[0] = int32_t(centre_h) * 65536;
  doc->picture_center[1] = int32_t(centre_v) * 65536;
  plugin_calls().gPcp = kind;
  void* made = nullptr;
  int32_t const e = kdwNewFloater(nullptr, &made, TKVStringUTF8("lens"), kPluginIsLens, height, width, data);
  plugin_calls().gPcp = nullptr;
  EXPECT_EQ(e, 0);
  return static_cast<cruiser_plugin*>(made);
}

std::vector<uint8_t> BuiltinHost::Record(cruiser_plugin* layer) {
  if (!layer->pack_data) return {};
  auto const* p = reinterpret_cast<const uint8_t*>(*layer->pack_data);
  return std::vector<uint8_t>(p, p + GetHandleSize(layer->pack_data));
}

int32_t BuiltinHost::Render(cruiser_plugin* layer) {
  Rect whole{0, 0, kDocHeight, kDocWidth};
  return pf_render(layer, &whole);
}

HeadlessDialogs::HeadlessDialogs() {
  resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
  platform::DialogHost::setCurrent(&host);
}

HeadlessDialogs::~HeadlessDialogs() {
  platform::DialogHost::setCurrent(nullptr);
  if (resources != -1) platform::ResourceStore::Instance().CloseFile(resources);
}

}  // namespace builtintest
