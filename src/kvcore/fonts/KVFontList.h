#pragma once
// The single list of installed faces, ordered by family name and built on first use by the
// platform back end, with lookups by name, type and style and by family number.

#include <cstdint>

#include "kvcore/fonts/KVFont.h"
#include "kvcore/arrays/KVPtrArray.h"

class IKVFontList : public IKVUnknown {
 public:
  virtual long GetFontCount() = 0;
  virtual KVResult GetFont(unsigned long index, IKVFont** out) = 0;
  virtual KVResult GetDefaultFont(IKVFont** out) = 0;
  virtual long GetSystemFont(IKVFont** out) = 0;
  virtual long FindFont(TKVString const& name, IKVFont** out) = 0;
  virtual long FindFont(TKVString const& name, KVFontType type, unsigned long style, unsigned long key,
                        IKVFont** out, long start) = 0;
  virtual long FindFontByNum(short num, IKVFont** out) = 0;
};

class TFontList : public TKVCountedObject, public IKVFontList {
 public:
  TFontList() = default;

  // The process-wide list, built on the first call and kept for good.
  static TFontList* GetFontList();
  // Whether that list is built (asking for it no longer lists the installed fonts).
  static bool FontListBuilt() { return sFontList != nullptr; }
  // Asks the back end what is installed, then builds a new list as the process-wide one.
  static void BuildFontList(bool unused);
  static void InitPlatformFonts();
  static bool ATMInstalled() { return sATMInstalled; }
  static bool TrueTypeInstalled() { return sTrueTypeInstalled; }
  // Whether a candidate replaces an existing face with the same family and style names.
  static bool EvaluateFonts(TKVFont const* candidate, TKVFont const* existing);

  KVResult QueryInterface(KVGUID const& id, void** out) override {
    return TKVCountedObject::QueryInterface(id, out);
  }
  std::int32_t AddRef() override { return TKVCountedObject::AddRef(); }
  std::int32_t Release() override { return TKVCountedObject::Release(); }

  // Fills the list from the back end and chooses the default font.
  void LoadFonts();

  // True when f was added as a new face; a duplicate of a listed face may update that face
  // instead (the list never keeps f then).
  bool InsertFontOrdered(TKVFont* f);

  // Index + 1 of the first match from start (-1: from 0); -1 and the default font when none.
  long FindFont(TKVString const& name, KVFontType type, unsigned long style, long key, TKVFont*& out,
                long start);
  long FindFont(TKVString const& name, TKVFont*& out);
  // The 0-based index of the first face of the family; 0 and the default font when none.
  long FindFontNum(short num, TKVFont*& out);

  long CountFonts() const { return long(fFonts.GetElemCount()); }
  TKVFont* At(long i) const;
  TKVFont* DefaultFont() const { return fDefaultFont; }
  void SetDefaultFont(TKVFont* font) { fDefaultFont = font; }

  short CountPostScript() const { return fPostScriptCount; }
  short CountTrueType() const { return fTrueTypeCount; }
  short CountAll() const { return fAllCount; }

  long GetFontCount() override { return CountFonts(); }
  KVResult GetFont(unsigned long index, IKVFont** out) override;
  KVResult GetDefaultFont(IKVFont** out) override;
  long GetSystemFont(IKVFont** out) override;
  long FindFont(TKVString const& name, IKVFont** out) override;
  long FindFont(TKVString const& name, KVFontType type, unsigned long style, unsigned long key, IKVFont** out,
                long start) override;
  long FindFontByNum(short num, IKVFont** out) override;

 protected:
  ~TFontList() override = default;

 private:
  void CountIn(KVFontType type, int delta);

  short fPostScriptCount = 0;
  short fTrueTypeCount = 0;
  short fAllCount = 0;
  TKVCountedPtrArray<TKVFont> fFonts;
  TKVCountedPtr<TKVFont> fDefaultFont;

  static TFontList* sFontList;
  static bool sATMInstalled;
  static bool sTrueTypeInstalled;
};
