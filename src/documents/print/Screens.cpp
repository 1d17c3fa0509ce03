/*
 * Sends the spot functions chosen by the shared print state, then one plate's screen, through the
 * send callback the caller supplies. Each spot function is the text of a resource between a start
 * and an end fragment, with the default resource standing in for a missing one. The screen
 * settings live in one static state, so a change to spot_type takes effect at the next call.
 */
#include "documents/print/Screens.h"

#include <string>
#include <string_view>

#include "base/ResourceStore.h"

namespace {

constexpr platform::ResType kSpotType = platform::MakeResType("SCRE");
constexpr short kDefaultSpotFunction = -1;

constexpr short kScreenEntry = 37;
constexpr short kSpotStartEntry = 40;
constexpr short kSpotEndEntry = 41;

// The 'SCRE' ids each spot_type sends, first to last.
struct SpotRange {
  short spot_type;
  short first;
  short last;
};
constexpr SpotRange kSpotFunctions[] = {
    {1, -1, -1}, {2, -3, -3}, {3, -2, -2}, {4, 0, 3},  // one per plate
};

char plate_letter(short id) {
  constexpr char kLetters[] = {'C', 'M', 'Y'};
  return id >= 0 && id < 3 ? kLetters[id] : ' ';
}

// The resource's lines, each with its carriage return, each one string however long it is.
void send_spot_lines(IPSWriter* writer, PostScriptSend send, std::string_view text) {
  while (!text.empty()) {
    std::size_t end = text.find('\r');
    // For a text of two lines without a final return, the first pass takes its return along and
    // the second takes all that is left.
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string const line(text.substr(0, end));
    send(writer, line.c_str());
    text.remove_prefix(end);
  }
}

void send_spot_function(IPSWriter* writer, PostScriptSend send, short id) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(kSpotType, id);
  if (!res && id != kDefaultSpotFunction) res = store.Get(kSpotType, kDefaultSpotFunction);
  if (!res) return;
  post_fragment(writer, send, kSpotStartEntry, plate_letter(id));
  // A text up to a zero byte, as a resource of text may carry one.
  std::string_view text(reinterpret_cast<char const*>(res->data.data()), res->data.size());
  // Without a zero byte, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  send_spot_lines(writer, send, text);
  post_fragment(writer, send, kSpotEndEntry);
  // The text is a view into the resource's data, so the release has to wait until the lines are
  // sent.
  store.Release(res);
}

}  // namespace

PrintScreenState& print_screen_state() {
  static PrintScreenState state;
  return state;
}

void set_postscript_screen(IPSWriter* writer, screen const* halftones, PostScriptSend send, short plate) {
  if (!halftones) return;
  // A frequency of 60 lines a centimetre goes out as 152.4 an inch.
  double const unit = (halftones->flags & kScreenPerCentimetre) ? 2.54 : 1.0;
  short const spot_type = print_screen_state().spot_type;
  for (SpotRange const& range : kSpotFunctions) {
    if (range.spot_type != spot_type) continue;
    for (short id = range.first; id <= range.last; ++id) send_spot_function(writer, send, id);
  }
  if (plate < 0 || plate > 3) return;
  plate_screen const& s = halftones->plates[plate];
  // With spot_type 4 this letter matches the one send_spot_function gave the same plate number;
  // black has a blank in both.
  char const letter = spot_type == 4 ? plate_letter(plate) : ' ';
  post_fragment(writer, send, kScreenEntry, double(s.frequency) * unit, double(s.angle), letter);
}
