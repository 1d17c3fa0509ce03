// Small helpers of the older dialog code over the platform's dialogs: making
// a dialog from its template, asking an item's kind and place, waiting for an
// event in a modal loop, and removing a resource.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dialogs/Dialog.h"
#include "base/ResourceStore.h"

// Dialog `id` from its template, as the template says to show it, with item 1
// as its default; null when the template is missing or damaged.
std::unique_ptr<platform::Dialog> GetCarbonDialog(platform::DialogHost& host, short id);

// The kind and rectangle (content coordinates) of an item.
void EmbeddedGetDialogItem(const platform::Dialog& dialog, int item, platform::DialogItemType* type,
                           platform::Rect* rect);

// Waits up to `sleepTicks` for an event of `mask`. Pointer moves are not
// events to a modal loop: they come back as null events. True when `event` is
// anything but a null event.
bool GetModalEvent(platform::Backend& backend, platform::EventMask mask, platform::Event* event,
                   std::uint64_t sleepTicks);

// Removes the resource from its file; the caller still holds the data.
short DestroyResourceAndHandle(platform::ResourceStore& store, const platform::ResourceHandle& resource);
