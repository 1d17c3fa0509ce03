// Palettes of cards on a headless screen: a source palette (number 4) whose states become cards,
// the palettes built from them, and everything taken apart again when the case ends.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FloatingPalettes.h"
#include "RecordingControl.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/windows/ToolTips.h"

// Cards are built from the states of one source palette, so teardown runs from what was built back
// to what it was built on: tool tip, built palettes, cards, states, then the base fixture's
// palettes.
class ScoreCardFixture : public FloatingPalettes {
 protected:
  static constexpr short kSourceHeight = 100;
  // These members are constructed before SetUp runs, so they hold the values from before the
  // resets there.
  ScopedRestore<PaletteLayoutHooks> layout_hooks_{palette_layout_hooks()};
  ScopedRestore<palettes::PaletteLayoutState> layout_state_{palettes::palette_layout_state};
  ScopedRestore<palettes::ToolTipState> tips_{palettes::tool_tip_state};
  std::vector<std::unique_ptr<palettes::palette_state>> states;
  palettes::palette* source = nullptr;

  void SetUp() override {
    // The base comes first because it makes the window queue, which has to exist before add
    // creates the source's window.
    FloatingPalettes::SetUp();
    palette_layout_hooks() = PaletteLayoutHooks{};
    palettes::palette_layout_state = {};
    palettes::tool_tip_state = {};
    source = add(500, 300, 100, kSourceHeight, palettes::kStandardCardSource);
    source->window->setVisible(false);
    palettes::install_score_card_procedures();
  }

  void TearDown() override {
    palettes::dispose_global_tool_tip();
    // The palettes the code made (not the fixture's own) go first, then every card.
    std::vector<palettes::palette*> built;
    // The list is circular, with palettes itself as the end marker. Palettes are gathered first
    // and disposed of afterwards, so the walk never follows a link out of a disposed one.
    for (palettes::TQueue* q = palettes::palettes.Begin(); q != &palettes::palettes; q = q->next) {
      auto* p = static_cast<palettes::palette*>(q);
      bool ours = false;
      // Palettes in made belong to unique_ptrs and are left for the base TearDown to unlink.
      for (auto& m : made) ours = ours || m.get() == p;
      if (!ours) built.push_back(p);
    }
    for (palettes::palette* p : built) palettes::DisposePalette(p);
    palettes::dispose_all_score_cards();
    for (auto& s : states) {
      // The controls were made with plain new and have no other owner, so each is unlinked and
      // deleted here. The state is only unlinked, since its unique_ptr frees it.
      while (!s->objects.Empty()) {
        palettes::TQueue* o = s->objects.Begin();
        palettes::TQueue::Remove(o);
        delete o;
      }
      palettes::TQueue::Remove(s.get());
    }
    FloatingPalettes::TearDown();
  }

  // State `number` of the source palette: a body of `body` pixels holding one control.
  palettes::palette_state* add_state(short number, short body, const char* name = nullptr) {
    states.push_back(std::make_unique<palettes::palette_state>());
    palettes::palette_state* s = states.back().get();
    s->number = number;
    s->palette = source;
    s->height = short(kSourceHeight + body);
    const std::string title = name ? name : "Card " + std::to_string(number);
    // A length byte followed by the characters: "Card 7" stores 6 and then six bytes. The title
    // must fit in the name field.
    s->name[0] = static_cast<unsigned char>(title.size());
    std::memcpy(s->name + 1, title.data(), title.size());
    auto* control = new RecordingControl(short(100 + number));
    // The control lies 5 to 20 pixels into the body, so a body shorter than 20 does not contain
    // it.
    control->rect = {short(kSourceHeight + 5), 10, short(kSourceHeight + 20), 60};
    control->update_rect = control->rect;
    control->palette = source;
    control->state = s;
    control->state_number = number;
    s->objects.PushBack(control);
    source->states.PushBack(s);
    return s;
  }

  static palettes::score_card_element_descriptor card(short number, bool open = false, bool shown = true) {
    palettes::score_card_element_descriptor d;
    d.card_number = number;
    d.open = open;
    d.shown = shown;
    return d;
  }

  static std::vector<palettes::score_card_object*> cards_of(const palettes::palette* p) {
    std::vector<palettes::score_card_object*> out;
    // The type is checked before the cast to a card, as a palette's list can hold other controls.
    for (palettes::TQueue* q = p->objects.Begin(); q != &p->objects; q = q->next)
      if (static_cast<palettes::palette_obj*>(q)->type == palettes::kScoreCardType)
        out.push_back(static_cast<palettes::score_card_object*>(q));
    return out;
  }

  static std::vector<short> numbers_of(const palettes::palette* p) {
    std::vector<short> out;
    for (auto* c : cards_of(p)) out.push_back(c->card_number);
    return out;
  }

  // Posts pointer moves (screen points) ending with a release.
  void post_drag(const std::vector<platform::Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      platform::Event e;
      // Three points post two moves and a release; a single point posts just the release, and an
      // empty list posts nothing. No press is posted.
      e.type = i + 1 == points.size() ? platform::EventType::MouseUp : platform::EventType::MouseMoved;
      e.where = points[i];
      backend.events().post(e);
    }
  }
};
