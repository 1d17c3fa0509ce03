// Short localized messages in the system's standard alert, answering which button was pressed.
#pragma once

#include <cstdint>
#include <string>

// Which buttons an alert offers: the default button answers 1, the second 2.
enum MessageType : std::uint8_t {
  kMessageInfo = 1,      // OK
  kMessageOKCancel = 2,  // OK, Cancel (any unknown type too)
  kMessageNoYes = 3,     // No, Yes: the safe answer is the default
  kMessageYesNo = 4,     // Yes, No
};

class MessageBox {
 public:
  // The text of `key` in the string table: a key without '|' is taken from "Message Boxes".
  static std::uint8_t Show(const std::string& key, std::uint8_t type);
  // `text` (UTF-8) as it stands, with OK.
  static std::uint8_t Show(const std::string& text);
  // `text` with every "%s" replaced by `argument`, with OK.
  static std::uint8_t Show(const std::string& text, const std::string& argument);
  // 1 for the default button, 2 for the second, 3 for anything else. With alerts switched off
  // the text goes to the alert log and the answer is 1.
  static std::uint8_t ShowInternal(const std::string& text, std::uint8_t type);
};
