#pragma once
// Headless scripts: a plain text file, one command a line, '#' starts a comment.
//   frames N            step N frames
//   seconds S           step S seconds of frames
//   click NAME          tap the active button on the object tagged NAME, else named NAME
//   tap X Y Z           tap the screen point over that world point
//   key escape          press the back key
//   until "TEXT" [S]    step until a log line contains TEXT; fail after S seconds (600)
//   expect "TEXT"       fail unless a log line so far contains TEXT
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace app {

struct ScriptCommand {
  enum class Kind { frames, seconds, click, tap, key, until, expect } kind;
  int line = 0;
  long long frames = 0;
  float seconds = 0;
  std::string text;  // button name, key name or log text
  engine::Vec3 point;
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

// Parses script text; on a bad line returns false with "FILE line N: reason" in error.
bool parseScript(const std::string& text, const std::string& file, Script& out, std::string& error);

}  // namespace app
