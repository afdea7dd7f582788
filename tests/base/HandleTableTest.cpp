/*
 * Registers objects in two tables of different kinds and checks which handles each table still
 * accepts. A refused Find goes to the installed reporter, while Lookup and IsLive refuse silently.
 */
#include "base/HandleTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct TRecord {
  int value = 0;
};

std::vector<THandle> g_reported;

void Collect(THandleKind, THandle handle) { g_reported.push_back(handle); }

}  // namespace

TEST(HandleTable, HandlesCarryTheirKindAndAreCheckedOnEveryUse) {
  THandleReporter previous = SetHandleReporter(Collect);
  g_reported.clear();
  THandleTable<TRecord> fonts(THandleKind::Font);
  THandleTable<TRecord> shapes(THandleKind::Shape);

  auto a = std::make_unique<TRecord>();
  TRecord b;
  const THandle ha = fonts.Register(a.get());
  const THandle hb = fonts.Register(&b);
  // The same object may be in two tables; each gives it a handle of its own kind.
  const THandle hs = shapes.Register(&b);
  EXPECT_EQ(HandleKind(ha), THandleKind::Font);
  EXPECT_EQ(HandleKind(hs), THandleKind::Shape);
  EXPECT_NE(ha, hb);
  EXPECT_EQ(fonts.Find(ha), a.get());
  EXPECT_EQ(shapes.Find(hs), &b);

  // A destroyed object's handle stays unknown, and its serial is not given out again.
  fonts.Unregister(ha);
  a.reset();
  auto c = std::make_unique<TRecord>();
  // The new record may land at the freed address, yet its handle has to differ from ha.
  const THandle hc = fonts.Register(c.get());
  EXPECT_NE(hc, ha);
  EXPECT_EQ(fonts.LiveCount(), 2u);

  // Retired, empty, of another kind, and two that were not given out; each is reported once, in
  // this order.
  const THandle refused[] = {ha, kNoHandle, hs, 0x80000000u, hb + 100};
  for (THandle h : refused) EXPECT_EQ(fonts.Find(h), nullptr) << std::hex << h;
  EXPECT_EQ(g_reported, std::vector<THandle>(std::begin(refused), std::end(refused)));

  // Lookup answers the same without a report.
  g_reported.clear();
  EXPECT_EQ(fonts.Lookup(ha), nullptr);
  EXPECT_FALSE(fonts.IsLive(hs));
  EXPECT_TRUE(fonts.IsLive(hc));
  EXPECT_TRUE(g_reported.empty());

  EXPECT_EQ(HandleKind(kNoHandle), THandleKind::None);
  EXPECT_EQ(HandleKind(0xF0000001u), THandleKind::None);
  // False even though HandleKind answers None for the same handle.
  EXPECT_FALSE(HasHandleKind(kNoHandle, THandleKind::None));
  SetHandleReporter(previous);
}
