// The clipboard history: how many items it keeps and their files, captions, what it never
// keeps (secret offers, captures while the Zorida Vuro collects), and pasting an item again.

#include "formats/ClipboardHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Clipboard.h"

namespace {

// A clipboard whose formats follow from its fields: text, HTML and picture are offered only when
// set, and RTF and files never. A test fills in just what it needs.
class TOffer : public platform::TClipboardSource {
 public:
  std::u16string text;
  std::string html;
  bool picture = false;
  bool secret = false;

  bool Open(int) override { return true; }
  void Close() override {}
  bool HasText() const override { return !text.empty(); }
  bool HasRtf() const override { return false; }
  bool HasHtml() const override { return !html.empty(); }
  bool HasImage() const override { return picture; }
  bool HasFiles() const override { return false; }
  std::u16string Text() const override { return text; }
  std::vector<uint8_t> Rtf() const override { return {}; }
  std::vector<uint8_t> Html() const override { return {html.begin(), html.end()}; }
  std::optional<platform::TBitmap> Image() const override {
    if (!picture) return std::nullopt;
    platform::TBitmap bitmap;
    if (!bitmap.SetSize(2, 2, platform::TPixelFormat::Bits32)) return std::nullopt;
    return bitmap;
  }
  std::vector<std::filesystem::path> Files() const override { return {}; }
  std::optional<uint16_t> ProgramWord() const override { return std::nullopt; }
  // The extra format is the hint by which password managers mark a copied secret. Data() answers
  // for it under the same condition, so the list and the content agree.
  std::vector<std::string> Formats() const override {
    std::vector<std::string> formats = TClipboardSource::Formats();
    if (secret) formats.emplace_back("x-kde-passwordManagerHint");
    return formats;
  }
  std::vector<uint8_t> Data(std::string_view mime) const override {
    if (mime == "x-kde-passwordManagerHint" && secret) return {'s', 'e', 'c', 'r', 'e', 't'};
    return TClipboardSource::Data(mime);
  }
};

// The offer on the clipboard for as long as this lives, the manager opened on it.
class TOffered {
 public:
  // Only a pointer to the offer is installed, so the offer must outlive this object.
  explicit TOffered(TOffer& offer) : m_previous(platform::SetClipboardSource(&offer)), m_manager() {
    EXPECT_TRUE(m_manager.Open(0));
  }
  ~TOffered() {
    // The manager is closed while the offer is still the clipboard's source; only then does the
    // previous source return.
    m_manager.Close();
    platform::SetClipboardSource(m_previous);
  }
  TClipboardManager& Manager() { return m_manager; }

 private:
  // Must stay declared before the manager: members are initialized in this order, and this one's
  // initializer installs the offer.
  platform::TClipboardSource* m_previous;
  TClipboardManager m_manager;
};

// The offer is a parameter and so outlives the local object that points to it. After the call it
// is gone, and whatever the history shows later comes from its own storage.
void Capture(TClipHistory& history, TOffer offer, int32_t limit = 10, bool collecting = false) {
  TOffered offered(offer);
  history.AddHistoryItem(offered.Manager(), limit, collecting);
}

TOffer Text(std::u16string text) {
  TOffer offer;
  offer.text = std::move(text);
  return offer;
}

TEST(ClipboardHistory, KeepsAtMostTheLimitAndDeletesWhatDropsOut) {
  TClipHistory none;
  Capture(none, Text(u"a"), 0);
  EXPECT_EQ(none.Count(), 0u);

  TClipHistory history;
  for (const char16_t* text : {u"one", u"two", u"three"}) Capture(history, Text(text), 3);
  // Items are counted from the newest, so index 2 of three is "one". The path is taken now because
  // after the next capture that index holds "two".
  const std::filesystem::path oldest = history.Item(2).DataFile();
  ASSERT_TRUE(std::filesystem::exists(oldest));
  Capture(history, Text(u"four"), 3);
  EXPECT_EQ(history.Captions(), (std::vector<std::u16string>{u"\"four\"", u"\"three\"", u"\"two\""}));
  EXPECT_FALSE(std::filesystem::exists(oldest));

  const std::filesystem::path kept = history.Item(0).DataFile();
  // The limit of 3 would let all three items stay; it is the false that empties the history and
  // deletes the files.
  history.Apply(3, false);
  EXPECT_EQ(history.Count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(kept));
}

// Both offers have text and the limit leaves room, so each is refused for a single reason: the
// first for its hint, the second for the collecting flag.
TEST(ClipboardHistory, KeepsNothingSecretOrCollected) {
  TClipHistory history;
  TOffer secret = Text(u"hunter2");
  secret.secret = true;
  Capture(history, secret);
  Capture(history, Text(u"collected"), 10, true);
  EXPECT_EQ(history.Count(), 0u);
}

// Long text is cut to 75 characters plus three dots, inside the quotes. Blank lines at the start
// are skipped and the caption ends at the first line break, CR LF or a lone LF. Text of blanks
// only gives an empty caption without quotes.
TEST(ClipboardHistory, Captions) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string caption;
  };
  const std::u16string eighty(80, u'x');
  const Case cases[] = {
      {"80 characters", eighty, u"\"" + std::u16string(75, u'x') + u"...\""},
      {"20 characters", std::u16string(20, u'y'), u"\"" + std::u16string(20, u'y') + u"\""},
      {"leading blank lines", u"\r\n \r\nfirst line\r\nsecond", u"\"first line\""},
      {"line feeds only", u"a\nb", u"\"a\""},
      {"blanks only", u" \r\n ", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ClipHistoryCaption(c.text), c.caption) << c.name;
}

// Captures without text share one running number whatever their format, so the HTML is 1 and the
// picture 2, listed newest first.
TEST(ClipboardHistory, NamelessCapturesAreNumbered) {
  TClipHistory history;
  TOffer html;
  html.html = "<b>x</b>";
  Capture(history, html);
  TOffer picture;
  picture.picture = true;
  Capture(history, picture);
  EXPECT_EQ(history.Captions(), (std::vector<std::u16string>{u"Clip 2 (picture)", u"Clip 1"}));
  EXPECT_EQ(history.Item(0).Format(), TClipboardFormat::Picture);
  EXPECT_EQ(history.Item(1).LoadData(), (std::vector<uint8_t>{'<', 'b', '>', 'x', '<', '/', 'b', '>'}));
}

TEST(ClipboardHistory, APastedItemStandsInForTheClipboardAndMovesToTheHead) {
  TClipHistory history;
  for (const char16_t* text : {u"one", u"two", u"three"}) Capture(history, Text(text));
  std::u16string pasted;
  // The callback runs while the item acts as the clipboard's source, so ordinary paste code can
  // read it there. Index 2 is the oldest, "one"; it is moved to the head, not added again, and the
  // count stays at three.
  EXPECT_TRUE(history.PasteHistoryItem(2, [&] {
    platform::TClipboardSource& clipboard = platform::ClipboardSource();
    pasted = clipboard.HasText() ? clipboard.Text() : u"";
    return true;
  }));
  EXPECT_EQ(pasted, u"one");
  EXPECT_EQ(history.Captions(), (std::vector<std::u16string>{u"\"one\"", u"\"three\"", u"\"two\""}));
  // With three items index 3 is past the end, so the result is false although the callback would
  // return true.
  EXPECT_FALSE(history.PasteHistoryItem(3, [] { return true; }));
}

}  // namespace
