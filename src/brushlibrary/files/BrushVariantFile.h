// The brush variant file: one XML document holding every field of a BrushDefinition as an
// attribute of one of eleven group elements (the attribute table, BrushAttributes.def). The
// writer and the reader with its validation and messages (stop alert 540).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "brushlibrary/BrushDefinition.h"

// The state of one read, the parser's user data.
struct TBrushDefinitionParserState {
  uint32_t depth = 0;         // open elements, every start tag counted
  bool in_root = false;       // the document element is a brush definition
  int16_t group_number = -1;  // the group being read
  int32_t attribute_number = -1;
  bool group_seen = false;   // a group started since the last reported problem
  char file_name[257] = {};  // for messages only
  BrushDefinition* definition = nullptr;
  uint8_t seen[20] = {};  // bit n: attribute number n was met (0..156)
  bool told = false;      // a message was shown
};

constexpr char kBrushDefinitionRoot[] = "tessary-brush-definition";

// Writes the document; `omit_declaration` leaves out the XML declaration (for texts embedded in
// another file). Clears the plug-in blocks that are not in use first. Whether the stream could be
// written is for the caller to check.
std::ostream& save_to_XML(BrushDefinition& definition, std::ostream& out, bool omit_declaration = false);

// Reads one document from `in`. Answers true when the document read and validated; the record is
// then the file's. On a parser error or an incomplete validation it shows the alert and answers
// false, and the record stays as it was. A single value that does not read keeps its field at the
// default (or as it was) and the rest of the file still loads. `file_name` is for messages only.
bool open_from_XML(BrushDefinition& definition, std::istream& in, char const* file_name);
// The same for a document held whole. A document read lately into an equal record, with no
// message, gives the same record again without being parsed (a switch reads one file many times).
bool open_from_XML(BrushDefinition& definition, std::string_view document, char const* file_name);

// Prepares `state` for a read into `definition` and puts the parser into its reader handle:
// `parser`, when given, is used as it is (its user data must be `state`, for the messages);
// otherwise one is made that reads the bytes as
// ISO-8859-1 whatever the document declares. False when no parser can be made.
bool initialize_XML(BrushDefinition& definition, TBrushDefinitionParserState& state, char const* file_name,
                    struct XML_ParserStruct* parser = nullptr);
// The final checks after a parse without parser errors: defaults of the missing attributes and
// the revision-7 angle expression. False (with its message) when nothing usable was read or a
// required attribute is missing.
bool validate_XML(BrushDefinition& definition, TBrushDefinitionParserState& state);

// The group number of a group element's name; false for any other name.
bool string_to_sub_element_number(char const* name, int16_t& group);
// The number of an attribute of `group`; an unknown name shows the group's message.
bool string_to_attribute_number(BrushDefinition& definition, char const* name, int16_t group,
                                uint16_t& number);
// Reads `value` into the field of attribute `number`. False for a number above 156, or when the
// value did not read: then the field keeps its default where it has one, else what it held.
bool set_attribute(BrushDefinition& definition, uint16_t number, char const* value);

// The element handlers (the parser's user data is the state).
void brush_definition_start(void* state, char const* name, char const** attributes);
void brush_definition_end(void* state, char const* name);

// Shows message `code` of the variant file (0: the parser's own error) with the file, line and
// column, while a read into `definition` is under way; nothing otherwise.
void brush_definition_error(BrushDefinition& definition, short code);

// The variant file's messages: entry 1 the place (file, line, column), entry n message code n.
constexpr short kVariantFileMessagesList = 502;

// The maximum-radius logarithm of the brush controls (16.16): set each time a radius is read.
extern long pdw_max_radius_log;  // a slider points at it
