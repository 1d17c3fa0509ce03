/*
 * Records, prints, parses and replays the creation of a document, as two script tokens: a plain
 * one, and a newer one that adds movie, frame count and name. Both pass through one
 * NewFileTokenValues and one mode switch, which a table of functions adapts to each form. The
 * binary payload, its reader, the text line and its parser each spell out the same field order, so
 * a change to one has to be made in all of them. Documents are recorded in the newer form, even
 * when a plain token was replayed.
 */
#include "docwindow/DocWindowHooks.h"
#include "docwindow/newfile/NewFileToken.h"

#include <algorithm>
#include <cstdio>

#include "docwindow/newfile/NewFile.h"
#include "documents/saving/NewDocumentSettings.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/SaneDouble.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// The largest count that the single length byte before the name can hold.
constexpr std::size_t kLongestName = 255;
// The header and every value before the name field.
constexpr std::uint32_t kLengthBeforeName = kTokenHeaderSize + 30;
// The name field holds at most a length byte and 255 bytes.
constexpr std::uint32_t kLongestNameField = kLongestName + 1;

// High byte first whatever the machine's own order: 600 (0x0258) goes out as 02 58.
void AppendShort(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(std::uint8_t(value >> 8));
  out.push_back(std::uint8_t(value));
}

}  // namespace

// The fixed part is 30 bytes: 4 for the size, 12 for the resolution, 6 for the units, 4 for the
// paper and 4 for movie and frames. The plain token is the first 26 of these, so new fields can't
// be put in front of the movie flag without changing that form too.
std::vector<std::uint8_t> new_file_token_payload(NewFileTokenValues const& values) {
  std::vector<std::uint8_t> out;
  AppendShort(out, std::uint16_t(values.width));
  AppendShort(out, std::uint16_t(values.height));
  std::uint8_t resolution[kSaneDoubleSize];
  double_2_SANE(values.resolution, resolution);
  out.insert(out.end(), resolution, resolution + kSaneDoubleSize);
  AppendShort(out, std::uint16_t(values.widthUnit));
  AppendShort(out, std::uint16_t(values.heightUnit));
  AppendShort(out, std::uint16_t(values.resolutionUnit));
  // The colour is split into two shorts, high half first, which the reader takes back as one long.
  AppendShort(out, std::uint16_t(values.paperColour >> 16));
  AppendShort(out, std::uint16_t(values.paperColour));
  AppendShort(out, values.movie ? 1 : 0);
  AppendShort(out, std::uint16_t(values.frames));
  // The limit counts bytes, not characters; whatever lies beyond 255 is dropped.
  const std::size_t length = std::min(values.name.size(), kLongestName);
  out.push_back(std::uint8_t(length));
  out.insert(out.end(), values.name.begin(), values.name.begin() + std::ptrdiff_t(length));
  // Pads the name field to an even length. "ab" takes 1 + 2 bytes and gets a zero, "abc" takes 4
  // and gets none; a full 255-byte name fills 256 and needs no padding.
  if ((length + 1) & 1) out.push_back(0);
  return out;
}

namespace {

// To every recording session, or with a channel to that one.
void PutToken(NewFileTokenValues const& values, session_channel* channel) {
  const std::vector<std::uint8_t> payload = new_file_token_payload(values);
  const ScriptTokenRow* row = script_token_row(kNewFile3Token);
  // A token with no row in the table is still written, with its flags as zero.
  const std::uint16_t flags = row ? row->flags : std::uint16_t(0);
  if (channel) rec_token_bytes_direct(channel, kNewFile3Token, flags, payload);
  else rec_token_bytes(kNewFile3Token, flags, payload);
}

// The payload of a token whose header was just read. The name field is as long as the token
// says; one too short for its length byte's name, or longer than a name can be, is refused.
bool ReadToken(session_channel* channel, token_header const& header, NewFileTokenValues& out) {
  // The shortest token has just the length byte of an empty name. The upper limit also keeps the
  // name read below within its 256-byte buffer.
  if (header.length < kLengthBeforeName + 1 || header.length > kLengthBeforeName + kLongestNameField) {
    // The payload is passed over, so that the next read doesn't start in the middle of this token.
    skip_token(channel, &header);
    return false;
  }
  std::int16_t size[2] = {0, 0};
  std::int16_t units[3] = {0, 0, 0};
  std::int32_t paper = 0;
  std::int16_t movie[2] = {0, 0};
  std::uint8_t name[kLongestNameField] = {};
  // What is left for the name, its length byte and any padding included: 4 for both "ab" and
  // "abc".
  const std::uint32_t field = header.length - kLengthBeforeName;
  // The reads follow the order in which new_file_token_payload writes, and the first failure stops
  // the chain. The resolution is read into a double, though the payload holds it in its longer
  // extended form. On failure out may already have a new resolution, so it counts only when the
  // answer is true.
  if (session_get_bytes(channel, size, sizeof size, kValueShorts) != kReadOk ||
      session_get_bytes(channel, &out.resolution, sizeof out.resolution, kValueExtended) != kReadOk ||
      session_get_bytes(channel, units, sizeof units, kValueShorts) != kReadOk ||
      session_get_bytes(channel, &paper, sizeof paper, kValueLongs) != kReadOk ||
      session_get_bytes(channel, movie, sizeof movie, kValueShorts) != kReadOk ||
      session_get_bytes(channel, name, std::int32_t(field), kValueBytes) != kReadOk)
    return false;
  // With a field of 4 bytes a name length of 3 fits, while 4 would need 5 and is refused.
  if (std::uint32_t(name[0]) + 1 > field) return false;
  out.width = size[0];
  out.height = size[1];
  out.widthUnit = units[0];
  out.heightUnit = units[1];
  out.resolutionUnit = units[2];
  out.paperColour = std::uint32_t(paper) & 0x00FFFFFFu;
  out.movie = movie[0] != 0;
  out.frames = movie[1];
  // The length byte sets the end, so a padding zero doesn't become part of the name.
  out.name.assign(reinterpret_cast<char const*>(name + 1), name[0]);
  return true;
}

// Writes the line that ParseLine reads back; keywords and their order have to agree between the
// two.
std::string TextLine(NewFileTokenValues const& v) {
  char values[320];
  // The format begins with the quote that closes the name. The name itself stays out of this
  // buffer, so a long one can't crowd out the numbers. A paper of 0xFF8000 prints as red 255 green
  // 128 blue 0.
  std::snprintf(values, sizeof values,
                "\" width %d height %d resolution %10.5f width_unit %d height_unit %d resolution_unit %d "
                "paper_color red %d green %d blue %d movie %d frames %d\n",
                v.width, v.height, v.resolution, v.widthUnit, v.heightUnit, v.resolutionUnit,
                int(v.paperColour >> 16 & 0xFF), int(v.paperColour >> 8 & 0xFF), int(v.paperColour & 0xFF),
                v.movie ? 1 : 0, v.frames);
  return "new_3 \"" + v.name + values;
}

// Every value after its keyword. Each colour channel is held to 0..255: a larger one would spill
// into the channel above it once packed.
bool ParseLine(char** text, NewFileTokenValues& out) {
  unsigned char name[kLongestNameField];
  short width = 0, height = 0, widthUnit = 0, heightUnit = 0, resolutionUnit = 0;
  short red = 0, green = 0, blue = 0, movie = 0, frames = 0;
  // Runs left to right and stops at the first keyword that is missing or out of range; text left
  // after the frame count also refuses the line. Apart from the resolution, out is filled only
  // after the whole line has passed.
  if (!input_qstring(text, name) || !kw_short(text, "width", &width, 0, 32767) ||
      !kw_short(text, "height", &height, 0, 32767) ||
      !kw_double(text, "resolution", &out.resolution, 1.0, 10000.0) ||
      !kw_short(text, "width_unit", &widthUnit, 0, 32767) ||
      !kw_short(text, "height_unit", &heightUnit, 0, 32767) ||
      !kw_short(text, "resolution_unit", &resolutionUnit, 0, 32767) || !kw_next(text, "paper_color") ||
      !kw_short(text, "red", &red, 0, 255) || !kw_short(text, "green", &green, 0, 255) ||
      !kw_short(text, "blue", &blue, 0, 255) || !kw_short(text, "movie", &movie, 0, 1) ||
      !kw_short(text, "frames", &frames, 0, 32767) || !assure_eol(text))
    return false;
  // The quoted string comes back with its length in the first byte, like the name in the token.
  out.name.assign(reinterpret_cast<char const*>(name + 1), name[0]);
  out.width = width;
  out.height = height;
  out.widthUnit = widthUnit;
  out.heightUnit = heightUnit;
  out.resolutionUnit = resolutionUnit;
  // Red 255, green 128 and blue 0 pack to 0xFF8000.
  out.paperColour = std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
  out.movie = movie != 0;
  out.frames = frames;
  return true;
}

// The settings are filled before anything is made, because rec_new_file_tessary3 takes the movie
// flag and frame count from them and not from the document.
void PlayBack(NewFileTokenValues const& v) {
  NewDocumentSettings& s = new_document_settings;
  s.new_picture_width = v.width;
  s.new_picture_height = v.height;
  s.new_picture_dpu = v.resolution;
  s.new_picture_width_unit = v.widthUnit;
  s.new_picture_height_unit = v.heightUnit;
  s.new_picture_resol_unit = v.resolutionUnit;
  s.new_picture_paper_color = v.paperColour;
  s.new_is_movie = v.movie;
  s.new_movie_frames = v.frames;
  // A movie is made by the hook alone; without a hook nothing is made or recorded.
  if (v.movie) {
    // The token's name is the movie's file: replaying asks nothing.
    if (auto const movie = docwindow_hooks().new_frame_output;
        movie && movie(v.frames, v.width, v.height, v.resolution, v.widthUnit, v.heightUnit, v.resolutionUnit,
                       v.paperColour, v.name))
      rec_new_file_tessary3();
    return;
  }
  const TKVStringUTF8 name(v.name);
  // An empty name in the token gives an untitled document, as new_file replaces it.
  if (new_file(v.width, v.height, v.resolution, v.widthUnit, v.heightUnit, v.resolutionUnit, v.paperColour, 0,
               &name))
    rec_new_file_tessary3();
}

// "new" (19): the values of "new_3" without the movie, the frame count and the name.
constexpr std::uint32_t kPlainLength = kTokenHeaderSize + 26;
// 26 bytes: size 4, resolution 12, units 6 and paper 4.
constexpr std::size_t kPlainPayload = kPlainLength - kTokenHeaderSize;

void PutPlainToken(NewFileTokenValues const& values, session_channel* channel) {
  std::vector<std::uint8_t> payload = new_file_token_payload(values);
  // Cuts the newer payload off right after the paper colour, which works because both forms begin
  // with the same fields.
  payload.resize(kPlainPayload);
  const ScriptTokenRow* row = script_token_row(kNewFileToken);
  const std::uint16_t flags = row ? row->flags : std::uint16_t(0);
  if (channel) rec_token_bytes_direct(channel, kNewFileToken, flags, payload);
  else rec_token_bytes(kNewFileToken, flags, payload);
}

bool ReadPlainToken(session_channel* channel, token_header const& header, NewFileTokenValues& out) {
  // This form has no name and so no variable part: any other length is refused and the token
  // passed over.
  if (header.length != kPlainLength) {
    skip_token(channel, &header);
    return false;
  }
  std::int16_t size[2] = {0, 0};
  std::int16_t units[3] = {0, 0, 0};
  std::int32_t paper = 0;
  if (session_get_bytes(channel, size, sizeof size, kValueShorts) != kReadOk ||
      session_get_bytes(channel, &out.resolution, sizeof out.resolution, kValueExtended) != kReadOk ||
      session_get_bytes(channel, units, sizeof units, kValueShorts) != kReadOk ||
      session_get_bytes(channel, &paper, sizeof paper, kValueLongs) != kReadOk)
    return false;
  // Movie, frames and name aren't in this form and keep the defaults of the caller's values.
  out.width = size[0];
  out.height = size[1];
  out.widthUnit = units[0];
  out.heightUnit = units[1];
  out.resolutionUnit = units[2];
  // Drops the top byte, leaving 24 bits of colour as in the newer form.
  out.paperColour = std::uint32_t(paper) & 0x00FFFFFFu;
  return true;
}

std::string PlainTextLine(NewFileTokenValues const& v) {
  char line[320];
  // The opening word is part of the format here, as there is no name to put between it and the
  // values.
  std::snprintf(line, sizeof line,
                "new width %d height %d resolution %10.5f width_unit %d height_unit %d resolution_unit %d "
                "paper_color red %d green %d blue %d\n",
                v.width, v.height, v.resolution, v.widthUnit, v.heightUnit, v.resolutionUnit,
                int(v.paperColour >> 16 & 0xFF), int(v.paperColour >> 8 & 0xFF), int(v.paperColour & 0xFF));
  return line;
}

// The older line has tighter ranges: a size of at least 1, the units the New dialog offers.
bool ParsePlainLine(char** text, NewFileTokenValues& out) {
  short width = 0, height = 0, widthUnit = 0, heightUnit = 0, resolutionUnit = 0;
  short red = 0, green = 0, blue = 0;
  // A width or height of 0 is refused here, though the newer line accepts it; the keywords
  // otherwise match up to the paper colour.
  if (!kw_short(text, "width", &width, 1, 32767) || !kw_short(text, "height", &height, 1, 32767) ||
      !kw_double(text, "resolution", &out.resolution, 1.0, 10000.0) ||
      !kw_short(text, "width_unit", &widthUnit, 1, 7) || !kw_short(text, "height_unit", &heightUnit, 1, 7) ||
      !kw_short(text, "resolution_unit", &resolutionUnit, 1, 2) || !kw_next(text, "paper_color") ||
      !kw_short(text, "red", &red, 0, 255) || !kw_short(text, "green", &green, 0, 255) ||
      !kw_short(text, "blue", &blue, 0, 255) || !assure_eol(text))
    return false;
  out.width = width;
  out.height = height;
  out.widthUnit = widthUnit;
  out.heightUnit = heightUnit;
  out.resolutionUnit = resolutionUnit;
  out.paperColour = std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
  return true;
}

// The settings take the values; the document made is an untitled one, recorded in the newer form.
void PlayBackPlain(NewFileTokenValues const& v) {
  NewDocumentSettings& s = new_document_settings;
  s.new_picture_width = v.width;
  s.new_picture_height = v.height;
  s.new_picture_dpu = v.resolution;
  s.new_picture_width_unit = v.widthUnit;
  s.new_picture_height_unit = v.heightUnit;
  s.new_picture_resol_unit = v.resolutionUnit;
  s.new_picture_paper_color = v.paperColour;
  // The null name asks new_file for the next untitled one.
  if (new_file(v.width, v.height, v.resolution, v.widthUnit, v.heightUnit, v.resolutionUnit, v.paperColour, 0,
               nullptr))
    rec_new_file_tessary3();
}

// One form of the token: its row and handler, how its line is read and written, and how a token
// is put, read and played back.
struct TokenForm {
  // Used both to register the row and, through the functions below, to tag what is written.
  std::uint16_t token;
  // The public function of this same form, so that the registered row leads back to this entry.
  script_handler handler;
  // Fills the values from a text line; false means that nothing is put.
  bool (*parse)(char** text, NewFileTokenValues& out);
  void (*put)(NewFileTokenValues const& values, session_channel* channel);
  // Expects the header to be read already and takes only the payload from the channel.
  bool (*read)(session_channel* channel, token_header const& header, NewFileTokenValues& out);
  std::string (*line)(NewFileTokenValues const& values);
  void (*play_back)(NewFileTokenValues const& values);
};

// Every mode works on a fresh set of values, so nothing carries over from one token to the next.
// Text becomes a token by parse then put; a token becomes text by read then line, or a document by
// read then play_back.
bool handle(TokenForm const& form, short mode, session_channel* channel, token_header* header, char** text) {
  NewFileTokenValues values;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(short(form.token), form.handler);
      return true;
    case kHandlerParseText:
      // A line that doesn't parse writes no token at all.
      if (!form.parse(text, values)) return false;
      form.put(values, channel);
      return true;
    case kHandlerPrintText:
      if (!form.read(channel, *header, values)) return false;
      script_output(form.line(values).c_str());
      return true;
    case kHandlerPlayBack:
      // A refused token plays nothing back. Once it has been read the answer is true, even if the
      // document could not then be made.
      if (!form.read(channel, *header, values)) return false;
      form.play_back(values);
      return true;
    default:
      // Any other mode just passes over the token, and the answer tells whether that worked.
      return skip_token(channel, header) == kReadOk;
  }
}

}  // namespace

bool proc_new_file(short mode, session_channel* channel, token_header* header, char** text, bool) {
  // The entries follow the member order of TokenForm; the handler is this function itself.
  static constexpr TokenForm kPlain{kNewFileToken,  proc_new_file, ParsePlainLine, PutPlainToken,
                                    ReadPlainToken, PlainTextLine, PlayBackPlain};
  return handle(kPlain, mode, channel, header, text);
}

// Describes the current document, so it has to be called after the new one has become current and
// before another takes its place. Without a current document nothing is recorded.
void rec_new_file_tessary3() {
  const canvas* doc = canvas::main_buffer;
  if (!doc) return;
  NewFileTokenValues values;
  values.width = doc->width;
  values.height = doc->height;
  // The document keeps this as a float, so a value such as 72.1 is recorded with a float's
  // rounding.
  values.resolution = doc->resolution;
  values.widthUnit = std::int16_t(doc->width_unit);
  values.heightUnit = std::int16_t(doc->height_unit);
  values.resolutionUnit = std::int16_t(doc->resolution_unit);
  // The document may hold a full top byte, as the Brush Creator's white does; the token keeps only
  // the colour.
  values.paperColour = doc->paper_color & 0x00FFFFFFu;
  // These two come from the shared settings, which must still be those the document was made with.
  values.movie = new_document_settings.new_is_movie;
  values.frames = new_document_settings.new_movie_frames;
  values.name = doc->getFileName().ToUTF8();
  // With no channel given, the token goes to every recording session.
  PutToken(values, nullptr);
}

bool proc_new_file_tessary3(short mode, session_channel* channel, token_header* header, char** text, bool) {
  // Differs from the plain form only in this table; the modes themselves are shared through
  // handle.
  static constexpr TokenForm kNewer{
      kNewFile3Token, proc_new_file_tessary3, ParseLine, PutToken, ReadToken, TextLine, PlayBack};
  return handle(kNewer, mode, channel, header, text);
}
