// The texts the image slicer's page is made of: the images folder relative to the page, HTML
// attribute values and script strings made safe, image names that cannot be taken for numbers,
// and the check that a slice's name can be a file's. Text is UTF-8; paths are POSIX paths.
#pragma once

#include <cstddef>
#include <string>

namespace ImageSlicer {

// The images folder as the page refers to it: "/Site/img" beside "/Site/page.html" is "img/".
std::string GetRelativePath(std::string images_folder, std::string const& html_file);

// Each character outside ASCII as "&#" its code point ";" (é is "&#233;"); at most 255 bytes, an
// entity that would pass them dropped and the rest with it.
std::string TransformHighAsciiIntoHtml(std::string const& text);
// An attribute value: & < > " ' escaped first, then the characters outside ASCII as above.
std::string AttributeText(std::string const& text);
// A string inside a script's quotes: backslashes, both quotes and "</" escaped.
std::string ConvertToJavaString(std::string const& text);
// A name of digits only gets an "i" before it ("12" is "i12"): image names may not be numbers.
std::string ChangeNameIfNumber(std::string const& name);
// A slice's name can be a file's name in the images folder: not empty, no "/", no "..", no
// control characters.
bool IsSafeSliceName(std::string const& name);

// Whether the byte at `position` continues a character begun before it.
bool CharIsDB(std::string const& text, size_t position);
// The position of the character after the one at `position`.
size_t GetNextChar(std::string const& text, size_t position);

}  // namespace ImageSlicer
