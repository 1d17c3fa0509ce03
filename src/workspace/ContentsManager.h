// The contents manager in its least form: it knows the user's contents folder
// and opens the settings file in it, the resource file that holds the binary
// preference records. Content folders, libraries and their digests come later.
#pragma once

#include <cstdint>
#include <string>

// The settings file as the preference code reaches it.
class ResourceFile {
 public:
  std::int16_t GetFRefNum() const { return ref_; }
  const std::string& GetPath() const { return path_; }

 private:
  friend class ContentsManager;
  std::int16_t ref_ = -1;
  std::string path_;
};

// Content types whose default file names the preferences and the interface framework ask for.
enum ContentType : short {
  kContentSelections = 3,
  kContentPapers = 7,
  kContentPortfolio = 9,
  kContentColorSet = 14,
  kContentBrushesFolder = 15,
  kContentBrushes = 16,
  kContentUserPrefs = 24,  // the data sources' preferences file
};

class ContentsManager {
 public:
  // The file name of the settings file in the contents folder.
  static constexpr const char* kSettingsFileName = "Settings.rsrc";
  // Beside it, the file whose lock the Jotterine that writes the settings holds while it runs.
  static constexpr const char* kSettingsLockName = "Settings.rsrc.lock";

  static ContentsManager& GetInstance();
  // Drops the instance, writing and closing the settings file.
  static void finalize();

  // Whether to start with a fresh workspace. Nothing asks the user yet: no.
  static bool shouldResetUserWorkspace();

  // Finds or creates the user's contents folder and opens the settings file
  // (creating it when missing; with `reset`, starting it afresh). A settings
  // file that cannot be read is kept aside as "<name>.damaged" (later ones as
  // "<name>.damaged-2" and on, the ten newest kept) and a new one made. Temp files that interrupted writes
  // left beside it are removed. Settings that cannot be had or written never stop start-up: they are read
  // where they can be (read-only), else the defaults hold; the reason is said
  // once on stderr and kept in SettingsProblem(), and the file is not touched.
  // One Jotterine at a time writes the settings: while another one runs with the same contents
  // folder (it holds the lock beside the settings file), this one only reads them.
  // The current resource file is left as it was. Returns 0.
  int Initialize(std::int16_t localizedFile, bool reset);

  // Whether changed preferences can be written to the settings file.
  bool SettingsWritable() const { return settingsWritable_; }
  // Whether another Jotterine runs with this contents folder and holds its lock: this one then
  // writes none of the user's files.
  bool FolderInUse() const { return folderInUse_; }
  // What is wrong with the settings file, in words; empty when nothing is.
  const std::string& SettingsProblem() const { return settingsProblem_; }

  // The settings file; its reference number is -1 until Initialize succeeded.
  ResourceFile& GetTessarySettings() { return settings_; }
  // The user's contents folder, without a trailing '/'; empty before Initialize.
  const std::string& GetUserContentsFolder() const { return folder_; }
  // The folder of a content domain without a trailing '/': 1 the program's resource folder
  // (only read), 3 the user's contents folder. Empty for others, or when there is none.
  std::string GetDomainFolder(short domain) const;

  // The default file name of a content type; false (out empty) for a type
  // that has none. `platform` is accepted for the callers and not used.
  static bool GetDefaultFileName(std::string& out, short contentType, short platform = 0);

 private:
  ContentsManager() = default;
  ~ContentsManager();

  void SayPreferencesWillNotBeSaved(const std::string& what);
  // Takes the lock beside the settings file for as long as this manager lives; false when
  // another process holds it. A lock that cannot be had for another reason is not needed: the
  // folder cannot be written either.
  bool LockSettings(const std::string& folder);

  bool initialized_ = false;
  bool settingsWritable_ = false;
  bool folderInUse_ = false;
  std::string settingsProblem_;
  std::string folder_;
  ResourceFile settings_;
  int lockFd_ = -1;  // the lock file while this manager holds its lock
};
