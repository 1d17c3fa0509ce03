// Events and their responders, the responder registry, and the bindings that tie a data source
// to a field and a handler of an object. Also the shared names of data sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/Bindings.h"
#include "framework/DataSource.h"
#include "framework/DataSourceNames.h"
#include "framework/Events.h"

namespace {

using namespace Vonti::Tessary::Framework;

// Records which of its operations ran, in order, into a shared log.
class Recorder : public EventResponder {
 public:
  // The log is held by reference, so it must outlive the recorders that write to it. A recorder
  // without a name is not entered in the registry.
  Recorder(std::vector<std::string>& log, const std::string& name = "") : EventResponder(name), log_(log) {}
  void onClick(const Object*) override { log_.push_back("click " + tag); }
  std::string tag;

 private:
  std::vector<std::string>& log_;
};

// Construction enters a named responder and replaces an earlier holder of the name. When the third
// one is destroyed the entry is cleared, and no older responder moves back into it.
TEST(EventResponders, TheRegistryKeepsTheLatestOfANameUntilEitherGoes) {
  std::vector<std::string> log;
  EventResponderRegistry* registry = EventResponderRegistry::instance();
  {
    Recorder first(log, "probe-responder");
    Recorder second(log, "probe-responder");
    EXPECT_EQ(registry->find("probe-responder"), &second);
    {
      Recorder third(log, "probe-responder");
      EXPECT_EQ(registry->find("probe-responder"), &third);
    }
    // The entry went with the third, though two others of the name remain.
    EXPECT_EQ(registry->find("probe-responder"), nullptr);
    Recorder anonymous(log);
    EXPECT_EQ(registry->find(""), nullptr);
  }
  EXPECT_EQ(registry->find("probe-responder"), nullptr);
}

// Without the tag a value finds nothing, even if it is the exact name of a live responder. What
// follows the tag is looked up in the registry, and an empty rest finds nothing because unnamed
// responders are not entered.
TEST(EventResponders, AnAttributeNamesItsResponderAfterTheTag) {
  std::vector<std::string> log;
  Recorder named(log, "probe-click");
  const struct {
    const char* value;
    IEventResponder* found;
  } cases[] = {
      {"event-responder:probe-click", &named},
      {"probe-click", nullptr},  // no tag
      {"event-responder:unknown", nullptr},
      {"event-responder:", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(findTaggedResponder(c.value), c.found) << c.value;
  EXPECT_EQ(kEventResponderTag, "event-responder:");
  EXPECT_EQ(EventResponderNames::kPaperTextureClickEvent, "paper-texture-click");
  EXPECT_EQ(EventResponderNames::kSelectLayerEvent, "onSelectLayer");
}

// An event holds a responder once, however often it is registered, and calls in address order
// rather than order of registration. With "b" taken off again, the log reads "click a", "click c".
TEST(EventResponders, AnEventCallsEachResponderOnceInAddressOrder) {
  std::vector<std::string> log;
  Recorder responders[3] = {Recorder(log), Recorder(log), Recorder(log)};
  responders[0].tag = "a";
  responders[1].tag = "b";
  responders[2].tag = "c";
  EventClick click;
  click.fireEvent(nullptr);  // nobody registered: nothing
  EXPECT_TRUE(log.empty());
  // Registered out of order, and one twice.
  int data = 0;
  click.registerForEvent(&responders[2], nullptr);
  click.registerForEvent(&responders[0], nullptr);
  click.registerForEvent(&responders[2], &data);
  click.registerForEvent(&responders[1], nullptr);
  // User data belongs to the event, not to a responder: the null of the fourth registration has
  // replaced the &data of the third.
  EXPECT_EQ(click.getUserData(), nullptr);  // the data of the latest registration
  click.unregisterForEvent(&responders[1]);
  click.fireEvent(nullptr);
  std::vector<const Recorder*> byAddress{&responders[0], &responders[2]};
  std::sort(byAddress.begin(), byAddress.end());
  std::vector<std::string> expected;
  for (const Recorder* r : byAddress) expected.push_back("click " + r->tag);
  EXPECT_EQ(log, expected);
}

// One responder may sit on several events at once. Firing calls the operation that fits the
// event's kind, and the ones not overridden here do nothing, so five events leave one entry.
TEST(EventResponders, AResponderAnswersOnlyTheKindsItOverrides) {
  std::vector<std::string> log;
  Recorder clicks(log);
  clicks.tag = "only";
  EventClick click;
  EventDoubleClick doubleClick;
  EventClickAndHold hold;
  EventDrag drag;
  Event plain;
  for (Event* event : std::initializer_list<Event*>{&click, &doubleClick, &hold, &drag, &plain}) {
    event->registerForEvent(&clicks, nullptr);
    event->fireEvent(nullptr);
  }
  clicks.onEvent(nullptr, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"click only"});
}

// An owner of bound fields: its handler sees the field already holding the new value.
struct Owner {
  // No source in these cases holds -1, so an untouched field can be told from a filled one.
  long width = -1;
  std::vector<long> seenInHandler;
  void onWidth(const IDataSource*) { seenInHandler.push_back(width); }
};

TEST(Bindings, TaggedValuesAreCutAfterTheTagsLengthAndOthersStandAsTheyAre) {
  DataSource<long> docked(DataSourceNames::kDockedPalettesWidth, 216);
  DataSource<long> cut("ce:width", 40);  // "my data-source:width" less its first 12 characters
  DataSource<long> plain("probe-width", 7);
  const struct {
    const char* spec;
    long value;
    const char* kept;
  } cases[] = {
      {"data-source:docked-palettes-width", 216, "docked-palettes-width"},
      {"my data-source:width", 40, "ce:width"},
      {"probe-width", 7, "probe-width"},
  };
  for (const auto& c : cases) {
    Owner owner;
    // Declared after the owner, the binding is destroyed first and so leaves the source before the
    // field and handler it points to are gone.
    AttributeBinding<long, Owner> binding;
    EXPECT_TRUE((AttributeBinding<long, Owner>::isTaggedDataSource(c.spec)) ==
                (std::string(c.spec) != "probe-width"));
    binding.setDataSource(c.spec);
    EXPECT_TRUE(binding.hasDataSource());
    ASSERT_TRUE(binding.bind(&owner.width, &owner, &Owner::onWidth)) << c.spec;
    // The handler ran inside bind, after the field took the value.
    EXPECT_EQ(owner.seenInHandler, std::vector<long>{c.value}) << c.spec;
    EXPECT_EQ(binding.getDataSourceName(), c.kept);
    ASSERT_NE(binding.getTypedSource(), nullptr);
    EXPECT_EQ(binding.getTypedSource()->getValue(), c.value);
  }
}

// The binding itself is the registered listener, and its destructor takes it off the source. The
// field then keeps its last value, 12, when the source goes on to 14.
TEST(Bindings, ABoundFieldFollowsItsSourceUntilEitherSideGoes) {
  Owner owner;
  DataSource<long> width("probe-width", 10);
  {
    AttributeBinding<long, Owner> binding;
    ASSERT_TRUE(binding.bind("data-source:probe-width", &owner.width, &owner, &Owner::onWidth));
    width = 12;
    width = 12;  // unchanged: nobody is told
    EXPECT_EQ(owner.width, 12);
    EXPECT_EQ(owner.seenInHandler, (std::vector<long>{10, 12}));
    EXPECT_EQ(width.listenerCount(), 1u);
  }
  EXPECT_EQ(width.listenerCount(), 0u);
  width = 14;
  EXPECT_EQ(owner.width, 12);
}

// The result of bind tells whether a source was found, not whether the field was filled. An
// unknown name gives false, keeps its text with the tag and skips the handler; a bool source for a
// long field gives true and runs the handler with the field still at -1.
TEST(Bindings, UnknownOrWronglyTypedSourcesLeaveTheFieldAlone) {
  DataSource<bool> flag("probe-flag", true);
  Owner owner;
  AttributeBinding<long, Owner> unknown;
  unknown.setDataSource("data-source:no-such-width");
  EXPECT_FALSE(unknown.bind(&owner.width, &owner, &Owner::onWidth));
  EXPECT_EQ(unknown.getDataSourceName(), "data-source:no-such-width");
  EXPECT_EQ(unknown.getTypedSource(), nullptr);
  EXPECT_EQ(owner.width, -1);

  AttributeBinding<long, Owner> wrongType;
  EXPECT_TRUE(wrongType.bind("probe-flag", &owner.width, &owner, &Owner::onWidth));
  EXPECT_EQ(owner.width, -1);
  EXPECT_EQ(wrongType.getTypedSource(), nullptr);

  // A reflect binding without a source keeps its object and handler all the same.
  ReflectBinding<Owner> reflect;
  // Although bind returns false, the direct onSourceChanged below still reaches onWidth, which
  // does not use its null argument.
  EXPECT_FALSE(reflect.bind(nullptr, &owner, &Owner::onWidth));
  reflect.onSourceChanged(nullptr);
  EXPECT_EQ(owner.seenInHandler.size(), 2u);  // once from the wrongly typed bind, once here
}

// The names must differ because the registry holds one source per name: two constants with the
// same text would take each other's entry.
TEST(DataSourceNames, FortyNineDistinctNamesAndTheReservedOnesFindNothing) {
  const std::set<std::string_view> distinct(std::begin(DataSourceNames::kAll),
                                            std::end(DataSourceNames::kAll));
  EXPECT_EQ(std::size(DataSourceNames::kAll), 49u);
  EXPECT_EQ(distinct.size(), 49u);
  // These texts do not follow the wording of their constants, so they cannot be derived from the
  // identifiers.
  EXPECT_EQ(DataSourceNames::kCurrentGradienFill, "current-fill-gradient");
  EXPECT_EQ(DataSourceNames::kCurrentColorFill, "current-fill-color");
  EXPECT_EQ(DataSourceNames::kPaletteModeVisibilitySource, "palette-mode-visible");
  EXPECT_EQ(DataSourceNames::kSketchbookPagesThumbnailSource, "sketchbook-thumbnails-image-source");
  for (const std::string& reserved :
       {DataSourceNames::kCurrentColorPicture, DataSourceNames::kDockedPalettesHeight,
        DataSourceNames::kPaperTexturePicture, DataSourceNames::kDrawerOpenButtonVisible})
    EXPECT_EQ(DataSourceRegistry::instance().find(reserved), nullptr) << reserved;
}

}  // namespace
