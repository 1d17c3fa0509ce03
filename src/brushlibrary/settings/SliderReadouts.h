// The readouts the brush library offers the palette sliders: each turns a slider's 16.16 value
// into the length-prefixed text beside it. Decimal texts use the user's decimal point and lose
// their leading blanks.
#pragma once

// An angle in 16.16 radians in whole degrees, halves rounded up: with `localized` in the program's
// degree format (entry 373 of string list 1), otherwise as "%3d"; leading blanks removed.
void angle_report_proc(long value, unsigned char* text, bool localized);
// The diameter of a logarithmic radius: 2 × e^value with one decimal ("%3.1f").
void exp_report_proc(long value, unsigned char* text, bool flag);
// e^value with two decimals ("%4.2f").
void exp_report_proc_2(long value, unsigned char* text, bool flag);
// A size step 1.0 and up as the percentage above 100, rounded: 1.0 gives "0", 2.0 "100"; with
// `flag` a "%" follows the number.
void radius_log_report_proc(long value, unsigned char* text, bool flag);
// The resaturation taper's distance: e^value with one decimal ("%4.1f").
void resat_taper_report_proc(long value, unsigned char* text, bool flag);

// `value` printed with the one-double printf `format`, the decimal point the user's, leading
// blanks removed, as a length-prefixed text of at most 255 characters.
void decimal_readout(double value, const char* format, unsigned char* text);
