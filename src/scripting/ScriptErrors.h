// The codes of the scripting error alert: one numbered text (of the scripting error string list)
// for each failure of the script data file, the script text and the script list.
#pragma once

// Codes of the script data file.
constexpr short kScriptErrorNoFileRecord = 2;
constexpr short kScriptErrorHeaderBlockTooLarge = 3;
constexpr short kScriptErrorNoHeaderMemory = 4;
constexpr short kScriptErrorHeaderReadFailed = 5;
constexpr short kScriptErrorBadCapacity = 6;
constexpr short kScriptErrorBadSlotsInUse = 7;
constexpr short kScriptErrorBadMapSize = 8;
constexpr short kScriptErrorBadBitmapOffset = 9;
constexpr short kScriptErrorPageOutOfRange = 11;
constexpr short kScriptErrorBadScriptIndex = 12;
constexpr short kScriptErrorNoMapEntry = 13;
constexpr short kScriptErrorBadMapEntry = 14;
constexpr short kScriptErrorReadPastEnd = 15;
constexpr short kScriptErrorNotAWriter = 16;
// A page of the file could not be read or written.
constexpr short kScriptErrorPageIoFailed = 10;
// A recording that could not be stored whole ends early.
constexpr short kScriptErrorRecordingStoppedEarly = 26;
// A file chosen as a script library that is neither empty nor a script data file.
constexpr short kScriptErrorNotAScriptFile = 27;
// A played make_shape step names a type that no shape tool makes.
constexpr short kScriptErrorBadShapeType = 28;

// Codes of the script list: a parameter change whose parameter has no handler (long, short), a
// token without handler, a handler that cannot describe its values, and a token header that
// cannot be reached, read or rewritten while marking it.
constexpr short kScriptErrorLongParameterUnknown = 17;
constexpr short kScriptErrorShortParameterUnknown = 18;
constexpr short kScriptErrorTokenUnknown = 19;
constexpr short kScriptErrorValuesUnreadable = 20;
constexpr short kScriptErrorMarkPosition = 22;
constexpr short kScriptErrorMarkRead = 23;
constexpr short kScriptErrorMarkWrite = 24;

// Shows the scripting error alert with the text of `code`.
void show_scripting_error(short code);
