// The clock and heap views where the console puts them, updated from the
// application's idle time.
#include "ui/gadgets.h"

#include <gtest/gtest.h>

#include "ui/ui_test_fixture.h"

namespace torvel::testing {
namespace {

// An application that updates its gadgets from Idle, placed as the
// console places them: the clock in the last 9 columns of the menu row,
// the heap view 9 columns on the last row, one column in from the edge.
class GadgetApp : public TestApp {
 public:
  void Init() override {
    TestApp::Init();
    const TRect r = GetExtent();
    Clock = Insert(std::make_unique<TClockView>(
        TRect(r.B.X - 9, r.A.Y, r.B.X, r.A.Y + 1)));
    Heap = Insert(std::make_unique<THeapView>(
        TRect(r.B.X - 10, r.B.Y - 1, r.B.X - 1, r.B.Y)));
  }
  void Idle() override {
    TestApp::Idle();
    Clock->Update();
    Heap->Update();
    ++IdleRuns;
  }
  TClockView* Clock = nullptr;
  THeapView* Heap = nullptr;
  int IdleRuns = 0;
};

class Gadgets : public UiTest {
 protected:
  void SetUp() override {
    app_ = std::make_unique<GadgetApp>();
    app_->Init();
  }
  GadgetApp& App() { return static_cast<GadgetApp&>(*app_); }
};

TEST_F(Gadgets, TheClockFollowsTheClockServiceFromIdle) {
  EXPECT_EQ(Text(71, 0, 9), " 10:00:00");
  clock_.Advance(std::chrono::seconds(65));
  EXPECT_EQ(Text(71, 0, 9), " 10:00:00");  // nothing idled yet
  RunUntilKeysEnd();  // no key waits: Idle runs, then input ends
  EXPECT_GE(App().IdleRuns, 1);
  EXPECT_EQ(Text(71, 0, 9), " 10:01:05");
  EXPECT_EQ(At(75, 0).Attribute, 0x70);
}

TEST_F(Gadgets, TheHeapViewShowsTheFreeKilobytesRightAligned) {
  RunUntilKeysEnd();
  const std::optional<int64_t> available = AvailableKilobytes();
  ASSERT_TRUE(available.has_value());
  const std::string shown = Text(70, 24, 9);
  const std::string number = std::to_string(App().Heap->Shown());
  EXPECT_EQ(shown, std::string(9 - number.size(), ' ') + number);
  EXPECT_GT(App().Heap->Shown(), 0);
  EXPECT_EQ(Text(79, 24, 1), " ");
}

TEST(MemInfo, TakesTheAvailableLine) {
  EXPECT_EQ(ParseMemAvailable("MemTotal:       16314884 kB\n"
                              "MemFree:         1234 kB\n"
                              "MemAvailable:    9876543 kB\n"),
            9876543);
  EXPECT_EQ(ParseMemAvailable("MemTotal: 1 kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemAvailable("MemAvailable: x kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemAvailable(""), std::nullopt);
}

TEST_F(UiTest, ButtonsFollowTheCommandSetFromIdle) {
  auto dialog = std::make_unique<TDialog>(TRect(10, 5, 50, 12), "Befehle");
  dialog->EndsOnAnyButton = true;
  auto* one = dialog->Insert(
      std::make_unique<TButton>(TRect(2, 2, 14, 4), "~E~ins", 150, bfNormal));
  dialog->Insert(
      std::make_unique<TButton>(TRect(16, 2, 28, 4), "~Z~wei", 151, bfNormal));
  dialog->SelectNext(false);
  TView* shown = DeskTop->Insert(std::move(dialog));
  TView::DisableCommand(150);
  app_->Idle();  // tells the views: the button greys out
  EXPECT_TRUE(one->GetState(sfDisabled));
  EXPECT_EQ(At(13, 8), (Cell{' ', 0x78}));
  // A disabled button takes no key; the other one ends the dialog.
  std::unique_ptr<TView> owned = DeskTop->Remove(shown);
  Keys("ALT-E ALT-Z");
  EXPECT_EQ(app_->ExecView(*owned), 151);
  TView::EnableCommand(150);
  app_->Idle();
}

}  // namespace
}  // namespace torvel::testing
