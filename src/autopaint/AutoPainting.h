// What auto-playback asks of auto-painting. Until auto-painting has its engine it never plays,
// has no smart strokes and a run paints a plain number of random strokes.
#pragma once

class AutoPainting {
 public:
  static AutoPainting& instance();

  bool isPlaying() const { return false; }
  // The strokes one run of auto-playback paints.
  long NumberOfRandomStrokes() const { return random_strokes; }
  void SetNumberOfRandomStrokes(long n) { random_strokes = n > 0 ? n : 1; }
  void generateNextStroke() {}
  // False stops a run to give the time back.
  bool YeldToSpeedSettings() const { return true; }
  bool SmartStrokesActive() const { return false; }
  bool SmartSettingsActive() const { return false; }

 private:
  AutoPainting() = default;
  long random_strokes = kPlainStrokeCount;
  static constexpr long kPlainStrokeCount = 50;
};

class CSmartStrokes {
 public:
  // The strokes painted: none while there are no smart strokes.
  static long DoSmartStrokes(bool settings_active, short) {
    (void)settings_active;
    return 0;
  }
};
