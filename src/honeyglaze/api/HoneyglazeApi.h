/* The web-window bundle's entries as the program binds them by name, and the table of window
   services the program hands the bundle: the bundle draws pages into windows the program owns and
   holds no screen of its own. Plain C so that either side may be built alone. */
#ifndef HONEYGLAZE_API_H
#define HONEYGLAZE_API_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Top, left, bottom, right; screen pixels for windows, content pixels for views. */
typedef struct HgRect {
  int16_t top, left, bottom, right;
} HgRect;

/* A window's content pixels: premultiplied ARGB, 32 bits each, rows `stride` bytes apart. */
typedef struct HgPixels {
  unsigned char* data;
  int width, height, stride;
} HgPixels;

typedef void* HgWindow;
typedef void* HgView;
typedef void (*HgURLCallback)(const char* url);
typedef void (*HgReachabilityCallback)(bool reachable, void* info);
/* A release of the pointer at a point of the window's content. */
typedef void (*HgClickProc)(void* context, int x, int y);

typedef struct HgWindowServices {
  /* A hidden, frameless window whose content takes `bounds`; null when none can be made. */
  HgWindow (*create_window)(HgRect bounds, bool border);
  void (*dispose_window)(HgWindow window);
  bool (*lock_pixels)(HgWindow window, HgPixels* pixels);
  /* Ends a lock: what was drawn shows. */
  void (*unlock_pixels)(HgWindow window);
  /* One handler a window; null removes it. */
  void (*set_click_handler)(HgWindow window, HgClickProc proc, void* context);
} HgWindowServices;

/* The result of OpenWebWindow when the bundle has no window services. */
enum { kHgNoBundle = -10960 };

#define HG_EXPORT __attribute__((visibility("default")))

HG_EXPORT extern const char TessaryScheme[];

HG_EXPORT bool __Initialize(void);
HG_EXPORT void SetWindowServices(const HgWindowServices* services);
HG_EXPORT int32_t OpenWebWindow(HgWindow* window, HgView* view, const char* url, HgRect bounds,
                                bool scrolling, bool border);
HG_EXPORT HgView GetWebView(HgWindow window);
HG_EXPORT void DestroyWebWindow(HgWindow window);
HG_EXPORT void SetWebWindowBounds(HgWindow window, const HgRect* r);
HG_EXPORT void NavigateWebWindow(HgWindow window, const char* url, bool scrolling);
HG_EXPORT void RefreshWebWindow(HgWindow window);
HG_EXPORT void AddOptionToSelect(HgWindow window, const char* selectId, const char* text);
HG_EXPORT void SetCheckboxValue(HgWindow window, const char* elementId, bool checked);
HG_EXPORT void SetFrameLoadCallback(HgWindow window, HgURLCallback callback);
HG_EXPORT bool UnsolicitedConnectionAllowed(const char* host, HgReachabilityCallback callback,
                                            bool* asynchronous, void* info);
HG_EXPORT void RunJavaScript(const char* script, HgWindow window);
HG_EXPORT void SetupTessaryURLCallback(HgURLCallback callback);

#ifdef __cplusplus
}
#endif

#endif
