// The controls' window with what the form controls add: the program's string tables and the six
// shared formatters (put back when a case ends), a small string table of our own written into the
// scratch folder, and building a control the way the item factory does.
#pragma once

#include <fstream>
#include <map>
#include <string>

#include "ControlsFixture.h"
#include "EventBuilders.h"
#include "framework/BundleResources.h"
#include "framework/DataFormatters.h"
#include "framework/NumberLocale.h"
#include "framework/StringTable.h"
#include "platform/controls/HelpTags.h"

class FormControlsTest : public ControlsTest {
 protected:
  using Attributes = std::map<std::string, std::string>;

  FormControlsTest() {
    namespace F = Vonti::Tessary::Framework;
    F::SetBundleResourceFolder(SourceDir() + "/resources");
    F::String::Table::finalize();
    F::setUserDecimalPoint(L'.');
    F::registerDefaultFormatterSources();
    // Entries in file order: their indices are 0, 1, 2.
    const std::string strings = (folder / "strings.xml").string();
    std::ofstream(strings) << "<strings>\n"
                              "<category key=\"Grain\"/>\n"
                              "<string key=\"coarse\" value=\"Coarse\"/>\n"
                              "<string key=\"fine\" value=\"Fine\"/>\n"
                              "<string key=\"smooth\" value=\"Smooth\"/>\n"
                              "<category key=\"Words\"/>\n"
                              "<string key=\"one\" value=\"First\"/>\n"
                              "<string key=\"two\" value=\"Second\"/>\n"
                              "</strings>\n";
    F::String::Table::instance().load(strings);
  }
  ~FormControlsTest() override {
    namespace F = Vonti::Tessary::Framework;
    platform::HelpTags::instance().dismiss(backend);
    delete owner;  // the controls go before the sources and tables they use
    owner = nullptr;
    F::setUserDecimalPoint(savedPoint);
    F::SetBundleResourceFolder("");
    F::String::Table::finalize();
    if (auto* registry = F::DataSourceRegistry::existing()) registry->finalize();
  }

  // Made, given its attributes and created as the factory does it.
  template <class T>
  T* build(const std::string& element, Attributes attributes,
           Vonti::Tessary::Framework::IFrameworkObject* parent = nullptr) {
    auto* made = Vonti::Tessary::Framework::ItemFactory::instance()->createObject(
        element, parent ? parent : owner, attributes);
    auto* object = dynamic_cast<Vonti::Tessary::Framework::Object*>(made);
    if (!object) return nullptr;
    object->preCreate();
    object->create();
    object->postCreate();
    return dynamic_cast<T*>(made);
  }

  // A top-level object (a palette): the caller owns it.
  template <class T>
  T* buildTop(const std::string& element, Attributes attributes) {
    auto* made =
        Vonti::Tessary::Framework::ItemFactory::instance()->createObject(element, nullptr, attributes);
    auto* object = dynamic_cast<Vonti::Tessary::Framework::Object*>(made);
    if (!object) return nullptr;
    object->preCreate();
    object->create();
    object->postCreate();
    return dynamic_cast<T*>(made);
  }

  // A key typed into the window with the focus.
  int type(std::uint32_t keyCode, char32_t character = 0, std::uint16_t modifiers = 0) {
    return platform::dispatchKey(*window, testevents::Key(keyCode, modifiers, character));
  }
  void typeText(const std::string& ascii) {
    for (char c : ascii) type(std::uint32_t(c), char32_t(c));
  }
  int press(int cx, int cy) {
    const int status = platform::dispatchMouseDown(*window, pointer(platform::EventType::MouseDown, cx, cy));
    platform::dispatchMouseUp(*window, pointer(platform::EventType::MouseUp, cx, cy));
    return status;
  }

  wchar_t savedPoint = Vonti::Tessary::Framework::userDecimalPoint();
  ScopedRestore<Vonti::Tessary::Framework::DefaultFormatters> shared{
      Vonti::Tessary::Framework::defaultFormatters()};
};
