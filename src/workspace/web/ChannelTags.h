// The addresses behind the welcome panes' channel tags: a pane's page may name "channeltag" as its
// online target, and the address is then the one the program's "Channel Data" file gives for the
// pane's key.
#pragma once

#include <optional>
#include <string>

// The "url" of the first "tag" element under the root of the XML file at `path` whose "key" is
// `key` (exact) and whose "url" is not empty; nothing when there is none or the file is missing or
// cannot be read.
std::optional<std::string> channel_tag_in(const std::string& path, const std::string& key);

class CChannelTag {
 public:
  virtual ~CChannelTag() = default;
  virtual std::optional<std::string> GetURL() const { return std::nullopt; }
  // The address of `key` in the program's "Channel Data" file.
  static std::optional<std::string> GetChannelTag(const std::string& key);
};

class CLeftChannelTag : public CChannelTag {
 public:
  std::optional<std::string> GetURL() const override { return GetChannelTag("LeftWelcome"); }
};

class CRightChannelTag : public CChannelTag {
 public:
  std::optional<std::string> GetURL() const override { return GetChannelTag("RightWelcome"); }
};
