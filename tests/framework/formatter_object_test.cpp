// Formatter objects and checkpoints: a control that finds its formatter by name and shows its
// value again when the formatter changes; a dialog's sources saved and written back on Cancel.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "FrameworkProbe.h"
#include "framework/DataCheckpoint.h"
#include "framework/FormatterObject.h"

namespace {

using namespace Vonti::Tessary::Framework;

// A label: it listens to its value's source and shows it through its formatter.
class Label : public IDataListener {
 public:
  explicit Label(std::map<std::string, std::string> attributes) {
    formatter.initializeAttributes(attributes);
  }
  void create() { formatter.create(*this); }
  void onSourceChanged(const IDataSource* source) override {
    shown.push_back(formatter.represent(source, nullptr));
  }
  FormatterObject formatter;
  std::vector<std::wstring> shown;
};

using FormatterObjectCase = FormatterCase;
using Attributes = std::map<std::string, std::string>;

TEST_F(FormatterObjectCase, TheElementChoosesTheFormatterSource) {
  struct Row {
    std::map<std::string, std::string> attributes;
    const char* source;
  };
  const Row rows[] = {
      {{{"format", "log"}}, kDefaultExpFormatterSource},
      {{{"format", "exp"}}, kDefaultStringFormatterSource},  // not a recognised format
      {{{"format", "percent"}}, kDefaultPercentFormatterSource},
      {{{"format", "float"}}, kDefaultFloatFormatterSource},
      {{{"format", "degrees"}}, kDefaultDegreeFormatterSource},
      {{{"format", "path"}}, kDefaultPathFormatterSource},
      {{}, kDefaultStringFormatterSource},
      {{{"format-source", "Brush Size Formatter"}, {"format", "percent"}}, "Brush Size Formatter"},
      {{{"format-source", ""}, {"format", "percent"}}, kDefaultPercentFormatterSource},
  };
  for (const Row& row : rows) {
    Label label(row.attributes);
    EXPECT_EQ(label.formatter.getFormatSourceName(), row.source);
  }
}

TEST_F(FormatterObjectCase, LogFormatShowsTheValueThroughTheExponentialFormatter) {
  DataSource<long> value(0);
  Label log(Attributes{{"format", "log"}});
  value.registerForChangeNotifications(&log, false);
  log.create();  // installing the source shows the value at once
  ASSERT_EQ(log.shown.size(), 1u);
  EXPECT_EQ(log.shown.back(), L"1.0");
  EXPECT_NE(log.formatter.GetFormatter<ExpDataFormatter>(), nullptr);

  Label exp(Attributes{{"format", "exp"}});
  exp.create();
  EXPECT_EQ(exp.formatter.GetFormatter<INumericalMaskDataFormatter>(), nullptr);
  EXPECT_EQ(exp.formatter.represent(&value, nullptr), L"");  // a number source through the string formatter
}

TEST_F(FormatterObjectCase, NumericAttributesGoIntoTheSharedFormatter) {
  Label a(Attributes{{"format", "float"}, {"min", "2.5"}, {"step", "0.25"}, {"precision", "70000"}});
  a.create();
  FloatDataFormatter& shared = defaultFormatters().floatFormatter;
  EXPECT_EQ(shared.getMin(), 2.5f);
  EXPECT_EQ(shared.getMax(), 0.0f);  // "max" not given: as it was
  EXPECT_EQ(shared.getStep(), 0.25f);
  EXPECT_EQ(shared.getPrecision(), static_cast<short>(70000));  // cut to 16 bits
  // With a positive minimum and no maximum every typed value becomes the minimum.
  DataSource<long> value(0);
  a.formatter.parse(L"7", &value);
  EXPECT_EQ(value.getValue(), 2 * 65536 + 32768);
  // A second control that names the same formatter sees the same settings.
  Label b(Attributes{{"format", "float"}});
  b.create();
  EXPECT_EQ(b.formatter.GetFormatter<FloatDataFormatter>(), &shared);
}

TEST_F(FormatterObjectCase, ATextThatIsNoNumberKeepsTheReadingBeforeIt) {
  Label a(Attributes{{"format", "percent"}, {"min", "0.25"}, {"max", "wide"}, {"step", "x"}});
  a.create();
  const PercentDataFormatter& shared = defaultFormatters().percentFormatter;
  EXPECT_EQ(shared.getMin(), 0.25f);
  EXPECT_EQ(shared.getMax(), 0.25f);
  EXPECT_EQ(shared.getStep(), 0.25f);
}

TEST_F(FormatterObjectCase, AnUnknownSourceShowsNothingAndParsesNothing) {
  Label label(Attributes{{"format-source", "No Such Formatter"}, {"min", "3"}});
  label.create();
  DataSource<long> value(65536);
  EXPECT_EQ(label.formatter.getFormatSource(), nullptr);
  EXPECT_EQ(label.formatter.represent(&value, nullptr), L"");
  label.formatter.parse(L"9", &value);
  EXPECT_EQ(value.getValue(), 65536);
  EXPECT_EQ(label.formatter.GetFormatter<IMaskedEditDataFormatter>(), nullptr);
}

TEST_F(FormatterObjectCase, ANewFormatterInTheSourceRedrawsEveryControlThatUsesIt) {
  PercentDataFormatter percent;
  DegreeDataFormatter degrees;
  DataSource<IDataFormatter*> custom("Opacity Formatter", &percent);
  DataSource<long> first(32768), second(65536);
  Label a(Attributes{{"format-source", "Opacity Formatter"}}),
      b(Attributes{{"format-source", "Opacity Formatter"}});
  first.registerForChangeNotifications(&a, false);
  second.registerForChangeNotifications(&b, false);
  a.create();
  b.create();
  custom = &degrees;
  EXPECT_EQ(a.shown, (std::vector<std::wstring>{L"50%", L"29°"}));
  EXPECT_EQ(b.shown, (std::vector<std::wstring>{L"100%", L"57°"}));
  // Switching the source at run time leaves the old one.
  a.formatter.installFormatSource(kDefaultStringFormatterSource);
  custom = &percent;
  EXPECT_EQ(a.shown.size(), 3u);
  EXPECT_EQ(b.shown.size(), 3u);
  EXPECT_EQ(custom.listenerCount(), 1u);
}

TEST_F(FormatterObjectCase, ADestroyedControlLeavesItsFormatterSource) {
  auto* source = dynamic_cast<DataSource<IDataFormatter*>*>(
      DataSourceRegistry::instance().find(kDefaultExpFormatterSource));
  ASSERT_NE(source, nullptr);
  const std::size_t before = source->listenerCount();
  {
    Label label(Attributes{{"format", "log"}});
    label.create();
    EXPECT_EQ(source->listenerCount(), before + 1);
  }
  EXPECT_EQ(source->listenerCount(), before);
}

// --- checkpoints ----------------------------------------------------------------------------------

// A dialog of three controls on three sources, one source shown twice, one source unheard.
class CheckpointCase : public ::testing::Test {
 protected:
  CheckpointCase() {
    size.registerForChangeNotifications(sizeField, false);
    opacity.registerForChangeNotifications(opacityField, false);
    name.registerForChangeNotifications(nameField, false);
    size.registerForChangeNotifications(secondSize, false);
  }
  ~CheckpointCase() override {
    if (auto* registry = DataSourceRegistry::existing()) registry->finalize();
  }

  DataSource<long> size{"checkpoint size", 10};
  DataSource<bool> opacity{"checkpoint flag", false};
  DataSource<std::wstring> name{"checkpoint name", L"Sky"};
  DataSource<long> unheard{"checkpoint unheard", 1};
  Probe dialog{nullptr};
  Probe* sizeField = new Probe(&dialog);
  Probe* group = new Probe(&dialog);
  Probe* opacityField = new Probe(group);
  Probe* nameField = new Probe(group);
  Probe* secondSize = new Probe(group);
};

TEST_F(CheckpointCase, CancelRestoresEverySourceTheDialogListensTo) {
  DataCheckpoint checkpoint(&dialog);
  checkpoint.MakeSnapshot();
  size = 99;
  opacity = true;
  name = L"Sea";
  unheard = 5;
  checkpoint.Restore();
  EXPECT_EQ(size.getValue(), 10);
  EXPECT_FALSE(opacity.getValue());
  EXPECT_EQ(name.getValue(), L"Sky");
  EXPECT_EQ(unheard.getValue(), 5);  // no control of the tree listens to it
  // The snapshot stays: a second Restore writes the same values.
  size = 7;
  checkpoint.Restore();
  EXPECT_EQ(size.getValue(), 10);
}

TEST_F(CheckpointCase, OkKeepsTheChangesAndRestoreWithoutSnapshotDoesNothing) {
  DataCheckpoint checkpoint(&dialog);
  checkpoint.Restore();  // no snapshot yet
  size = 42;
  checkpoint.MakeSnapshot();
  size = 43;
  checkpoint.RemoveSnapshot();
  checkpoint.Restore();
  EXPECT_EQ(size.getValue(), 43);
  EXPECT_FALSE(checkpoint.HasSnapshot());
}

TEST_F(CheckpointCase, ASourceHeardOnlyAfterTheSnapshotIsNotTouched) {
  DataCheckpoint checkpoint(&dialog);
  checkpoint.MakeSnapshot();
  Probe* late = new Probe(group);
  unheard.registerForChangeNotifications(late, false);
  unheard = 8;
  checkpoint.Restore();
  EXPECT_EQ(unheard.getValue(), 8);
}

// Records the order in which sources are reported.
class OrderedCollection : public DataSourceCollection {
 public:
  void processDataSource(IDataSource* source) override {
    if (source) order.push_back(source->getName());
    DataSourceCollection::processDataSource(source);
  }
  std::vector<std::string> order;
};

TEST_F(CheckpointCase, ChildrenAreVisitedBeforeTheirParentsAndEachSourceKeptOnce) {
  DataSource<long> dialogOwn{"checkpoint dialog", 3};
  dialogOwn.registerForChangeNotifications(&dialog, false);
  OrderedCollection collection;
  collection.collectData(&dialog);
  EXPECT_EQ(collection.order,
            (std::vector<std::string>{"checkpoint size", "checkpoint flag", "checkpoint name",
                                      "checkpoint size", "checkpoint dialog"}));
  EXPECT_EQ(collection.getValues().size(), 4u);  // the size once, though two controls show it
  EXPECT_EQ(collection.getValues().at(&size), L"10");
}

}  // namespace
