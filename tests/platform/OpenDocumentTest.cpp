// Opening a document with the desktop's program for its type.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/FileAssociation.h"
#include "tests/platform/TestFiles.h"
#include "tests/support/DocumentOpener.h"
#include "tests/support/TempState.h"

namespace {

using testsupport::TempState;

// The opener runs on its own; a document it was handed shows up beside itself.
std::string OpenedCopy(const std::string& document) {
  for (int tries = 0; tries < 600; ++tries) {
    const std::string text = platformtest::ReadText(document + ".opened");
    if (text != "<missing>" && !text.empty()) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "<missing>";
}

TEST(OpenDocument, HandsTheDocumentToTheProgramOfItsType) {
  TempState state;
  const testsupport::DocumentOpener opener(state, ".nvparts");
  state.WriteNative("drive_c/parts lists/Relays \xc3\xa6.nvparts", "K1;K2\r\n");
  const std::string document = state.Drive() + "parts lists\\Relays \xc3\xa6.nvparts";
  ASSERT_TRUE(platform::OpenDocument(document));
  EXPECT_EQ(OpenedCopy(document), "K1;K2\r\n");
}

TEST(OpenDocument, RefusesANameThatCannotBeHandedOverWhole) {
  TempState state;
  const testsupport::DocumentOpener opener(state, ".nvparts");
  EXPECT_FALSE(platform::OpenDocument(state.Drive() + "a\" b.nvparts"));
}

}  // namespace
