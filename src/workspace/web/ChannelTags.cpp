/*
 * Finds the address for a key by scanning the "tag" elements directly under an XML file's root,
 * with the class method supplying the localized "Channel Data" file as that source.
 */
#include "workspace/web/ChannelTags.h"

#include <tinyxml.h>

#include <cstring>

#include "framework/BundleResources.h"

std::optional<std::string> channel_tag_in(const std::string& path, const std::string& key) {
  TiXmlDocument document;
  if (path.empty() || !document.LoadFile(path.c_str())) return std::nullopt;
  const TiXmlElement* root = document.RootElement();
  if (!root) return std::nullopt;
  for (const TiXmlElement* tag = root->FirstChildElement("tag"); tag; tag = tag->NextSiblingElement("tag")) {
    const char* k = tag->Attribute("key");
    const char* url = tag->Attribute("url");
    // A matching tag with an empty or absent url does not end the search; a later one may still
    // answer.
    if (k && url && *url && key == k) return std::string(url);
  }
  return std::nullopt;
}

std::optional<std::string> CChannelTag::GetChannelTag(const std::string& key) {
  std::string path;
  if (!Vonti::Tessary::Framework::FindLocalizedResource("Channel Data", path)) return std::nullopt;
  return channel_tag_in(path, key);
}
