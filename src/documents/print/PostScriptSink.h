// The routines every piece of a print job's PostScript goes through, and the fragments they
// send. Fragments are entries of string list 5 ("Str#", "5_<index>"), filled in printf-style;
// the procedure sets are 'TEXT' resources of the application. Without a writer nothing is sent:
// the raster job (cairo) takes no PostScript.
#pragma once

class IPSWriter;

// How the page program hands on a piece of text (always sendstring here).
using PostScriptSend = void (*)(IPSWriter* writer, const char* text);

// The whole zero-terminated text, as one write.
void sendstring(IPSWriter* writer, const char* text);
// `count` bytes as upper-case hexadecimal, high nibble first, 32 bytes (64 digits) a line, each
// line ended by "\r\n" and written as one piece; the last line may be shorter.
void sendhexdata(IPSWriter* writer, const unsigned char* bytes, long count);
// The whole text of the application's 'TEXT' resource `id` as one write; none when there is no
// such resource. resources::kTextShapeProcedures ("resources/ResourceIds.h") defines the shape layer's
// m c cp s rgb cmyk bs es.
void send_postscript_TEXT_resource(IPSWriter* writer, short id);

// Entry `index` of string list 5 as UTF-8, in one buffer that the next call overwrites.
const char* get_post_string(short index);
void post_string(IPSWriter* writer, short index, PostScriptSend send);
void post_string_two_doubles(IPSWriter* writer, short index, PostScriptSend send, double a, double b);
void post_string_three_doubles(IPSWriter* writer, short index, PostScriptSend send, double a, double b,
                               double c);

// Whether the printf conversions of `pattern` take, in order, the arguments of `kinds`: 'f' a
// double, 'd' an int, 'c' a char, 's' a string ("%%" takes none). A fragment of an edited or
// damaged string table that asks for other arguments is not formatted: it is sent as nothing.
bool post_string_takes(const char* pattern, const char* kinds);
