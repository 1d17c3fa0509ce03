// What the welcome window needs of the application shell above it: the preference fields it reads
// and advances, the request that runs its queued action once it is gone, and the document actions
// its pages ask for. Installed at start-up (app/hooks/WorkspaceDialogHooks.cpp).
#pragma once

#include <cstdint>
#include <string>

struct WelcomeHooks {
  // Whether the window opens at launch; whether the welcome page was never shown yet.
  std::uint8_t* (*show_at_launch)() = nullptr;
  std::uint8_t* (*first_time)() = nullptr;
  // The featured artist and the tutorial page shown last (1 on).
  std::uint16_t* (*featured_artist_index)() = nullptr;
  std::uint16_t* (*tutorial_index)() = nullptr;
  // Posts the program's own queued-action request to itself (it runs after the window is gone).
  void (*post_queued_action)() = nullptr;
  // The shell's File commands the pages' links ask for.
  void (*new_document)() = nullptr;
  void (*open_document)() = nullptr;
  // The output preview options (colour management), the preferences on a page, a help page by
  // its string of list 601.
  void (*output_preview_options)() = nullptr;
  void (*preferences)(short page) = nullptr;
  void (*html_help)(short index) = nullptr;
  // Opens the document at the path (a recent sketchbook, a file a link names).
  void (*open_file)(const std::string& path) = nullptr;
  // Opens the template at the path as a new untitled document.
  void (*open_template)(const std::string& path) = nullptr;
};

WelcomeHooks& welcome_hooks();
