// A frameless, see-through window that shows one picture with up to four lines of text over it
// (the splash screen, the welcome window). Where the text goes, its face, size and colour come from
// a small XML layout beside the picture in a folder of the program's localized resources.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace platform {
class Window;
}

struct TextItem {
  // Window coordinates, origin at the top left.
  struct {
    std::int16_t top, left, bottom, right;
  } rect{0, 0, 0, 0};
  float size = 14.0f;
  std::uint32_t color = 0;  // alpha << 24 | red << 16 | green << 8 | blue
  std::wstring text;        // not drawn when empty
  std::string face;         // font family name
};

class CBrandedWindow {
 public:
  // The file names a derived window supplies through GetString.
  enum file_name_id { kLayoutFile = 0, kPictureFile = 1, kSubfolder = 2 };
  // The order of m_textItems.
  enum { kMajorMessage = 0, kMinorMessage = 1, kVersion = 2, kCopyright = 3, kTextItemCount = 4 };
  // When the pictures are read and the window drawn: at once, or once someone reads the window's
  // pixels (on a screen nobody looks at, a window that goes unseen costs neither).
  enum class Painting { AtOnce, WhenRead };

  CBrandedWindow();
  virtual ~CBrandedWindow();
  CBrandedWindow(const CBrandedWindow&) = delete;
  CBrandedWindow& operator=(const CBrandedWindow&) = delete;

  // Reads the layout and the pictures (or, painting WhenRead, only the picture's size) and sets the
  // version text.
  virtual void Init();
  void SetPainting(Painting painting) { m_painting = painting; }
  // The base makes the window (centred, the picture's size) and shows it when asked; false when
  // there is no picture or no screen.
  virtual bool DoDialog(bool show) = 0;
  // A non-empty text replaces the major or minor message; then the window is drawn again.
  virtual void SetInfo(const std::wstring& major, const std::wstring& minor);
  virtual bool DrawWindow(unsigned char alpha);
  // The folder the window's files lie in; false when it is missing.
  virtual bool GetFSRef(std::string& folder);
  virtual void LoadImages();
  virtual void DisposeImages();
  virtual bool LoadLayout(file_name_id id, TextItem* items);
  virtual void LoadXmlNode(TextItem* item, const TiXmlElement& node);
  virtual void DisplayText(cairo_t* context, TextItem* items, int count);
  // The layout file, picture file or subfolder name; false for an unknown id.
  virtual bool GetString(file_name_id id, std::string& name) = 0;
  virtual void ProcessXML(const TiXmlDocument& document, void* userData);
  virtual void DrawWindowBackground(cairo_t* context);

  static void BuildVersionString(std::wstring& out);

  const TextItem& textItem(int index) const { return m_textItems[index]; }
  platform::Window* window() const { return m_window; }
  cairo_surface_t* image() const { return m_image; }
  // The picture's size, also while its pixels wait to be read; 0 without a picture.
  int pictureWidth() const { return m_pictureWidth; }
  int pictureHeight() const { return m_pictureHeight; }

  // The first element called `name` under the root, or the next one of that name when the first
  // is not meant for this platform; null when there is none.
  static const TiXmlElement* PlatformChoice(const TiXmlElement& root, const char* name);

 protected:
  // The folder of the window's files with its subfolder, when it names one; false when missing.
  bool ResolveFolder(std::string& folder);

  // The background is drawn again with the images it is made of: the one kept is dropped.
  void ForgetBackground();
  // Painting WhenRead: reads the pictures LoadImages left for the first drawing.
  virtual void ReadWaitingImages();

  TextItem m_textItems[kTextItemCount];
  platform::Window* m_window = nullptr;
  cairo_surface_t* m_image = nullptr;
  Painting m_painting = Painting::AtOnce;

 private:
  // What DrawWindowBackground drew, over a cleared window, under the lines SetInfo writes (the
  // major and minor message), kept from the last whole drawing with the box it was taken from:
  // each new message then copies it back instead of compositing every image again, and no copy
  // of the whole background is kept.
  struct Underlay {
    cairo_surface_t* pixels = nullptr;        // none where the box lies beyond the picture
    int x = 0, y = 0, width = 0, height = 0;  // the box
    int pixelsX = 0, pixelsY = 0;             // where the pixels lie in the window
  };
  Underlay m_under[kMinorMessage + 1];
  // The window holds the kept background and every line as DrawWindow draws them, at full alpha.
  bool m_shownWhole = false;
  // The picture's file and size; its pixels wait for the first drawing while m_imagesWait.
  std::string m_picturePath;
  int m_pictureWidth = 0, m_pictureHeight = 0;
  bool m_imagesWait = false;

  // Draws the whole window now.
  void PaintWindow(unsigned char alpha);

  // Keeps the background under the message lines, from the window's surface as drawn so far.
  void KeepUnderlays();
  // Draws again, over the kept background, the boxes of the lines marked.
  void DrawItems(const bool (&changed)[kTextItemCount]);
};

// A new image of the same size holding `image` drawn at `alpha` over a cleared buffer; null when
// `image` is null or no memory can be had. The caller destroys it.
cairo_surface_t* CreateWithPremultipliedAlpha(cairo_surface_t* image, float alpha);
// A zero-filled ARGB32 buffer of width x height (returned through `buffer`, freed by the caller
// with std::free) and a drawing context over it (destroyed by the caller); null on failure.
cairo_t* CreateBitmapContext(long width, long height, unsigned char** buffer);
