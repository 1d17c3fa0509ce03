#include "colour/TessaryCMM.h"

#include "colour/KodakCML.h"

void CTessaryCMM::RegisterCML(ITessaryCML* engine) {
  if (!engine) return;
  engines_.push_back(engine);
  current_ = engine;
}

ITessaryCML* CTessaryCMM::GetCMMById(int32_t id) const {
  for (ITessaryCML* e : engines_)
    if (e->GetID() == id) return e;
  return nullptr;
}

void CTessaryCMM::Initialize() {
  for (ITessaryCML* e : engines_) e->Initialize();
}

void CTessaryCMM::MatchPixelsPreview(void const* src, void* dst, int32_t n) {
  if (current_) current_->MatchPixelsPreview(src, dst, n);
}

int32_t CTessaryCMM::OutputPreview(CMBitMap const& bitmap, uint32_t* dst, CMRect const& rect) {
  return current_ ? current_->OutputPreview(bitmap, dst, rect) : kCMNoEngine;
}

bool CTessaryCMM::CreateProfileGroups() { return current_ ? current_->CreateProfileGroups() : true; }

void CTessaryCMM::FreeAllProfiles() {
  if (current_) current_->FreeAllProfiles();
}

CTessaryCMM& GetTessaryCMM() {
  static CKodakCML engine;
  static CTessaryCMM cmm;
  static bool const registered = (cmm.RegisterCML(&engine), true);
  (void)registered;
  return cmm;
}
