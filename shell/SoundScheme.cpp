/*
 * Reads a sound scheme into samples that can be found by keyword or by event id. The constructor
 * walks the plug-in's SOUND elements, keeps each one's parts and indexes the samples, then counts
 * the typewriter sets from the finished index. Sound data stays packed until Bytes is first
 * called, so opening a scheme inflates no waves.
 */
#include "shell/SoundScheme.h"

#include <zlib.h>

#include <array>
#include <cstdio>

#include "base/MessageBox.h"
#include "shell/SoundEvents.h"

namespace {

constexpr size_t kInflateBlock = 16384;
constexpr int kMostTypewriterSets = 9;

// Inflates the element's zlib stream, block by block from the file; empty when it is damaged,
// cut short or unpacks to more than a sample may hold.
std::vector<uint8_t> InflateElement(const TDPElement& element) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  std::vector<uint8_t> out;
  std::array<uint8_t, kInflateBlock> in{};
  std::array<uint8_t, kInflateBlock> block{};
  uint64_t offset = 0;
  int status = Z_OK;
  while (status == Z_OK) {
    if (stream.avail_in == 0) {
      const size_t read = element.ReadDataAt(offset, in.data(), in.size());
      if (read == 0) break;  // the stream ends before its end mark
      offset += read;
      stream.next_in = in.data();
      stream.avail_in = static_cast<uInt>(read);
    }
    stream.next_out = block.data();
    stream.avail_out = static_cast<uInt>(block.size());
    status = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = block.size() - stream.avail_out;
    // Checked before the block is appended, so the output never grows past 16777216 bytes, however
    // far the stream would expand.
    if (out.size() + produced > kLargestSoundSample) {
      status = Z_MEM_ERROR;
      break;
    }
    out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(produced));
    // zlib reports Z_BUF_ERROR when it can make no progress, which is no damage if the input has
    // simply run out; the next round reads more.
    if (status == Z_BUF_ERROR && stream.avail_in == 0) status = Z_OK;  // more input needed
  }
  inflateEnd(&stream);
  // Only the end mark proves the data whole. Running out of file leaves the status at Z_OK, so
  // that partial output is dropped as well.
  if (status != Z_STREAM_END) out.clear();
  return out;
}

}  // namespace

const std::vector<uint8_t>& TSoundSample::Bytes() {
  if (!m_unpacked && wave) m_bytes = InflateElement(*wave);
  // Set after a failure too, so a damaged sample is not inflated again at each event.
  m_unpacked = true;
  return m_bytes;
}

std::string TypewriterKeyKeyword(int set, int key) {
  char text[32];
  // The precision pads the key to two digits: set 1, key 5 gives "TW_1_KEY_05", and key 100 keeps
  // its three.
  std::snprintf(text, sizeof text, "TW_%d_KEY_%.2d", set, key);
  return text;
}

std::string TypewriterKeyword(int set, std::string_view what) {
  return "TW_" + std::to_string(set) + "_" + std::string(what);
}

TSoundScheme::TSoundScheme(const std::filesystem::path& path, const std::filesystem::path& userFolder) {
  if (path.empty()) return;
  // Stays false until everything is read, so each early return below leaves the scheme marked as
  // failed.
  m_loaded = false;
  if (!m_plugin.Open(ResolvePluginPath(path, userFolder), kSoundSchemeSignature)) {
    ShowError(m_plugin.Message());
    return;
  }
  const TDPElementList& elements = m_plugin.Elements();
  for (size_t i = 0; i < elements.Count(); ++i) {
    if (elements[i].name != "SOUND") continue;
    // On the heap and kept in m_sampleElements, because the sample's wave points to an element
    // found in this list.
    auto parts = std::make_unique<TDPElementList>();
    if (!m_plugin.ReadSubElements(elements[i], *parts)) return;
    auto sample = std::make_unique<TSoundSample>();
    sample->keyword = parts->GetElementText("EVENT", "");
    sample->wave = parts->FindByName("WAVE");
    // Typewriter keywords are not in the event table and so get -1 as well; they are reached
    // through FindSample alone.
    sample->eventId = sample->wave ? FindEventByKeyword(sample->keyword) : -1;
    // Of two samples with one keyword the later one is found, as the file's last word.
    m_byKeyword[sample->keyword] = sample.get();
    m_samples.push_back(std::move(sample));
    m_sampleElements.push_back(std::move(parts));
  }
  // Needs the complete keyword index, so it runs after the loop.
  CountTypewriterSets();
  m_loaded = true;
}

void TSoundScheme::CountTypewriterSets() {
  // Sets and keys are counted from 1 up to the first gap: with sets 1, 2 and 4 only two count, and
  // a set with keys 1, 2 and 4 has two keys. Each counted set therefore has at least one key.
  for (int set = 1; set <= kMostTypewriterSets && m_byKeyword.contains(TypewriterKeyKeyword(set, 1)); ++set) {
    int keys = 0;
    while (m_byKeyword.contains(TypewriterKeyKeyword(set, keys + 1))) ++keys;
    m_keysOfSet.push_back(keys);
  }
}

TSoundSample* TSoundScheme::FindSample(std::string_view keyword) const {
  const auto it = m_byKeyword.find(keyword);
  return it != m_byKeyword.end() ? it->second : nullptr;
}

TSoundSample* TSoundScheme::SampleForEvent(int32_t eventId) const {
  // Searched from the back so that the later of two samples wins, as it does in the keyword index.
  for (auto it = m_samples.rbegin(); it != m_samples.rend(); ++it)
    if ((*it)->eventId == eventId) return it->get();
  return nullptr;
}
