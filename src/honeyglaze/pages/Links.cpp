/*
 * Sorts links by their scheme and turns references into file URLs and paths, as text alone: no
 * file is opened or checked. Routing, path extraction and resolving all rest on SchemeOf. A
 * reference has to go through ResolveUrl before RouteLink, since a relative one has no scheme and
 * would be dropped.
 */
#include "honeyglaze/pages/Links.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace honeyglaze {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string SchemeOf(std::string_view url) {
  std::size_t at = 0;
  while (at < url.size() && (std::isalnum(static_cast<unsigned char>(url[at])) || url[at] == '+' ||
                             url[at] == '-' || url[at] == '.'))
    ++at;
  // A colon counts only directly after the leading run of scheme characters: "dir/a:b" stops at
  // the slash and stays relative, as does "1a:b", which starts with a digit.
  if (at == 0 || at >= url.size() || url[at] != ':' || !std::isalpha(static_cast<unsigned char>(url[0])))
    return {};
  return Lower(url.substr(0, at));
}

LinkRoute RouteLink(std::string_view url, bool newWindow) {
  const std::string scheme = SchemeOf(url);
  if (scheme == "http" || scheme == "https") return LinkRoute::kBrowser;
  // Tested after the web schemes, so a web link still opens from a new-window request while
  // program and file links are dropped.
  if (newWindow) return LinkRoute::kDrop;
  if (scheme == "tessary") return LinkRoute::kProgram;
  if (scheme == "file") return LinkRoute::kLoad;
  return LinkRoute::kDrop;
}

std::string FilePathOf(std::string_view url) {
  if (SchemeOf(url) != "file") return {};
  // Skips the five characters of "file:", whatever their case.
  std::string_view rest = url.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return {};
    rest.remove_prefix(slash);  // the host, normally empty or "localhost"
  }
  // Cut before decoding, so that an escaped %3F or %23 stays part of the file name.
  const std::size_t end = rest.find_first_of("?#");
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size()) {
      const int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // "%41" gives 4 * 16 + 1 = 65, the letter A. A percent sign without two hex digits after
        // it is kept as it stands.
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    path += rest[i];
  }
  return path;
}

std::string ResolveUrl(std::string_view base, std::string_view reference) {
  if (!SchemeOf(reference).empty()) return std::string(reference);
  if (reference.empty()) return std::string(base);
  std::string basePath = SchemeOf(base) == "file" ? FilePathOf(base) : std::string(base);
  std::filesystem::path target;
  if (reference.front() == '/') {
    target = std::string(reference);
  } else {
    target = std::filesystem::path(basePath).parent_path() / std::string(reference);
  }
  std::string fragment;
  std::string text = target.lexically_normal().string();
  const std::size_t mark = text.find_first_of("?#");
  if (mark != std::string::npos) {
    fragment = text.substr(mark);
    text.resize(mark);
  }
  return "file://" + text + fragment;
}

bool OpenInBrowser(const std::string& url) {
  // Twice forked, so that the browser outlives nothing of ours and leaves no child to reap.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (fork() == 0) {
      char program[] = "xdg-open";
      char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
      execvp(program, argv);
      // Reached only when execvp fails; _exit ends the copy without running the program's exit
      // handlers or flushing its stdio buffers a second time.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // Short wait: the first child exits right after its own fork, not when the browser does.
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace honeyglaze
