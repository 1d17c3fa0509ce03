// The splash screen shown while the program starts: the branded window with progress messages,
// the version, the copyright and four small glory shots seen through windows cut into its picture.
// One at most exists, from ShowSplash to DisposeSplash.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "workspace/BrandedWindow.h"

class CSplashScreen : public CBrandedWindow {
 public:
  struct Thumbnails {
    struct RectF {
      float x = 0, y = 0, width = 0, height = 0;
      bool operator==(const RectF&) const = default;
    };
    static constexpr int kSlots = 4;
    RectF source;                      // the part of each shot that shows
    RectF destination[kSlots];         // where each slot lies, origin at the bottom left, y up
    std::uint16_t index[kSlots] = {};  // each slot's shot on the first launch
    cairo_surface_t* image[kSlots] = {};
  };

  CSplashScreen() = default;
  ~CSplashScreen() override;

  bool DoDialog(bool show) override;
  bool GetString(file_name_id id, std::string& name) override;
  void ProcessXML(const TiXmlDocument& document, void* userData) override;
  void LoadImages() override;
  void DrawWindowBackground(cairo_t* context) override;
  void ReadWaitingImages() override;

  // Draws the `source` part of `image` scaled into `destination` (Quartz coordinates of a window
  // `windowHeight` high), clipped to the destination; at its own size when the two are equal.
  static void DrawScaledSubimage(cairo_t* context, cairo_surface_t* image, const Thumbnails::RectF& source,
                                 const Thumbnails::RectF& destination, double windowHeight);
  // The JPEG files of the glory-shot folder in listing order; empty when there is none.
  static std::vector<std::string> GloryShotFiles();
  // True when the current workspace folder is missing or has no settings file yet.
  static bool IsFirstLaunch();
  // The shots for the four slots: on the first launch those `index` names, when all exist; else
  // four drawn at random without replacement; none with fewer than four shots. `random` gives
  // numbers from 0 to 2^31 - 1.
  static std::vector<std::string> ChooseGloryShots(const std::vector<std::string>& shots, bool firstLaunch,
                                                   const std::uint16_t (&index)[Thumbnails::kSlots],
                                                   const std::function<long()>& random);

  const Thumbnails& thumbnails() const { return m_thumbnails; }

 private:
  void ReleaseThumbnails();

  Thumbnails m_thumbnails;
  // The shots chosen for the slots, read at the first drawing when painting WhenRead.
  std::vector<std::string> m_waitingShots;
};

// Shows the splash (made and read once); it is dropped again when it cannot be shown. Painting
// WhenRead, its pictures are read and it is drawn only once the screen's pixels are read.
void ShowSplash(CBrandedWindow::Painting painting = CBrandedWindow::Painting::AtOnce);
// Removes the splash, when one shows.
void DisposeSplash();
// New progress messages; an empty one keeps what the splash showed.
void set_splash_screen_info(const std::wstring& major, const std::wstring& minor);
// The splash shown now, or null.
CSplashScreen* current_splash_screen();
