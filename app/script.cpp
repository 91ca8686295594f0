/*
 * Turns script text into a list of commands for runScript. parseScript takes one line at a time:
 * tokenize splits it into words and notes which were quoted, then the branch for the first word
 * checks the arguments and fills a ScriptCommand. The first bad line ends the parse, with the
 * commands before it already in the result, so a script is fit to run only after a true return.
 * Names are not looked up here: a click on an unknown button parses and fails when it runs.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace app {

namespace {

// Splits a line into words; "quoted text" is one word (with \" and \\ escapes).
bool tokenize(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
              std::string& error) {
  // words and quoted grow together, so quoted[k] always belongs to words[k].
  std::size_t i = 0;
  while (i < line.size()) {
    // getline strips only the \n, so \r counts as a space here and files with Windows line ends
    // read the same.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    // Reached only where a word would begin, so a # inside a word or inside quotes is ordinary
    // text.
    if (line[i] == '#') break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // The character after a backslash is taken as it is, whatever it is: \n gives the letter
        // n, not a line break.
        if (c == '\\' && i < line.size()) {
          w += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w += c;
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
      // Pushed even when empty, so "" counts as an argument.
      words.push_back(w);
      quoted.push_back(true);
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
      words.push_back(w);
      quoted.push_back(false);
    }
  }
  return true;
}

// The whole word must be a finite number. out may already be overwritten when this returns false,
// as with "5x", so it is not to be used then.
bool toFloat(const std::string& s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
// A fraction such as "2.5" stops at the point and is refused; "-1" parses and is refused by its
// sign.
bool toCount(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

}  // namespace

// Commands are appended to out without clearing it, so pass a fresh Script.
bool parseScript(const std::string& text, const std::string& file, Script& out, std::string& error) {
  out.file = file;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  auto fail = [&](const std::string& why) {
    error = file + " line " + std::to_string(n) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    ++n;
    std::vector<std::string> w;
    std::vector<bool> q;
    std::string why;
    if (!tokenize(line, w, q, why)) return fail(why);
    if (w.empty()) continue;
    ScriptCommand c{};
    c.line = n;
    const std::string& cmd = w[0];
    std::size_t args = w.size() - 1;
    if (cmd == "frames") {
      c.kind = ScriptCommand::Kind::frames;
      // The argument count is tested first in this and the other branches, so w[1] is not read
      // when the word is absent.
      if (args != 1 || !toCount(w[1], c.frames)) return fail("frames needs one whole number: frames N");
    } else if (cmd == "seconds") {
      c.kind = ScriptCommand::Kind::seconds;
      if (args != 1 || !toFloat(w[1], c.seconds) || c.seconds < 0)
        return fail("seconds needs one number of 0 or more: seconds S");
    } else if (cmd == "click") {
      c.kind = ScriptCommand::Kind::click;
      if (args != 1) return fail("click needs one object tag or name: click NAME");
      c.text = w[1];
    } else if (cmd == "tap") {
      c.kind = ScriptCommand::Kind::tap;
      if (args != 3 || !toFloat(w[1], c.point.x) || !toFloat(w[2], c.point.y) || !toFloat(w[3], c.point.z))
        return fail("tap needs three numbers: tap X Y Z");
    } else if (cmd == "key") {
      c.kind = ScriptCommand::Kind::key;
      if (args != 1 || w[1] != "escape") return fail("key needs a key name; the only key is escape");
      c.text = w[1];
    } else if (cmd == "until") {
      c.kind = ScriptCommand::Kind::until;
      // The limit when none is given, set before the optional one is read over it. At 1/60 s it is
      // 36000 frames.
      c.seconds = 600;
      // Quotes are required so that text with spaces stays one argument: until Wave 2 would
      // otherwise read as the text Wave with a limit of 2 s.
      if (args < 1 || args > 2 || !q[1]) return fail("until needs quoted text and an optional limit: until \"TEXT\" [S]");
      c.text = w[1];
      if (args == 2 && (!toFloat(w[2], c.seconds) || c.seconds <= 0))
        return fail("until: the limit must be a positive number of seconds");
    } else if (cmd == "expect") {
      c.kind = ScriptCommand::Kind::expect;
      if (args != 1 || !q[1]) return fail("expect needs quoted text: expect \"TEXT\"");
      c.text = w[1];
    } else {
      return fail("unknown command '" + cmd + "'");
    }
    out.commands.push_back(std::move(c));
  }
  return true;
}

}  // namespace app
