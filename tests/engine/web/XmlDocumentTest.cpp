#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/web/XmlDocument.h"

namespace eng {
namespace {

// A name looked up in an element's gathered attributes and children must find exactly what a
// lookup by name on the element finds: names that share their first eight bytes, names that are
// the start of another, names of exactly eight bytes.
constexpr const char* kElement =
    R"(<root Addelay="a" AdStartdelay="b" TovraAds="c" TovraAdsX="d" RotationType="e" RotationRewardType="f" )"
    R"(x="g" Ad="h" mgImgLink1="i" Addelay="dup">)"
    R"(<TovraAds ID="1"/><TovraAdsX ID="2"/><Ad ID="3"/><TovraAds ID="4"/></root>)";

struct LookupCase {
  const char* name;
  std::optional<std::string> attribute;  // value of the attribute of that name
  std::optional<std::string> child;      // ID of the first child element of that name
};

class XmlLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(XmlLookup, FindsTheFirstEntryOfExactlyThatName) {
  const LookupCase& c = GetParam();
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(kElement));
  const XmlElement root = doc.Root("root");
  const XmlName name = XmlName::Of(c.name);
  const auto attribute = root.Attributes().Get(name);
  EXPECT_EQ(attribute ? std::optional<std::string>(*attribute) : std::nullopt, c.attribute);
  EXPECT_EQ(root.AttributeView(c.name) ? std::optional<std::string>(*root.AttributeView(c.name)) : std::nullopt,
            c.attribute);
  const XmlElement child = root.Children().Get(name);
  EXPECT_EQ(child ? child.Attribute("ID") : std::nullopt, c.child);
  EXPECT_EQ(root.Child(c.name) ? root.Child(c.name).Attribute("ID") : std::nullopt, c.child);
}

INSTANTIATE_TEST_SUITE_P(
    Names, XmlLookup,
    ::testing::Values(LookupCase{"Addelay", "a", std::nullopt}, LookupCase{"AdStartdelay", "b", std::nullopt},
                      LookupCase{"TovraAds", "c", "1"}, LookupCase{"TovraAdsX", "d", "2"},
                      LookupCase{"TovraAd", std::nullopt, std::nullopt},
                      LookupCase{"TovraAdsXY", std::nullopt, std::nullopt},
                      LookupCase{"RotationType", "e", std::nullopt},
                      LookupCase{"RotationRewardType", "f", std::nullopt},
                      LookupCase{"RotationRewardTyp", std::nullopt, std::nullopt},
                      LookupCase{"x", "g", std::nullopt}, LookupCase{"Ad", "h", "3"},
                      LookupCase{"A", std::nullopt, std::nullopt}, LookupCase{"", std::nullopt, std::nullopt},
                      LookupCase{"mgImgLink1", "i", std::nullopt},
                      LookupCase{"mgImgLink", std::nullopt, std::nullopt}),
    [](const auto& info) {
      std::string name = info.param.name;
      return name.empty() ? std::string("Empty") : name;
    });

// A name with a zero byte in it is no name of the document, even where the part before the
// zero is.
TEST(XmlName, WithAZeroByteMatchesNothing) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(kElement));
  const XmlElement root = doc.Root("root");
  using namespace std::string_view_literals;
  for (std::string_view name : {"Ad\0"sv, "x\0y"sv, "TovraAds\0"sv}) {
    EXPECT_FALSE(root.Attributes().Get(XmlName::Of(name))) << name.size();
    EXPECT_FALSE(root.Children().Get(XmlName::Of(name))) << name.size();
  }
}

// Attributes and children added after the parse, whose names are not in the parsed text, and a
// document the parser converted from UTF-16, are found the same way.
TEST(XmlName, FindsNamesThatAreNotInTheParsedText) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<root a=\"1\"><b/></root>"));
  XmlElement root = doc.Root("root");
  root.SetAttribute("RotationRewardType", "2_3");
  root.SetAttribute("On", "1");
  root.AppendChild("TovraAds").SetAttribute("ID", "late");
  EXPECT_EQ(root.Attributes().Get("RotationRewardType"), std::optional<std::string_view>("2_3"));
  EXPECT_EQ(root.Attributes().Get("On"), std::optional<std::string_view>("1"));
  EXPECT_EQ(root.Attributes().Get("a"), std::optional<std::string_view>("1"));
  EXPECT_EQ(root.Children().Get("TovraAds").Attribute("ID"), "late");

  const std::u16string wide = u"<root Rotation=\"w\"><child/></root>";
  XmlDocument utf16;
  ASSERT_TRUE(utf16.Parse(std::string_view(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)));
  const XmlElement converted = utf16.Root("root");
  ASSERT_TRUE(converted);
  EXPECT_EQ(converted.Attributes().Get("Rotation"), std::optional<std::string_view>("w"));
  EXPECT_TRUE(converted.Children().Get("child"));
}

// A gathered value is the whole value, whatever its length, also where the parser shortened it
// (an entity) or where it was set after the parse.
TEST(XmlName, GathersWholeValues) {
  const std::string values[] = {"", "1", "1234567", "12345678", "123456789", "a&amp;b",
                                "https://www.example.org/a/rather/long/address/of/a/picture.png"};
  std::string text = "<root";
  for (std::size_t i = 0; i < std::size(values); ++i) text += " v" + std::to_string(i) + "=\"" + values[i] + "\"";
  text += "/>";
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(text));
  XmlElement root = doc.Root("root");
  root.SetAttribute("v0", "set after the parse");
  const auto table = root.Attributes();
  EXPECT_EQ(table.Get("v0"), std::optional<std::string_view>("set after the parse"));
  for (std::size_t i = 1; i < std::size(values); ++i) {
    const std::string expected = i == 5 ? "a&b" : values[i];
    EXPECT_EQ(table.Get(XmlName::Of("v" + std::to_string(i))), std::optional<std::string_view>(expected)) << i;
  }
}

// More attributes than a table holds: the rest are still found, by asking the element.
TEST(XmlName, FindsAttributesPastTheGatheredOnes) {
  std::string text = "<root";
  for (int i = 1; i <= 20; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  text += "/>";
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(text));
  const auto table = doc.Root("root").Attributes();
  EXPECT_FALSE(table.Complete());
  for (int i = 1; i <= 20; ++i)
    EXPECT_EQ(table.Get(XmlName::Of("a" + std::to_string(i))), std::optional<std::string_view>(std::to_string(i)));
}

}  // namespace
}  // namespace eng
