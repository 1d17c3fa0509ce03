// Content files and folders opened by role: the settings file, the libraries, the colour set,
// the brushes and templates folders, the workspace file, the user's preferences, the content
// keys. Each knows the folder of the shipped copy (its application folder) and, once opened, the
// folder where it was found. Opening in the user's workspace (domain 3) copies the shipped copy
// there the first time, so the user always works on a copy of their own. Folders are paths here,
// each without a trailing '/'.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/ResourceMap.h"

struct portfolio_port;
class portfolio_folder;
struct scr_file;

// Error codes of the content files.
constexpr int kContentNoErr = 0;
constexpr int kContentFileNotFound = -43;
constexpr int kContentPermission = -54;
constexpr int kContentFolderNotFound = -120;

// How a content is opened: read only (shipped copies), or read and write, shared.
constexpr short kContentReadPermission = 1;
constexpr short kContentReadWritePermission = 3;
constexpr short kContentSharedPermission = 4;

class TessaryContents {
 public:
  TessaryContents() = default;
  virtual ~TessaryContents() = default;
  TessaryContents(const TessaryContents&) = delete;
  TessaryContents& operator=(const TessaryContents&) = delete;

  // Gives the content its application folder, the main resource file and the user's workspace
  // folder (the contents manager's, which follows a switch of workspace).
  void Initialize(const std::string& applicationFolder, std::int16_t mainResourceFile,
                  const std::string* userFolder);
  // The same, the application folder being the folder of the localized resource `name`; left as
  // it was when there is none.
  void InitializeLocalizedContent(const std::string& name, std::int16_t mainResourceFile,
                                  const std::string* userFolder);

  // Finds the content `name` in `domain` (0: the application folder, read only; 3: the user's
  // workspace, copied there first) and prepares it. A missing file with a `fileType` that is not a
  // folder is made as an empty resource file. Throws ContentsError when the content has no
  // application folder. 0, or an error code.
  int Open(const std::string& name, short domain, platform::ResType fileType, bool isFolder);

  const std::string& GetApplicationFolder() const { return applicationFolder_; }
  // The folder in which the last Open found or made the content.
  const std::string& GetCurrentFolder() const { return currentFolder_; }
  // The shipped file the last GetUserFolderInfo copied to make the user's; empty when it made none.
  const std::string& GetCopiedFrom() const { return copiedFrom_; }
  // The path of `name` in the current folder.
  std::string GetPath(const std::string& name) const;
  std::int16_t GetMainRsrcID() const { return mainResourceFile_; }
  const std::string* GetUserFolder() const { return userFolder_; }

  // Sets `folder` to the folder that holds the user's copy of `name`, copying the shipped copy
  // there when the user has none. 0 when the copy exists now; -120 without a user folder.
  virtual int GetUserFolderInfo(const std::string& name, std::string& folder);
  // Opens or checks the content `name` in `folder`.
  virtual int PrepareForUse(const std::string& name, const std::string& folder, short permission) = 0;
  // Closes what the content holds open; throws ContentsError for a kind that holds nothing.
  virtual void Close();

 protected:
  bool isFolder_ = false;

 private:
  std::string applicationFolder_;
  std::string currentFolder_;
  std::string copiedFrom_;
  std::int16_t mainResourceFile_ = -1;
  const std::string* userFolder_ = nullptr;
};

// A resource file; its reference number is -1 while none is open.
class ResourceFile : public TessaryContents {
 public:
  ~ResourceFile() override = default;  // the owner closes it
  std::int16_t GetFRefNum() const { return refNum_; }
  // The path of the open file; empty when none is open.
  const std::string& GetPath() const { return path_; }
  // Holds `refNum` (and its path), first closing the one held when `closeOld` and it differs.
  void SetFRefNum(std::int16_t refNum, bool closeOld, const std::string& path = {});
  int PrepareForUse(const std::string& name, const std::string& folder, short permission) override;
  // Drops an opener left waiting too: a file closed is not wanted any more.
  void Close() override;

  // `open` opens the file at OpenWaiting, which the owner's accessor calls at the file's first use
  // and an idle pass calls after ready: a first start writes the user's new file (and waits for
  // the disk) only then.
  void OpenLater(std::function<void()> open);
  void OpenWaiting();
  bool OpenIsWaiting() const { return static_cast<bool>(openLater_); }
  // While the opening waits: `then` runs once it has run (a list made meanwhile fills itself
  // then); `owner` forgets it first when it goes.
  void WhenOpened(const void* owner, std::function<void()> then);
  void ForgetWhenOpened(const void* owner);

 private:
  std::int16_t refNum_ = -1;
  std::string path_;
  std::function<void()> openLater_;
  std::vector<std::pair<const void*, std::function<void()>>> whenOpened_;
};

// A data file: checked, kept closed; its users open it from the current folder.
class DataFile : public TessaryContents {
 public:
  int PrepareForUse(const std::string& name, const std::string& folder, short permission) override;
};

// A folder; the user's copy is made empty, nothing is copied into it.
class ContentsFolder : public TessaryContents {
 public:
  int GetUserFolderInfo(const std::string& name, std::string& folder) override;
  int PrepareForUse(const std::string& name, const std::string& folder, short permission) override;
};

// A portfolio library file. The libraries do not exist yet: nothing opens one.
class PortfolioDataFile : public TessaryContents {
 public:
  ~PortfolioDataFile() override;
  portfolio_port* GetPortfolioPort() const { return port_; }
  // Runs a waiting opener first: the port set last wins.
  void SetPortfolioPort(portfolio_port* port);
  int PrepareForUse(const std::string& name, const std::string& folder, short permission) override;

  // `open` opens the portfolio at OpenWaiting, which the owner's accessor calls at the file's first
  // use and an idle pass calls after ready: a first start copies the shipped portfolio into the
  // workspace only then.
  void OpenLater(std::function<void()> open);
  void OpenWaiting();
  bool OpenIsWaiting() const { return static_cast<bool>(openLater_); }

 private:
  portfolio_port* port_ = nullptr;
  std::function<void()> openLater_;
};

// The user's script file, held for the scripting subsystem, which opens it itself.
class ScriptDataFile : public TessaryContents {
 public:
  scr_file* GetScriptFile() const { return file_; }
  void SetScriptFile(scr_file* file) { file_ = file; }
  int PrepareForUse(const std::string& name, const std::string& folder, short permission) override;

 private:
  scr_file* file_ = nullptr;
};

// A folder of portfolio libraries: the shipped one and the user's, one of them current.
class PortfolioFolder : public TessaryContents {
 public:
  ~PortfolioFolder() override;
  void SetApplicationPortfolioFolder(portfolio_folder* folder);
  void SetUserPortfolioFolder(portfolio_folder* folder);
  portfolio_port* GetApplicationPortfolioPort();
  portfolio_port* GetUserPortfolioPort();
  portfolio_port* GetCurrentPortfolioPort();
  int PrepareForUse(const std::string& name, const std::string& folder, short permission) override;
  // Makes the folder that holds `port` current; false (current folder kept) for null or a port
  // of neither folder.
  bool SetCurrentPortfolioPort(portfolio_port* port);

  // `make` gives the folder its user's folder (SetUserPortfolioFolder) at the folder's first use
  // or at MakeWaitingUserFolder, whichever comes first: a first start writes the user's empty
  // library (and waits for the disk) only then.
  void SetUserPortfolioFolderLater(std::function<void()> make);
  void MakeWaitingUserFolder();
  bool UserFolderWaiting() const { return static_cast<bool>(makeUser_); }

 private:
  portfolio_folder* application_ = nullptr;
  portfolio_folder* user_ = nullptr;
  portfolio_folder* current_ = nullptr;
  std::function<void()> makeUser_;
};
