// File ▸ Send by Email: the current document exported as a JPEG, PNG or TIFF image into a private
// temporary folder and handed to the user's mail program through `xdg-email --attach`, which opens
// a new message with it. The mail program may read the file after xdg-email has returned, so sent
// files stay until the program quits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/Bindings.h"
#include "framework/DataSource.h"
#include "kvcore/strings/KVStringUTF8.h"

class canvas;

// The sources of "Send Email Dialog".
class SendEmailDialogData {
 public:
  static constexpr const char* kImageName = "Dialog-SendEmail-ImageName";
  static constexpr const char* kFileType = "Dialog-SendEmail-FileType";
  static constexpr const char* kJPEGQuality = "Dialog-SendEmail-JPEGQuality";
  static constexpr const char* kJPEGSelected = "JPEG-file-type-selected";

  // The image name starts as the current page's name (the document's file name without a book).
  SendEmailDialogData();
  SendEmailDialogData(const SendEmailDialogData&) = delete;
  SendEmailDialogData& operator=(const SendEmailDialogData&) = delete;

  // The quality control is usable only while JPEG is chosen.
  void onFileTypeChanged(const Vonti::Tessary::Framework::IDataSource* source);

  template <class T>
  using Source = Vonti::Tessary::Framework::DataSource<T>;
  Source<TKVStringUTF8> imageName{kImageName, TKVStringUTF8()};
  Source<std::wstring> fileType{kFileType, L"PNG"};
  Source<long> jpegQuality{kJPEGQuality, 0};  // 16.16, 0 to 1 in steps of a quarter
  Source<bool> jpegSelected{kJPEGSelected, false, true};

 private:
  Vonti::Tessary::Framework::ReflectBinding<SendEmailDialogData> fileTypeBinding;
};

// What a choice in the dialog exports: the file's name, its save type and, for JPEG at one of the
// control's five steps, the JPEG quality level to apply (the save dialog's levels).
struct EmailExport {
  std::string fileName;
  short saveType = 3;
  std::optional<short> jpegLevel;
};
EmailExport email_export_for(const std::string& imageName, const std::wstring& fileType, long quality16);

// The command: asks with the dialog and sends; "Email Not Sent" when anything failed. Cancel sends
// nothing and says nothing.
void send_via_email(canvas* document);
// Exports the document as `name` with `saveType` into the private folder and opens a message with
// it; the document keeps its own name, folder and type. False when there is no folder, the export
// failed or xdg-email did not succeed (the file is then removed).
bool send_via_email(canvas* document, const std::string& name, short saveType);
// Runs `xdg-email --attach <file>` (found on PATH) and waits for it: true when it ended with 0.
bool send_file_via_email(const std::string& folder, const std::string& name);

// The private folder of this run's sent files, made on first use (mode 0700 in the system's
// temporary folder); empty when it cannot be made.
const std::string& sent_email_folder();
// Removes that folder with the files sent (at quit).
void remove_sent_email_files();
