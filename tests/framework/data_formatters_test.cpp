// The data formatters: numbers shown and read in both decimal forms, bounds and steps, the
// exponential reading of "." and ",", percentages, degrees, paths clipped to their end, and the
// six shared formatters published by name.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "FormatterFixture.h"
#include "framework/DataFormatters.h"
#include "framework/FrameworkHost.h"

namespace {

using namespace Vonti::Tessary::Framework;

using DataFormatterCase = FormatterCase;

// 16.16 of a number, rounded as the formatters store.
long fixed(double x) { return static_cast<long>(std::trunc(x * 65536.0 + 0.5)); }

// Stored values are 16.16 fixed point: 98304 / 65536 = 1.5, which precision 0 rounds to 2. The
// scale factor divides on the way to the screen, so 655360 (10.0) with scale 4 shows as 2.5.
TEST_F(DataFormatterCase, FloatShowsInTheUsersDecimalForm) {
  struct Row {
    wchar_t point;
    long stored;
    short precision;
    float scale;
    const wchar_t* shown;
  };
  const Row rows[] = {
      {L'.', 98304, 2, 1.0f, L"1.50"},         {L',', 98304, 2, 1.0f, L"1,50"},
      {L'.', 98304, 1, 1.0f, L"1.5"},          {L'.', 98304, 0, 1.0f, L"2"},
      {L'.', -98304, 2, 1.0f, L"-1.50"},       {L'.', 655360, 1, 4.0f, L"2.5"},
      {L'.', 1000 << 16, 2, 1.0f, L"1000.00"},  // no grouping
  };
  for (const Row& row : rows) {
    setUserDecimalPoint(row.point);
    FloatDataFormatter f;
    f.setPrecision(row.precision);
    f.setDataScaleFactor(row.scale);
    DataSource<long> value(row.stored);
    EXPECT_EQ(f.represent(&value, nullptr), row.shown) << row.stored << " precision " << row.precision;
  }
}

// The text is read in shown units, clamped, multiplied by the scale and stored as 16.16: "1.5"
// with scale 2 gives 3.0 * 65536 = 196608. With bounds 10 and 5, a typed 7 comes out as 10, as it
// does when the minimum is applied after the maximum; the other order would give 5.
TEST_F(DataFormatterCase, FloatParsesClampedIntoItsBounds) {
  struct Row {
    float min, max, scale;
    wchar_t point;
    const wchar_t* typed;
    long stored;
  };
  const Row rows[] = {
      {0, 100, 1, L'.', L"250", 100 << 16},
      {0, 100, 1, L'.', L"-3", 0},
      {0, 100, 1, L'.', L"1.5", 98304},
      {0, 100, 1, L',', L"1,5", 98304},
      {0, 100, 1, L',', L"1.5", 65536},  // "." is no decimal point there: the reading stops at it
      {0, 100, 1, L'.', L"abc", 0},
      {5, 100, 1, L'.', L"abc", 5 << 16},  // no number reads as 0
      {0, 0, 1, L'.', L"42", 0},           // the defaults: every value becomes 0
      {10, 5, 1, L'.', L"7", 10 << 16},    // crossed bounds: the minimum wins
      {0, 100, 2, L'.', L"1.5", 196608},   // shown units times the scale factor
      {0, 100, 1, L'.', L"1e40", 100 << 16},
  };
  for (const Row& row : rows) {
    setUserDecimalPoint(row.point);
    FloatDataFormatter f;
    f.setMin(row.min);
    f.setMax(row.max);
    f.setDataScaleFactor(row.scale);
    // 12345 matches no expected result, so text that is not a number must really overwrite the
    // source rather than leave it alone.
    DataSource<long> value(12345);
    f.parse(row.typed, &value);
    EXPECT_EQ(value.getValue(), row.stored) << std::wstring(row.typed);
  }
}

TEST_F(DataFormatterCase, SteppingBoundsOnlyTheSideItMovesTowards) {
  struct Row {
    bool up;
    double from;
    long stored;
  };
  const Row rows[] = {
      {true, 1.0, fixed(1.5)},
      {true, 9.8, fixed(10.0)},
      {false, 1.0, fixed(0.5)},
      {false, 0.2, fixed(0.0)},
      {true, -5.0, fixed(-4.5)},  // below the minimum: an increment does not lift
                                  // it to it
      {false, 15.0, fixed(14.5)},
  };
  for (const Row& row : rows) {
    PercentDataFormatter stored;  // bounds in stored units
    FloatDataFormatter shown;     // bounds in shown units, scale 2
    shown.setDataScaleFactor(2.0f);
    for (MaskedEditDataFormatter* f :
         {static_cast<MaskedEditDataFormatter*>(&stored), static_cast<MaskedEditDataFormatter*>(&shown)}) {
      f->setMin(0);
      f->setMax(10);
      f->setStep(0.5f);
      // With scale 2 the bounds, step and value all double in storage: 9.8 is held as 19.6, a step
      // adds 1.0 and the limit is 20.0. The rows can therefore serve both formatters.
      const double scale = f == &shown ? 2.0 : 1.0;
      DataSource<long> value(std::lround(row.from * scale * 65536.0));
      row.up ? f->increment(&value) : f->decrement(&value);
      // The expected values come from fixed(), which truncates towards zero after adding a half:
      // fixed(-4.5) is trunc(-294912 + 0.5) = -294911.
      EXPECT_EQ(value.getValue(), static_cast<long>(row.stored * scale))
          << row.from << (row.up ? " up" : " down");
    }
  }
}

TEST_F(DataFormatterCase, NumericFormattersLeaveOtherSourcesAlone) {
  FloatDataFormatter flt;
  ExpDataFormatter exp;
  PercentDataFormatter pct;
  DegreeDataFormatter deg;
  for (MaskedEditDataFormatter* f :
       {static_cast<MaskedEditDataFormatter*>(&flt), static_cast<MaskedEditDataFormatter*>(&exp),
        static_cast<MaskedEditDataFormatter*>(&pct), static_cast<MaskedEditDataFormatter*>(&deg)}) {
    f->setMax(100);
    DataSource<short> other(7);
    f->parse(L"5", &other);
    f->increment(&other);
    f->decrement(&other);
    f->parse(L"5", nullptr);
    EXPECT_EQ(other.getValue(), 7);
  }
  // Without a source the value counts as 0, shown with one decimal; for the exponential formatter
  // that is e^0 = 1.
  EXPECT_EQ(flt.represent(nullptr, nullptr), L"0.0");
  EXPECT_EQ(exp.represent(nullptr, nullptr), L"1.0");
}

// The natural logarithm of the typed number is stored. Where both marks occur, the later one is
// the decimal point and the earlier one drops out as grouping; a lone mark is taken as decimal.
TEST_F(DataFormatterCase, ExponentialReadsEitherDecimalSeparator) {
  struct Row {
    const wchar_t* typed;
    double number;  // what the text stands for
  };
  const Row rows[] = {
      {L"1,5", 1.5}, {L"1.5", 1.5}, {L"1,234.5", 1234.5}, {L"1.234,5", 1234.5}, {L"20", 20.0},
  };
  for (wchar_t point : {L'.', L','}) {  // neither reading depends on the user's locale
    setUserDecimalPoint(point);
    for (const Row& row : rows) {
      ExpDataFormatter f;
      // The bounds apply to the logarithm, not to the typed number: ln 1234.5 is about 7.12 and
      // stays inside 20.
      f.setMin(-20);
      f.setMax(20);
      DataSource<long> value(0);
      f.parse(row.typed, &value);
      EXPECT_EQ(value.getValue(), fixed(std::log(static_cast<float>(row.number)))) << std::wstring(row.typed);
    }
  }
}

// The logarithm of 0 is minus infinity, that of -3 does not exist, and "abc" reads as 0. Such
// results have no 16.16 form, so the minimum is stored instead.
TEST_F(DataFormatterCase, ExponentialStoresItsMinimumForNumbersWithoutALogarithm) {
  for (const wchar_t* typed : {L"0", L"-3", L"abc", L"0,0"}) {
    ExpDataFormatter f;
    f.setMin(-2.5f);
    f.setMax(5);
    DataSource<long> value(fixed(1.0));
    f.parse(typed, &value);
    EXPECT_EQ(value.getValue(), fixed(-2.5)) << std::wstring(typed);
  }
  ExpDataFormatter f;
  DataSource<long> zero(0);
  EXPECT_EQ(f.represent(&zero, nullptr), L"1.0");
  DataSource<long> one(65536);
  f.setPrecision(3);
  EXPECT_EQ(f.represent(&one, nullptr), L"2.718");
}

// Parsing adds 0.005 percent before dividing by 100: "50" becomes 0.50005, times 65536 is 32771.3,
// stored as 32771, and "0" becomes 3.28, stored as 3. The bounds are fractions, so a maximum of
// 1.0 stops "150" at 65536.
TEST_F(DataFormatterCase, PercentShowsWholePercentsAndReadsWithItsHalfHundredth) {
  PercentDataFormatter f;
  f.setMax(1.0f);
  DataSource<long> value(32768);
  EXPECT_EQ(f.represent(&value, nullptr), L"50%");
  struct Row {
    const wchar_t* typed;
    long stored;
  };
  const Row rows[] = {{L"50", 32771}, {L"50%", 32771}, {L"150", 65536}, {L"-20", 0}, {L"0", 3}};
  for (const Row& row : rows) {
    f.parse(row.typed, &value);
    EXPECT_EQ(value.getValue(), row.stored) << std::wstring(row.typed);
  }
  setUserDecimalPoint(L',');
  DataSource<long> quarter(16384);
  EXPECT_EQ(f.represent(&quarter, nullptr), L"25%");  // plain text whatever the locale
}

// Storage and bounds are in radians. 45 degrees is 0.785398 * 65536 = 51471.9, rounded to 51472;
// 720 degrees is about 12.57 radians and is cut to the maximum of 7.
TEST_F(DataFormatterCase, DegreesShowWholeDegreesWhateverThePrecision) {
  DegreeDataFormatter f;
  f.setPrecision(1);
  f.setMax(7);
  DataSource<long> value(fixed(std::numbers::pi / 2));
  EXPECT_EQ(f.represent(&value, nullptr), L"90°");
  f.parse(L"45", &value);
  EXPECT_EQ(value.getValue(), 51472);  // 0.7854 radians
  f.parse(L"720", &value);             // beyond the maximum
  EXPECT_EQ(value.getValue(), fixed(7));
}

TEST_F(DataFormatterCase, InputFiltersByFormatter) {
  FloatDataFormatter flt;
  UnsignedIntererDataFormatter integer;
  ExpDataFormatter exp;
  PercentDataFormatter pct;
  DegreeDataFormatter deg;
  PathDataFormatter path;
  struct Row {
    const IMaskedEditDataFormatter* f;
    const wchar_t* accepted;
    const wchar_t* refused;
  };
  const Row rows[] = {
      {&flt, L"-0123456789.,", L"a%e "}, {&integer, L"0123456789", L"-.,a"},
      {&exp, L"-0123456789.,", L"%a"},   {&pct, L"-0123456789%", L".,a"},
      {&deg, L"0123456789", L"-.°"},     {&path, L"a.-_ é:", L"'\"\\/*?<>|"},
  };
  // The filter is asked about one character at a time, without its position. Float and exponential
  // input accept both marks although the decimal point is "." here.
  for (const Row& row : rows) {
    for (const wchar_t* c = row.accepted; *c; ++c) EXPECT_TRUE(row.f->inputFilter(*c)) << int(*c);
    for (const wchar_t* c = row.refused; *c; ++c) EXPECT_FALSE(row.f->inputFilter(*c)) << int(*c);
  }
}

// A masked edit as wide as `room` characters.
class NarrowField : public IPathDataFormatterHost {
 public:
  NarrowField(std::size_t room, bool clip) : room(room), clip(clip) {}
  bool validateStringLength(const std::wstring& text) const override { return text.size() <= room; }
  bool shouldClipPath() const override { return clip; }
  std::size_t room;
  bool clip;
};

// The path loses characters from the front until the host accepts it, marker included: room 12
// takes "..." and the last 9 characters, "s/sky.png". With room 3 the marker would use up
// everything, so the bare last 3 are shown. A host that declines clipping gets the full path even
// though it does not fit.
TEST_F(DataFormatterCase, PathsKeepTheirEndInANarrowField) {
  struct Row {
    std::size_t room;
    bool clip;
    const wchar_t* shown;
  };
  const Row rows[] = {
      {100, true, L"/home/ann/Pictures/sky.png"},
      {12, true, L"...s/sky.png"},
      {12, false, L"/home/ann/Pictures/sky.png"},
      {3, true, L"png"},  // too short for the marker
      {0, true, L""},     // a field that takes nothing: the loop still ends
  };
  for (const Row& row : rows) {
    PathDataFormatter f;
    DataSource<std::wstring> source(L"/home/ann/Pictures/sky.png");
    NarrowField field(row.room, row.clip);
    EXPECT_EQ(f.represent(&source, &field), row.shown) << row.room;
  }
}

// The formatter remembers the raw path of the last source it could show, not the localized text,
// and parse stores that path. "Shown:" must therefore not reach the target, and represent has to
// run before parse to give it something to write.
TEST_F(DataFormatterCase, PathParsingWritesBackThePathShownLast) {
  ScopedRestore<FrameworkHostHooks> hooks{framework_host_hooks()};
  framework_host_hooks().localized_path = [](const std::wstring& path) { return L"Shown:" + path; };
  PathDataFormatter f;
  DataSource<TKVStringUTF8> shown(TKVStringUTF8(std::wstring(L"/tmp/é.txt")));
  EXPECT_EQ(f.represent(&shown, nullptr), L"Shown:/tmp/é.txt");
  DataSource<long> other(3);
  EXPECT_EQ(f.represent(&other, nullptr), L"Shown:/tmp/é.txt");  // keeps the path it had
  DataSource<std::wstring> target(L"old");
  f.parse(L"typed text is ignored", &target);
  EXPECT_EQ(target.getValue(), L"/tmp/é.txt");
}

// A source that holds neither kind of text shows as an empty string and ignores parse, so the 5
// stays.
TEST_F(DataFormatterCase, StringsPassThroughWideAndUtf8Sources) {
  StringDataFormatter f;
  DataSource<std::wstring> wide(L"Ölfarbe");
  DataSource<TKVStringUTF8> utf8(TKVStringUTF8(std::wstring(L"Aquarell")));
  DataSource<long> number(5);
  EXPECT_EQ(f.represent(&wide, nullptr), L"Ölfarbe");
  EXPECT_EQ(f.represent(&utf8, nullptr), L"Aquarell");
  EXPECT_EQ(f.represent(&number, nullptr), L"");
  f.parse(L"Tusche ✓", &utf8);
  EXPECT_EQ(utf8.getValue().ToUTF8(), "Tusche ✓");
  f.parse(L"x", &number);
  EXPECT_EQ(number.getValue(), 5);
}

// The sources hold pointers to the shared formatters, not copies, so a setting changed on one is
// seen by whoever finds it by name.
TEST_F(DataFormatterCase, SixSharedFormattersArePublishedByName) {
  DefaultFormatters& shared = defaultFormatters();
  struct Row {
    const char* name;
    IDataFormatter* formatter;
  };
  const Row rows[] = {
      {kDefaultFloatFormatterSource, &shared.floatFormatter},
      {kDefaultPathFormatterSource, &shared.pathFormatter},
      {kDefaultStringFormatterSource, &shared.stringFormatter},
      {kDefaultExpFormatterSource, &shared.expFormatter},
      {kDefaultPercentFormatterSource, &shared.percentFormatter},
      {kDefaultDegreeFormatterSource, &shared.degreeFormatter},
  };
  for (const Row& row : rows) {
    auto* source = dynamic_cast<DataSource<IDataFormatter*>*>(DataSourceRegistry::instance().find(row.name));
    ASSERT_NE(source, nullptr) << row.name;
    EXPECT_EQ(source->getValue(), row.formatter) << row.name;
  }
  // Minimum and maximum both start at 0, so this formatter stores 0 for whatever is parsed until
  // its bounds are set.
  EXPECT_EQ(shared.floatFormatter.getMin(), 0);
  EXPECT_EQ(shared.floatFormatter.getMax(), 0);
  EXPECT_EQ(shared.floatFormatter.getStep(), 1.0f);
  EXPECT_EQ(shared.floatFormatter.getPrecision(), 1);
  EXPECT_EQ(shared.floatFormatter.getDataScaleFactor(), 1.0f);
}

}  // namespace
