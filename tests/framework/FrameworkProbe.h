// A framework object that records what is done to it, for the object, layout and factory tests:
// the element's attributes, the steps of its create cycle, its shows, flows and source changes,
// and its deletion. A caption can be given a measured size.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/FrameworkObject.h"

class Probe : public Vonti::Tessary::Framework::Object {
 public:
  explicit Probe(Vonti::Tessary::Framework::IFrameworkObject* parent) : Object(parent) {
    log().push_back("construct");
  }
  ~Probe() override { ++deleted(); }

  void initializeAttributes(std::map<std::string, std::string>& attributes) override {
    this->attributes = attributes;
    log().push_back("attributes " + id());
    Object::initializeAttributes(attributes);
  }
  void preCreate() override {
    log().push_back("preCreate " + id());
    Object::preCreate();
  }
  void create() override {
    log().push_back("create " + id());
    Object::create();
  }
  void postCreate() override {
    log().push_back("postCreate " + id());
    Object::postCreate();
  }
  void show() override {
    ++shows;
    Object::show();
  }
  void flow() override {
    ++flows;
    Object::flow();
  }
  bool layout() override {
    ++layouts;
    return Object::layout();
  }
  bool validateRect(Vonti::Tessary::Framework::Rect& rect) override {
    ++validations;
    if (refuseRects) return false;
    return Object::validateRect(rect);
  }
  void onSourceChanged(const Vonti::Tessary::Framework::IDataSource*) override { ++sourceChanges; }
  void onPositionChanged(const Vonti::Tessary::Framework::IDataSource*) override { ++positionChanges; }
  Vonti::Tessary::Framework::Size measureCaption() override { return captionSize; }
  using Object::notify;
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override {
    messages.push_back(message);
    Object::notify(message, parameters);
  }

  std::string id() const {
    const auto it = attributes.find("id");
    return it == attributes.end() ? std::string() : it->second;
  }

  // Every probe's create-cycle steps, in order, across the tree.
  static std::vector<std::string>& log() {
    static std::vector<std::string> steps;
    return steps;
  }
  static int& deleted() {
    static int count = 0;
    return count;
  }

  std::map<std::string, std::string> attributes;
  std::vector<std::string> messages;
  Vonti::Tessary::Framework::Size captionSize;
  bool refuseRects = false;
  int shows = 0;
  int flows = 0;
  int layouts = 0;
  int validations = 0;
  int sourceChanges = 0;
  int positionChanges = 0;
};
