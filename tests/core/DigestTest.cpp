/*
 * Checks the MD5 hex digest against fixed input and digest pairs, and Base64 against fixed byte
 * and text pairs in both directions. It then checks that decoding passes over characters outside
 * the alphabet.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Base64.h"
#include "core/Md5.h"

namespace core {
namespace {

TEST(Md5, MatchesTheReferenceVectors) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // 55, 56 and 64 bytes: the padding needs one or two more blocks.
      {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
      {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
      {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
  };
  // The streamed byte count tells which case failed, since the long runs of 'x' are hard to tell
  // apart when printed.
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.input), c.digest) << c.input.size() << " bytes";
}

TEST(Base64, RoundTripsAndSkipsWhatIsNotInTheAlphabet) {
  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF\x10", 3), "AP8Q"},
  };
  // Each pair runs both ways, so the encoder's '=' padding for one or two leftover bytes and the
  // decoder's handling of it are both pinned.
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.bytes), c.text);
    EXPECT_EQ(Base64Decode(c.text), c.bytes);
  }
  // Line breaks, spaces and '*' are not in the alphabet and are dropped, so the surrounding
  // characters still decode.
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), "foobar");
  EXPECT_EQ(Base64Decode(" Zm 9v*"), "foo");
}

}  // namespace
}  // namespace core
