// The one error the contents manager and the content files throw: a folder asked for before the
// manager was set up, one the system cannot give, or a content used in a way it does not allow.
// Start-up and the command loop catch it and show its text in an alert.
#pragma once

#include <stdexcept>
#include <string>

class ContentsError : public std::runtime_error {
 public:
  explicit ContentsError(const std::string& what) : std::runtime_error(what) {}
};
