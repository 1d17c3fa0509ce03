/*
 * Lets a framework control share a value with a legacy update category. The value lives in one
 * typed data source, made on first need and swapped when a setter brings another type. The proxy
 * listens to that source itself, so a change can run the named procedure, but only once
 * listenToDataSource has turned this on; clicks run it regardless. link_palette_proxy sets the
 * order: name and type, then category, then listener.
 */
#include "palettes/PaletteObjectProxy.h"

#include <algorithm>
#include <cstring>

#include "framework/FrameworkObject.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"

namespace Vonti::Tessary::Framework {
namespace {

constexpr short kNoCategory = -1;

// Null for a null source as well as for one of another type. The getters rest on this: a source
// holding short 5 makes GetFixed return 0, not 5.
template <class T>
DataSource<T>* as(IDataSource* source) {
  return dynamic_cast<DataSource<T>*>(source);
}

}  // namespace

PaletteObjectProxy::PaletteObjectProxy(const std::string& name, const ProxyType& type_) : type(type_) {
  setFunction(name);
}

PaletteObjectProxy::~PaletteObjectProxy() {
  if (category != kNoCategory) palettes::update_table_manager(false, category, this);
  if (valueSource) {
    valueSource->unregisterForChangeNotifications(this);
    delete valueSource;  // its listeners are let go, told nothing
  }
}

void PaletteObjectProxy::setFunction(const std::string& name) {
  // Byte 0 holds the length, so a 300-byte name keeps 255 bytes and just fills the array. A
  // shorter new name leaves old bytes behind it, which the length excludes.
  const std::size_t n = std::min<std::size_t>(name.size(), 255);
  function[0] = static_cast<unsigned char>(n);
  std::memcpy(function + 1, name.data(), n);
}

short PaletteObjectProxy::getModifiers() {
  platform::Backend* backend = ::window_object_hooks().backend;
  return backend ? short(backend->modifierState()) : short(0);
}

void PaletteObjectProxy::registerFrameworkObject(short number) {
  category = number;
  palettes::update_table_manager(true, number, this);
}

IDataSource* PaletteObjectProxy::listenToDataSource(IDataListener* object) {
  // The type matters only while there is no source; a value set earlier stays, whatever its type.
  if (!valueSource) switch (type) {
      case ProxyType::kFixed:
        set<long>(0);
        break;
      case ProxyType::kShort:
        set<short>(0);
        break;
      case ProxyType::kBool:
        set<bool>(false);
        break;
      case ProxyType::kString:
        set<TKVStringUTF8>(TKVStringUTF8());
        break;
      case ProxyType::kNone:
        break;
    }
  if (!valueSource) return nullptr;  // no type, no value to listen to
  listener = object;
  if (object) valueSource->registerForChangeNotifications(object, true);
  // Turned on last, so that on the first call neither making the empty value nor registering the
  // listener runs the procedure.
  listening = true;
  return valueSource;
}

template <class T>
void PaletteObjectProxy::set(const T& value) {
  if (auto* source = as<T>(valueSource)) {
    source->setValue(value);
    return;
  }
  // A value of another kind replaces the source. The framework object that listened to the old
  // one follows to the new one, so that it never keeps a source that is gone.
  IDataSource* old = valueSource;
  auto* made = new DataSource<T>(value);
  // The new source is in place before anyone is told, so a procedure run by the registration below
  // already reads the new value.
  valueSource = made;
  if (old) {
    old->unregisterForChangeNotifications(this);
    delete old;
  }
  made->registerForChangeNotifications(this, true);
  if (listener && listening) made->registerForChangeNotifications(listener, true);
}

bool PaletteObjectProxy::HasFixed() const { return as<long>(valueSource) != nullptr; }
bool PaletteObjectProxy::HasShort() const { return as<short>(valueSource) != nullptr; }
bool PaletteObjectProxy::HasBool() const { return as<bool>(valueSource) != nullptr; }
bool PaletteObjectProxy::HasString() const { return as<TKVStringUTF8>(valueSource) != nullptr; }

long PaletteObjectProxy::GetFixed() const {
  auto* s = as<long>(valueSource);
  return s ? s->getValue() : 0;
}
short PaletteObjectProxy::GetShort() const {
  auto* s = as<short>(valueSource);
  return s ? s->getValue() : short(0);
}
bool PaletteObjectProxy::GetBool() const {
  auto* s = as<bool>(valueSource);
  return s && s->getValue();
}
// With no string value the buffer is left untouched, so the caller clears it first, as
// onDoubleClick does.
void PaletteObjectProxy::GetString(unsigned char* buffer) const {
  auto* s = as<TKVStringUTF8>(valueSource);
  if (!s || !buffer) return;
  if (!s->getValue().ToPPtr(buffer)) buffer[0] = 0;
}

// The setters ignore the redraw flag, as a proxy is never drawn.
void PaletteObjectProxy::SetBool(bool value, bool) { set<bool>(value); }
void PaletteObjectProxy::SetShort(short value, bool) { set<short>(value); }
void PaletteObjectProxy::SetFixed(long value, bool) { set<long>(value); }
void PaletteObjectProxy::SetString(const unsigned char* text, bool) {
  set<TKVStringUTF8>(text ? TKVStringUTF8(text) : TKVStringUTF8());
}

void PaletteObjectProxy::runProcedure() {
  if (auto run = ::window_object_hooks().run_procedure) run(function, this, 0, getModifiers());
}

void PaletteObjectProxy::onSourceChanged(const IDataSource*) {
  if (listening) runProcedure();
}

void PaletteObjectProxy::onClick(const Object*) { runProcedure(); }

void PaletteObjectProxy::onDoubleClick(const Object*) {
  const ::WindowObjectHooks& host = ::window_object_hooks();
  if (HasShort()) {
    if (host.tool_double_click) host.tool_double_click(GetShort());
  } else if (HasString()) {
    unsigned char name[256] = {};
    GetString(name);
    if (host.tool_double_click_name) host.tool_double_click_name(name);
  }
}

}  // namespace Vonti::Tessary::Framework

namespace palettes {

using Vonti::Tessary::Framework::PaletteObjectProxy;

PaletteObjectProxy* link_palette_proxy(Vonti::Tessary::Framework::Object& owner, PaletteObjectProxy* existing,
                                       const std::string& function, short category,
                                       Vonti::Tessary::Framework::PaletteProxyType type) {
  PaletteObjectProxy* proxy = existing;
  if (proxy) {
    proxy->setFunction(function);
    proxy->setType(type);
  } else {
    proxy = new PaletteObjectProxy(function, type);
  }
  // With category -1 the proxy joins nothing and gets no listener here; a new one then runs its
  // procedure on clicks alone.
  if (category != -1) {
    // Joining comes first, so a value set meanwhile is kept and not replaced by the type's empty
    // one.
    proxy->registerFrameworkObject(category);
    proxy->listenToDataSource(&owner);
  }
  return proxy;
}

void dispose_palette_proxy(PaletteObjectProxy* proxy) { delete proxy; }

}  // namespace palettes
