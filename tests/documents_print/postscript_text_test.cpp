#include <gtest/gtest.h>

#include "documents/print/PostScriptText.h"

// A name must come out of a string literal or a comment as the name, never as code.
TEST(PostScriptText, NamesStayInsideTheirStringOrComment) {
  struct Case {
    const char* name;
    const char* in_string;
    const char* in_comment;
  } const cases[] = {
      {"Sunset", "Sunset", "Sunset"},
      {"a) showpage (b", "a\\) showpage \\(b", "a) showpage (b"},
      {"back\\slash", "back\\\\slash", "back\\slash"},
      {"two\nlines", "two\\nlines", "two lines"},
      {"cr\rhere", "cr\\rhere", "cr here"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ps_string_text(c.name), c.in_string) << c.name;
    EXPECT_EQ(ps_comment_text(c.name), c.in_comment) << c.name;
  }
}
