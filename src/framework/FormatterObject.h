#pragma once
// The part of a text-bearing control (label, masked edit) that finds the control's formatter and
// talks to it. The formatter is found by name: the element names a source whose value is a
// formatter ("format-source"), or one of the shared ones by kind ("format"). When that source
// changes, the control shows its own value again through the new formatter.
//
// The numeric attributes ("min", "max", "step", "precision") go into the formatter instance the
// source holds; for a shared formatter every control that uses it sees them.

#include <map>
#include <memory>
#include <string>

#include "framework/DataFormatters.h"

namespace Vonti::Tessary::Framework {

class FormatterObject : public IDataFormatter {
 public:
  // Tells the owner (the control's own listener) to show its value again.
  class FormatterChangeListener : public IDataListener {
   public:
    explicit FormatterChangeListener(IDataListener& owner) : owner(owner) {}
    void onSourceChanged(const IDataSource* formatterSource) override;

   private:
    IDataListener& owner;
  };

  FormatterObject() = default;
  FormatterObject(const FormatterObject&) = delete;
  FormatterObject& operator=(const FormatterObject&) = delete;
  ~FormatterObject() override;

  // Empty text when there is no formatter.
  std::wstring represent(const IDataSource* source, IFormatHost* host) override;
  // Nothing when there is no formatter.
  void parse(const std::wstring& text, IDataSource* source) override;
  // Reads "format-source" (or derives it from "format") and the four numeric texts.
  virtual void initializeAttributes(std::map<std::string, std::string>& attributes);

  // Makes the change listener for `owner`, installs the source and applies the numeric texts.
  void create(IDataListener& owner);
  // Leaves the installed source and listens to the one of that name (none when unknown); the
  // owner shows its value through the new formatter at once.
  void installFormatSource(const std::string& name);

  // The installed source's formatter as a T; null without one.
  template <class T>
  T* GetFormatter() const {
    auto* source = dynamic_cast<DataSource<IDataFormatter*>*>(formatSource);
    return source ? dynamic_cast<T*>(source->getValue()) : nullptr;
  }

  const std::string& getFormatSourceName() const { return formatSourceName; }
  IDataSource* getFormatSource() const { return formatSource; }

 private:
  std::unique_ptr<FormatterChangeListener> changeListener;
  IDataSource* formatSource = nullptr;
  std::string formatSourceName;
  std::string minText;
  std::string maxText;
  std::string stepText;
  std::string precisionText;
};

// The shared formatter source a "format" attribute names; the string formatter's for any other.
const char* formatSourceForFormat(const std::string& format);

}  // namespace Vonti::Tessary::Framework
