// The welcome and about window with the shipped pages, on a headless screen through the real
// web-window bundle: how it looks, how it closes (its actions run only once it is gone), the
// counters it advances, and the texts it makes for its lists and from its links.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ScratchRoot.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "base/Clock.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/events/EventTargets.h"
#include "platform/windows/Screen.h"
#include "workspace/RecentDocuments.h"
#include "workspace/WelcomeDialog.h"
#include "workspace/WelcomeHooks.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/web/ChannelTags.h"
#include "workspace/web/Honeyglaze.h"
#include "workspace/web/OnlineFrames.h"
#include "workspace/web/WelcomeActions.h"
#include "workspace/web/WelcomeTemplates.h"
#include "workspace/web/WelcomeText.h"

namespace {

struct ReleaseFontConfiguration : ::testing::Environment {
  void TearDown() override { FcConfigSetCurrent(nullptr); }
};
::testing::Environment* const kReleaseFonts =
    ::testing::AddGlobalTestEnvironment(new ReleaseFontConfiguration);

// What the shell would keep: the preference fields and what ran when.
struct Shell {
  std::uint8_t showAtLaunch = 1, firstTime = 1;
  std::uint16_t artist = 5, tutorial = 0;
  std::vector<std::string> log;
  bool modal = false;
};
Shell& shell() {
  static Shell s;
  return s;
}

class WelcomeTest : public ::testing::Test {
 public:
  WelcomeTest() {
    shell() = Shell();
    shown() = &backend;
    Vonti::Tessary::Framework::SetBundleResourceFolder(SourceDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    WorkspaceHostHooks& host = workspace_host_hooks();
    host.backend = [] { return shown(); };
    host.log_alert = [](const std::string&) {};
    host.modal_menu_state = [](bool modal) { shell().modal = modal; };
    WelcomeHooks& hooks = welcome_hooks();
    hooks.show_at_launch = [] { return &shell().showAtLaunch; };
    hooks.first_time = [] { return &shell().firstTime; };
    hooks.featured_artist_index = [] { return &shell().artist; };
    hooks.tutorial_index = [] { return &shell().tutorial; };
    // The request is noted; whether the window is gone by then is noted with it.
    hooks.post_queued_action = [] {
      shell().log.push_back(welcome_dialog() ? "queued, window open" : "queued");
    };
    hooks.new_document = [] { shell().log.push_back(welcome_dialog() ? "new, window open" : "new"); };
    hooks.open_document = [] { shell().log.push_back("open"); };
    hooks.open_file = [](const std::string& path) { shell().log.push_back("open " + path); };
    hooks.html_help = [](short index) { shell().log.push_back("help " + std::to_string(index)); };
    hooks.preferences = [](short page) { shell().log.push_back("preferences " + std::to_string(page)); };
    hooks.output_preview_options = [] { shell().log.push_back("output preview"); };
    Honeyglaze::LoadFrom(BinaryDir() + "/plugins");
  }
  ~WelcomeTest() override {
    dispose_welcome_screen();
    Honeyglaze::finalize();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  static platform::Backend*& shown() {
    static platform::Backend* b = nullptr;
    return b;
  }
  const platform::Surface& Screen() {
    backend.screen().compose();
    return backend.screen().surface();
  }
  void Key(std::uint32_t code, std::uint16_t modifiers = 0) {
    platform::UiEvent event;
    event.type = {platform::kClassKeyboard, platform::kRawKeyUp};
    event.source.keyCode = code;
    event.source.modifiers = modifiers;
    platform::applicationTarget().send(event);
  }

  // The modifier keys the backend reports as held now.
  void HoldModifiers(std::uint16_t modifiers) {
    platform::Event held;
    held.type = platform::EventType::KeyDown;
    held.modifiers = modifiers;
    backend.events().post(held);
    backend.events().flush(platform::kEveryEvent);
  }

  platform::HeadlessBackend backend{800, 600};
  ScopedRestore<WorkspaceHostHooks> hostHooks{workspace_host_hooks()};
  ScopedRestore<WelcomeHooks> welcomeHooks{welcome_hooks()};
  ScopedRestore<RecentDocumentsRecord> recent{global_recent_documents};
};

TEST_F(WelcomeTest, TheWelcomePageTheFirstTimeAndLater) {
  global_recent_documents = RecentDocumentsRecord();
  global_recent_documents.count = 2;
  global_recent_documents.titles[0] = L"Harbour at dusk, second study.jsb";
  global_recent_documents.titles[1] = L"Sketches.jsb";
  ASSERT_TRUE(Honeyglaze::GetInstance()->IsAvailable());
  do_welcome_screen(CWelcomeDialog::kWelcomePage, true);
  ASSERT_NE(welcome_dialog(), nullptr);
  EXPECT_TRUE(shell().modal);
  EXPECT_EQ(shell().firstTime, 0);  // the first display ever has been made
  EXPECT_EQ(shell().artist, 1);     // three artists: index 5 starts over
  referencescreens::ExpectLikeReference(Screen(), "welcome-first.png", 2, "welcome-diffs");
  dispose_welcome_screen();
  EXPECT_FALSE(shell().modal);
  do_welcome_screen(CWelcomeDialog::kWelcomePage, true);
  EXPECT_EQ(shell().artist, 2);
  referencescreens::ExpectLikeReference(Screen(), "welcome-later.png", 2, "welcome-diffs");
}

TEST_F(WelcomeTest, TheAboutPage) {
  do_welcome_screen(CWelcomeDialog::kAboutPage, true);
  ASSERT_NE(welcome_dialog(), nullptr);
  // Open already: another request does nothing, whatever its page.
  do_welcome_screen(CWelcomeDialog::kWelcomePage, true);
  EXPECT_EQ(welcome_dialog()->page(), CWelcomeDialog::kAboutPage);
  referencescreens::ExpectLikeReference(Screen(), "about.png", 2, "welcome-diffs");
}

TEST_F(WelcomeTest, ClosingWaysActOnlyOnceTheWindowIsGone) {
  struct Case {
    const char* what;
    std::function<void(WelcomeTest&)> close;
    std::vector<std::string> log;  // after the queued action ran
    std::uint8_t showAtLaunch;
  } cases[] = {
      {"escape", [](WelcomeTest& t) { t.Key(platform::kKeyEscape); }, {"queued"}, 1},
      {"return", [](WelcomeTest& t) { t.Key(platform::kKeyReturn); }, {"queued", "new"}, 1},
      {"keypad enter", [](WelcomeTest& t) { t.Key(platform::kKeyEnter); }, {"queued", "new"}, 1},
      {"a link", [](WelcomeTest&) { TessaryCallback("tessary://new/"); }, {"queued", "new"}, 1},
      {"a closing link", [](WelcomeTest&) { TessaryCallback("tessary://close/"); }, {"queued"}, 1},
      {"a link without action", [](WelcomeTest&) { TessaryCallback("tessary://videos"); }, {"queued"}, 1},
      // These open the window again afterwards, on the page they name.
      {"what is new", [](WelcomeTest&) { TessaryCallback("tessary://whatsnew/"); }, {"queued", "help 5"}, 1},
      {"brush tracking",
       [](WelcomeTest&) { TessaryCallback("tessary://tracking/"); },
       {"queued", "preferences 2"},
       1},
      {"colour", [](WelcomeTest&) { TessaryCallback("tessary://color/"); }, {"queued", "output preview"}, 1},
      {"colour tutor",
       [](WelcomeTest&) { TessaryCallback("tessary://color_tutor/"); },
       {"queued", "help 4"},
       1},
      {"escape with alt",
       [](WelcomeTest& t) {
         t.HoldModifiers(platform::kAlt);
         t.Key(platform::kKeyEscape, platform::kAlt);
         t.HoldModifiers(0);
       },
       {"queued"},
       0},
      {"another key", [](WelcomeTest& t) { t.Key('a'); }, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell().log.clear();
    shell().showAtLaunch = 1;
    do_welcome_screen(CWelcomeDialog::kWelcomePage, true);
    ASSERT_NE(welcome_dialog(), nullptr);
    c.close(*this);
    backend.timers().fireDue(platform::clock().ticks());  // a link acts on the loop's next pass
    if (!c.log.empty()) {
      EXPECT_EQ(welcome_dialog(), nullptr);
    }
    const CWelcomeDialog::PostWelcomeActionItem queued = CWelcomeDialog::QueuedAction();
    CWelcomeDialog::DoQueuedAction();  // as the program's own request runs it
    EXPECT_EQ(shell().log, c.log);
    if (queued.kind == 1) {  // opened again, on the page it names
      ASSERT_NE(welcome_dialog(), nullptr);
      EXPECT_EQ(welcome_dialog()->page(), queued.page);
    }
    EXPECT_EQ(shell().showAtLaunch, c.showAtLaunch);
    dispose_welcome_screen();
  }
}

TEST_F(WelcomeTest, OnlyPagesOfTheHtmlFolderAreHeard) {
  do_welcome_screen(CWelcomeDialog::kWelcomePage, true);
  ASSERT_NE(welcome_dialog(), nullptr);
  EXPECT_TRUE(welcome_dialog()->DispatchAllowed());  // the shipped pages and their frames
  // A page from elsewhere, reached by a link: from now on the program's links are not acted on.
  welcome_dialog()->GetRightWeb()->Navigate((TestDataDir() + "/web/pane.html").c_str());
  EXPECT_FALSE(welcome_dialog()->DispatchAllowed());
  shell().log.clear();
  TessaryCallback("tessary://new/");
  TessaryCallback("tessary://close/");
  TessaryCallback("tessary://check/false");
  EXPECT_NE(welcome_dialog(), nullptr);
  EXPECT_TRUE(shell().log.empty());
  EXPECT_EQ(shell().showAtLaunch, 1);
}

TEST_F(WelcomeTest, ANavigationLinkShowsTheOfflineFramesWhenTheServerCannotBeAsked) {
  prep_welcome();  // tutorial page 1
  do_welcome_screen(CWelcomeDialog::kWelcomePage, true);
  ASSERT_NE(welcome_dialog(), nullptr);
  TessaryCallback(
      "tessary://left/WebLeft.html;tessary://leftonline/tips.jotterine.invalid/daily/;"
      "tessary://leftoffline/offlineTips/");
  CWelcomeDialog& dialog = *welcome_dialog();
  EXPECT_FALSE(dialog.IsOnline());  // the bundle never reaches out
  EXPECT_FALSE(dialog.GetIFrameCallback()->TimerArmed());
  EXPECT_EQ(dialog.leftOfflineTarget().value_or(""), "offlineTips/tip1.html");
  EXPECT_EQ(dialog.leftOnlineTarget().value_or(""), "tips.jotterine.invalid/daily/");
  TessaryCallback(
      "tessary://right/WebRight.html;tessary://rightonline/artists.jotterine.invalid/featured/;"
      "tessary://rightoffline/artists.html");
  EXPECT_EQ(dialog.leftOfflineTarget(), std::nullopt);  // a link naming only right targets clears them
  EXPECT_EQ(dialog.rightOfflineTarget().value_or(""), "artists.html");
  EXPECT_EQ(dialog.rightOnlineTarget().value_or(""), "artists.jotterine.invalid/featured/");
  referencescreens::ExpectLikeReference(Screen(), "welcome-offline.png", 2, "welcome-diffs");
  // An offline path leading out of the folder is not taken: the targets stay as they were.
  TessaryCallback("tessary://right/WebRight.html;tessary://rightoffline/../../secret.html");
  EXPECT_EQ(dialog.rightOfflineTarget().value_or(""), "artists.html");
}

// A pane naming a channel tag as its online target takes the shipped address of its key, which
// carries its own scheme; the server checked is that address's host.
TEST_F(WelcomeTest, AChannelTagTargetTakesTheShippedAddress) {
  do_welcome_screen(CWelcomeDialog::kWelcomePage, true);
  ASSERT_NE(welcome_dialog(), nullptr);
  CWelcomeDialog& dialog = *welcome_dialog();
  TessaryCallback(
      "tessary://right/WebRight.html;tessary://rightonline/channeltag;tessary://rightoffline/artists.html");
  EXPECT_EQ(dialog.rightOnlineTarget().value_or(""), "https://artists.jotterine.invalid/featured/");
  EXPECT_FALSE(dialog.rightAddHttp());
  EXPECT_EQ(get_server_name(dialog.rightOnlineTarget().value_or(""), true), "artists.jotterine.invalid");
  TessaryCallback("tessary://left/WebLeft.html;tessary://leftonline/a-channeltag-page");
  EXPECT_EQ(dialog.leftOnlineTarget().value_or(""), "https://tips.jotterine.invalid/daily/");
  EXPECT_FALSE(dialog.leftAddHttp());
  TessaryCallback("tessary://left/WebLeft.html;tessary://leftonline/tips.jotterine.invalid/daily/");
  EXPECT_TRUE(dialog.leftAddHttp()) << "a plain address is written with http:// in front";
}

// The first tag of the key with an address gives it; keys are exact; a missing or damaged file,
// or a key it lacks, gives none.
TEST(ChannelTagsTest, TheFirstTagOfTheKeyWithAnAddress) {
  const std::filesystem::path folder = ScratchRoot() / ("jot-channels-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string good = (folder / "good").string(), damaged = (folder / "damaged").string();
  std::ofstream(good) << "<channels><tag key=\"LeftWelcome\" url=\"\"/>"
                         "<tag key=\"LeftWelcome\" url=\"https://a.invalid/\"/>"
                         "<other key=\"RightWelcome\" url=\"https://x.invalid/\"/>"
                         "<tag key=\"RightWelcome\" url=\"https://b.invalid/\"/>"
                         "<tag key=\"RightWelcome\" url=\"https://c.invalid/\"/></channels>";
  std::ofstream(damaged) << "<channels><tag key=\"LeftWelcome\" url=\"https://a.invalid/\"";
  struct Case {
    std::string path, key;
    std::optional<std::string> url;
  } const cases[] = {
      {good, "LeftWelcome", "https://a.invalid/"},
      {good, "RightWelcome", "https://b.invalid/"},
      {good, "rightwelcome", std::nullopt},
      {good, "Elsewhere", std::nullopt},
      {damaged, "LeftWelcome", std::nullopt},
      {(folder / "missing").string(), "LeftWelcome", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(channel_tag_in(c.path, c.key), c.url) << c.path << " " << c.key;
  std::filesystem::remove_all(folder);
}

// Template files of both folders by name without regard to case, their extension taken off; files
// that are no template and folders left out; a missing folder adds nothing.
TEST(WelcomeTemplatesTest, TemplatesAreListedByName) {
  const std::filesystem::path root = ScratchRoot() / ("jot-templates-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "one" / "sub.rif");
  std::filesystem::create_directories(root / "two");
  const auto write = [&](const char* folder, const char* name, const char* head) {
    std::ofstream(root / folder / name, std::ios::binary) << head << "rest of the file";
  };
  write("one", "b.RIF", "RIFF");
  write("one", "A.riff", "RIFF");
  write("one", "notes.txt", "plain text");
  write("two", "c", "RIFF");
  write("two", "d.RIX", "RIFF");
  write("two", "Grid.png", "\x89PNG\r\n\x1a\n");
  write("two", "short.rif", "RI");
  collect_templates({(root / "one").string(), (root / "missing").string(), (root / "two").string()});
  std::vector<std::string> names, paths;
  for (const TEMPLATE_ITEM& t : template_vector()) {
    names.push_back(t.name);
    paths.push_back(std::filesystem::path(t.path).filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c", "d.RIX", "Grid"}));
  EXPECT_EQ(paths, (std::vector<std::string>{"A.riff", "b.RIF", "c", "d.RIX", "Grid.png"}));
  template_vector().clear();
  std::filesystem::remove_all(root);
}

// A template link opens template n of the list the page showed, once the window is gone; 0 and a
// number past the list only close the window. An open link with a path opens that document, with
// one character the Open dialog; the developer tools' link only closes.
TEST_F(WelcomeTest, TemplateOpenAndToolLinksActAfterTheWindowIsGone) {
  std::vector<std::string> opened;
  static std::vector<std::string>* seen = nullptr;
  seen = &opened;
  welcome_hooks().open_template = [](const std::string& path) { seen->push_back("template " + path); };
  struct Case {
    const char* url;
    std::vector<std::string> log, opened;
  } const cases[] = {
      {"tessary://template/2", {"queued"}, {"template /t/b.rif"}},
      {"tessary://template/0", {"queued"}, {}},
      {"tessary://template/3", {"queued"}, {}},
      {"tessary://template/", {"queued"}, {}},
      {"tessary://open/%2FUsers%2Fa.rif", {"queued", "open /Users/a.rif"}, {}},
      {"tessary://open/x", {"queued", "open"}, {}},
      {"tessary://devtools/d", {"queued"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    shell().log.clear();
    opened.clear();
    do_welcome_screen(CWelcomeDialog::kWelcomePage, true);
    ASSERT_NE(welcome_dialog(), nullptr);
    template_vector() = {{"/t/a.rif", "a"}, {"/t/b.rif", "b"}};  // as the page listed them
    TessaryCallback(c.url);
    EXPECT_EQ(welcome_dialog(), nullptr);
    EXPECT_EQ(template_vector().size(), 2u) << "kept until the action has run";
    CWelcomeDialog::DoQueuedAction();
    EXPECT_EQ(shell().log, c.log);
    EXPECT_EQ(opened, c.opened);
    EXPECT_TRUE(template_vector().empty());
  }
}

TEST_F(WelcomeTest, TheOfflineTimerGoesOfflineOnceAndArmsNothingAfter) {
  do_welcome_screen(CWelcomeDialog::kWelcomePage, true);
  ASSERT_NE(welcome_dialog(), nullptr);
  CWelcomeDialog& dialog = *welcome_dialog();
  dialog.SetOnline(true);
  dialog.GetIFrameCallback()->Reset(true, 1, 0);  // as an unreachable server's answer does
  EXPECT_TRUE(dialog.GetIFrameCallback()->TimerArmed());
  backend.timers().fireDue(platform::clock().ticks() + 1);
  EXPECT_FALSE(dialog.IsOnline());
  EXPECT_FALSE(dialog.GetIFrameCallback()->TimerArmed());
  EXPECT_EQ(backend.timers().nextFire(), std::nullopt);
  // A late answer for a window that is gone does nothing.
  dispose_welcome_screen();
  ServerWasReachedCallback(false, nullptr);
}

TEST(OnlineFramesTest, HostsKeysAndProtocols) {
  EXPECT_EQ(get_server_name("server/page", false), "server");
  EXPECT_EQ(get_server_name("https://host.invalid/a/b", true), "host.invalid");
  EXPECT_EQ(get_server_name("host.invalid", true), "host.invalid");
  EXPECT_EQ(get_server_name("/page", false), "");
  const std::string url =
      "tessary://right/WebRight.html;tessary://rightonline/server/page;tessary://rightoffline/";
  EXPECT_EQ(get_target_browser_url(url, "tessary://right/").value_or("-"), "WebRight.html");
  EXPECT_EQ(get_target_browser_url(url, "tessary://rightonline/").value_or("-"), "server/page");
  EXPECT_EQ(get_target_browser_url(url, "tessary://rightoffline/"), std::nullopt);  // empty value
  EXPECT_EQ(get_target_browser_url(url, "tessary://left/"), std::nullopt);
  EXPECT_EQ(get_target_browser_url("tessary://left/" + std::string(2000, 'x'), "tessary://left/")->size(),
            1023u);
  for (const char* online : {"http://a", "https://a", "ftp://a"}) EXPECT_TRUE(IsOnlineProtocol(online));
  for (const char* local : {"HTTP://a", "file:///a", "tessary://a", ""})
    EXPECT_FALSE(IsOnlineProtocol(local));
  EXPECT_FALSE(IsOnlineProtocol(nullptr));
}

TEST_F(WelcomeTest, ARecentEntryOpensItsDocumentOnceTheWindowIsGone) {
  global_recent_documents = RecentDocumentsRecord();
  global_recent_documents.count = 2;
  global_recent_documents.paths[0] = L"/books/Harbour at dusk, second study.jsb";
  global_recent_documents.titles[0] = L"Harbour at dusk, second study.jsb";
  global_recent_documents.paths[1] = L"/books/Sketches.jsb";
  global_recent_documents.titles[1] = L"Sketches.jsb";
  do_welcome_screen(CWelcomeDialog::kWelcomePage, true);
  // The list's text, as a click on it sends it.
  TessaryCallback("tessary://mru/1");  // the first after the list's caption
  EXPECT_EQ(welcome_dialog(), nullptr);
  CWelcomeDialog::DoQueuedAction();
  EXPECT_EQ(shell().log,
            (std::vector<std::string>{"queued", "open /books/Harbour at dusk, second study.jsb"}));
}

TEST_F(WelcomeTest, TheCheckboxLinkSetsTheLaunchPreference) {
  do_welcome_screen(CWelcomeDialog::kAboutPage, true);
  struct Case {
    const char* url;
    std::uint8_t before, after;
  } cases[] = {
      {"tessary://check/false", 1, 0},  {"tessary://check/true", 0, 1},
      {"tessary://check/truely", 0, 1}, {"tessary://check/no", 1, 0},  // only "true" ticks it
      {"tessary://check/", 1, 1},                                      // too short to say: nothing
  };
  for (const Case& c : cases) {
    shell().showAtLaunch = c.before;
    TessaryCallback(c.url);
    EXPECT_EQ(shell().showAtLaunch, c.after) << c.url;
  }
  EXPECT_NE(welcome_dialog(), nullptr);  // the window stays
}

TEST_F(WelcomeTest, TutorialAndArtistCountersGoRound) {
  std::vector<int> seen;
  for (int launch = 0; launch < 6; ++launch) {
    prep_welcome();
    seen.push_back(shell().tutorial);
  }
  EXPECT_EQ(CWelcomeDialog::Tutorials().size(), 4u);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 1, 2}));
  EXPECT_EQ(CWelcomeDialog::GetCurrentTutorPage(), "tip2.html");
  EXPECT_EQ(count_featured_artists(), 3);
  shell().artist = 3;
  do_welcome_screen(CWelcomeDialog::kAboutPage, false);
  EXPECT_EQ(shell().artist, 1);
}

TEST(WelcomeTextTest, NamesAreShortenedBetweenCharacters) {
  struct Case {
    std::string name;
    unsigned int max;
    std::string expected;
  } cases[] = {
      {"abcdefghijklmnopqrstuvwxyz0123", 25, "abcdefghijk...tuvwxyz0123"},  // 11 + 3 + 11
      {"abcdefghijklmnopqrstuvwxy", 25, "abcdefghijklmnopqrstuvwxy"},       // fits
      {"abcdefghijklmnopqrstuvwxyz", 17, "abcdefghijklmnopqrstuvwxyz"},     // 17 or less: kept
      {"abcdefghijklmnopqrstuvwxyz", 18, "abcdefgh...tuvwxyz"},             // 8 + 3 + 7
      // "é" is two bytes: a cut never falls inside it.
      {"abcdefghij\xc3\xa9klmnopqrstu\xc3\xa9vwxyz", 25, "abcdefghij...rstu\xc3\xa9vwxyz"},
      {"\xe2\x86\x92\xe2\x86\x92\xe2\x86\x92\xe2\x86\x92\xe2\x86\x92\xe2\x86\x92\xe2\x86\x92\xe2\x86\x92\xe2"
       "\x86\x92"
       "\xe2\x86\x92",
       25, "\xe2\x86\x92\xe2\x86\x92\xe2\x86\x92...\xe2\x86\x92\xe2\x86\x92\xe2\x86\x92"},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(c.name.begin(), c.name.end());
    buffer.resize(1100, 0);
    truncate_file_name(buffer.data(), c.max);
    EXPECT_EQ(std::string(buffer.data()), c.expected) << c.name;
  }
  truncate_file_name(nullptr, 25);
  EXPECT_EQ(cut_utf8("ab\xc3\xa9", 3), "ab");
  EXPECT_EQ(cut_utf8("ab\xc3\xa9", 4), "ab\xc3\xa9");
}

TEST(WelcomeTextTest, MalformedEscapesDecodeToNothing) {
  struct Case {
    const char* source;
    int size;
    const char* decoded;  // null: refused
  } cases[] = {
      {"tessary://template/Sunset%20Sky", 29, "tessary://template/Sunset Sky"},
      {"%41%62c", 3, "Abc"},
      {"plain", 5, "plain"},
      {"", 0, ""},
      {"trailing%", -1, nullptr},  // nothing read past the end
      {"%%%", -1, nullptr},
      {"%4", -1, nullptr},
      {"%zz", -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(calculate_decoded_size(c.source), c.size);
    char target[64];
    EXPECT_EQ(url_decode(c.source, target, sizeof target), c.decoded != nullptr);
    EXPECT_STREQ(target, c.decoded ? c.decoded : "");
  }
  char small[4];
  EXPECT_FALSE(url_decode("abcd", small, sizeof small));  // does not fit
  EXPECT_EQ(axtoc("7e"), 0x7e);
}

TEST(WelcomeTextTest, PanePagesStayInsideTheFolder) {
  struct Case {
    const char* relative;
    const char* page;
  } cases[] = {
      {"WebRight.html", "/html/WebRight.html"},
      {"offlineTips/tip%201.html", "/html/offlineTips/tip 1.html"},
      {"a/../b.html", "/html/b.html"},
      {"../outside.html", ""},
      {"a/../../outside.html", ""},
      {"%2e%2e/outside.html", ""},
      {"/etc/passwd", ""},
      {"bad%", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(html_folder_page("/html/", c.relative), c.page) << c.relative;
}

}  // namespace
