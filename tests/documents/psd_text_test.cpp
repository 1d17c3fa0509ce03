// Text layers in Photoshop files: a text goes out as the layers of its text and its shadow, lower
// one first, and opens back as those image layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "document_test_support.h"
#include "documents/psd/PhotoshopFiles.h"
#include "documents/psd/PsdWrite.h"
#include "framework/IndexString.h"
#include "kvcore/dejavu_fixture.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/model/TextCruiser.h"
#include "psd_test_parser.h"
#include "text/TextConvert.h"
#include "text/TextHostHooks.h"
#include "text/TextObject.h"
#include "text_outline/FontList.h"
#include "text_outline/OutlineState.h"

namespace {

using namespace doctest;

// Builds text objects on a small white document, turns that document into a Photoshop model,
// writes it to memory and opens the bytes again, checking layer names and order at each stage. The
// fixture first sets up the font list, the string source and the renderer hooks, because the texts
// are created and outlined through them. Text then adds an item to the document, psd_document_of
// makes the model, Written turns it into bytes, and both the test parser and Open read those
// bytes. Canvases made by Open are kept and disposed of in TearDown.
unsigned char const* Strings(short list, short index) {
  static unsigned char const name[] = "\x04Text";
  // The first byte is the length: 0x0B is 11, the size of "DejaVu Sans". The literal is split
  // because D and e are hex digits and would otherwise be read as part of the \x escape;
  // "Background" is split for the same reason.
  static unsigned char const font[] =
      "\x0B"
      "DejaVu Sans";
  static unsigned char const shadow[] = "\x06Shadow";
  static unsigned char const background[] =
      "\x0A"
      "Background";
  if (list == kTextLayerNameList && index == kTextLayerNameItem) return name;
  if (list == kDefaultFontList && index == kDefaultFontItem) return font;
  if (list == kShadowNameList && index == kShadowNameItem) return shadow;
  if (list == 1 && index == kPsdBackgroundName) return background;
  return nullptr;
}

class PsdText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dejavu::UseCoreFacesOnly(); }
  void SetUp() override {
    ASSERT_TRUE(converter_);
    the_scan_converter = converter_.get();
    list_ = std::make_unique<CFontList>(TFontList::GetFontList(), converter_.get());
    list_->AddAllOutlineFonts();
    the_font_list = list_.get();
    SetIndexStringSource(Strings);
    install_text_renderer_hooks();
    text_renderer_hooks().draw_bounds = nullptr;
    doc_ = MakeDocument(120, 200, [](short, short) { return 0xFFFFFFFFu; });
    ASSERT_NE(doc_, nullptr);
  }
  void TearDown() override {
    for (canvas* d : opened_) d->Dispose();
    doc_->Dispose();
    SetIndexStringSource(nullptr);
  }

  text_cruiser* Text(char const* chars, uint8_t shadowMethod, float opacity) {
    // Positions are 16.16 fixed point, so 40 << 16 stands for 40 whole units.
    const int32_t at[2] = {int32_t(40 << 16), int32_t(70 << 16)};
    text_cruiser* t = new_text(at, doc_, nullptr);
    // ASSERT_NE can't be used here, since it needs a function returning void; the caller asserts
    // on the null result instead.
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    CTextObject* x = text_object(t);
    x->SetPointSize(30);
    x->ChangeText(chars);
    x->SetShadowMethod(shadowMethod);
    x->SetOpacity(opacity);
    x->UpdateFloaterBounds();
    t->name = TKVStringUTF8(chars);
    // Linked in at the tail of the circular member list, so the text lies above earlier members
    // and below a layer added afterwards.
    insqueue(doc_->members.prev, t);
    return t;
  }
  Bytes Written(psd::Document const& model) {
    TKVMemoryStream out;
    EXPECT_EQ(psd::write_document(out, model, true), psd::WriteResult::kOk);
    return out.bytes();
  }
  canvas* Open(Bytes const& bytes) {
    TKVMemoryStream in(bytes);
    canvas* doc = open_PhotoShop(&in, TKVStringUTF8("/scratch/Words.psd"), false, false, false, true);
    if (doc) opened_.push_back(doc);
    return doc;
  }

  ScopedRestore<OutlineState> restoreOutline_{outline_state};
  ScopedRestore<TextRendererHooks> restoreRenderer_{text_renderer_hooks()};
  ScopedRestore<TextHostHooks> restoreHost_{text_host_hooks()};
  std::unique_ptr<CScanConverter> converter_{CScanConverter::Create()};
  // Built from converter_.get(), so it is declared after converter_ and destroyed before it.
  std::unique_ptr<CFontList> list_;
  canvas* doc_ = nullptr;
  std::vector<canvas*> opened_;
};

TEST_F(PsdText, ATextIsWrittenAsItsTextAndShadowLayersLowerFirst) {
  struct Case {
    char const* what;
    uint8_t shadow;
    float opacity;
    std::vector<std::string> records;  // after the background, bottom first
  } const cases[] = {
      {"no shadow", 0, 1, {"Jot"}},
      {"a drop shadow under the text", 1, 1, {"Jot Shadow", "Jot"}},
      {"an inside shadow over the text", 2, 1, {"Jot", "Jot Shadow"}},
      {"a shadow alone", 1, 0, {"Jot Shadow"}},
      {"nothing to show", 0, 0, {}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    text_cruiser* t = Text("Jot", c.shadow, c.opacity);
    ASSERT_NE(t, nullptr);
    // A plain layer above, so that the file has a layer section whatever the text gives.
    layer* above = AddLayer(doc_, 0, 0, 4, 4, 0x00FF0000);
    above->name = TKVStringUTF8("Top");
    psd::Document const model = psd_document_of(doc_, false);
    std::vector<std::string> names;
    // Skips the background at 0 and "Top" at the end. With nothing to show, the model holds 2
    // layers and the loop doesn't run.
    for (std::size_t i = 1; i + 1 < model.layers.size(); ++i) {
      names.push_back(model.layers[i].name);
      bool covered = false;
      // One pixel more than half opaque is enough: an empty layer with the right name would fail
      // here.
      for (std::uint8_t a : model.layers[i].alpha) covered |= a > 128;
      EXPECT_TRUE(covered) << model.layers[i].name << " holds the characters";
    }
    EXPECT_EQ(names, c.records);
    psdtest::File const file = psdtest::Parse(Written(model));
    // The 2 extra records are the background and "Top".
    ASSERT_EQ(file.records.size(), c.records.size() + 2);
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      EXPECT_EQ(file.records[i + 1].name, c.records[i]);
      EXPECT_EQ(file.records[i + 1].channels.size(), 4u);
    }
    canvas* back = Open(Written(model));
    ASSERT_NE(back, nullptr);
    std::vector<std::string> opened;
    for (queue* q = back->members.next; q != &back->members; q = q->next) {
      auto* item = static_cast<cruiser*>(q);
      EXPECT_TRUE(kind_of(item).real_picture) << "opened as an image layer";
      opened.push_back(item->name.ToUTF8());
    }
    // The background is not expected among the members, so only the text's layers and "Top" are
    // listed.
    std::vector<std::string> expected = c.records;
    expected.push_back("Top");
    EXPECT_EQ(opened, expected);
    // The text stays a text in the document written.
    EXPECT_TRUE(kind_of(t).text_item);
    // Both items are unlinked before disposal, so the next case starts from the bare document.
    remqueue(above);
    dispose_cruiser(above);
    remqueue(t);
    dispose_cruiser(t);
  }
}

TEST_F(PsdText, AShadowsNameLeavesRoomForItsSuffix) {
  struct Case {
    std::string name, shadow;
  } const cases[] = {
      {"Jot", "Jot Shadow"},
      {"", " Shadow"},
      {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", "abcdefghijklmnopqrstuvwxy Shadow"},
  };
  for (Case const& c : cases) {
    TKVStringUTF8 out;
    create_shadow_name(out, TKVStringUTF8(c.name.c_str()));
    EXPECT_EQ(out.ToUTF8(), c.shadow) << c.name;
  }
}

}  // namespace
