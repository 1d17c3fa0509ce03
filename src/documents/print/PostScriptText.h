// Names a user chose (a document's title, a shape's name) written into PostScript: inside a
// string literal "(", ")" and "\" are escaped, so that a name can neither end the string early nor
// carry operators; in a comment line a line break would start a line of code, so it becomes a
// blank.
#pragma once

#include <string>
#include <string_view>

// The text to put between "(" and ")" of a PostScript string.
std::string ps_string_text(std::string_view text);
// The text for the rest of a "%" comment line.
std::string ps_comment_text(std::string_view text);
