#pragma once
// The small visual responses an Animator's triggers play when drawn. A template lists them in
// the animator's `responses` as "Trigger:kind" ("Hit:shake": the Hit trigger shakes the
// sprite); a bare kind ("pop") answers every trigger. Kinds: pop (scale up and back),
// shake (horizontal jitter), fade (alpha down to nothing and back), arc (a hop up).
// Pure arithmetic on seconds since the trigger, so it is tested without a renderer.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ResponseLook {
  float dx = 0, dy = 0;  // screen pixels, y up
  float scale = 1;
  float alpha = 1;
};

// The kinds the entries give for `trigger`: its own "trigger:kind" entries and bare kinds.
std::vector<std::string> responseKindsFor(const std::vector<std::string>& responses, std::string_view trigger);
// The trigger names the entries mention, each once, in order ("Hit" of "Hit:shake").
std::vector<std::string> namedTriggers(const std::vector<std::string>& responses);
// Kinds without a trigger name.
std::vector<std::string> bareKinds(const std::vector<std::string>& responses);
// How long a kind plays; 0 for a kind we do not know.
float responseSeconds(std::string_view kind);
// Adds what `kind` does `t` seconds after its trigger; nothing once it is over.
void applyResponse(std::string_view kind, float t, ResponseLook& look);

}  // namespace engine
