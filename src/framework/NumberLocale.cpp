/*
 * Reads the decimal point from the environment's numeric locale, keeps it in gUserPoint and builds
 * stream locales around it. The value 0 there means not yet asked, so a point set beforehand
 * spares the question.
 */
#include "framework/NumberLocale.h"

#include <clocale>
#include <locale.h>

namespace Vonti::Tessary::Framework {

namespace {

wchar_t gUserPoint = 0;

wchar_t askEnvironment() {
  wchar_t point = L'.';
  // Made current on this thread only for the question, so the rest of the program reads '.'.
  if (locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
    // The earlier locale must be current again before `user` is freed, and the radix text is read
    // while `user` still exists.
    const locale_t previous = uselocale(user);
    const char* radix = localeconv()->decimal_point;
    if (radix && radix[0] && !radix[1]) point = static_cast<unsigned char>(radix[0]);  // one byte only
    uselocale(previous);
    freelocale(user);
  }
  return point;
}

template <class Char>
class Punctuation : public std::numpunct<Char> {
 public:
  explicit Punctuation(Char point) : point_(point) {}

 protected:
  Char do_decimal_point() const override { return point_; }
  std::string do_grouping() const override { return {}; }

 private:
  Char point_;
};

}  // namespace

wchar_t userDecimalPoint() {
  if (gUserPoint == 0) gUserPoint = askEnvironment();
  return gUserPoint;
}

void setUserDecimalPoint(wchar_t point) { gUserPoint = point; }

std::locale localeWithDecimalPoint(wchar_t point) {
  // Each locale takes over its facet and deletes it with the last copy, so nothing here frees
  // them.
  const std::locale wide(std::locale::classic(), new Punctuation<wchar_t>(point));
  return std::locale(wide, new Punctuation<char>(static_cast<char>(point)));
}

std::locale userLocale() { return localeWithDecimalPoint(userDecimalPoint()); }

}  // namespace Vonti::Tessary::Framework
