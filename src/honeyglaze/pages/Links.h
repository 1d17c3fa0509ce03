// Where a followed link goes. The program's own scheme goes back to the program; pages load in
// place; the web goes to the user's browser; nothing else leaves the bundle.
#pragma once

#include <string>
#include <string_view>

namespace honeyglaze {

enum class LinkRoute {
  kProgram,  // "tessary:" in any case: handed to the URL callback, the page stays
  kLoad,     // a local file: loaded in the frame
  kBrowser,  // http or https: opened by the system's browser
  kDrop,     // anything else: nothing happens
};

// `newWindow`: the link asks for a window of its own (target="_blank"); only the web leaves then.
LinkRoute RouteLink(std::string_view absoluteUrl, bool newWindow);

// The scheme, lower-cased; empty for a relative reference.
std::string SchemeOf(std::string_view url);

// `reference` resolved against the document at `base` (a "file:" URL or a path).
std::string ResolveUrl(std::string_view base, std::string_view reference);

// The local path of a "file:" URL (percent escapes decoded); empty for any other.
std::string FilePathOf(std::string_view url);

// Opens a web address with xdg-open, by argument vector, without waiting; false when it could not
// be started.
bool OpenInBrowser(const std::string& url);

}  // namespace honeyglaze
