#pragma once
// Bool flags and triggers that game code sets and tests read back. Every trigger fired is
// counted; a drawing backend takes the pending ones with consumeTrigger() to play the visual
// response named for it in `responses` (pop, shake, fade, arc), so headless runs keep the
// same state without anything being drawn.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace engine {

class Animator : public Component {
 public:
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;  // false for a flag never set

  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);  // drops a pending trigger; the count stays
  int triggerCount(std::string_view name) const;  // times fired since creation
  const std::string& lastTrigger() const { return lastTrigger_; }  // "" before the first
  // True once per pending trigger: clears it so each firing plays once.
  bool consumeTrigger(std::string_view name);
  bool isTriggerPending(std::string_view name) const;

  // Visual responses as authored in the template; interpreted by the drawing backend.
  const std::vector<std::string>& responses() const { return responses_; }
  void setResponses(std::vector<std::string> r) { responses_ = std::move(r); }

 private:
  struct Trigger {
    int count = 0;
    bool pending = false;
  };
  // The flag set last lives here, beside the rest of the animator, rather than in a map node
  // elsewhere on the heap: units set the same flag every frame. The map holds the others
  // (and, for the one here, possibly an older value, which nothing reads).
  std::string lastBoolName_;
  bool lastBoolValue_ = false;
  bool hasLastBool_ = false;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, Trigger, std::less<>> triggers_;
  std::string lastTrigger_;
  std::vector<std::string> responses_;
};

}  // namespace engine
