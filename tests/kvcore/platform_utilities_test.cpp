// Tick count, opening addresses and the mapping of system errors.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "kvcore/KVPlatformUtilities.h"
#include "kvcore/strings/KVString.h"
#include "base/Clock.h"

namespace {

TEST(TickCount, SixtiethsOfASecondFromThePlatformClock) {
  platform::FakeClock fake(1000);
  platform::ClockOverride use(fake);
  EXPECT_EQ(TKVPlatformUtilities::TickCount(), 60u);
  fake.advance(500);
  EXPECT_EQ(TKVPlatformUtilities::TickCount(), 90u);
  fake.advance(16);  // not yet a whole tick more
  EXPECT_EQ(TKVPlatformUtilities::TickCount(), 90u);
  fake.advance(1);
  EXPECT_EQ(TKVPlatformUtilities::TickCount(), 91u);
}

// Several numbers share one code, so a result cannot be turned back into its cause: -41, -108 and
// -152 all become kKVErrSystemOutOfMemory. Numbers without an entry of their own, such as 1, end
// as kKVErrFailed. -122 yields the number -36 unmapped, while -36 as input is mapped to
// kKVErrVolumeIO.
TEST(SystemErrors, ClassicNumbersMapIntoTheLibrarysCodes) {
  struct Case {
    short err;
    KVResult code;
  } const cases[] = {
      {0, kKVNoErr},
      {-17, kKVErrSystemFailed},
      {-24, kKVErrSystemFailed},
      {-34, kKVErrSystemFailed},
      {-50, kKVErrSystemFailed},
      {-128, kKVErrSystemFailed},
      {-35, kKVErrVolumeIO},
      {-36, kKVErrVolumeIO},
      {-38, kKVErrVolumeIO},
      {-39, kKVErrEndOfFile},
      {-40, kKVErrNotOpen},
      {-51, kKVErrNotOpen},
      {-52, kKVErrNotOpen},
      {-41, kKVErrSystemOutOfMemory},
      {-108, kKVErrSystemOutOfMemory},
      {-152, kKVErrSystemOutOfMemory},
      {-42, kKVErrTooManyOpen},
      {-121, kKVErrTooManyOpen},
      {-43, kKVErrNotFound},
      {-120, kKVErrNotFound},
      {-124, kKVErrNotFound},
      {-44, kKVErrWriteProtected},
      {-46, kKVErrWriteProtected},
      {-45, kKVErrFileLocked},
      {-47, kKVErrFileBusy},
      {-49, kKVErrOpenForWriting},
      {-53, kKVErrVolumeOffline},
      {-54, kKVErrPermission},
      {-61, kKVErrPermission},
      {-64, kKVErrDriveUnavailable},
      {-65, kKVErrDriveUnavailable},
      {-99, kKVErrOutOfMemory},
      {-109, kKVErrOutOfMemory},
      {-117, kKVErrOutOfMemory},
      {-102, kKVErrNoSuchObject},
      {-192, kKVErrResourceNotFound},
      {-37, kKVErrFailed},                 // bad name: not named by the table
      {-118, kKVErrFailed},                // just past the memory manager's range
      {-122, static_cast<KVResult>(-36)},  // bad move: the I/O error number itself
      {-30773, kKVErrFailed},              // an invalid address
      {1, kKVErrFailed},
  };
  for (const Case& c : cases) EXPECT_EQ(OSErrToKVErr(c.err), c.code) << c.err;
}

// Zero is success and unlisted values share kKVErrFailed, as in the classic table. -1 is the usual
// return of a failed POSIX call rather than an errno, and it gets the same general code.
TEST(SystemErrors, PosixErrorsMapByTheSameMeanings) {
  struct Case {
    int err;
    KVResult code;
  } const cases[] = {
      {0, kKVNoErr},
      {ENOENT, kKVErrNotFound},
      {ENOTDIR, kKVErrNotFound},
      {EACCES, kKVErrPermission},
      {EPERM, kKVErrPermission},
      {ENOSPC, kKVErrSystemFailed},
      {EINVAL, kKVErrSystemFailed},
      {EIO, kKVErrVolumeIO},
      {EBADF, kKVErrNotOpen},
      {ESPIPE, kKVErrNotOpen},
      {ENOMEM, kKVErrSystemOutOfMemory},
      {EMFILE, kKVErrTooManyOpen},
      {ENFILE, kKVErrTooManyOpen},
      {EROFS, kKVErrWriteProtected},
      {EBUSY, kKVErrFileBusy},
      {EEXIST, kKVErrFailed},
      {EXDEV, kKVErrFailed},
      {ENAMETOOLONG, kKVErrFailed},
      {-1, kKVErrFailed},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrnoToKVErr(c.err), c.code) << c.err;
}

TEST(SystemErrors, EveryResultButBadMovesIsALibraryCode) {
  // Covers the whole range of a short. The counter is an int because a short could not go past
  // 32767 to end the loop. ASSERT stops at the first bad number instead of reporting thousands.
  for (int err = -32768; err <= 32767; ++err)
    if (err != -122) {
      ASSERT_TRUE(KVResultIsKnown(OSErrToKVErr(static_cast<short>(err)))) << err;
    }
  for (int err = -1; err <= 200; ++err) ASSERT_TRUE(KVResultIsKnown(ErrnoToKVErr(err))) << err;
}

// Records what would have been started instead of starting it.
struct LauncherFixture : ::testing::Test {
  void SetUp() override {
    // SetLauncher hands back the launcher it replaces. The lambda captures this, so it must not
    // stay installed after the fixture is gone; TearDown puts the previous one back.
    previous = TKVPlatformUtilities::SetLauncher([this](std::vector<std::string> const& argv) {
      launched.push_back(argv);
      return result;
    });
  }
  void TearDown() override { TKVPlatformUtilities::SetLauncher(previous); }
  TKVPlatformUtilities::Launcher previous;
  std::vector<std::vector<std::string>> launched;
  // Read by the lambda at each launch, so a test may change it after SetUp has run.
  KVResult result = kKVNoErr;
};

// Two kinds of refusal are kept apart. A well-formed address with a scheme that is not allowed
// gives kKVErrPermission, as with ftp; one that is malformed gives kKVErrFailed, as with a missing
// scheme, an empty host, a space or a line break. The scheme is compared without regard to case.
TEST_F(LauncherFixture, OnlyWebAndMailAddressesAreOpened) {
  struct Case {
    const char* url;
    KVResult expected;
  } const cases[] = {
      {"http://example.org/", kKVNoErr},
      {"https://example.org/a?b=c#d", kKVNoErr},
      {"HTTPS://example.org", kKVNoErr},
      {"mailto:someone@example.org", kKVNoErr},
      {"file:///etc/passwd", kKVErrPermission},
      {"javascript:alert(1)", kKVErrPermission},
      {"ftp://example.org/", kKVErrPermission},
      {"tessary://welcome", kKVErrPermission},
      {"", kKVErrFailed},
      {"example.org", kKVErrFailed},
      {"-http://example.org", kKVErrFailed},  // would read as an option
      {"--help", kKVErrFailed},
      {"http:", kKVErrFailed},
      {"http://", kKVErrFailed},
      {"http:///path", kKVErrFailed},
      {"http:example.org", kKVErrFailed},
      {"mailto:", kKVErrFailed},
      {"http://exa mple.org", kKVErrFailed},
      {"http://example.org/\n--new", kKVErrFailed},
      {"1http://example.org", kKVErrFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The cases share one fixture, so an earlier launch would otherwise be counted here.
    launched.clear();
    EXPECT_EQ(TKVPlatformUtilities::OpenURLInBrowser(TKVString255(c.url)), c.expected);
    if (c.expected == kKVNoErr) {
      // ASSERT rather than EXPECT, since the next line reads the first element.
      ASSERT_EQ(launched.size(), 1u);
      // The address is a single argument of its own and arrives as written: HTTPS keeps its
      // capitals.
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
      EXPECT_TRUE(launched.empty()) << "nothing is started for a refused address";
    }
  }
}

TEST_F(LauncherFixture, PagesAreWebOrLocalFilePagesOnly) {
  struct Case {
    const char* url;
    KVResult expected;
  } const cases[] = {
      {"file:///usr/share/jotterine/help/support.html", kKVNoErr},
      {"https://example.org/help", kKVNoErr},
      {"http://example.org/", kKVNoErr},
      {"mailto:someone@example.org", kKVErrPermission},
      {"javascript:alert(1)", kKVErrPermission},
      {"file://host/path", kKVErrFailed},  // not a local path
      {"file:relative.html", kKVErrFailed},
      {"file:///", kKVErrFailed},
      {"file:///a b", kKVErrFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    launched.clear();
    EXPECT_EQ(TKVPlatformUtilities::OpenPageInBrowser(TKVString255(c.url)), c.expected);
    EXPECT_EQ(launched.size(), c.expected == kKVNoErr ? 1u : 0u);
  }
}

// The single byte 8E is converted from the system encoding to UTF-8, C3 A9, and each resulting
// byte is written as a percent escape. An existing %20 must not become %2520.
TEST_F(LauncherFixture, CharactersOutsideAsciiReachTheBrowserEscaped) {
  struct Case {
    const char* url;  // system encoding
    const char* opened;
  } const cases[] = {
      {"https://example.org/caf\x8E", "https://example.org/caf%C3%A9"},  // e-acute
      {"mailto:r\x8Ene@example.org", "mailto:r%C3%A9ne@example.org"},
      {"https://example.org/a%20b", "https://example.org/a%20b"},  // escapes kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    launched.clear();
    EXPECT_EQ(TKVPlatformUtilities::OpenURLInBrowser(TKVString255(c.url)), kKVNoErr);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.opened}));
  }
}

TEST_F(LauncherFixture, AnEmbeddedNulIsRefused) {
  TKVString255 url("http://example.org/");
  url += 'x';
  url.StrGet()[7] = '\0';  // "http://\0xample.org/x"
  EXPECT_EQ(TKVPlatformUtilities::OpenURLInBrowser(url), kKVErrFailed);
  EXPECT_TRUE(launched.empty());
}

// The address itself is valid, so the error can come only from the launcher, and it must reach the
// caller unchanged.
TEST_F(LauncherFixture, TheLaunchersResultIsReturned) {
  result = kKVErrNotFound;
  EXPECT_EQ(TKVPlatformUtilities::OpenURLInBrowser(TKVString255("https://example.org")), kKVErrNotFound);
}

TEST(Launcher, RealLauncherStartsAProgramAndReportsAMissingOne) {
  // The real launcher, with harmless programs instead of a browser.
  TKVPlatformUtilities::Launcher real = TKVPlatformUtilities::SetLauncher(nullptr);
  // The first call was made only to get hold of the installed launcher, so it goes back at once
  // for later tests.
  TKVPlatformUtilities::SetLauncher(real);
  // Called directly, without the address checks. The program is given by bare name, so the machine
  // running the test must be able to find "true".
  EXPECT_EQ(real({"true"}), kKVNoErr);
  EXPECT_EQ(real({"jotterine-no-such-program-here"}), kKVErrNotFound);
  // An empty command line names no program, which is a different error from a program that cannot
  // be found.
  EXPECT_EQ(real({}), kKVErrFailed);
}

}  // namespace
