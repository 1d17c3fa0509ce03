// Numeric text fields of dialogs: reading with validation (an invalid or
// out-of-range text shows a stop alert and keeps the caller's value), writing
// in a unit, and converting lengths between pixels and the units of dialogs.
#pragma once

#include <string>

#include "app/dialogs/DialogsState.h"
#include "app/dialogs/StringTableIds.h"

// An edit-text item as these helpers see it.
class EditTextItem {
 public:
  virtual ~EditTextItem() = default;
  virtual std::string text() const = 0;  // UTF-8
  virtual void setText(const std::string& text) = 0;
  virtual void selectAll() = 0;
};

// Units of lengths in dialogs.
enum DialogUnit : short {
  kUnitPixels = 0,
  kUnitWholePixels = 1,  // pixels, shown as whole numbers
  kUnitInches = 2,
  kUnitCentimeters = 3,
  kUnitPoints = 4,   // 72.27 to the inch
  kUnitPicas = 5,    // 6.0225 to the inch
  kUnitColumns = 6,  // two inches
  kUnitPercent = 7,  // of a base length
};

// The messages of the numeric readers are kAlertNotANumber, kAlertOutOfRange
// and kAlertBadCharacters of app/dialogs/StringTableIds.h.

// The user's decimal separator, read once from the locale ('.' without one).
inline char& decimal_point = dialogs_state().decimal_point;
char GetDecimalSeparator();
// Tests and callers that know better may set it (0: read it again).
void SetDecimalSeparator(char separator);

// Replaces '.' by the decimal separator; removes blanks.
void fix_decimal(char* text);
void remove_blanks(char* text);

// `text` is length-prefixed and is turned into a C string in place. With max
// below min there is no range check and no alert. False (value unchanged) for
// an invalid or out-of-range text.
bool GetDoubleFromString(unsigned char* text, double* value, double min, double max, bool alert);
bool GetDoubleIText(const EditTextItem& item, double* value, double min, double max, bool alert);
bool GetFloatIText(const EditTextItem& item, float* value, float min, float max, bool alert);
// Whole numbers: digits, spaces and a leading '-'. With min above max there is
// no range check; a short's value must still fit a short.
bool GetLongIText(const EditTextItem& item, long* value, long min, long max);
bool GetShortIText(const EditTextItem& item, short* value, short min, short max);
// The value without any check; 0 when the text does not start with a number.
double QGetDoubleIText(const EditTextItem& item);

void PutLongIText(EditTextItem& item, long value);
void PutDoubleIText(EditTextItem& item, double value);
// Whole pixels show rounded ("%ld"); other units with up to three decimals,
// trailing zeros dropped down to one ("12.5", "12.0").
void PutDoubleUText(EditTextItem& item, double value, short unit);
std::string FormatDoubleForUnit(double value, short unit);

// `resolution` in pixels per inch; `base` is the length in pixels that is 100 %.
double pixels2units(double value, short unit, double resolution, double base);
double units2pixels(double value, short unit, double resolution, double base);
