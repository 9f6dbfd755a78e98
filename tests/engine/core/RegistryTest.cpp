/*
 * Tests setting component fields by name through the registry: a local component registers five
 * fields, and the test finds its type, writes values through the field setters and reads them back
 * from the instance.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Registry.h"

namespace {

struct Settable : eng::Component {
  bool Flag = false;
  int Count = 0;
  float Speed = 0;
  std::string Label;
  eng::Handle<eng::Object> Target;
};

}  // namespace

PE_COMPONENT(Settable, eng::Component) {
  t.Field("Flag", &Settable::Flag);
  t.Field("Count", &Settable::Count);
  t.Field("Speed", &Settable::Speed);
  t.Field("Label", &Settable::Label);
  t.Field("Target", &Settable::Target);
}

TEST(FieldSetter, SetsPlainFieldsByNameAndIgnoresAValueOfAnotherKind) {
  const eng::TypeInfo* type = eng::Registry::Get().Find("Settable");
  ASSERT_NE(type, nullptr);
  Settable s;
  type->FindField("Flag")->set(s, true);
  type->FindField("Count")->set(s, 7);
  type->FindField("Speed")->set(s, 2.5f);
  type->FindField("Label")->set(s, std::string("pin"));
  type->FindField("Flag")->set(s, 3);
  EXPECT_TRUE(s.Flag);
  EXPECT_EQ(s.Count, 7);
  EXPECT_FLOAT_EQ(s.Speed, 2.5f);
  EXPECT_EQ(s.Label, "pin");
  // Handle fields have no setter, so code that sets fields by name must check for one before
  // calling it.
  EXPECT_FALSE(type->FindField("Target")->set) << "references are only set by loading a file";
}
