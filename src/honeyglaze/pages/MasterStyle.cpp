/*
 * Holds the built-in style sheet as one string constant. Including the header matters: a const at
 * namespace scope is otherwise private to its source file, and the header's extern declaration
 * makes it linkable.
 */
#include "honeyglaze/pages/MasterStyle.h"

namespace honeyglaze {

// Everything up to the closing parenthesis and quote is sheet text, C++ comment signs included.
// Rules for the same element add up, a later one winning only for properties it repeats: the final
// rule for a sets display and leaves its color alone. An h1 in body text comes to 2 * 14 = 28px.
const char kMasterStyle[] = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4,
h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section, article,
aside, main { display: block; }
html { background-color: white; }
head, style, script, title, link, meta { display: none; }
body { margin: 8px; font-family: sans-serif; font-size: 14px; color: black; line-height: normal; }
p { margin: 1em 0; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, h5, h6 { margin: 1em 0; font-weight: bold; }
b, strong { font-weight: bold; }
i, em { font-style: italic; }
a { color: #0645ad; text-decoration: underline; cursor: pointer; }
ul, ol { margin: 1em 0; padding-left: 32px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
img, iframe, select, input { display: inline-block; }
iframe { border: 1px solid #a0a0a0; }
table { display: table; border-spacing: 2px; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
th { font-weight: bold; }
tbody { display: table-row-group; }
br { display: block; }
hr { border: 1px inset #c0c0c0; margin: .5em auto; }
pre { white-space: pre; font-family: monospace; }
span, a, b, i, em, strong, label { display: inline; }
)";

}  // namespace honeyglaze
