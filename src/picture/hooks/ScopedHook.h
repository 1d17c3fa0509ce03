// Installing a hook for a while: the layer tree reaches the subsystems above it through hooks
// records (picture_hooks(), shape_renderer_hooks(), text_renderer_hooks(), align_to_path_hooks()). A
// subsystem installs its hooks once at start-up by plain assignment; a test or a temporary override holds a
// ScopedHook, which puts the previous value back when it goes out of scope, whatever happens in
// between.
//
//   ScopedHook renderer(shape_renderer_hooks().render, fake_render);  // one hook
//   ScopedHook host(picture_hooks(), PictureHooks{});               // a whole record
#pragma once

#include <type_traits>

template <typename T>
class ScopedHook {
 public:
  ScopedHook(T& slot, std::type_identity_t<T> value) : slot_(slot), previous_(slot) { slot_ = value; }
  ~ScopedHook() { slot_ = previous_; }
  ScopedHook(ScopedHook const&) = delete;
  ScopedHook& operator=(ScopedHook const&) = delete;

  T const& previous() const { return previous_; }

 private:
  T& slot_;
  T previous_;
};

template <typename T>
ScopedHook(T&, std::type_identity_t<T>) -> ScopedHook<T>;
