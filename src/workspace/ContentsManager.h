// The contents manager: where the program's contents live (its own folder, its resource folder,
// the user's folder and the folder of the current workspace, the interface descriptions) and one
// content object for each file or folder the program opens by role. The user's folders are
// $XDG_DATA_HOME/Jotterine/<version>/<workspace>; the settings file, the resource file of the
// binary preference records, lives in the workspace's folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "workspace/ContentFiles.h"
#include "workspace/ContentTypes.h"

// Content domains: the folders the contents live in.
constexpr short kDomainInstall = 0;    // the folder that holds the program
constexpr short kDomainResources = 1;  // the program's resource folder
constexpr short kDomainSupport = 2;    // the program's own support folder beside it
constexpr short kDomainWorkspace = 3;  // the current workspace's folder
constexpr short kDomainUser = 4;       // the user's versioned folder, which holds the workspaces
constexpr short kDomainFramework = 5;  // the interface descriptions in the resource folder
constexpr short kDomainCount = 6;

// What start-up resets before it opens the user's folders.
enum ResetWorkspaceType : std::uint8_t {
  kResetUserFolder = 1,  // every workspace: the versioned user folder is made afresh
  kResetNothing = 2,
  kResetWorkspaceFolder = 3,  // the current workspace's folder only
};

class ContentsManager {
 public:
  // The settings file's name as Jotterine ships it (the localized name of its content type).
  static constexpr const char* kSettingsFileName = "Settings.rsrc";
  // Beside the settings file, the file whose lock the Jotterine that writes the settings holds
  // while it runs.
  static constexpr const char* kSettingsLockName = "Settings.rsrc.lock";
  // The files earlier builds kept straight in $XDG_DATA_HOME/Jotterine; the first run of the
  // workspace layout moves each into the default workspace when that lacks it.
  static constexpr short kLegacyContents[] = {kContentSettings, kContentBrushesFolder, kContentUserPrefs};
  // The resource folder's folder of interface description files (domain 5) as Jotterine ships
  // it (the localized entry 6 of list 1003).
  static constexpr const char* kInterfaceFolderName = "interface";

  static ContentsManager& GetInstance();
  // The instance when there is one (what goes at the end need not make one).
  static ContentsManager* Existing();
  // Drops the instance, closing the settings file.
  static void finalize();

  // Shift held at launch asks whether to reset the user's workspaces: kResetUserFolder when the
  // user agrees, else kResetNothing.
  static ResetWorkspaceType shouldResetUserWorkspace();

  // Finds or makes the user's folders (removing what `reset` names first), the program's
  // folders and the content objects' shipped folders, activates the fonts that ship with the
  // program and opens the settings file in the workspace's folder (creating it when missing). A
  // settings file that cannot be read is kept aside as "<name>.damaged" (later ones as
  // "<name>.damaged-2" and on, the ten newest kept) and a new one made; temp files that
  // interrupted writes left beside it are removed. Settings that cannot be had or written never
  // stop start-up: they are read where they can be (read-only), else the defaults hold; the
  // reason is said once on stderr and kept in SettingsProblem(), and the file is not touched.
  // One Jotterine at a time writes the settings: while another one runs with the same workspace
  // (it holds the lock beside the settings file), this one only reads them. The current
  // resource file is left as it was. Returns 0.
  int Initialize(std::int16_t mainResourceFile, ResetWorkspaceType reset);
  // After a switch of workspace: closes the content files and runs Initialize again, without a
  // reset, on the workspace that is current now.
  int Reinitialize();
  bool IsInitialized() const { return initialized_; }

  // Whether changed preferences can be written to the settings file.
  bool SettingsWritable() const { return settingsWritable_; }
  // Whether another Jotterine runs with this workspace and holds its lock: this one then writes
  // none of the user's files.
  bool FolderInUse() const { return folderInUse_; }
  // What is wrong with the settings file, in words; empty when nothing is.
  const std::string& SettingsProblem() const { return settingsProblem_; }

  // The folder of a domain without a trailing '/'. Throws ContentsError before Initialize; a
  // domain out of range leaves `folder` as it was.
  void GetFSRef(short domain, std::string& folder) const;
  // The same without the checks: empty for a domain out of range or not found yet. The resource
  // folder (1) and its interface description files (5, with their "Dialogs" and "Images") are
  // known before Initialize.
  std::string GetDomainFolder(short domain) const;
  // The current workspace's folder (domain 3), where the user's files live; empty before
  // Initialize or when it cannot be had.
  const std::string& GetUserContentsFolder() const { return workspaceFolder_; }
  const std::string& GetUserFolder() const { return workspaceFolder_; }

  // The default name of a content type; false, `out` left as it was, for a type that has none.
  static bool GetDefaultFileName(std::string& out, short contentType, PlatformType platform = 0);
  // Entry 223 (first) or 224 (second) of string list 400: the names of the user's folders.
  static std::string GetUserFolderName(bool second);

  // The content objects.
  ResourceFile& GetPrinterSettings() { return printerSettings_; }
  ResourceFile& GetTessarySettings() { return settings_; }
  ResourceFile& GetTessaryPresets() { return presets_; }
  ResourceFile& GetTessaryGradients() { return gradients_; }
  ResourceFile& GetTessaryLooks() { return looks_; }
  ResourceFile& GetTessaryWeaves() { return weaves_; }
  // The selection library, opened first when its opening waits (see ResourceFile::OpenLater).
  ResourceFile& GetSelections() {
    selections_.OpenWaiting();
    return selections_;
  }
  bool SelectionsWaiting() const { return selections_.OpenIsWaiting(); }
  void WhenSelectionsOpened(const void* owner, std::function<void()> then) {
    selections_.WhenOpened(owner, std::move(then));
  }
  void ForgetWhenSelectionsOpened(const void* owner) { selections_.ForgetWhenOpened(owner); }
  ResourceFile& GetPaperTextures() { return paperTextures_; }
  // The image portfolio, opened first when its opening waits (see PortfolioDataFile::OpenLater).
  PortfolioDataFile* GetImagePortfolio() {
    imagePortfolio_->OpenWaiting();
    return imagePortfolio_.get();
  }
  bool ImagePortfolioWaiting() const { return imagePortfolio_->OpenIsWaiting(); }
  PortfolioFolder* GetPatterns() { return patterns_.get(); }
  PortfolioFolder* GetNozzles() { return nozzles_.get(); }
  ScriptDataFile* GetScriptsData() { return scriptsData_.get(); }
  ResourceFile& GetScriptsRsrc() { return scriptsRsrc_; }
  DataFile& GetTessaryColors() { return colors_; }
  ContentsFolder& GetBrushesFolder() { return brushesFolder_; }
  ContentsFolder& GetTemplatesFolder() { return templatesFolder_; }
  DataFile& GetWorkspaceXML() { return workspaceXml_; }
  DataFile& GetUserPrefs() { return userPrefs_; }
  ResourceFile& GetTessaryKeys() { return keys_; }

  // The steps of Initialize. CheckForUserFolder makes the versioned user folder and the current
  // workspace's folder (removing what `reset` names first) and moves an earlier build's files in.
  int CheckForUserFolder(ResetWorkspaceType reset);
  // Makes the fonts of the folder `name` in `parent` (and its sub-folders) known to this program
  // only; a folder that is not there activates nothing.
  int LoadEmbeddedFontsInFolder(const std::string& parent, const std::string& name);
  void DeactivateEmbeddedFonts();

 private:
  ContentsManager();
  ~ContentsManager();

  void OpenSettings(bool reset);
  void MoveLegacyContents();
  void SayPreferencesWillNotBeSaved(const std::string& what);
  // Takes the lock beside the settings file for as long as this manager lives; false when
  // another process holds it. A lock that cannot be had for another reason is not needed: the
  // folder cannot be written either.
  bool LockSettings(const std::string& folder);
  void Unlock();

  bool initialized_ = false;
  std::int16_t mainResourceFile_ = -1;
  bool settingsWritable_ = false;
  bool folderInUse_ = false;
  bool fontsActive_ = false;
  std::string settingsProblem_;
  std::string domains_[kDomainCount];
  std::string& workspaceFolder_ = domains_[kDomainWorkspace];
  int lockFd_ = -1;  // the lock file while this manager holds its lock

  ResourceFile printerSettings_, settings_, presets_, gradients_, looks_, weaves_, selections_,
      paperTextures_, scriptsRsrc_, keys_;
  DataFile colors_, workspaceXml_, userPrefs_;
  ContentsFolder brushesFolder_, templatesFolder_;
  std::unique_ptr<PortfolioDataFile> imagePortfolio_;
  std::unique_ptr<PortfolioFolder> patterns_, nozzles_;
  std::unique_ptr<ScriptDataFile> scriptsData_;
};
