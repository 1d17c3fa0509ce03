#pragma once
// Small services of the library on this platform: the tick count, opening an
// address in the user's browser, and the mapping of system error numbers
// (classic file-system error numbers, as the resource layer reports them, and
// POSIX errno values) into the library's result codes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kvcore/KVResult.h"

class TKVString;

class TKVPlatformUtilities {
 public:
  // Sixtieths of a second since the program started, from the platform clock.
  static std::uint32_t TickCount();

  // Opens an http, https or mailto address in the user's browser or mail
  // program. Anything else is refused (kKVErrPermission); an address that
  // is malformed, empty or holds spaces or control characters gives
  // kKVErrFailed; both without starting anything. The address is in the system
  // encoding; characters outside ASCII reach the browser as escaped UTF-8.
  static KVResult OpenURLInBrowser(TKVString const& url);
  // The same for a page to read: http, https, or a local file (file:///path); no mail address.
  static KVResult OpenPageInBrowser(TKVString const& url);
  // Whether a page can be opened at all: the opener ("xdg-open") is an executable on the path, or
  // a launcher of a test stands in for it.
  static bool CanOpenPages();

  // Starts a program from an argument vector (argv[0] is the program,
  // looked up on the path) without waiting for it; never through a shell.
  using Launcher = std::function<KVResult(std::vector<std::string> const& argv)>;
  // Puts another launcher in place (tests); an empty one restores the real
  // one. Returns the launcher that was in place.
  static Launcher SetLauncher(Launcher launcher);
};

// Classic system error numbers to result codes. Every result is 0 or a code
// of the library's table; numbers the table does not name give kKVErrFailed.
KVResult OSErrToKVErr(short err);

// POSIX errno values to result codes, by the same meanings.
KVResult ErrnoToKVErr(int err);
