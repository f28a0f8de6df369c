/*
 * Checks TUserVariableList, an ordered list of name-value pairs whose names compare without regard
 * to case. Also checks the two lists of the run context that SetPathVariable, SetValueVariable,
 * GetVariable, VariableExists and DeleteVariable work on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/script/UserVariables.h"
#include "tests/setup/macros/MacroFixture.h"

namespace {

using namespace setup;

std::vector<std::string> Names(const TUserVariableList& list) {
  std::vector<std::string> names;
  for (const TUserVariable& entry : list.Entries()) names.push_back(entry.Name + "=" + entry.Value);
  return names;
}

TEST(UserVariableListTest, DefineRedefineAndRemove) {
  TUserVariableList list;
  list.Set("Alpha", "1");
  // Empty is not yet defined, so its empty value defines it rather than removing anything.
  list.Set("Empty", "");
  list.Set("Beta", "2");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha=1", "Empty=", "Beta=2"}));

  // A new value replaces the old one in place; the name keeps its first spelling.
  list.Set("ALPHA", "3");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha=3", "Empty=", "Beta=2"}));
  // An empty value removes a defined variable.
  list.Set("beta", "");
  list.Set("empty", "");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha=3"}));
  list.Remove("alpha");
  // Removing a name that was never defined does nothing.
  list.Remove("never defined");
  EXPECT_TRUE(list.Entries().empty());
}

TEST(UserVariableListTest, NamesCompareWithoutRegardToCase) {
  TUserVariableList list;
  list.Set("Æble", "1");
  list.Set("Путь", "2");
  // Find returns a pointer to the value, or null when no name matches; the case folding covers
  // non-ASCII letters.
  ASSERT_NE(list.Find("æBLE"), nullptr);
  EXPECT_EQ(*list.Find("æBLE"), "1");
  ASSERT_NE(list.Find("ПУТЬ"), nullptr);
  EXPECT_EQ(list.Find("Æble2"), nullptr);
}

using UserVariablesTest = macrotest::MacroFixture;

TEST_F(UserVariablesTest, TheTwoListsOfTheProcess) {
  SetPathVariable("Dir", "C:\\x");
  SetValueVariable("dir", "value");
  SetValueVariable("Flag", "");
  EXPECT_TRUE(VariableExists("DIR"));
  EXPECT_TRUE(VariableExists("flag"));
  EXPECT_FALSE(VariableExists("Other"));
  // The path list is asked first.
  EXPECT_EQ(GetVariable("DIR"), "C:\\x");
  EXPECT_EQ(GetVariable("Flag"), "");
  // GetVariable gives an empty string both for an empty value and for no variable; VariableExists
  // is what tells the two apart.
  EXPECT_EQ(GetVariable("Other"), "");

  // Deleting removes the name from both lists, so only Flag's entry is left.
  DeleteVariable("DIR");
  EXPECT_FALSE(VariableExists("Dir"));
  EXPECT_TRUE(run_.Context().Variables.PathVariables.Entries().empty());
  EXPECT_EQ(run_.Context().Variables.ValueVariables.Entries().size(), 1u);
}

}  // namespace
