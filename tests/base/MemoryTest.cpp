/*
 * Exercises TMemory, a growable byte buffer, by driving it through length changes, appends,
 * inserts, deletes, block hand-over and file transfer, then checking length, capacity and bytes.
 * Capacity grows in powers of two from 64, stays when the length shrinks, and drops to 0 when the
 * length is set to 0. A failed growth or load must leave the old contents in place. The tests
 * share no buffer, so they can run in any order.
 */
#include "base/Memory.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/FileIo.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds the string from pointer and length, so zero bytes inside the buffer survive the
// comparison.
std::string Bytes(const TMemory& m) { return std::string(reinterpret_cast<const char*>(m.Data()), m.Length()); }

}  // namespace

TEST(Memory, CapacityFollowsThePowerOfTwoTable) {
  struct Step {
    int32_t length;
    int32_t capacity;
  };
  // Each step is applied to the same buffer in order.
  const Step steps[] = {{1, 64}, {64, 64}, {65, 128}, {10, 128}, {129, 256}, {1000, 1024}, {1025, 2048}, {0, 0}, {3, 64}};
  TMemory m;
  // One buffer runs through the steps, so order matters: 10 after 65 still shows 128, while 3
  // after 0 shows 64 because the block was freed in between.
  for (const Step& step : steps) {
    m.SetLength(step.length);
    EXPECT_EQ(m.Length(), step.length);
    EXPECT_EQ(m.Capacity(), step.capacity) << "after SetLength(" << step.length << ")";
  }
}

TEST(Memory, ShrinkingKeepsCapacityAndBytes) {
  TMemory m;
  m.AppendAnsiText("abcdefghij");
  m.SetLength(200);
  m.SetLength(3);
  EXPECT_EQ(m.Capacity(), 256);
  EXPECT_EQ(Bytes(m), "abc");
  m.SetLength(3);  // same length: nothing happens
  EXPECT_EQ(m.Capacity(), 256);
  m.EnsureLength(2);  // never shortens
  EXPECT_EQ(m.Length(), 3);
}

TEST(Memory, ShrinkToLengthGivesBackTheRoomAndGrowsByTheRuleAfterwards) {
  TMemory m;
  m.AppendAnsiText("abcdefghij");
  m.ShrinkToLength();
  EXPECT_EQ(m.Capacity(), 10);
  EXPECT_EQ(Bytes(m), "abcdefghij");
  m.AppendByte('k');
  EXPECT_EQ(m.Capacity(), 64);
  EXPECT_EQ(Bytes(m), "abcdefghijk");

  TMemory reserved;
  reserved.Reserve(100);
  // Nothing was appended after Reserve(100), so the length is 0 and shrinking ends with a null
  // Data().
  reserved.ShrinkToLength();  // room but no bytes: the block goes
  EXPECT_EQ(reserved.Capacity(), 0);
  EXPECT_EQ(reserved.Data(), nullptr);
}

TEST(Memory, ClearFreesAndTheNextAppendAllocatesAfresh) {
  TMemory m;
  m.SetLength(0);
  EXPECT_EQ(m.Capacity(), 0);
  EXPECT_EQ(m.Data(), nullptr);
  m.AppendInt(7);
  m.Clear();
  EXPECT_EQ(m.Capacity(), 0);
  EXPECT_EQ(m.Data(), nullptr);
  m.AppendByte(9);
  EXPECT_EQ(m.Capacity(), 64);
  EXPECT_EQ(m.Data()[0], 9);
}

TEST(Memory, AppendsAreLittleEndian) {
  TMemory m;
  m.AppendByte(1);
  m.AppendWord(0x0302);
  m.AppendInt(0x07060504);
  m.AppendWordByte(0x0908, 0x0A);
  m.AppendWords(0x0C0B, 0x0E0D);
  m.AppendText(u"\u100F");
  // The values are chosen so the bytes count up from 1: 0x0302 is stored as 2, 3 and the UTF-16
  // unit 0x100F as 0x0F, 0x10.
  const uint8_t expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0x0F, 0x10};
  ASSERT_EQ(m.Length(), static_cast<int32_t>(sizeof expected));
  EXPECT_EQ(std::memcmp(m.Data(), expected, sizeof expected), 0);
}

TEST(Memory, SingleValueAppendsGrowAcrossTheCapacityBoundary) {
  TMemory m;
  for (int i = 0; i < 1000; ++i) m.AppendInt(i);
  EXPECT_EQ(m.Length(), 4000);
  EXPECT_EQ(m.Capacity(), 4096);
  // The low byte comes first, so element 257 at offset 1028 must hold 1.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(m.Data()[i * 4], static_cast<uint8_t>(i));
}

TEST(Memory, InsertAndDelete) {
  struct Case {
    const char* name;
    int32_t insertAt;
    const char* inserted;
    int32_t deleteAt;
    int32_t deleteCount;
    const char* expected;
  };
  const Case cases[] = {
      {"insert at end appends", 5, "XY", 0, 0, "abcdeXY"},
      {"insert at start shifts up", 0, "XY", 0, 0, "XYabcde"},
      {"insert in the middle", 2, "XY", 0, 0, "abXYcde"},
      {"delete nothing", 0, "", 3, 0, "abcde"},
      {"delete middle", 0, "", 1, 3, "ae"},
      {"delete tail", 0, "", 2, 3, "ab"},
  };
  for (const Case& c : cases) {
    TMemory m;
    m.AppendAnsiText("abcde");
    m.Insert(c.inserted, c.insertAt, static_cast<int32_t>(std::strlen(c.inserted)));
    // Insert cases delete zero bytes and delete cases insert zero bytes, so both calls must accept
    // a count of 0.
    m.Delete(c.deleteAt, c.deleteCount);
    EXPECT_EQ(Bytes(m), c.expected) << c.name;
  }
}

TEST(Memory, InsertBeyondCapacityMovesTheTail) {
  TMemory m;
  std::string text(63, 'a');
  text += 'z';
  m.AppendAnsiText(text);
  // The 64 bytes fill the first block exactly. Ten more make 74, so the buffer grows to 128 while
  // the 63 bytes after position 1 move up by ten.
  m.Insert("0123456789", 1, 10);
  EXPECT_EQ(m.Length(), 74);
  EXPECT_EQ(m.Capacity(), 128);
  EXPECT_EQ(Bytes(m), "a0123456789" + std::string(62, 'a') + "z");
}

TEST(Memory, AttachAdoptsAndDetachGivesUpABlock) {
  auto* block = static_cast<uint8_t*>(std::malloc(100));
  std::memset(block, 'q', 100);
  TMemory m;
  m.AppendAnsiText("old");
  // The buffer takes over the malloc block with its exact size as capacity. Growth to 101 returns
  // to the power-of-two rule, and the old pointer must not be used after that.
  m.Attach(block, 100);
  EXPECT_EQ(m.Length(), 100);
  EXPECT_EQ(m.Capacity(), 100);
  EXPECT_EQ(m.Data(), block);
  m.SetLength(101);
  EXPECT_EQ(m.Capacity(), 128);
  EXPECT_EQ(m.Data()[99], 'q');

  uint8_t* detached = m.Detach();
  EXPECT_EQ(m.Length(), 0);
  EXPECT_EQ(m.Capacity(), 0);
  EXPECT_EQ(m.Data(), nullptr);
  EXPECT_EQ(detached[0], 'q');
  // After Detach the caller owns the block and has to free it.
  std::free(detached);
}

TEST(Memory, ReserveGrowsCapacityOnlyAndKeepsTheBytes) {
  TMemory m;
  m.AppendAnsiText("abc");
  m.Reserve(70000);
  EXPECT_EQ(m.Capacity(), 131072);
  EXPECT_EQ(Bytes(m), "abc");
  m.Reserve(10);  // never shrinks
  EXPECT_EQ(m.Capacity(), 131072);
  // The next power of two above INT32_MAX is 2^31, which an int32_t cannot hold.
  EXPECT_THROW(m.Reserve(INT32_MAX), std::bad_alloc);
  EXPECT_EQ(m.Capacity(), 131072);
  EXPECT_EQ(Bytes(m), "abc");
}

TEST(Memory, FailedGrowthLeavesTheBufferIntact) {
  TMemory m;
  m.AppendAnsiText("keep me");
  const uint8_t* before = m.Data();
  EXPECT_THROW(m.SetLength(INT32_MAX), std::bad_alloc);
  EXPECT_EQ(m.Length(), 7);
  EXPECT_EQ(m.Capacity(), 64);
  EXPECT_EQ(m.Data(), before);
  EXPECT_EQ(Bytes(m), "keep me");
}

TEST(Memory, TextsAndCopies) {
  TMemory m;
  m.SetText(u"Hi");
  const uint8_t utf16[] = {'H', 0, 'i', 0};
  ASSERT_EQ(m.Length(), 4);
  EXPECT_EQ(std::memcmp(m.Data(), utf16, 4), 0);

  m.SetAnsiText("abc");
  auto copy = m.Clone();
  m.AppendMemory(*copy);
  m.AppendMemory(m);  // appending a buffer to itself doubles it
  EXPECT_EQ(Bytes(m), "abcabcabcabc");
  EXPECT_EQ(Bytes(*copy), "abc");
  // The explicit length 2 keeps the zero high byte of the UTF-16 "A" in the expected string.
  EXPECT_EQ(Bytes(*NewMemoryFromText(u"A")), std::string("A\0", 2));
  EXPECT_EQ(NewMemoryOfSize(70)->Capacity(), 128);
}

TEST(Memory, SavesAndLoadsFiles) {
  const auto path = testsupport::TempDir() / "memory.bin";
  TMemory m;
  m.AppendAnsiText("file bytes");
  m.SaveToFile(path);
  EXPECT_EQ(Bytes(*NewMemoryFromFile(path)), "file bytes");

  TMemory kept;
  kept.AppendAnsiText("unchanged");
  EXPECT_THROW(kept.LoadFromFile(testsupport::TempDir() / "missing.bin"), platform::EFileError);
  EXPECT_EQ(Bytes(kept), "unchanged");
}
