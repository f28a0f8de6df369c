// The stand-in host's project file.
#include <gtest/gtest.h>

#include "host/HostProject.h"

namespace {

using namespace tabulexhost;

TEST(HostProject, ReadsEveryPart) {
  std::string error;
  // The error text is written only on failure, so the ASSERT prints it when parsing fails.
  const std::optional<HostProject> project = ParseHostProject(R"({
    "project": {"fileName": "C:\\P\\a.npr", "infoText": "North", "open": false},
    "mainWindow": 66,
    "articleFields": ["EAN", "Price"],
    "articles": {"A-1": {"EAN": "123", "Price": "9.50"}},
    "components": [{"63": "A-1", "81/512": "=M1", "69": "2"}, {}],
    "failures": {"GetCompListField": {"after": 3, "message": "gone"}, "CreateCompList": {}}
  })", &error);
  ASSERT_TRUE(project) << error;
  EXPECT_FALSE(project->open);
  EXPECT_EQ(project->fileName, "C:\\P\\a.npr");
  EXPECT_EQ(project->infoText, "North");
  EXPECT_EQ(project->mainWindow, 66u);
  EXPECT_EQ(project->articleFields, (std::vector<std::string>{"EAN", "Price"}));
  // The article was given "Price" but is found under "price", so field names inside an article are
  // looked up in lower case.
  EXPECT_EQ(project->articles.at("A-1").at("price"), "9.50");
  ASSERT_EQ(project->components.size(), 2u);
  // A code without a slash, "63", becomes the pair {63, 0}, and "81/512" splits into {81, 512}.
  EXPECT_EQ(project->components[0].fields.at({63, 0}), "A-1");
  EXPECT_EQ(project->components[0].fields.at({81, 512}), "=M1");
  EXPECT_TRUE(project->components[1].fields.empty());
  EXPECT_EQ(project->failures.at("GetCompListField").after, 3);
  EXPECT_EQ(project->failures.at("GetCompListField").message, "gone");
  // CreateCompList has no "after", so it defaults to 0.
  EXPECT_EQ(project->failures.at("CreateCompList").after, 0);

  // An empty object is a valid project. It counts as open and has no components.
  const std::optional<HostProject> empty = ParseHostProject("{}", &error);
  ASSERT_TRUE(empty) << error;
  EXPECT_TRUE(empty->open);
  EXPECT_TRUE(empty->components.empty());
}

TEST(HostProject, FaultsNameTheirPlace) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {"[1]", "the document must be an object"},
      {R"({"components": [{"63": 5}]})", "components[0].63 must be a text"},
      {R"({"components": [{"x": "a"}]})", "components[0]: 'x' is not a field code"},
      {R"({"components": [{"81/": "a"}]})", "components[0]: '' is not a field code"},
      {R"({"components": {}})", "components must be a list"},
      {R"({"project": {"open": 1}})", "project.open must be true or false"},
      {R"({"articles": {"A": "x"}})", "articles.A must be an object"},
      {R"({"failures": {"X": {"after": -1}}})", "failures.X.after must be a number of 0 or more"},
      {R"({"mainWindow": "top"})", "mainWindow must be a number of 0 or more"},
  };
  // Each message names the faulty value by its path, such as components[0].63. In "81/" the part
  // after the slash is empty, so it is reported as ''.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseHostProject(c.json, &error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
  }
  std::string error;
  // Cut-off JSON fails in the parser itself, so the message says "parse error" instead of naming a
  // path.
  EXPECT_FALSE(ParseHostProject("{\"components\": [", &error));
  EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

}  // namespace
