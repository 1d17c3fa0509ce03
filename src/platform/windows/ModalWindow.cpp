#include "platform/windows/ModalWindow.h"

#include <optional>
#include <stdexcept>

#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/Text.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Window.h"

namespace platform {

namespace {

constexpr int kItemOK = 1;
constexpr int kItemCancel = 2;
constexpr int kItemNamed = 3;
constexpr int kMaxAutomaticAnswers = 64;
constexpr std::uint32_t kModalBackground = 0xFFE8E8E8;

bool IsReturnOrEnter(const Event& e) {
  return (e.type == EventType::KeyDown || e.type == EventType::AutoKey) &&
         (e.keyCode == kKeyReturn || e.keyCode == kKeyEnter || e.character == U'\r' || e.character == 3);
}

bool IsQuitRequest(const Event& e) {
  if (e.type == EventType::Quit) return true;
  return e.type == EventType::KeyDown && (e.modifiers & kControl) &&
         (e.keyCode == 'q' || e.character == U'q');
}

class Runner {
 public:
  Runner(Backend& backend, DialogHost* host, Window& window, const ModalWindowRun& run)
      : backend_(backend), host_(host), window_(window), run_(run) {}

  void run() {
    if (host_) {
      DialogRecord record;
      record.title = window_.title();
      serial_ = host_->recorder().open(record);
    }
    drawModalWindow(backend_, window_, run_);
    while (!finished()) {
      if (!backend_.deliversLiveInput() && !backend_.events().peek(kEveryEvent)) {
        if (!answer()) break;
        continue;
      }
      Event e = backend_.waitNextEvent(kEveryEvent, backend_.deliversLiveInput() ? 30 : 0);
      handle(e);
    }
    if (DialogRecord* r = record()) r->closed = true;
  }

 private:
  DialogRecord* record() { return host_ && serial_ ? host_->recorder().find(serial_) : nullptr; }
  bool finished() const { return ended_ || (run_.finished && run_.finished()); }

  void hit(int item) {
    if (DialogRecord* r = record()) r->itemHit = item;
  }

  bool command(std::uint32_t which) {
    const bool taken = run_.command && run_.command(which);
    if (taken) hit(which == kCommandOK ? kItemOK : kItemCancel);
    return taken;
  }

  // One scripted or default answer; false when there is none to give.
  bool answer() {
    if (++automatic_ > kMaxAutomaticAnswers)
      throw std::runtime_error("the modal window \"" + window_.title() + "\" is still open after " +
                               std::to_string(kMaxAutomaticAnswers) + " automatic answers");
    if (DialogRecord* r = record()) ++r->automaticAnswers;
    if (host_ && !answer_) {
      answer_ = host_->script().take();
      if (answer_ && !answer_->typing.empty())
        throw std::runtime_error("a scripted answer types into the modal window \"" + window_.title() +
                                 "\", which has no numbered items");
    }
    if (answer_ && hitIndex_ < answer_->hits.size()) {
      const int item = answer_->hits[hitIndex_++];
      if (item != kItemOK && item != kItemCancel)
        throw std::runtime_error("a scripted answer hits item " + std::to_string(item) +
                                 " of the modal window \"" + window_.title() +
                                 "\", which knows 1 (OK) and 2 (Cancel)");
      command(item == kItemOK ? kCommandOK : kCommandCancel);
      return true;
    }
    if (answer_ && pressIndex_ < answer_->presses.size()) {
      const std::string& caption = answer_->presses[pressIndex_++];
      if (!run_.pressNamed || !run_.pressNamed(caption))
        throw std::runtime_error("a scripted answer presses \"" + caption + "\" in the modal window \"" +
                                 window_.title() + "\", which has no such button");
      hit(kItemNamed);
      return true;
    }
    if (run_.hasDefaultButton && command(kCommandOK)) return true;
    if (run_.hasCancelButton && command(kCommandCancel)) return true;
    ended_ = true;
    return false;
  }

  void handle(Event& e) {
    switch (e.type) {
      case EventType::MouseDown: {
        const WindowHit where = findWindow(backend_.screen(), e.where);
        if (where.window != &window_) {
          if (host_) host_->beep();  // nothing else may be clicked while the window runs
          return;
        }
        if (where.part == WindowPart::TitleBar) {
          dragWindow(backend_, window_, e.where,
                     Rect{0, 0, backend_.screen().width(), backend_.screen().height()});
          drawModalWindow(backend_, window_, run_);
        } else if (where.part == WindowPart::Content) {
          routeMouseDown(backend_.screen(), e);
          drawModalWindow(backend_, window_, run_);
        }
        return;
      }
      case EventType::MouseUp:
        routeMouseUp(backend_.screen(), e);
        drawModalWindow(backend_, window_, run_);
        return;
      case EventType::MouseMoved:
        routePointerMoved(backend_.screen(), e);
        return;
      case EventType::KeyDown:
      case EventType::AutoKey:
        if (IsQuitRequest(e)) {
          quit(e);
        } else if (IsReturnOrEnter(e)) {
          if (run_.hasDefaultButton) command(kCommandOK);
        } else if (isCancelKey(e)) {
          if (run_.hasCancelButton) command(kCommandCancel);
        } else {
          routeKey(backend_.screen(), e);
          drawModalWindow(backend_, window_, run_);
        }
        return;
      case EventType::Quit:
        quit(e);
        return;
      case EventType::Update:
        if (e.window == window_.id()) drawModalWindow(backend_, window_, run_);
        else if (host_) host_->handleForeignUpdate(e.window);
        return;
      default:
        return;
    }
  }

  void quit(const Event& e) {
    if (!(run_.hasCancelButton && command(kCommandCancel))) ended_ = true;
    backend_.events().post(e);
  }

  Backend& backend_;
  DialogHost* host_;
  Window& window_;
  const ModalWindowRun& run_;
  std::uint64_t serial_ = 0;
  std::optional<DialogAnswer> answer_;
  std::size_t hitIndex_ = 0;
  std::size_t pressIndex_ = 0;
  int automatic_ = 0;
  bool ended_ = false;
};

}  // namespace

void drawModalWindow(Backend& backend, Window& window, const ModalWindowRun& run) {
  if (!window.visible()) return;
  drawFrame(window, true);
  {
    ContentContext cr(window);
    setSourceArgb(cr, kModalBackground);
    cairo_paint(cr);
    if (run.drawContent) run.drawContent(window);
  }
  drawViews(window);
  window.validate();
  backend.present();
}

void runModalWindow(Backend& backend, DialogHost* host, Window& window, const ModalWindowRun& run) {
  Runner(backend, host, window, run).run();
}

}  // namespace platform
