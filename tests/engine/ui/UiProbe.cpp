/*
 * Registers UiProbe's recording methods under the names that button bindings in scene JSON use.
 */
#include "tests/engine/ui/UiProbe.h"

#include "engine/core/FieldTypes.h"

using test::UiProbe;
PE_COMPONENT(UiProbe, eng::Component) {
  t.Method("Open", &UiProbe::Open);
  t.Method("Buy", &UiProbe::Buy);
  t.Method("Say", &UiProbe::Say);
  t.Method("Volume", &UiProbe::Volume);
  t.Method("Music", &UiProbe::Music);
}
