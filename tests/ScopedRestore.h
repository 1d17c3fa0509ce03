// Puts a value back as it was when the scope ends: a whole state record (the brush engine's,
// the colours', the paper's, ...) or one variable, so that a case that changes it cannot leak the
// change into whichever case runs next, even when an assertion ends it early.
#pragma once

template <class T>
class ScopedRestore {
 public:
  explicit ScopedRestore(T& place) : place_(place), saved_(place) {}
  ~ScopedRestore() { place_ = saved_; }
  ScopedRestore(const ScopedRestore&) = delete;
  ScopedRestore& operator=(const ScopedRestore&) = delete;

 private:
  T& place_;
  T saved_;
};
