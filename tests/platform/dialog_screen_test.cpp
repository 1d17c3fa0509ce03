// The screen as a user sees it with an alert or a dialog up, compared with
// reference images. Run with JOT_WRITE_REFERENCES=1 to write the references
// anew (then look at them before keeping them).

#include "DialogTestSupport.h"

#include "platform/dialogs/Alert.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"

#include <gtest/gtest.h>

#include "EventBuilders.h"
#include "TestPaths.h"

#include <cstdlib>

namespace platform::testing {
namespace {

const std::string kProgramResources = BinaryDir() + "/resources/Jotterine.rsrc";

void expectScreenLike(Backend& backend, const std::string& name) {
  const std::string reference = TestDataDir() + "/" + name;
  backend.screen().compose();
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(writePng(backend.screen().surface(), reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;  // comparing it with itself proves nothing
  }
  // A little room for rounding in text antialiasing between library builds.
  const ImageCompareResult r = compareWithReference(backend.screen().surface(), reference, {24, ""});
  EXPECT_TRUE(r.same) << r.message;
}

TEST(DialogScreen, StartUpFailureAlert) {
  HeadlessBackend backend(560, 300);
  ResourceStore store;
  ASSERT_GE(store.OpenFile(kProgramResources, kResPermRead), 0) << kProgramResources;
  DialogHost host(backend, store);
  setParamText("Jotterine could not start: the brushes could not be loaded. Reinstalling Jotterine may help.",
               "", "", "");
  AlertOptions options;
  options.kind = DialogKind::Stop;
  options.filter = [&](Dialog&, Event&, int&) {
    expectScreenLike(backend, "alert-stop-message.png");
    return false;
  };
  backend.inject(testevents::Key(kKeyReturn, 0, U'\r'));
  EXPECT_EQ(runAlert(host, 6, options), std::optional<int>(1));
  const DialogRecord* r = host.recorder().last();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->templateId, 6);
  EXPECT_EQ(r->kind, DialogKind::Stop);
  EXPECT_EQ(r->allStaticText(), paramText(0));
  setParamText("", "", "", "");
}

TEST_F(DialogFixture, DialogWithEveryControl) {
  setParamText("the canvas", "", "", "");
  auto d = open();
  d->moveTo({(640 - d->windowBounds().width) / 2, 60});
  d->setItemValue(kCheck, 1);
  d->setItemText(kSecondField, "7.5 cm");
  d->setFocus(kSecondField);
  d->selectText(kSecondField, 3, 6);
  d->setUserItemDraw(kUser, [](Dialog&, int item, cairo_t* cr) {
    (void)item;
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.3);
    cairo_rectangle(cr, 16, 124, 60, 20);
    cairo_fill(cr);
  });
  expectScreenLike(backend_, "dialog-controls.png");
  setParamText("", "", "", "");
}

}  // namespace
}  // namespace platform::testing
