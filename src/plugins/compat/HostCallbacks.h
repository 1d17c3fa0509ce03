// The procedures the filter-module host hands its modules: cancel test, progress, the host
// procedure, events, pixel display, colour services, disk space, the buffer and handle suites,
// and how much memory modules may use. The advance-state procedures live in AdvanceState.h.
#pragma once

#include <cstdint>

#include "plugins/compat/sdk/PIGeneral.h"

struct sPluginInfo;

// The title of the progress window: entry progress_kind of string list 1.
constexpr int16_t kProgressAcquire = 59, kProgressExport = 60, kProgressFilter = 61;
int16_t& progress_kind();

psapi::Boolean my_TestAbortProc();
// Makes `info` the progress window's owner when none owns it; the progress procedure.
psapi::ProgressProc NewProgressProc(sPluginInfo* info);
void my_RealProgressProc(int32_t done, int32_t total);
// The 16-bit fraction reported for done of total.
uint16_t progress_fraction(int32_t done, int32_t total);
void ProgressMeterCleanup(sPluginInfo* info);
void ReleaseOwnershipOfProgressMeter(sPluginInfo* info);

void my_HostProc(int16_t selector, intptr_t* data);
void my_ProcessEventProc(psapi::EventRecord* event);
psapi::OSErr my_DisplayPixelsProc(const psapi::PSPixelMap* map, const psapi::VRect* source, int32_t dstRow,
                                  int32_t dstCol, void* platformContext);
psapi::OSErr my_ColorServicesProc(psapi::ColorServicesInfo* info);
int32_t my_SpaceProc();

// The suites, filled anew for every run (the buffer range reset with them).
psapi::BufferProcs* prepare_buffer_procs();
psapi::HandleProcs* prepare_handle_procs();
psapi::OSErr my_AllocateBufferProc(int32_t size, psapi::BufferID* buffer);
char* my_LockBufferProc(psapi::BufferID buffer, psapi::Boolean moveHigh);
void my_UnlockBufferProc(psapi::BufferID buffer);
void my_FreeBufferProc(psapi::BufferID buffer);
int32_t my_BufferSpaceProc();
psapi::Handle my_NewPIHandleProc(int32_t size);
void my_DisposePIHandleProc(psapi::Handle h);
int32_t my_GetPIHandleSizeProc(psapi::Handle h);
psapi::OSErr my_SetPIHandleSizeProc(psapi::Handle h, int32_t size);
char* my_LockPIHandleProc(psapi::Handle h, psapi::Boolean moveHigh);
void my_UnlockPIHandleProc(psapi::Handle h);
void my_RecoverSpaceProc(int32_t size);

int32_t GetAmountOfMemoryAvailableForPluginToUse();
void FreeMemoryForPluginToUse(unsigned long size);

// The colour services' conversions of components (0..255) to a colour and back.
psapi::RGBColor Convert_colorComponents_To_RGBColor(const psapi::ColorServicesInfo* info);
void Convert_RGBColor_To_colorComponents(const psapi::RGBColor& rgb, int16_t* c);
