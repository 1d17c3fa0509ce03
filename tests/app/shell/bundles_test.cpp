// The two optional bundles: without them every entry is null and the forwarding calls do nothing;
// with one, the entries it exports are bound and the calls reach it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "TestPaths.h"
#include "app/core/Bundles.h"

namespace {

std::string TestBundles() { return BinaryDir() + "/tests/bundles"; }
std::string Nowhere() { return BinaryDir() + "/tests/no-bundles-here"; }

void AppCallback(const char*) {}
void Reached(bool, void*) {}

class BundlesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Honeyglaze::finalize();
    OcelinBundle::finalize();
  }
};

TEST_F(BundlesTest, WithoutTheWebBundleEveryEntryIsNullAndNothingIsRemembered) {
  Honeyglaze* web = Honeyglaze::LoadFrom(Nowhere());
  EXPECT_FALSE(web->IsAvailable());
  EXPECT_EQ(web->OpenWebWindow(), nullptr);
  EXPECT_EQ(web->NavigateWebWindow(), nullptr);
  EXPECT_EQ(web->RefreshWebWindow(), nullptr);
  EXPECT_EQ(web->DestroyWebWindow(), nullptr);
  EXPECT_EQ(web->RunJavaScript(), nullptr);
  EXPECT_EQ(web->UnsolicitedConnectionAllowed(), nullptr);
  web->SetupTessaryURLCallback(AppCallback);
  EXPECT_EQ(web->TessaryURLCallback(), nullptr);
  web->AddOptionToSelect(nullptr, "list", "option");  // nothing to reach: no effect
  web->SetCheckboxValue(nullptr, "box", true);
  web->SetFrameLoadCallback(nullptr, AppCallback);
  // The server callback is only recorded, bundle or not.
  EXPECT_EQ(web->ServerWasReachedCallback(Reached), Reached);
  EXPECT_EQ(web->RecordedServerCallback(), Reached);
  EXPECT_EQ(Honeyglaze::GetInstance(), web);
}

TEST_F(BundlesTest, TheWebBundleBindsWhatItExportsAndGetsTheCalls) {
  Honeyglaze* web = Honeyglaze::LoadFrom(TestBundles());
  ASSERT_TRUE(web->IsAvailable()) << web->Problem();
  ASSERT_NE(web->OpenWebWindow(), nullptr);
  HgWindow window = nullptr;
  HgView view = nullptr;
  EXPECT_EQ(web->OpenWebWindow()(&window, &view, nullptr, HgRect{0, 0, 10, 10}, false, false), 0);
  EXPECT_EQ(window, reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(web->RunJavaScript(), nullptr);  // a single missing export leaves only that entry null
  EXPECT_EQ(web->NavigateWebWindow(), nullptr);
  web->SetupTessaryURLCallback(AppCallback);
  EXPECT_EQ(web->TessaryURLCallback(), AppCallback);
  // The bundle was handed the same callback.
  void* handle = dlopen((TestBundles() + "/Honeyglaze.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  auto handed = reinterpret_cast<void (*(*)())(const char*)>(dlsym(handle, "TestBundleURLCallback"));
  auto options = reinterpret_cast<int (*)()>(dlsym(handle, "TestBundleOptionsAdded"));
  ASSERT_TRUE(handed && options);
  EXPECT_EQ(handed(), AppCallback);
  const int before = options();
  web->AddOptionToSelect(nullptr, "list", "option");
  EXPECT_EQ(options(), before + 1);
  web->SetCheckboxValue(nullptr, "box", true);  // not exported: no effect, no crash
  dlclose(handle);
}

TEST_F(BundlesTest, FinalizeTwiceOrWithoutAnInstanceDoesNothing) {
  Honeyglaze::finalize();
  Honeyglaze::LoadFrom(Nowhere());
  Honeyglaze::finalize();
  Honeyglaze::finalize();
  OcelinBundle::finalize();
  OcelinBundle::LoadFrom(Nowhere());
  OcelinBundle::finalize();
  OcelinBundle::finalize();
  SUCCEED();
}

TEST_F(BundlesTest, TheImageBrowserIsBoundWhenThere) {
  EXPECT_EQ(OcelinBundle::LoadFrom(Nowhere())->DoImageBrowser(), nullptr);
  OcelinBundle* browser = OcelinBundle::LoadFrom(TestBundles());
  ASSERT_TRUE(browser->IsAvailable()) << browser->Problem();
  ASSERT_NE(browser->DoImageBrowser(), nullptr);
  const char* pages[] = {"Page 1", "Page 2"};
  browser->DoImageBrowser()(pages, 2, "/books/book.jsb");
}

}  // namespace
