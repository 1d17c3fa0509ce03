// The pages engine's small parts: the two script forms, where links go, and file URLs.
#include <gtest/gtest.h>

#include "honeyglaze/pages/Links.h"
#include "honeyglaze/pages/ScriptForms.h"

namespace {

using honeyglaze::LinkRoute;
using honeyglaze::ParseScript;
using honeyglaze::ScriptStep;

TEST(ScriptFormsTest, TakesTheTwoFormsTheProgramSendsAndNothingElse) {
  // In refused rows only script and accepted count; the other fields are fillers. Accepted calls
  // must leave the value empty.
  struct Case {
    const char* script;
    bool accepted;
    ScriptStep::Kind kind;
    const char* name;
    const char* value;
  } cases[] = {
      {"global_version = \"1.0.067\";", true, ScriptStep::kAssign, "global_version", "1.0.067"},
      {"a=\"\";", true, ScriptStep::kAssign, "a", ""},
      {"name = \"say \\\"hi\\\" \\\\ there\\nnext\";", true, ScriptStep::kAssign, "name",
       "say \"hi\" \\ there\nnext"},
      {"  loadImage();  ", true, ScriptStep::kCall, "loadImage", ""},
      {"setFrame()", true, ScriptStep::kCall, "setFrame", ""},
      {"name = \"open", false, ScriptStep::kAssign, "", ""},            // the literal never closes
      {"name = \"a\"; other();", false, ScriptStep::kAssign, "", ""},   // one step only
      {"name = \"line\nbreak\";", false, ScriptStep::kAssign, "", ""},  // raw break in a literal
      {"name = \"\\x41\";", false, ScriptStep::kAssign, "", ""},        // escape we never write
      {"name = value;", false, ScriptStep::kAssign, "", ""},
      {"alert(1);", false, ScriptStep::kCall, "", ""},
      {"9lives();", false, ScriptStep::kCall, "", ""},
      {"", false, ScriptStep::kCall, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto step = ParseScript(c.script);
    // This must stop the test on a mismatch: the lines below dereference step, which is empty for
    // a refused script.
    ASSERT_EQ(step.has_value(), c.accepted);
    if (!step) continue;
    EXPECT_EQ(step->kind, c.kind);
    EXPECT_EQ(step->name, c.name);
    EXPECT_EQ(step->value, c.value);
  }
}

TEST(LinksTest, RoutesByScheme) {
  struct Case {
    const char* url;
    bool newWindow;
    LinkRoute route;
  } cases[] = {
      {"tessary://new/", false, LinkRoute::kProgram},
      {"TESSARY://new/", false, LinkRoute::kProgram},
      {"TesSary:left/", false, LinkRoute::kProgram},
      {"file:///pages/a.html", false, LinkRoute::kLoad},
      {"http://pages.invalid/", false, LinkRoute::kBrowser},
      {"HTTPS://pages.invalid/", false, LinkRoute::kBrowser},
      {"mailto:someone@pages.invalid", false, LinkRoute::kDrop},
      {"javascript:void(0)", false, LinkRoute::kDrop},
      // A new window leaves the bundle only for the web.
      {"https://pages.invalid/", true, LinkRoute::kBrowser},
      {"http://pages.invalid/", true, LinkRoute::kBrowser},
      {"file:///etc/passwd", true, LinkRoute::kDrop},
      {"ftp://pages.invalid/", true, LinkRoute::kDrop},
      {"tessary://new/", true, LinkRoute::kDrop},
      {"mailto:someone@pages.invalid", true, LinkRoute::kDrop},
      {"x-program:run", true, LinkRoute::kDrop},
  };
  for (const Case& c : cases) {
    // Some URLs stand in the table twice, so the trace names the flag too.
    SCOPED_TRACE(std::string(c.url) + (c.newWindow ? " (new window)" : ""));
    EXPECT_EQ(honeyglaze::RouteLink(c.url, c.newWindow), c.route);
  }
}

TEST(LinksTest, ResolvesAndDecodesFileUrls) {
  // Escapes are decoded: %20 becomes a space.
  EXPECT_EQ(honeyglaze::FilePathOf("file:///pages/My%20Page.html"), "/pages/My Page.html");
  // The localhost host and the fragment are no part of the path.
  EXPECT_EQ(honeyglaze::FilePathOf("file://localhost/pages/a.html#top"), "/pages/a.html");
  // A percent sign without two hex digits after it stays as it is.
  EXPECT_EQ(honeyglaze::FilePathOf("file:///pages/trailing%"), "/pages/trailing%");
  // Other schemes have no file path, which the empty string reports.
  EXPECT_EQ(honeyglaze::FilePathOf("http://pages.invalid/a"), "");
  EXPECT_EQ(honeyglaze::ResolveUrl("file:///pages/dir/a.html", "b.html"), "file:///pages/dir/b.html");
  // The base's file name goes first, then ".." takes away "dir", leaving /pages/ before
  // "up/c.html".
  EXPECT_EQ(honeyglaze::ResolveUrl("file:///pages/dir/a.html", "../up/c.html"), "file:///pages/up/c.html");
  // A leading slash replaces the base's whole path and keeps only its scheme.
  EXPECT_EQ(honeyglaze::ResolveUrl("file:///pages/dir/a.html", "/abs.html"), "file:///abs.html");
  // A reference with a scheme of its own ignores the base.
  EXPECT_EQ(honeyglaze::ResolveUrl("file:///pages/a.html", "tessary://x/"), "tessary://x/");
  EXPECT_EQ(honeyglaze::SchemeOf("Tessary://x"), "tessary");
  // A colon after a slash belongs to the path, so there is no scheme here.
  EXPECT_EQ(honeyglaze::SchemeOf("relative/path:x"), "");
}

}  // namespace
