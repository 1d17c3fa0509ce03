#pragma once
// What start-up builds and the main loop uses.

#include "platform/backends/Backend.h"
#include "platform/dialogs/DialogHost.h"

#include <memory>
#include <string>
#include <vector>

class DialogAlertPresenter;
class DialogProgressUi;
struct document_window_obj;
struct selector_window_obj;

namespace app {

struct AppContext {
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  std::unique_ptr<platform::Backend> backend;
  std::unique_ptr<platform::DialogHost> dialogs;
  std::unique_ptr<DialogAlertPresenter> alerts;
  std::unique_ptr<DialogProgressUi> progress;
  platform::WindowId documentWindow = 0;
  // The objects of the start window and the hidden selector window; freed with the context.
  document_window_obj* startWindow = nullptr;
  selector_window_obj* selectorWindow = nullptr;
  // Documents named on the command line, opened once start-up is done.
  std::vector<std::string> documents;
};

}  // namespace app
