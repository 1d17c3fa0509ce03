#pragma once
// One installed face: its names, family number, outline type, the service that renders it,
// style bits, size and weight. A font hands the outline of one character to five client
// call-backs, reports its metrics and looks up pair kerning; the work is done by the
// platform back end (KVFontBackend.h).

#include <cstdint>

#include "kvcore/KVCounted.h"
#include "kvcore/strings/KVString.h"

// Outline points are in points at the font's size, with y growing upwards.
struct TOutlinePoint {
  float x = 0;
  float y = 0;
};

struct TKVCharacterMetrics {
  float fLeftSideBearing = 0;
  TOutlinePoint advance;
};

// In points at the font's size, truncated to whole points; descent is positive.
struct KVFontInfo {
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  std::int32_t widMax = 0;
  std::int32_t leading = 0;
};

// The outline format of a face; as a search key kKVFontTypeUnknown means any type.
enum KVFontType : std::uint8_t {
  kKVFontTypeTrueType = 0,    // quadratic outlines
  kKVFontTypePostScript = 1,  // cubic outlines (CFF, Type 1)
  kKVFontTypeUnknown = 255,
};

// The platform service that serves a face.
enum KVFontImp : std::uint8_t {
  kKVFontImpNone = 0,
  kKVFontImpFreeType = 2,
  kKVFontImpFontResource = 3,  // kept for files that name it; nothing here serves it
  kKVFontImpATM = 50,          // kept for files that name it; nothing here serves it
};

// Style bits.
enum : std::uint32_t {
  kKVStyleBold = 0x1,
  kKVStyleItalic = 0x2,
  kKVStyleUnderline = 0x4,
  kKVStyleShadow = 0x8,
  kKVStyleOutline = 0x10,
  kKVStyleCondensed = 0x20,
  kKVStyleExtended = 0x40,
  kKVStyleExtraLight = 0x100,
  kKVStyleLight = 0x200,
  kKVStyleMedium = 0x400,
  kKVStyleSemiBold = 0x800,
  kKVStyleExtraBold = 0x1000,
  kKVStyleHeavy = 0x2000,
  kKVStyleThin = 0x4000,
  kKVStyleNameMadeUp = 0x20000000,  // the style name came from the bits, not from the font
  kKVStyleOtherPlain = 0x40000000,  // a plain face other than its family's regular face
  kKVStyleNone = 0x80000000,        // no style set; as a search key, any style
};

// The outline call-backs; each returns 0 to go on, anything else stops the outline.
using KVBeginPathProc = long (*)(TOutlinePoint const& p, bool cubic, void* context);
using KVLineToProc = long (*)(TOutlinePoint const& p, void* context);
using KVCurveToProc = long (*)(TOutlinePoint const& control, TOutlinePoint const& p, void* context);
using KVBezierToProc = long (*)(TOutlinePoint const& c1, TOutlinePoint const& c2, TOutlinePoint const& p,
                                void* context);
using KVEndPathProc = long (*)(void* context);

struct KVOutlineCallbacks {
  KVBeginPathProc begin = nullptr;
  KVLineToProc line = nullptr;
  KVCurveToProc curve = nullptr;
  KVBezierToProc bezier = nullptr;
  KVEndPathProc end = nullptr;
};

class IKVFont : public IKVUnknown {
 public:
  virtual KVResult GetName(TKVString& out) = 0;
  virtual KVResult GetDisplayName(TKVString& out) = 0;
  virtual KVResult GetStyleName(TKVString& out) = 0;
  virtual KVResult GetPostscriptName(TKVString& out) = 0;
  virtual short GetFontNum() = 0;
  virtual KVFontType GetFontType() = 0;
  virtual KVFontImp GetFontImp() = 0;
  virtual std::uint32_t GetFontStyle() = 0;
  virtual float GetSize() = 0;
  virtual std::uint32_t GetWeight() = 0;
  virtual KVResult GetFontInfo(KVFontInfo& info) = 0;
  virtual void SetName(TKVString const& name) = 0;
  virtual void SetDisplayName(TKVString const& name) = 0;
  virtual void SetStyleName(TKVString const& name) = 0;
  virtual void SetPostscriptName(TKVString const& name) = 0;
  virtual void SetFontNum(short num) = 0;
  virtual void SetFontType(KVFontType type) = 0;
  virtual void SetFontImp(KVFontImp imp) = 0;
  virtual void SetFontStyle(std::uint32_t style) = 0;
  virtual void SetSize(float size) = 0;
  virtual void SetWeight(std::uint32_t weight) = 0;
  virtual KVResult Clone(IKVFont** out) = 0;
  virtual KVResult CopyData(IKVFont* dst) = 0;
  virtual long BuildOutline(KVBeginPathProc begin, KVLineToProc line, KVCurveToProc curve,
                            KVBezierToProc bezier, KVEndPathProc end, unsigned short charCode,
                            TKVCharacterMetrics& metrics, void* context) = 0;
};

class TKVFont;

// A font's pair kerning, made on its first lookup.
class TKVKerning {
 public:
  explicit TKVKerning(TKVFont* font);
  virtual ~TKVKerning() = default;
  TKVKerning(TKVKerning const&) = delete;
  TKVKerning& operator=(TKVKerning const&) = delete;

  // The kerning of the pair in ems, the adjustment included.
  virtual float FindKerning(unsigned short left, unsigned short right) = 0;

 protected:
  bool fLoaded = false;
  TKVFont* fFont;  // not owned
  float fAdjustment;
};

class TKVFont : public TKVCountedObject, public IKVFont {
 public:
  TKVFont() = default;
  // Copies as operator= does.
  TKVFont(TKVFont const& other);
  // Copies the family number, implementation, type, size, style, weight, match key, names and
  // the face's file; the style name, PostScript name, kerning adjustment, reserved fields and
  // call-backs stay. The kerning table is dropped and made again on demand.
  TKVFont& operator=(TKVFont const& other);

  // Releases what out holds and stores a new font there (the caller's first reference).
  static KVResult Create(TKVFont** out);

  KVResult QueryInterface(KVGUID const& id, void** out) override {
    return TKVCountedObject::QueryInterface(id, out);
  }
  std::int32_t AddRef() override { return TKVCountedObject::AddRef(); }
  std::int32_t Release() override { return TKVCountedObject::Release(); }

  KVResult GetName(TKVString& out) override;
  KVResult GetDisplayName(TKVString& out) override;
  KVResult GetStyleName(TKVString& out) override;
  KVResult GetPostscriptName(TKVString& out) override;
  short GetFontNum() override { return fFontNum; }
  KVFontType GetFontType() override { return fType; }
  KVFontImp GetFontImp() override { return fImp; }
  std::uint32_t GetFontStyle() override { return fStyle; }
  std::uint32_t GetStyle() const { return fStyle; }
  float GetSize() override { return fSize; }
  std::uint32_t GetWeight() override { return fWeight; }
  KVResult GetFontInfo(KVFontInfo& info) override;
  void SetName(TKVString const& name) override { fName = name; }
  void SetDisplayName(TKVString const& name) override { fDisplayName = name; }
  void SetStyleName(TKVString const& name) override { fStyleName = name; }
  void SetPostscriptName(TKVString const& name) override { fPostscriptName = name; }
  void SetFontNum(short num) override { fFontNum = num; }
  void SetFontType(KVFontType type) override { fType = type; }
  void SetFontImp(KVFontImp imp) override { fImp = imp; }
  void SetFontStyle(std::uint32_t style) override { fStyle = style; }
  void SetSize(float size) override { fSize = size; }
  void SetWeight(std::uint32_t weight) override { fWeight = weight; }
  KVResult Clone(IKVFont** out) override;
  KVResult CopyData(IKVFont* dst) override;
  // Stores the call-backs, builds, then clears all five again.
  long BuildOutline(KVBeginPathProc begin, KVLineToProc line, KVCurveToProc curve, KVBezierToProc bezier,
                    KVEndPathProc end, unsigned short charCode, TKVCharacterMetrics& metrics,
                    void* context) override;

  // Builds with the call-backs stored by SetCallBacks.
  long BuildOutline(unsigned short charCode, TKVCharacterMetrics& metrics, void* context);
  void SetCallBacks(KVBeginPathProc begin, KVLineToProc line, KVCurveToProc curve, KVBezierToProc bezier,
                    KVEndPathProc end);
  KVOutlineCallbacks const& GetCallBacks() const { return fCallbacks; }

  // The pair's kerning in points at the font's size; 0 when no kerning table can be made.
  float FindKerning(unsigned short left, unsigned short right);

  // Only when the style name is empty: the words of the style bits, or "Regular"; then marks
  // the name as made up.
  void FillinStyleNameFromStyle();

  // The name of the face the system uses for its interface text; found once, kept for good.
  static TKVString const& GetSystemFontName();

  TKVString const& Name() const { return fName; }
  TKVString const& DisplayName() const { return fDisplayName; }
  TKVString const& StyleName() const { return fStyleName; }
  TKVString const& PostscriptName() const { return fPostscriptName; }
  short FontNum() const { return fFontNum; }
  KVFontType FontType() const { return fType; }
  KVFontImp FontImp() const { return fImp; }
  float Size() const { return fSize; }
  std::uint32_t Weight() const { return fWeight; }

  std::uint32_t GetMatchKey() const { return fMatchKey; }
  void SetMatchKey(std::uint32_t key) { fMatchKey = key; }
  float GetKerningAdjustment() const { return fKerningAdjustment; }
  void SetKerningAdjustment(float adjustment) { fKerningAdjustment = adjustment; }

  // Where the back end finds the face: a font file and the face's index inside it.
  TKVString const& FaceFile() const { return fFaceFile; }
  long FaceIndex() const { return fFaceIndex; }
  void SetFaceFile(TKVString const& path, long index) {
    fFaceFile = path;
    fFaceIndex = index;
  }

  // A duplicate face replaces this one's data (all but the family and style names).
  void TakeFaceData(TKVFont const& other);

 protected:
  ~TKVFont() override;

 private:
  TKVDynamicString fName;
  TKVDynamicString fDisplayName;
  TKVDynamicString fStyleName;
  TKVDynamicString fPostscriptName;
  short fFontNum = 0;
  KVFontType fType = kKVFontTypeUnknown;
  KVFontImp fImp = kKVFontImpNone;
  std::uint32_t fStyle = kKVStyleNone;
  float fSize = 72;
  std::uint32_t fWeight = 400;
  std::uint32_t fMatchKey = 0;
  float fKerningAdjustment = 0;
  std::uint8_t fReservedByte = 0;
  std::uint32_t fReservedWord = 0;
  TKVDynamicString fFaceFile;
  long fFaceIndex = 0;
  TKVKerning* fKerning = nullptr;  // owned
  KVOutlineCallbacks fCallbacks;

  static TKVString255* sSystemFontName;
};
