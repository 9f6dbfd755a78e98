#pragma once

#include <string>

namespace test {

// A small chapter of the level scene's shape, written inline: a camera showing 20 units top to
// bottom, the sound manager, a level handler over four levels and the character handler with
// the first hero. In each level the hero walks from (-3.5, -3) to (-1.9, -3) first; checkpoint 1
// goes on to the exit at (3.4, -3).
//  1 "OnlyOrder": a key pin holds the gate pin; the key, then the gate, is the one way out.
//  2 "WrongOrder": the gate pin sends the hero out; the pin above him holds lava drops that
//    fall on him if it goes first.
//  3 "NoWay": the only pin that sends the hero sends him through a lava pool before the exit;
//    the other releases nothing.
//  4 "WrongOrderAcid": level 2 with acid for lava.
std::string FixtureChapter();

}  // namespace test
