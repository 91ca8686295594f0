// The log's fan-out while sinks come and go: a line goes to the sinks there were when it was
// written, whatever a sink does to the list while writing it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace {

using Lines = std::vector<std::string>;

// Keeps its lines where it is told to, so they can be read after the sink is gone; may act
// once, on the next line it is given.
class Recorder : public engine::LogSink {
 public:
  explicit Recorder(Lines& lines) : lines_(lines) {}
  void write(std::string_view line) override {
    lines_.emplace_back(line);
    if (onNext) std::exchange(onNext, nullptr)();
  }
  std::function<void()> onNext;

 private:
  Lines& lines_;
};

TEST(LogSinks, ALineReachesTheSinksThereWereWhenItWasWritten) {
  Lines first, second, third, late;
  auto a = std::make_shared<Recorder>(first), b = std::make_shared<Recorder>(second),
       c = std::make_shared<Recorder>(third), d = std::make_shared<Recorder>(late);
  engine::Log::addSink(a);
  engine::Log::addSink(b);
  engine::Log::addSink(c);
  // While writing, the first takes itself and the one after it off, and brings in another.
  a->onNext = [&, b] {
    engine::Log::removeSink(a);
    engine::Log::removeSink(b);
    engine::Log::addSink(d);
  };
  const std::weak_ptr<Recorder> bAlive = b;
  b.reset();  // only the log and the action hold it now, and the action is gone once it has run
  engine::Log::write("one");
  EXPECT_TRUE(bAlive.expired());  // kept only while the line still needed it
  engine::Log::write("two");
  EXPECT_EQ(first, Lines{"one"});
  EXPECT_EQ(second, Lines{"one"});
  EXPECT_EQ(third, (Lines{"one", "two"}));
  EXPECT_EQ(late, Lines{"two"});
  engine::Log::removeSink(c);
  engine::Log::removeSink(d);
}

TEST(LogSinks, WritingWithNoSinksLeftIsHarmlessAndANewSinkHearsWhatFollows) {
  Lines heard;
  auto sink = std::make_shared<Recorder>(heard);
  engine::Log::addSink(sink);
  engine::Log::removeSink(sink);
  engine::Log::removeSink(sink);  // not there any more: nothing happens
  engine::Log::write("unheard");
  engine::Log::addSink(sink);
  engine::Log::write("heard");
  engine::Log::clearSinks();
  engine::Log::write("after the clear");
  EXPECT_EQ(heard, Lines{"heard"});
}

}  // namespace
