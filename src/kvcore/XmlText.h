// Text written into an XML attribute or element (or an HTML page): the five characters the
// markup reserves as entity references, everything else as it is.
#pragma once

#include <string>

std::string EncodeXmlText(const std::string& text);
