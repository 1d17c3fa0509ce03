/*
 * Holds the one splash window and fills the four picture slots that show behind its branded
 * picture. ProcessXML stores the slot geometry and first-launch indexes; LoadImages passes those
 * indexes to ChooseGloryShots, so the layout has to be read before it. The chosen shots are
 * decoded at once, or kept as paths until ReadWaitingImages. DrawWindowBackground paints them
 * first and lets the base class paint over them. ShowSplash and DisposeSplash own the window
 * through gSplash.
 */
#include "workspace/SplashScreen.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/PictureDecoding.h"
#include "platform/surfaces/PackedPicture.h"
#include "platform/windows/Window.h"
#include "workspace/ContentTypes.h"
#include "workspace/ContentsManager.h"
#include "workspace/MessageBox.h"
#include "workspace/WelcomeDialog.h"

namespace {

CSplashScreen* gSplash = nullptr;

// A missing attribute reads as 0, as does text that is no number. A source rectangle without a
// width therefore makes DrawScaledSubimage leave the shot unscaled.
float FloatAttribute(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  return text ? static_cast<float>(std::atof(text)) : 0.0f;
}

int IntAttribute(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  return text ? std::atoi(text) : 0;
}

CSplashScreen::Thumbnails::RectF RectOf(const TiXmlElement& element) {
  return {FloatAttribute(element, "x"), FloatAttribute(element, "y"), FloatAttribute(element, "width"),
          FloatAttribute(element, "height")};
}

// Null when the file cannot be opened. The surface belongs to the caller; here it goes into a
// thumbnail slot and ReleaseThumbnails destroys it.
cairo_surface_t* DecodeJpegFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The build packs the shipped shots: their pixels are copied, not decoded.
  if (cairo_surface_t* packed = platform::readPackedCopy(path, data, bytes.size())) return packed;
  return Vonti::Tessary::Framework::decodeJpeg(data, bytes.size());
}

}  // namespace

CSplashScreen::~CSplashScreen() {
  // Nothing of this splash is drawn once it goes.
  if (m_window) m_window->paintWhenRead(nullptr);
  ReleaseThumbnails();
}

// Drops pictures and waiting paths but keeps the layout's rectangles and indexes. Each pointer is
// nulled after its surface is destroyed, so LoadImages and later the destructor can both call this
// without destroying one twice.
void CSplashScreen::ReleaseThumbnails() {
  ForgetBackground();
  m_waitingShots.clear();
  for (cairo_surface_t*& image : m_thumbnails.image) {
    if (image) cairo_surface_destroy(image);
    image = nullptr;
  }
}

bool CSplashScreen::GetString(file_name_id id, std::string& name) {
  switch (id) {
    case kLayoutFile:
      name = "splash.layout";
      return true;
    case kPictureFile:
      name = "splash.png";
      return true;
    // An empty name is a valid answer here: the result is true, unlike for an unknown id.
    case kSubfolder:
      name.clear();
      return true;
  }
  MessageBox::Show(std::string("Unknown file type."));
  return false;
}

// The "order" attribute picks the slot, not the position in the file: a first destination with
// order 2 fills slot 2. When two share an order, the later one wins. Skipped entries count in
// `read` too, so a fifth destination is not looked at even if an earlier one was out of range.
void CSplashScreen::ProcessXML(const TiXmlDocument& document, void* userData) {
  CBrandedWindow::ProcessXML(document, userData);
  const TiXmlElement* root = document.RootElement();
  const TiXmlElement* shots = root ? PlatformChoice(*root, "gloryshots") : nullptr;
  if (!shots) return;
  if (const TiXmlElement* source = shots->FirstChildElement("source")) m_thumbnails.source = RectOf(*source);
  int read = 0;
  for (const TiXmlElement* destination = shots->FirstChildElement("destination");
       destination && read < Thumbnails::kSlots;
       destination = destination->NextSiblingElement("destination"), ++read) {
    const int order = IntAttribute(*destination, "order");
    // An order outside the four slots addresses none.
    if (order < 0 || order >= Thumbnails::kSlots) continue;
    // The cast wraps: an index of -1 becomes 65535, which ChooseGloryShots treats as past the end
    // of any shorter list.
    m_thumbnails.index[order] = static_cast<std::uint16_t>(IntAttribute(*destination, "index"));
    m_thumbnails.destination[order] = RectOf(*destination);
  }
}

std::vector<std::string> CSplashScreen::GloryShotFiles() {
  std::vector<std::string> files;
  std::string html;
  if (!CWelcomeDialog::GetHTMLPath(html)) return files;
  // With an error code, a missing folder gives an empty iteration instead of an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(html + "/images/GloryShots", ec)) {
    if (entry.is_directory(ec)) continue;
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extension == ".JPG") files.push_back(entry.path().string());
  }
  // The listing in name order, the same on every file system.
  std::sort(files.begin(), files.end());
  return files;
}

// Whatever keeps the settings file from being found counts as a first launch: no folder, a folder
// that is no directory, or no default settings name.
bool CSplashScreen::IsFirstLaunch() {
  const std::string folder = ContentsManager::GetInstance().GetDomainFolder(kDomainWorkspace);
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return true;
  std::string settings;
  if (!ContentsManager::GetDefaultFileName(settings, kContentSettings)) return true;
  return !std::filesystem::exists(folder + "/" + settings, ec);
}

std::vector<std::string> CSplashScreen::ChooseGloryShots(const std::vector<std::string>& shots,
                                                         bool firstLaunch,
                                                         const std::uint16_t (&index)[Thumbnails::kSlots],
                                                         const std::function<long()>& random) {
  std::vector<std::string> chosen;
  // With fewer than four shots none is shown, whatever the layout asks for.
  if (shots.size() < Thumbnails::kSlots) return chosen;
  if (firstLaunch) {
    // All or nothing: with six shots and indexes 0, 1, 2, 9 the loop stops at 9 with three chosen,
    // which are thrown away for a random draw. Repeated indexes are accepted and show the same
    // shot twice.
    for (std::uint16_t i : index) {
      if (i >= shots.size()) break;
      chosen.push_back(shots[i]);
    }
    if (chosen.size() == Thumbnails::kSlots) return chosen;
    chosen.clear();
  }
  // At least four shots are left to draw from, so the list still holds one at the fourth draw and
  // `left.size() - 1` cannot wrap.
  std::vector<std::string> left = shots;
  for (int slot = 0; slot < Thumbnails::kSlots; ++slot) {
    // Dividing by 2^31 gives a number from 0 up to but not including 1. With six shots left,
    // 1073741824 gives 0.5 and position 3; the shot is then erased, so the next draw is among
    // five. The min only matters if `random` exceeds its range.
    const double unit = static_cast<double>(random()) / 2147483648.0;
    const std::size_t at = std::min(left.size() - 1, static_cast<std::size_t>(unit * double(left.size())));
    chosen.push_back(left[at]);
    left.erase(left.begin() + std::ptrdiff_t(at));
  }
  return chosen;
}

void CSplashScreen::LoadImages() {
  CBrandedWindow::LoadImages();
  const std::vector<std::string> shots = GloryShotFiles();
  // The seed changes once a second, so starts within the same second draw alike.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  std::rand();
  const std::vector<std::string> chosen = ChooseGloryShots(shots, IsFirstLaunch(), m_thumbnails.index,
                                                           [] { return static_cast<long>(std::rand()); });
  // Must come before the new paths are stored, because it also empties m_waitingShots.
  ReleaseThumbnails();
  if (m_painting == Painting::WhenRead) {
    m_waitingShots = chosen;
    return;
  }
  // ChooseGloryShots returns either nothing or exactly four paths, so `slot` stays inside the
  // image array.
  for (std::size_t slot = 0; slot < chosen.size(); ++slot)
    m_thumbnails.image[slot] = DecodeJpegFile(chosen[slot]);
}

// LoadImages left the slots null when it stored the paths, so nothing is overwritten here.
// Clearing the list makes a further call leave the decoded images alone.
void CSplashScreen::ReadWaitingImages() {
  CBrandedWindow::ReadWaitingImages();
  for (std::size_t slot = 0; slot < m_waitingShots.size() && slot < Thumbnails::kSlots; ++slot)
    m_thumbnails.image[slot] = DecodeJpegFile(m_waitingShots[slot]);
  m_waitingShots.clear();
}

void CSplashScreen::DrawScaledSubimage(cairo_t* context, cairo_surface_t* image,
                                       const Thumbnails::RectF& source, const Thumbnails::RectF& destination,
                                       double windowHeight) {
  if (!image) return;
  const double height = cairo_image_surface_get_height(image);
  double x = 0, y = 0, sx = 1, sy = 1;
  if (!(source == destination) && source.width > 0 && source.height > 0) {
    // The offset moves the source's corner onto the destination's. For a source at x 10, width
    // 100, and a destination at x 50, width 50, the scale is 0.5 and x is 45: the source edge
    // lands at 45 + 5 = 50.
    sx = destination.width / source.width;
    sy = destination.height / source.height;
    x = destination.x - sx * source.x;
    y = destination.y - sy * source.y;
  }
  cairo_save(context);
  // From coordinates with the origin at the bottom left to the window's, origin at the top.
  cairo_rectangle(context, destination.x, windowHeight - (destination.y + destination.height),
                  destination.width, destination.height);
  // Clipped before the translation and scaling, while coordinates are still the window's; the
  // restore at the end lifts the clip for the next slot.
  cairo_clip(context);
  // The image's top edge lies at y + height * sy above the window's bottom. With a window 300
  // high, y 20, an image 200 high and scale 0.5, that is 120, so drawing starts 180 from the top.
  // Translating before scaling keeps these offsets in window units.
  cairo_translate(context, x, windowHeight - (y + height * sy));
  cairo_scale(context, sx, sy);
  cairo_set_source_surface(context, image, 0, 0);
  cairo_paint(context);
  cairo_restore(context);
}

void CSplashScreen::DrawWindowBackground(cairo_t* context) {
  // The branded picture's height serves as the window height for turning the slots' y axis.
  const double height = m_image ? cairo_image_surface_get_height(m_image) : 0;
  for (int slot = 0; slot < Thumbnails::kSlots; ++slot)
    DrawScaledSubimage(context, m_thumbnails.image[slot], m_thumbnails.source, m_thumbnails.destination[slot],
                       height);
  CBrandedWindow::DrawWindowBackground(context);
}

// A failure of either step reaches ShowSplash, which then disposes of the splash.
bool CSplashScreen::DoDialog(bool show) {
  if (!CBrandedWindow::DoDialog(show)) return false;
  return DrawWindow(255);
}

void ShowSplash(CBrandedWindow::Painting painting) {
  if (!gSplash) {
    gSplash = new CSplashScreen();
    // Set ahead of Init because LoadImages branches on this mode. A later ShowSplash ignores its
    // argument while the splash exists.
    gSplash->SetPainting(painting);
    gSplash->Init();
  }
  if (!gSplash->DoDialog(true)) DisposeSplash();
}

// Does nothing when no splash exists; nulling the pointer lets ShowSplash build a new one.
void DisposeSplash() {
  delete gSplash;
  gSplash = nullptr;
}

// Without a splash the messages are dropped, not kept for a later one.
void set_splash_screen_info(const std::wstring& major, const std::wstring& minor) {
  if (gSplash) gSplash->SetInfo(major, minor);
}

CSplashScreen* current_splash_screen() { return gSplash; }
