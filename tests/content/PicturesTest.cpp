// The pictures are drawn at run time by SDL2_image's small SVG rasteriser, which silently
// skips what it does not understand (text, filters, masks, clip paths, style sheets, <use>)
// and reads bounding-box gradient fractions as pixels. These tests keep every picture inside
// what it draws correctly, and check that every picture the game asks for is there.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BuildInfo.h"

namespace {

namespace fs = std::filesystem;

fs::path picturesDir() { return fs::path(eng::build::kContentDir) / "pictures"; }

// The names are matched exactly, capitals included, and the set is built once, on the first call.
// checkNode reports an element outside it but still goes on into its children.
const std::set<std::string>& allowedElements() {
    static const std::set<std::string> kAllowed = {
        "svg",     "g",    "defs",           "path",          "rect", "circle", "ellipse",
        "line",    "polygon", "stop",        "linearGradient", "radialGradient"};
    return kAllowed;
}

// Accepts exactly four numbers, parted by spaces or commas: "0,0,64 32" gives 0 0 64 32, while "0
// 0 64" fails at the fourth read and "0 0 64 32 9" fails because something is left over. When the
// result is false, `out` may be only partly filled, so it must not be read.
bool parseViewBox(const char* text, double out[4]) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', ' ');
    std::istringstream in(s);
    for (int i = 0; i < 4; ++i) {
        if (!(in >> out[i])) return false;
    }
    std::string rest;
    return !(in >> rest);
}

// Gathers the ids of all the elements below `node`, but not the id of `node` itself. It has to
// finish before checkNode starts, because a shape may name a gradient that is defined further down
// in the picture.
void collectIds(const pugi::xml_node& node, std::set<std::string>& ids) {
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        // An absent attribute converts to false, so elements without an id add nothing to the set.
        if (const pugi::xml_attribute id = child.attribute("id")) ids.insert(id.value());
        collectIds(child, ids);
    }
}

// Appends a sentence for each problem instead of stopping at the first, so one run shows all that
// has to be mended in a picture. `ids` must come from the whole picture, not just from the branch
// being walked.
void checkNode(const pugi::xml_node& node, const std::set<std::string>& ids, std::vector<std::string>& problems) {
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.name();
        // There is no early exit here: `<use href="#a"/>` is reported twice, once as an element
        // that is not drawn and once for its reference.
        if (!allowedElements().count(name)) problems.push_back("element <" + name + "> is not drawn");
        for (const pugi::xml_attribute& a : child.attributes()) {
            const std::string attr = a.name();
            const std::string value = a.value();
            if (attr == "href" || attr == "xlink:href") problems.push_back("<" + name + "> refers to " + value);
            if (attr == "style") problems.push_back("<" + name + "> uses a style attribute");
            // Searches every attribute, not just fill and stroke, and resumes four characters on
            // so that a second url( in the same value is found too. For "url(#g)", `at` is 0 and
            // `close` is 6, so two characters from position 4 are taken: "#g". Without a closing
            // bracket the rest of the value is the target.
            for (std::size_t at = value.find("url("); at != std::string::npos; at = value.find("url(", at + 4)) {
                const std::size_t close = value.find(')', at);
                const std::string target = value.substr(at + 4, close == std::string::npos ? std::string::npos
                                                                                          : close - at - 4);
                // Only a plain reference to an id within the same picture passes. "other.svg#g"
                // fails because it does not start with '#', and so does a quoted target such as
                // '#g', whose first character is the quote.
                if (target.empty() || target[0] != '#' || !ids.count(target.substr(1))) {
                    problems.push_back("<" + name + "> paints with missing " + target);
                }
            }
        }
        if (name == "linearGradient" || name == "radialGradient") {
            // Units must be spelled out: SVG's default is the bounding box, and pugixml returns an
            // empty string for a missing attribute, so a gradient that says nothing is refused as
            // well.
            if (std::string(child.attribute("gradientUnits").value()) != "userSpaceOnUse") {
                problems.push_back("<" + name + " id=\"" + child.attribute("id").value() +
                                   "\"> is not in user space coordinates");
            }
        }
        checkNode(child, ids, problems);
    }
}

// Everything wrong with one picture, each as a short sentence; empty when it is fine.
std::vector<std::string> pictureProblems(const pugi::xml_document& doc) {
    std::vector<std::string> problems;
    const pugi::xml_node svg = doc.document_element();
    // With another root the remaining checks would only add noise, so the wrong root is the one
    // problem reported.
    if (std::string(svg.name()) != "svg") {
        problems.push_back("root element is <" + std::string(svg.name()) + ">, not <svg>");
        return problems;
    }
    double box[4];
    // `box` starts uninitialised and is complete only after a successful parse, which is why the
    // area test hangs on the else branch. The origin is left free; only the width and height,
    // box[2] and box[3], must be above zero.
    if (!parseViewBox(svg.attribute("viewBox").value(), box)) {
        problems.push_back("no readable viewBox");
    } else if (box[2] <= 0 || box[3] <= 0) {
        problems.push_back("viewBox has no area");
    }
    // as_double gives 0 for a missing attribute, so this one test covers absent, zero and negative
    // sizes.
    if (svg.attribute("width").as_double() <= 0 || svg.attribute("height").as_double() <= 0) {
        problems.push_back("no positive width and height");
    }
    std::set<std::string> ids;
    collectIds(svg, ids);
    checkNode(svg, ids, problems);
    return problems;
}

// Puts a literal through the same pictureProblems as the shipped files. Markup that does not parse
// counts as a problem too, so a case meant to be rejected for another reason must itself be
// well-formed XML.
std::vector<std::string> problemsOf(const char* text) {
    pugi::xml_document doc;
    if (!doc.load_string(text)) return {"not XML"};
    return pictureProblems(doc);
}

// A missing folder gives an empty list instead of an exception from the iterator, and the caller
// has to treat empty as a failure. Sorting is needed because directory order is unspecified; it
// keeps failures in the same order from run to run.
std::vector<fs::path> allPictures() {
    std::vector<fs::path> files;
    if (!fs::is_directory(picturesDir())) return files;
    for (const auto& entry : fs::recursive_directory_iterator(picturesDir())) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Each entry brings its own leading line break, so the list starts beneath the message it is
// appended to.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

}  // namespace

// Guards against a checker that is too strict: the picture uses every allowed element except
// radialGradient, and its gradient is found by id and is in user space.
TEST(PicturesTest, CheckerAcceptsOutlinedShapesWithALocalGradient) {
    EXPECT_TRUE(problemsOf(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 64 32">
        <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="32" gradientUnits="userSpaceOnUse">
          <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#000000"/></linearGradient></defs>
        <g><rect x="2" y="2" width="60" height="28" rx="8" fill="url(#g)" stroke="#202020" stroke-width="3"/>
        <circle cx="8" cy="8" r="3" fill="#fff"/><path d="M0,0 L4,4"/><line x1="0" y1="0" x2="1" y2="1"/>
        <ellipse cx="1" cy="1" rx="1" ry="1"/><polygon points="0,0 1,0 1,1"/></g></svg>)svg")
                    .empty());
}

TEST(PicturesTest, CheckerRejectsWhatTheRasteriserCannotDraw) {
    struct Case {
        const char* what;
        const char* svg;
    };
    // Size and viewBox stay valid except in the cases about them and in "not svg", where the root
    // check returns first. Otherwise a case could be refused for the wrong reason, since the loop
    // only asks that some problem was found.
    const Case cases[] = {
        {"text", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><text>9</text></svg>)svg"},
        {"filter", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><defs><filter id="f"/></defs></svg>)svg"},
        {"mask", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><mask id="m"/></svg>)svg"},
        {"clip path", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><clipPath id="c"/></svg>)svg"},
        {"style sheet", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><style>rect{fill:red}</style></svg>)svg"},
        {"style attribute", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><rect style="fill:red"/></svg>)svg"},
        {"use", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><use href="#a"/></svg>)svg"},
        {"raster image", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><image href="a.png"/></svg>)svg"},
        {"external paint", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><rect fill="url(other.svg#g)"/></svg>)svg"},
        {"missing gradient", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><rect fill="url(#nope)"/></svg>)svg"},
        {"bounding-box gradient", R"svg(<svg width="9" height="9" viewBox="0 0 9 9"><defs>
            <linearGradient id="g" x1="0" y1="0" x2="0" y2="1"/></defs><rect fill="url(#g)"/></svg>)svg"},
        {"no viewBox", R"svg(<svg width="9" height="9"><rect/></svg>)svg"},
        {"empty viewBox", R"svg(<svg width="9" height="9" viewBox="0 0 0 9"><rect/></svg>)svg"},
        {"no size", R"svg(<svg viewBox="0 0 9 9"><rect/></svg>)svg"},
        {"not svg", R"svg(<html><rect/></html>)svg"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(problemsOf(c.svg).empty()) << c.what << " was accepted";
    }
}

TEST(PicturesTest, EveryPictureIsDrawableXml) {
    const std::vector<fs::path> files = allPictures();
    // Without this, a wrong content path would leave the loop with nothing to do and the test
    // would pass.
    ASSERT_FALSE(files.empty()) << "no pictures under " << picturesDir();
    for (const fs::path& file : files) {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
        if (!parsed) {
            // Records the failure and moves on, so one broken file does not hide problems in those
            // after it.
            ADD_FAILURE() << file << ": not XML: " << parsed.description() << " at offset " << parsed.offset;
            continue;
        }
        const std::vector<std::string> problems = pictureProblems(doc);
        EXPECT_TRUE(problems.empty()) << file << ":" << joined(problems);
    }
}

TEST(PicturesTest, EveryPictureTheGameDrawsIsThere) {
    std::vector<std::string> wanted = {
        "world/bg.svg",          "world/wall_sand.svg",      "world/wall_slate.svg",    "world/exit.svg",
        "pieces/pin_bar.svg",    "pieces/pin_ring.svg",      "pieces/padlock.svg",      "pieces/pipe.svg",
        "pieces/button_plate.svg", "pieces/arrow.svg",       "pieces/hand.svg",         "hazards/stone.svg",
        "hazards/bomb.svg",      "hazards/blade.svg",        "hazards/gas.svg",         "hazards/smoke.svg",
        "hazards/drop.svg",      "hazards/shark.svg",        "hazards/fish.svg",        "hazards/croc.svg",
        "ui/panel_teal.svg",     "ui/panel_wood.svg",        "ui/button_green.svg",     "ui/button_orange.svg",
        "ui/button_red.svg",     "ui/button_blue.svg",       "ui/button_round.svg",     "ui/bar_bg.svg",
        "ui/bar_fill.svg",       "ui/star_on.svg",           "ui/star_off.svg",         "ui/ribbon.svg",
        "icons/coin.svg",        "icons/key.svg",            "icons/key_off.svg",       "icons/settings.svg",
        "icons/play.svg",        "icons/retry.svg",          "icons/skip.svg",          "icons/home.svg",
        "icons/music_on.svg",    "icons/music_off.svg",      "icons/sound_on.svg",      "icons/sound_off.svg",
        "icons/vibration_on.svg", "icons/vibration_off.svg", "icons/close.svg",         "icons/undo.svg",
        "icons/pause.svg",       "icons/chest.svg",          "icons/lock.svg",
    };
    // Adds 15 heroes times 5 poses, 75 names from hero/hero1_idle.svg to hero/hero15_die.svg. A
    // new hero or pose has to be added here to be covered.
    for (int hero = 1; hero <= 15; ++hero) {
        for (const char* pose : {"idle", "scare", "happy", "finish", "die"}) {
            wanted.push_back("hero/hero" + std::to_string(hero) + "_" + pose + ".svg");
        }
    }
    // Missing names are collected first, so a single failure lists them all. Only presence is
    // tested here; the drawable check reads the contents, and pictures outside the list are no
    // error.
    std::vector<std::string> missing;
    for (const std::string& name : wanted) {
        if (!fs::is_regular_file(picturesDir() / name)) missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << "missing under " << picturesDir() << ":" << joined(missing);
}
