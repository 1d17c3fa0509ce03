// Writes the content-keys file: the digest of each shipped description file that start-up checks
// (the interface folder and its dialogs, the brush libraries' category files, the shipped paper
// library, the command items of "ItemData.xml"), stored under the file's key, from the same walks the checks
// make. The file is rewritten only when its digests change.
//
//   contentkeys <resource folder> <keys file>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ResourceMap.h"
#include "base/ResourceStore.h"
#include "workspace/ContentKeys.h"
#include "workspace/ContentsManager.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: contentkeys <resource folder> <keys file>\n");
    return 2;
  }
  const std::string resources = argv[1];
  const std::string output = argv[2];
  std::vector<KeyedFile> files = UIFrameworkFiles(resources + "/" + ContentsManager::kInterfaceFolderName);
  for (KeyedFile& file : BrushLibraryFiles(resources + "/Brushes")) files.push_back(std::move(file));
  // The paper library the first painting is done on.
  for (KeyedFile& file : PaperLibraryFiles(resources)) files.push_back(std::move(file));
  // The command items the menus and shortcuts are made of.
  files.push_back({"ItemData.xml", resources + "/locale/en/ItemData.xml"});

  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::string temp = output + ".new";
  std::error_code ec;
  fs::remove(temp, ec);
  if (store.CreateFile(temp) != platform::kResOK) {
    std::fprintf(stderr, "contentkeys: cannot make %s\n", temp.c_str());
    return 1;
  }
  const std::int16_t file = store.OpenFile(temp, platform::kResPermReadWrite);
  if (file == -1) {
    std::fprintf(stderr, "contentkeys: cannot open %s\n", temp.c_str());
    return 1;
  }
  std::int16_t id = 128;
  for (const KeyedFile& keyed : files) {
    const std::optional<FileDigest> digest = create_key_from_file(keyed.path, 0);
    if (!digest || keyed.key.size() > 255) {
      std::fprintf(stderr, "contentkeys: cannot take the digest of %s\n", keyed.path.c_str());
      return 1;
    }
    if (!store.Add(std::vector<std::uint8_t>(digest->begin(), digest->end()), platform::MakeResType("PKEY"),
                   id++, keyed.key)) {
      std::fprintf(stderr, "contentkeys: cannot store the digest of %s\n", keyed.path.c_str());
      return 1;
    }
  }
  if (store.UpdateFile(file) != platform::kResOK || store.CloseFile(file) != platform::kResOK) {
    std::fprintf(stderr, "contentkeys: cannot write %s\n", temp.c_str());
    return 1;
  }
  // The same digests: the file keeps its time, and nothing that depends on it is made again.
  if (fs::exists(output, ec) && ReadAll(output) == ReadAll(temp)) {
    fs::remove(temp, ec);
    return 0;
  }
  fs::rename(temp, output, ec);
  if (ec) {
    std::fprintf(stderr, "contentkeys: cannot write %s: %s\n", output.c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}
