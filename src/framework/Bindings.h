#pragma once
// Bindings tie a data source to a member of an object that is not itself the source's listener.
// A reflect binding calls a member function of its object at every change of the source; an
// attribute binding first copies the source's value into a field of the object. Framework
// objects bind the attributes that a description file ties to a source ("data-source:" + name):
// the four pads, "visible" and "enabled".

#include <string>

#include "framework/DataSource.h"

namespace Vonti::Tessary::Framework {

// The prefix of an attribute value that names a data source.
inline const std::string kDataSourceTag = "data-source:";

template <class T>
class ReflectBinding : public IDataListener {
 public:
  using Handler = void (T::*)(const IDataSource*);

  // Keeps the object and the handler (also without a source); with a source, registers and runs
  // the handler at once with the current value, before returning true.
  bool bind(IDataSource* source, T* owner, Handler onChange) {
    object = owner;
    handler = onChange;
    if (!source) return false;
    source->registerForChangeNotifications(this, true);
    return true;
  }

  // Through the object's virtual dispatch when the handler is virtual.
  void onSourceChanged(const IDataSource* source) override {
    if (object && handler) (object->*handler)(source);
  }

 protected:
  T* object = nullptr;
  Handler handler = nullptr;
};

template <class V, class T>
class AttributeBinding : public ReflectBinding<T> {
 public:
  using Handler = typename ReflectBinding<T>::Handler;

  // Whether the value names a source: the tag anywhere in it.
  static bool isTaggedDataSource(const std::string& value) {
    return value.find(kDataSourceTag) != std::string::npos;
  }

  // Keeps the value as it is (usually still tagged); `bind` looks it up later.
  void setDataSource(const std::string& value) { dataSourceName = value; }
  bool hasDataSource() const { return !dataSourceName.empty(); }
  const std::string& getDataSourceName() const { return dataSourceName; }

  // The name is `spec` less its first characters as long as the tag when it is tagged (the tag
  // is written at its start), else `spec` itself. A name not registered leaves the binding
  // without effect and false; on success the untagged name is kept.
  bool bind(const std::string& spec, V* field, T* owner, Handler onChange) {
    target = field;
    const std::string name = isTaggedDataSource(spec) ? spec.substr(kDataSourceTag.size()) : spec;
    const bool bound = ReflectBinding<T>::bind(DataSourceRegistry::instance().find(name), owner, onChange);
    if (bound) dataSourceName = name;
    return bound;
  }
  bool bind(V* field, T* owner, Handler onChange) {
    return bind(std::string(dataSourceName), field, owner, onChange);
  }

  // The registered source of the kept name when it holds a V; else null. (Not the listener's
  // `getDataSource`, which answers the source the binding is registered with.)
  DataSource<V>* getTypedSource() const {
    return dynamic_cast<DataSource<V>*>(DataSourceRegistry::instance().find(dataSourceName));
  }

  // The field takes the value first, then the handler runs. A source of another value type
  // leaves the field as it is.
  void onSourceChanged(const IDataSource* source) override {
    if (target) {
      if (const auto* typed = dynamic_cast<const DataSource<V>*>(source)) *target = typed->getValue();
    }
    ReflectBinding<T>::onSourceChanged(source);
  }

 private:
  V* target = nullptr;
  std::string dataSourceName;
};

}  // namespace Vonti::Tessary::Framework
