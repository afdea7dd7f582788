/*
 * Plays wave data built in memory through a stream whose device records what it is given and whose
 * time is a number the test moves, so seconds of sound need no real waiting. A test loads a
 * source, starts it, then alternates between advancing m_now and calling Refill, and compares the
 * recorded bytes or the reported position with the source. Only the end of a stream involves real
 * waiting, because it is reported from another thread.
 */
#include "shell/AudioStream.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ClockAudioDevice.h"
#include "platform/TickClock.h"
#include "tests/shell/SoundFixture.h"
#include "tests/support/WaveBytes.h"

namespace {

using testsupport::Chunk;
using testsupport::PcmFormat;
using testsupport::RiffWave;
using testsupport::SampleBytes;
using testsupport::TWaveShape;
using testsupport::WaveBytes;

// A recording device and a clock the test moves.
class AudioStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The raw pointer is taken before the move, since ownership of the device passes to the
    // platform while the tests still need to read its buffers.
    auto device = std::make_unique<platform::TClockAudioDevice>(platform::TClockDeviceKind::Recording);
    m_device = device.get();
    m_previousDevice = platform::SetAudioDevice(std::move(device));
    m_previousTicks = platform::SetTickSource([this] { return m_now; });
  }
  // The tick source captures this fixture, so leaving it installed would let later calls read a
  // destroyed m_now. Once the previous device is back, m_device must not be used.
  void TearDown() override {
    platform::SetTickSource(m_previousTicks);
    platform::SetAudioDevice(std::move(m_previousDevice));
  }

  // Moves the clock in steps of 100 ms, refilling after each, until the stream stops; the
  // milliseconds it played.
  uint32_t PlayToEnd(TAudioStream& stream, uint32_t limit) {
    const uint32_t start = m_now;
    // The unsigned difference counts elapsed time, and limit keeps a stream that never stops from
    // looping forever.
    while (stream.Playing() && m_now - start < limit) {
      m_now += 100;
      stream.Refill();
      if (stream.Position() < stream.DataSize()) continue;
      // The refill after the last byte ends the stream, through its notification thread and
      // the main thread's queue.
      stream.Refill();
      // The clock stands still during this wait, so the time taken by the thread and the queue
      // isn't counted in the result.
      testsupport::WaitUntil([&] { return !stream.Playing(); });
    }
    return m_now - start;
  }

  // Using at() turns a missing buffer into an exception, which fails the test, instead of a read
  // out of bounds.
  const std::vector<uint8_t>& Played(size_t buffer = 0) const { return m_device->Buffers().at(buffer)->Played(); }

  platform::TClockAudioDevice* m_device = nullptr;
  uint32_t m_now = 1000;

 private:
  std::unique_ptr<platform::TAudioDevice> m_previousDevice;
  platform::TTickSource m_previousTicks;
};

TEST_F(AudioStreamTest, PlaysEveryShapeWholeThenSilenceAndStops) {
  struct TCase {
    TWaveShape shape;
    uint8_t silence;
  };
  // Silence is 128 for 8-bit samples, which are unsigned with their midpoint there, and 0 for
  // signed 16-bit ones. The 17 bytes of the last shape are eight frames of two bytes and one byte
  // over.
  const TCase cases[] = {
      {{1, 8, 11025, 11025, false}, 128},
      {{1, 16, 22050, 22050, false}, 0},
      {{2, 8, 22050, 33074, false}, 128},
      {{2, 16, 11025, 44100, true}, 0},
      {{1, 16, 44100, 17, true}, 0},  // an odd data size
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shape.channels << " channels, " << c.shape.bitsPerSample << " bits");
    const std::vector<uint8_t> wave = WaveBytes(c.shape);
    // The device is shared by all the cases and keeps earlier buffers, so the count before loading
    // is the index of the buffer this stream will create.
    const size_t buffersBefore = m_device->Buffers().size();
    TAudioStream stream;
    stream.LoadFromMemory(wave.data(), wave.size());
    ASSERT_TRUE(stream.HasBuffer());
    ASSERT_EQ(stream.DataSize(), c.shape.dataBytes);
    ASSERT_TRUE(stream.Play());
    PlayToEnd(stream, 20000);
    EXPECT_FALSE(stream.Playing());
    const std::vector<uint8_t>& played = Played(buffersBefore);
    // This has to stop the test on failure, because the comparisons below step dataBytes into the
    // recording.
    ASSERT_GE(played.size(), c.shape.dataBytes);
    const std::vector<uint8_t> data = SampleBytes(c.shape.dataBytes);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), played.begin()));
    EXPECT_TRUE(std::all_of(played.begin() + c.shape.dataBytes, played.end(), [&](uint8_t b) { return b == c.silence; }));
  }
}

TEST_F(AudioStreamTest, OneAndAHalfSecondsGetAnEightSecondBufferAndEndAfterTheirLastByte) {
  // 22050 frames of 16-bit stereo a second: 88200 bytes.
  const TWaveShape shape{2, 16, 22050, 132300, false};
  const std::vector<uint8_t> wave = WaveBytes(shape);
  TAudioStream stream;
  stream.LoadFromMemory(wave.data(), wave.size());
  // At 88200 bytes a second this is about 8.19 s, so the 1.5 s of data fit in one filling.
  EXPECT_EQ(stream.BufferSize(), 722534u);
  ASSERT_TRUE(stream.Play());
  // Filled whole at the start: the data, then silence to the buffer's end.
  for (int step = 0; step < 14; ++step) {
    m_now += 100;
    stream.Refill();
  }
  EXPECT_TRUE(stream.Playing()) << "1.4 s of 1.5 s have played";
  // Each 100 ms step plays 8820 bytes, so 14 steps reach 123480 of the 132300.
  EXPECT_EQ(stream.Position(), 14u * 8820);
  const uint32_t rest = PlayToEnd(stream, 5000);
  EXPECT_FALSE(stream.Playing());
  // The 8820 bytes left need one more step of 100 ms; the bound allows two extra.
  EXPECT_LE(rest, 300u) << "the stream ends with the refill after its last byte";
  EXPECT_EQ(stream.Position(), stream.DataSize());
  EXPECT_GE(stream.PlayedTotal(), 132300u);
}

TEST_F(AudioStreamTest, SourcesWithoutPlayableDataPlayNothingQuietly) {
  const TWaveShape pcm{1, 16, 8000, 100, false};
  const std::vector<uint8_t> data = SampleBytes(100);
  struct TCase {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Each source breaks one condition for playing: the RIFF header, its form type at byte 8, a
  // required chunk, or a usable format. The short fmt has 14 bytes and so lacks the bits per
  // sample, and format tag 3 is floating point.
  const TCase cases[] = {
      {"not RIFF", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', ' ', 'f', 'i', 'l', 'e'}},
      {"empty", {}},
      {"RIFF of another kind", [] {
         auto bytes = WaveBytes({1, 16, 8000, 10, false});
         bytes[8] = 'A';
         return bytes;
       }()},
      {"no data chunk", RiffWave({Chunk("fmt ", PcmFormat(pcm))})},
      {"no fmt chunk", RiffWave({Chunk("data", data)})},
      {"fmt shorter than 16 bytes", RiffWave({Chunk("fmt ", {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0}),
                                              Chunk("data", data)})},
      {"block align 0", RiffWave({Chunk("fmt ", PcmFormat(1, 1, 8000, 16000, 0, 16)), Chunk("data", data)})},
      {"average bytes 0", RiffWave({Chunk("fmt ", PcmFormat(1, 1, 8000, 0, 2, 16)), Chunk("data", data)})},
      {"not PCM", RiffWave({Chunk("fmt ", PcmFormat(3, 1, 8000, 32000, 4, 32)), Chunk("data", data)})},
  };
  for (const TCase& c : cases) {
    TAudioStream stream;
    stream.LoadFromMemory(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(stream.DataSize(), 0u) << c.what;
    EXPECT_FALSE(stream.HasBuffer()) << c.what;
    EXPECT_FALSE(stream.Play()) << c.what;
  }
  // Refused sources never reach the device, so it has no buffer from any of the cases.
  EXPECT_TRUE(m_device->Buffers().empty());
}

TEST_F(AudioStreamTest, ChunkWalkHonoursPadBytesAndCutsDataToTheSource) {
  const TWaveShape pcm{1, 8, 8000, 0, false};
  const std::vector<uint8_t> data = SampleBytes(64);
  // A "LIST" of 5 bytes with its pad byte: without the pad the walk would read "data" one byte off.
  const std::vector<uint8_t> padded =
      RiffWave({Chunk("fmt ", PcmFormat(pcm)), Chunk("LIST", {'I', 'N', 'F', 'O', 'x'}), Chunk("data", data)});
  TAudioStream stream;
  stream.LoadFromMemory(padded.data(), padded.size());
  EXPECT_EQ(stream.DataSize(), 64u);

  // "data" claims 4096 bytes; the source ends after 64.
  std::vector<uint8_t> truncated = RiffWave({Chunk("fmt ", PcmFormat(pcm)), Chunk("data", data)});
  // The data chunk is last, so its size field starts 4 bytes before the 64 samples. Sizes are
  // little-endian: setting the second byte turns 0x0040 into 0x1040, far more than is there.
  truncated[truncated.size() - 64 - 4 + 1] = 0x10;
  TAudioStream cut;
  cut.LoadFromMemory(truncated.data(), truncated.size());
  EXPECT_EQ(cut.DataSize(), 64u);

  // A chunk that claims more than the file ends the walk without reading past it.
  std::vector<uint8_t> overlong = RiffWave({Chunk("fmt ", PcmFormat(pcm)), Chunk("data", data), Chunk("LIST", {1, 2})});
  // The closing LIST has a 4-byte size followed by 2 bytes, so its size begins 6 from the end and
  // now reads 65535. The data chunk before it must still count.
  overlong[overlong.size() - 6] = 0xFF;
  overlong[overlong.size() - 5] = 0xFF;
  TAudioStream walked;
  walked.LoadFromMemory(overlong.data(), overlong.size());
  EXPECT_EQ(walked.DataSize(), 64u);
}

TEST_F(AudioStreamTest, PlaysFromAFileAndAMissingFileHasNoData) {
  QTemporaryDir folder;
  const std::filesystem::path path = folder.filePath("tick.wav").toStdString();
  const std::vector<uint8_t> wave = WaveBytes({1, 8, 8000, 400, true});
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // it is loaded.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
  TAudioStream stream;
  stream.LoadFromFile(path);
  EXPECT_EQ(stream.DataSize(), 400u);
  ASSERT_TRUE(stream.Play());
  // An explicit stop shows at once, without the wait that a natural end needs.
  stream.Stop();
  EXPECT_FALSE(stream.Playing());

  TAudioStream missing;
  missing.LoadFromFile(folder.filePath("gone.wav").toStdString());
  EXPECT_FALSE(missing.HasBuffer());
  EXPECT_FALSE(missing.Play());
}

TEST_F(AudioStreamTest, PositionsAreWholeFramesWithinTheData) {
  const std::vector<uint8_t> wave = WaveBytes({2, 16, 8000, 4000, false});
  TAudioStream stream;
  stream.LoadFromMemory(wave.data(), wave.size());
  struct TCase {
    uint64_t asked, taken;
  };
  // A frame is 2 channels of 2 bytes, so 7 rounds down to 4. Positions at or past the end give the
  // start of the last frame, 4000 - 4 = 3996.
  for (const TCase& c : {TCase{0, 0}, TCase{7, 4}, TCase{4000, 3996}, TCase{1u << 31, 3996}}) {
    ASSERT_TRUE(stream.SetPosition(c.asked));
    EXPECT_EQ(stream.Position(), c.taken) << c.asked;
  }
}

}  // namespace
