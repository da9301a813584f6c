// The desktop stand-ins the Dock icon relies on: run loop, notification centers, property lists,
// image views and the tile.
#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.hpp"
#include "platform/appkit/NSDockTile.hpp"
#include "platform/appkit/NSImage.hpp"
#include "platform/appkit/NSView.hpp"
#include "platform/appkit/NotificationCenter.hpp"

namespace {

class DockIconAppKitRunLoop : public testing::Test {
 protected:
  void SetUp() override { loop.useManualClock(); }
  void TearDown() override {
    for (auto& t : timers) t->invalidate();
    loop.runPending();
    loop.useRealClock();
  }
  NSRunLoop& loop = NSRunLoop::main();
  std::vector<std::shared_ptr<NSTimer>> timers;
};

TEST_F(DockIconAppKitRunLoop, RepeatingTimerFiresOncePerPassAndSkipsMissedDates) {
  int fired = 0;
  timers.push_back(loop.scheduledTimer(2.0, true, [&](NSTimer&) { ++fired; }));
  timers[0]->setTolerance(0.5);
  double start = timers[0]->fireDate() - 2.0;
  loop.advanceClock(1.9);
  loop.runPending();
  EXPECT_EQ(fired, 0);
  loop.advanceClock(0.1);
  loop.runPending();
  EXPECT_EQ(fired, 1);
  loop.advanceClock(5.0);  // three dates passed: one firing, the next date after now
  loop.runPending();
  EXPECT_EQ(fired, 2);
  EXPECT_DOUBLE_EQ(timers[0]->fireDate(), start + 8.0);
  EXPECT_DOUBLE_EQ(timers[0]->tolerance(), 0.5);
}

TEST_F(DockIconAppKitRunLoop, InvalidatedTimersStopAndReleaseTheirBlock) {
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  int fired = 0;
  auto timer = loop.scheduledTimer(1.0, true, [&fired, held](NSTimer& t) {
    ++fired;
    t.invalidate();  // from inside its own block
  });
  held.reset();
  loop.advanceClock(1.0);
  loop.runPending();
  loop.advanceClock(1.0);
  loop.runPending();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->isValid());
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(loop.validTimerCount(), 0u);
}

TEST_F(DockIconAppKitRunLoop, TasksFromOtherThreadsRunInOrderOnTheMainThread) {
  std::vector<int> order;
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) loop.perform([&order, i] {
      EXPECT_TRUE(NSIsMainThread());
      order.push_back(i);
    });
  });
  EXPECT_TRUE(runMainLoopUntil([&] { return order.size() == 100; }));
  poster.join();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(NSIsMainThread());
  std::thread([] { EXPECT_FALSE(NSIsMainThread()); }).join();
}

TEST(DockIconAppKitRealClock, TimerFiresInRealTime) {
  auto& loop = NSRunLoop::main();
  int fired = 0;
  auto timer = loop.scheduledTimer(0.02, true, [&](NSTimer&) { ++fired; });
  EXPECT_TRUE(runMainLoopUntil([&] { return fired >= 2; }, 5000));
  timer->invalidate();
  loop.runPending();
}

TEST(DockIconAppKitNotifications, DeliveredLaterOnTheMainThreadUnlessRemoved) {
  auto& center = NSNotificationCenter::defaultCenter();
  int kept = 0, removed = 0;
  auto keep = center.addObserverForName("test.note", [&](const NSNotification& n) {
    EXPECT_EQ(n.name, "test.note");
    ++kept;
  });
  auto drop = center.addObserverForName("test.note", [&](const NSNotification&) { ++removed; });
  EXPECT_EQ(center.observerCount("test.note"), 2u);
  std::thread([&] { center.postNotificationName("test.note"); }).join();
  EXPECT_EQ(kept, 0) << "not inside the post";
  center.removeObserver(drop);  // its delivery is already queued: it must not arrive
  EXPECT_TRUE(runMainLoopUntil([&] { return kept == 1; }));
  NSRunLoop::main().runPending();
  EXPECT_EQ(removed, 0);
  center.removeObserver(keep);
  EXPECT_EQ(center.observerCount("test.note"), 0u);
  EXPECT_EQ(NSDistributedNotificationCenter::defaultCenter().observerCount("test.note"), 0u) << "separate centers";
}

TEST(DockIconAppKitPropertyList, ReadsScalarsOfBothFormats) {
  PropertyListDictionary values{{"text", std::string("Dark")}, {"flag", true}, {"negative", std::int64_t{-1}},
                                {"real", 0.25}, {"nested", PropertyListOther{}}};
  for (const std::string& data : {PropertyList::xml(values), PropertyList::binary(values)}) {
    auto parsed = PropertyList::parseDictionary(data);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, values);
    EXPECT_EQ(PropertyList::string(*parsed, "flag"), std::nullopt) << "typed look-ups";
    EXPECT_EQ(PropertyList::boolean(*parsed, "flag"), true);
  }
  EXPECT_FALSE(PropertyList::parseDictionary("<plist version=\"1.0\"><array/></plist>"));
  EXPECT_FALSE(PropertyList::parseDictionary("garbage"));
  EXPECT_FALSE(PropertyList::parseDictionary(""));
}

TEST(DockIconAppKitViews, ImageViewPlacesItsImageAsTheScalingSays) {
  NSImageView view(NSRect{{0, 0}, {200, 100}});
  view.setImage(NSImage::imageWithSize({50, 50}, false, [](NSRect) { return true; }));
  struct Case {
    NSImageScaling scaling;
    NSRect rect;
  };
  for (auto [scaling, rect] : {Case{NSImageScaleProportionallyUpOrDown, {{50, 0}, {100, 100}}},
                               Case{NSImageScaleProportionallyDown, {{75, 25}, {50, 50}}},
                               Case{NSImageScaleAxesIndependently, {{0, 0}, {200, 100}}},
                               Case{NSImageScaleNone, {{75, 25}, {50, 50}}}}) {
    view.setImageScaling(scaling);
    EXPECT_EQ(view.imageRect(), rect) << scaling;
  }
}

TEST(DockIconAppKitViews, TileResizesAFlexibleContentView) {
  NSDockTile tile({128, 128});
  auto view = std::make_shared<NSImageView>(NSRect{{0, 0}, {128, 128}});
  view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  tile.setContentView(view);
  tile.setSize({64, 96});
  EXPECT_EQ(view->frame(), (NSRect{{0, 0}, {64, 96}}));
  int shown = 0;
  tile.setDisplayHandler([&](NSDockTile& t) { shown += t.contentView() == view; });
  tile.display();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(tile.displayCount(), 1u);
}

}  // namespace
