// The palette object proxy: how a framework control takes part in a legacy update category. It is
// a palette object that is never drawn nor placed in a palette; it joins the category, keeps the
// category's value in an anonymous data source that the framework control listens to, and runs
// the control's named procedure as a legacy control would, when the value changes or on a click.
#pragma once

#include <string>

#include "framework/DataSource.h"
#include "framework/Events.h"
#include "framework/PaletteProxy.h"
#include "palettes/PaletteObj.h"

namespace Vonti::Tessary::Framework {

class PaletteObjectProxy : public palettes::palette_obj, public IDataListener, public EventResponder {
 public:
  using ProxyType = PaletteProxyType;

  PaletteObjectProxy(const std::string& function, const ProxyType& type);
  // Leaves its category, then deletes its value source.
  ~PaletteObjectProxy() override;

  // The procedure's name, cut to 255 characters.
  void setFunction(const std::string& name);
  void setType(const ProxyType& type) { this->type = type; }
  // The keyboard modifiers held now.
  static short getModifiers();

  IDataSource* getDataSource() const override { return valueSource; }
  // Joins the update category.
  void registerFrameworkObject(short category);
  // Registers `listener` with the value source (made now with the type's empty value when there
  // is none yet), telling it at once; from then on a change runs the procedure.
  IDataSource* listenToDataSource(IDataListener* listener);

  bool HasFixed() const override;
  bool HasShort() const override;
  bool HasBool() const override;
  bool HasString() const override;
  long GetFixed() const override;
  short GetShort() const override;
  bool GetBool() const override;
  void GetString(unsigned char* buffer) const override;
  void SetBool(bool value, bool redraw) override;
  void SetShort(short value, bool redraw) override;
  void SetFixed(long value, bool redraw) override;
  void SetString(const unsigned char* text, bool redraw) override;

  void onSourceChanged(const IDataSource* source) override;
  void onClick(const Object* object) override;
  // Opens the options of the tool the value names, by number or by name.
  void onDoubleClick(const Object* object) override;

  const unsigned char* getFunction() const { return function; }
  short getCategory() const { return category; }
  bool isListening() const { return listening; }

 private:
  template <class T>
  void set(const T& value);
  void runProcedure();

  IDataSource* valueSource = nullptr;
  unsigned char function[256] = {};
  short category = -1;
  bool listening = false;
  ProxyType type;
  IDataListener* listener = nullptr;  // the framework object that listens to the value
};

}  // namespace Vonti::Tessary::Framework

namespace palettes {

// The framework's palette proxy hooks: making and linking a proxy, and deleting it.
Vonti::Tessary::Framework::PaletteObjectProxy* link_palette_proxy(
    Vonti::Tessary::Framework::Object& owner, Vonti::Tessary::Framework::PaletteObjectProxy* existing,
    const std::string& function, short category, Vonti::Tessary::Framework::PaletteProxyType type);
void dispose_palette_proxy(Vonti::Tessary::Framework::PaletteObjectProxy* proxy);

}  // namespace palettes
