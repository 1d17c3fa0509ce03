/*
 * Exports a document into a private temporary folder and starts xdg-email with the resulting file.
 * The dialog command turns the user's choices into a file name, save type and optional JPEG level,
 * then the export borrows the document's path, name and type and puts them back before returning.
 * One shared state holds the folder and the xdg-email runs still going after the wait; both last
 * across sends, and the quit-time removal empties the folder name so that a later send would make
 * a new one.
 */
#include "workspace/email/SendEmail.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"
#include "framework/controls/Button.h"
#include "framework/windows/Dialog.h"
#include "kvcore/strings/KVString.h"
#include "picture/model/Canvas.h"
#include "sketchbook/Sketchbook.h"
#include "workspace/MessageBox.h"
#include "workspace/WorkspaceHost.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct EmailFileType {
  // `type` is compared exactly with the dialog's file type value, so the two must be kept
  // identical, case included.
  const wchar_t* type;
  const char* suffix;
  short saveType;
};
constexpr EmailFileType kEmailFileTypes[] = {
    {L"JPEG", ".jpg", 5},
    {L"PNG", ".png", 3},
    {L"TIFF", ".tif", 2},
};
constexpr short kOtherSaveType = 3;
constexpr short kJpegSaveType = 5;

// The quality control's five steps (q strictly between the bounds) and the save dialog's JPEG
// level each sets; between the steps the quality is left as it is.
struct QualityStep {
  // Both bounds are exclusive. The infinite ones leave the end steps open, so anything below 0.01
  // takes level 4 and anything above 0.99 takes level 0.
  double above, below;
  short level;
};
constexpr double kNoBound = std::numeric_limits<double>::infinity();
constexpr QualityStep kQualitySteps[] = {
    {-kNoBound, 0.01, 4},  // 0.3
    {0.24, 0.26, 3},       // 0.5
    {0.49, 0.51, 2},       // 0.65
    {0.74, 0.76, 1},       // 0.8
    {0.99, kNoBound, 0},   // 1.0
};

// How long xdg-email may take: some mail programs keep it until they are closed, and then the
// message is open, which is all that was asked.
constexpr auto kMailProgramWait = std::chrono::seconds(10);

struct SentState {
  std::string folder;
  std::vector<pid_t> running;  // xdg-email runs not waited for to their end
};

SentState& sent_state() {
  static SentState state;
  return state;
}

// Reaps finished runs so they do not stay as zombies. waitpid with WNOHANG gives 0 only while the
// child is still running; an ended child and an error both drop the pid from the list.
void CollectEnded() {
  std::vector<pid_t>& running = sent_state().running;
  std::erase_if(running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

TKVStringUTF8 FromUTF8(const std::string& text) {
  TKVStringUTF8 out;
  out.FromCPtr(text.c_str());
  return out;
}

void ModalMenus(bool modal) {
  if (auto state = workspace_host_hooks().modal_menu_state) state(modal);
}

}  // namespace

SendEmailDialogData::SendEmailDialogData() {
  fileTypeBinding.bind(&fileType, this, &SendEmailDialogData::onFileTypeChanged);
  canvas* document = canvas::main_buffer;
  // Without a document the image name stays empty, which email_export_for later turns into "Image"
  // plus the suffix.
  if (!document) return;
  const Sketchbook* book = Sketchbook::getInstance();
  const TKVStringUTF8& file = document->getFileName();
  imageName.setValue(book && book->isPage(file) ? TKVStringUTF8(book->getPageName(file)) : file);
}

void SendEmailDialogData::onFileTypeChanged(const Vonti::Tessary::Framework::IDataSource*) {
  jpegSelected.setValue(fileType.getValue() == L"JPEG");
}

// Works only on its arguments, so the naming and quality rules can be checked without the dialog.
// "a/b" as JPEG becomes "a-b.jpg", and quality 32768 is 0.5, which lies between 0.49 and 0.51 and
// sets level 2.
EmailExport email_export_for(const std::string& imageName, const std::wstring& fileType, long quality16) {
  EmailExport out;
  // The name becomes a file in the mail folder: it may not lead elsewhere.
  out.fileName = imageName;
  for (char& c : out.fileName)
    if (c == '/') c = '-';
  // These names would mean no file, the folder itself or its parent; the prefix turns ".." into
  // "Image..", an ordinary name.
  if (out.fileName.empty() || out.fileName == "." || out.fileName == "..")
    out.fileName = "Image" + out.fileName;
  // A type missing from the table keeps this save type and gets no suffix.
  out.saveType = kOtherSaveType;
  for (const EmailFileType& row : kEmailFileTypes) {
    if (fileType != row.type) continue;
    out.fileName += row.suffix;
    out.saveType = row.saveType;
  }
  if (out.saveType == kJpegSaveType) {
    const double q = static_cast<float>(quality16) / 65536.0f;
    // A quality between the steps, such as 0.3, matches no row and leaves jpegLevel empty, so the
    // caller applies no level.
    for (const QualityStep& step : kQualitySteps)
      if (q > step.above && q < step.below) out.jpegLevel = step.level;
  }
  return out;
}

const std::string& sent_email_folder() {
  SentState& state = sent_state();
  if (state.folder.empty()) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "jotterine-mail-XXXXXX").string();
    // mkdtemp replaces the six X characters inside `pattern` itself, so the string holds the real
    // path afterwards. On failure the folder stays empty and the next call tries again.
    if (!ec && mkdtemp(pattern.data())) state.folder = pattern;
  }
  return state.folder;
}

void remove_sent_email_files() {
  SentState& state = sent_state();
  // Runs still going are left alone here: they stay in the list and are not waited for.
  CollectEnded();
  if (state.folder.empty()) return;
  std::error_code ec;
  fs::remove_all(state.folder, ec);
  state.folder.clear();
}

bool send_file_via_email(const std::string& folder, const std::string& name) {
  CollectEnded();
  const std::string path = folder + "/" + name;
  // `args` points into these strings, so the vector must be complete before the pointers are taken
  // and must outlive the spawn. No shell is involved, so spaces or quotes in the name need no
  // escaping.
  std::vector<std::string> argv = {"xdg-email", "--attach", path};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  // Polls every 10 ms on the calling thread, for up to ten seconds. An early end is judged by its
  // exit status; reaching the limit counts as sent.
  const auto until = std::chrono::steady_clock::now() + kMailProgramWait;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (ended < 0) return false;
    if (std::chrono::steady_clock::now() >= until) {
      // The child is still unreaped, so its pid is kept for CollectEnded to pick up on a later
      // send or at quit.
      sent_state().running.push_back(pid);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool send_via_email(canvas* document, const std::string& name, short saveType) {
  if (!document) return false;
  const std::string& folder = sent_email_folder();
  if (folder.empty()) return false;
  // The document keeps its own file: only this export goes to the mail folder.
  const SaveDlgOptions remembered(document, "Send Email Dialog|Title");
  const std::uint8_t hadBeenSaved = document->has_been_saved;
  document->setPathPOSIX(FromUTF8(folder + "/"));
  document->setFileName(FromUTF8(name));
  set_document_save_type(document, saveType);
  document->save_uncompressed = 0;
  bool sent = write_out_file(document, 0, false, false, false, false) == 0;
  if (sent) {
    ModalMenus(true);
    sent = send_file_via_email(folder, name);
    ModalMenus(false);
  }
  // Runs whether or not the export and the mail program succeeded, so no early return may be added
  // between the setters and this point.
  remembered.applyInitial(document);
  document->has_been_saved = hadBeenSaved;
  document->UpdateWindowTitle();
  if (!sent) {
    // Only this file goes; the folder stays for earlier and later sends. The error code keeps a
    // file that was never written from raising an exception.
    std::error_code ec;
    fs::remove(folder + "/" + name, ec);
  }
  return sent;
}

void send_via_email(canvas* document) {
  using Vonti::Tessary::Framework::Dialog;
  // Declared before the dialog so that it outlives it; the choices are read from here after the
  // dialog is gone.
  SendEmailDialogData data;
  std::unique_ptr<Dialog> dialog(Dialog::load(TKVStringUTF8("Send Email Dialog")));
  if (!dialog) return;
  const auto* ended = dialog->doModal();
  // The result is compared with the dialog's own button, so this has to happen before the reset.
  const bool confirmed = ended && ended == dialog->getOKButton();
  dialog.reset();
  if (!confirmed) return;
  const EmailExport chosen = email_export_for(data.imageName.getValue().ToUTF8(), data.fileType.getValue(),
                                              data.jpegQuality.getValue());
  // Has to come before the export, which writes the JPEG.
  if (chosen.jpegLevel) apply_jpeg_quality(*chosen.jpegLevel);
  if (!send_via_email(document, chosen.fileName, chosen.saveType))
    MessageBox::Show(std::string("Email Not Sent"), kMessageInfo);
}
