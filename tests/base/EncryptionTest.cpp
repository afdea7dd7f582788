/*
 * Runs buffers through TEncryptionManager and checks that they come back intact, that a wrong
 * password shows, and that the produced bytes stay fixed. Protect and Open are mirror images, each
 * with a manager of its own, so that only the header, the cipher text and the check value pass
 * from writer to reader. In both, the header comes first because building or reading it installs
 * the document keys; the buffer follows, and the check value is taken last because it depends on
 * the bytes processed. KeyedManager gives several managers identical keys, so that their streams
 * can be compared.
 */
#include "base/Encryption.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

// The pattern depends only on the index, so a test can call this again for the expected text
// instead of keeping a copy. Sample(3) gives 11, 48, 85; as 37 is odd, the bytes repeat only after
// 256 positions.
TBytes Sample(size_t size) {
  TBytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  return bytes;
}

TBytes Header(TEncryptionManager& manager, std::string_view password) {
  TBytes header(kDocumentHeaderSize);
  manager.BuildDocumentHeader(header.data(), password);
  return header;
}

// Writes a document the way the file layer does: header, enciphered text, check value.
struct TProtected {
  TBytes header;
  TBytes cipher;
  TCipherKey check;
};

TProtected Protect(const TBytes& plain, std::string_view password) {
  TEncryptionManager manager;
  // The initialisers run from left to right: Header installs the keys in the manager, then the
  // plain text is copied. The copy is what gets enciphered in place below, so the caller's text
  // stays as it was. The check value is zero until the whole buffer has gone through.
  TProtected result{Header(manager, password), plain, {}};
  manager.EncryptBuffer(result.cipher.data(), result.cipher.size());
  result.check = manager.CheckValue();
  return result;
}

// Reads it back: the text and whether the check value matched.
std::pair<TBytes, bool> Open(const TProtected& document, std::string_view password) {
  TEncryptionManager manager;
  // This succeeds with a wrong password too. Such a password comes to light only in the check
  // value, which is why Open returns the comparison instead of failing here.
  EXPECT_TRUE(manager.ReadDocumentHeader(document.header.data(), password));
  TBytes plain = document.cipher;
  manager.DecryptBuffer(plain.data(), plain.size());
  return {plain, manager.CheckValue() == document.check};
}

// A manager with the document keys of a fresh header for "pw" installed.
TEncryptionManager KeyedManager() {
  // Being static, the header is made once per run. Each Protect call produces new document keys,
  // so a header made per call would give managers whose streams can't be compared.
  static const TBytes header = Protect({}, "pw").header;
  TEncryptionManager manager;
  EXPECT_TRUE(manager.ReadDocumentHeader(header.data(), "pw"));
  return manager;
}

}  // namespace

TEST(Encryption, ProtectedDocumentsOpenOnlyWithTheirPassword) {
  const TBytes plain = Sample(1000);
  const TProtected first = Protect(plain, "secret");
  const TProtected second = Protect(plain, "secret");
  // The first ten bytes are a readable signature, the same in every protected document; the rest
  // of the header differs from save to save.
  EXPECT_EQ(std::string(first.header.begin(), first.header.begin() + 10), "987D Ttcad");
  EXPECT_NE(first.header, second.header);  // new document keys for every save
  EXPECT_NE(first.cipher, second.cipher);
  EXPECT_NE(first.cipher, plain);
  for (const TProtected* document : {&first, &second}) {
    const auto [text, checked] = Open(*document, "secret");
    EXPECT_EQ(text, plain);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(Open(*document, "Secret").second);
  }
  TEncryptionManager manager;
  TBytes wrongSignature = first.header;
  // One changed signature byte is enough for a refusal, even though the password is right.
  wrongSignature[0] = 'X';
  EXPECT_FALSE(manager.ReadDocumentHeader(wrongSignature.data(), "secret"));
}

TEST(Encryption, PiecesOfAnySizeGiveTheSameStream) {
  TEncryptionManager whole = KeyedManager();
  TEncryptionManager pieces = KeyedManager();
  TBytes one = Sample(100);
  TBytes two = one;
  whole.EncryptBuffer(one.data(), 100);
  pieces.EncryptBuffer(two.data(), 37);
  // The pieces add up to the same 100 bytes (37 + 63). The second call must go on from the state
  // the first one left, or the bytes from 37 onwards would differ.
  pieces.EncryptBuffer(two.data() + 37, 63);
  EXPECT_EQ(one, two);
  EXPECT_EQ(whole.CheckValue(), pieces.CheckValue());

  TEncryptionManager reader = KeyedManager();
  // Reading uses yet another division: eleven pieces of 9 bytes reach offset 99, and the last
  // piece is min(9, 100 - 99) = 1 byte.
  for (size_t at = 0; at < one.size(); at += 9) reader.DecryptBuffer(one.data() + at, std::min<size_t>(9, one.size() - at));
  EXPECT_EQ(one, Sample(100));
  EXPECT_EQ(reader.CheckValue(), whole.CheckValue());
}

TEST(Encryption, HashLeavesTheRunningContextAlone) {
  TEncryptionManager plain = KeyedManager();
  TEncryptionManager interrupted = KeyedManager();
  TBytes a = Sample(64);
  TBytes b = a;
  plain.EncryptBuffer(a.data(), 64);
  interrupted.EncryptBuffer(b.data(), 20);
  const uint8_t data[] = {1, 2, 3};
  // Hashing happens in the middle of the stream, after 20 of 64 bytes. Two equal results show that
  // a hash doesn't build on the one before, and the remaining 44 bytes must then continue as if
  // nothing had come between.
  EXPECT_EQ(interrupted.Hash(data, 3), interrupted.Hash(data, 3));
  interrupted.EncryptBuffer(b.data() + 20, 44);
  EXPECT_EQ(a, b);
}

TEST(Encryption, EmptyPasswordsAreStretchedLikeAnyOther) {
  TEncryptionManager manager;
  int steps = 0;
  TBytes header(kDocumentHeaderSize);
  manager.BuildDocumentHeader(header.data(), "", [&](int done, int total) {
    EXPECT_EQ(total, kKeyStretchIterations);
    // Keeps the last progress value reported, so the check after the call proves that the
    // stretching ran to its full count.
    steps = done;
  });
  EXPECT_EQ(steps, kKeyStretchIterations);
  TProtected document{header, Sample(50), {}};
  // The manager that built the header already holds its keys and can encipher at once, without
  // reading the header back.
  manager.EncryptBuffer(document.cipher.data(), document.cipher.size());
  document.check = manager.CheckValue();
  EXPECT_TRUE(Open(document, "").second);
  EXPECT_FALSE(Open(document, " ").second);
}

TEST(Encryption, TheFormatStaysByteForByte) {
  // Values the program has always produced: a change here breaks every protected file. The
  // cipher itself was checked against the published PC1 reference code.
  TEncryptionManager manager;
  const uint8_t abc[] = {'a', 'b', 'c'};
  const TCipherKey hash = manager.Hash(abc, 3);
  const TCipherKey expectedHash = {0x70, 0x15, 0x01, 0x6c, 0x25, 0xa1, 0x60, 0xc4,
                                   0x73, 0xf8, 0xc7, 0x8e, 0x3c, 0x30, 0x15, 0x32};
  EXPECT_EQ(hash, expectedHash);
  // The header is put together by hand from the signature and fixed bytes. BuildDocumentHeader
  // would pick new keys each time, and no expected cipher text could be written down.
  TBytes header(kDocumentHeaderSize, 0);
  std::copy(kDocumentSignature.begin(), kDocumentSignature.end(), header.begin());
  ASSERT_TRUE(manager.ReadDocumentHeader(header.data(), "password"));
  TBytes text = {'{', '\\', 'r', 't', 'f', '1', '}'};
  manager.EncryptBuffer(text.data(), text.size());
  const TBytes expectedText = {0xd8, 0x40, 0x27, 0x48, 0xaf, 0x40, 0x76};
  EXPECT_EQ(text, expectedText);
}

TEST(Encryption, PasswordsStayEncipheredWithinARun) {
  TEncryptionManager& manager = EncryptionManager();
  const std::string password = "correct horse";
  const std::string protectedPassword = manager.ProtectPassword(password);
  EXPECT_NE(protectedPassword, password);
  EXPECT_EQ(protectedPassword.size(), password.size());
  EXPECT_EQ(manager.UnprotectPassword(protectedPassword), password);
  // The same password gives the same result again within one manager, so protected forms can be
  // compared with each other without being deciphered.
  EXPECT_EQ(manager.ProtectPassword(password), protectedPassword);
  EXPECT_NE(TEncryptionManager().ProtectPassword(password), protectedPassword);  // another run's seed
}

TEST(Encryption, APasswordStretchedBeforehandOpensWhatThePasswordOpens) {
  const TBytes plain = Sample(300);
  const TProtected document = Protect(plain, "secret");
  TEncryptionManager manager;
  // A temporary manager does the stretching and another one reads the header, so the stretched
  // form can't depend on the instance that made it.
  ASSERT_TRUE(manager.ReadDocumentHeader(document.header.data(), TEncryptionManager().StretchPassword("secret")));
  TBytes text = document.cipher;
  manager.DecryptBuffer(text.data(), text.size());
  EXPECT_EQ(text, plain);
  EXPECT_EQ(manager.CheckValue(), document.check);
}
