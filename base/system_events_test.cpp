// The stored form of an event's start and the choice of the next event.
#include "base/system_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/record_fixture.h"
#include "tests/support/temp_tree.h"

namespace torvel::testing {
namespace {

// The length of a part counts as well as its value: hours may have one digit, but "12:3" and
// "12:30:5" are refused although their numbers are in range.
TEST(SystemEvents, StartTimesTakeTheirFullForm) {
  struct Case {
    const char* Text;
    const char* Stored;  // nullptr: refused
  } const cases[] = {
      {"3:30", "03:30:00"},  {"03:30", "03:30:00"}, {"23:59:59", "23:59:59"},
      {"00:00", "00:00:00"}, {"24:00", nullptr},    {"12:60", nullptr},
      {"12:3", nullptr},     {"12", nullptr},       {"1:2:3:4", nullptr},
      {"ab:cd", nullptr},    {"", nullptr},         {"12:30:5", nullptr},
      {"123:00", nullptr},
  };
  for (const Case& c : cases) {
    const auto stored = NormaliseEventStart(c.Text);
    // A null Stored must not reach EXPECT_EQ, which would compare a string with a null pointer.
    if (c.Stored == nullptr)
      EXPECT_FALSE(stored.has_value()) << c.Text;
    else
      EXPECT_EQ(stored.value_or("-"), c.Stored) << c.Text;
  }
}

TSystemEventRecord Event(std::string_view label, std::string_view start,
                         uint16_t switches) {
  auto event = ZeroRecord<TSystemEventRecord>();
  event.EventLabel = label;
  event.EventStart = start;
  event.EventSwitches = switches;
  return event;
}

// "Kaputt" is active but unreadable and must be skipped. Read as midnight it would be 11 hours
// away at 13:00 and beat "Nacht" at 14.
TEST(SystemEvents, NextEventIsTheActiveOneDueSoonest) {
  const std::vector<TSystemEventRecord> events = {
      Event("Nacht", "03:00:00", kEventActiveBit),
      Event("Aus", "10:30:00", 0),
      Event("Mittag", "12:00:00", kEventActiveBit | kEventLockTimeBit),
      Event("Kaputt", "99:00", kEventActiveBit),
  };
  // An event starting exactly now is still chosen; one second after 03:00 "Nacht" is 86399 seconds
  // away and "Mittag" 32399.
  struct Case {
    int32_t Now;
    const char* Label;
  } const cases[] = {
      {0, "Nacht"},          {3 * 3600, "Nacht"},   {3 * 3600 + 1, "Mittag"},
      {10 * 3600, "Mittag"}, {12 * 3600, "Mittag"}, {13 * 3600, "Nacht"},
  };
  for (const Case& c : cases) {
    const auto next = NextSystemEvent(events, c.Now);
    ASSERT_TRUE(next.has_value()) << c.Now;
    EXPECT_EQ(next->EventLabel.Get(), c.Label) << c.Now;
  }
  EXPECT_FALSE(NextSystemEvent({Event("Aus", "10:30:00", 0)}, 0).has_value());
}

TEST(SystemEvents, CutOffRecordIsNoEvent) {
  TempTree tree;
  RecordFixture r(77);
  r.String(0, 24, "Nacht").String(25, 8, "03:00:00").Integer(75, 2, 1);
  // The file holds 77 + 40 = 117 bytes. The second part already has a full label and start, yet
  // must not become an event.
  tree.WriteFile("C:\\EVENTS.TVL", r.Bytes() + r.Bytes().substr(0, 40));
  const auto events = ReadSystemEvents("C:\\EVENTS.TVL");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].EventLabel.Get(), "Nacht");
  EXPECT_TRUE(ReadSystemEvents("C:\\FEHLT.TVL").empty());
}

}  // namespace
}  // namespace torvel::testing
