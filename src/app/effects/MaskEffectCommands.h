#pragma once
// Effects ▸ Focus ▸ Motion Blur and Super Soften, Select ▸ Feather and Auto Select, and the mask
// list's New From (Auto Mask), Invert, Feather and Clear.

#include "app/commands/CommandsTypes.h"

void CMDMotionBlur(const CMDParams& params);
void CMDSuperSoften(const CMDParams& params);
void CMDFeatherSelect(const CMDParams& params);
void CMDAutoSelect(const CMDParams& params);
void CMDAutoMask(const CMDParams& params);
void CMDInvertMask(const CMDParams& params);
void CMDFeatherMask(const CMDParams& params);
void CMDClearMask(const CMDParams& params);
