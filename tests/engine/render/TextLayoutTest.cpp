/*
 * Checks UTF-8 decoding and text layout against a real font. The decoding cases come from a table
 * and need no font. The layout tests share one FontAtlas, loaded once for the suite; they build a
 * TextLayout from it in a box whose corner is the origin, then read its quads, line count and
 * size. Glyphs that one test adds to the atlas are still there for the next, so a test about atlas
 * growth must compare with counts taken at its own start, not with zero.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

struct Utf8Case {
    // Becomes the suffix of the generated test name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Raw input, which may be malformed UTF-8; the expected string holds one element per code
    // point.
    std::string bytes;
    std::u32string expected;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name where
// it would otherwise dump the struct.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, Decodes) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

// Malformed input costs one U+FFFD per broken run, not one per byte: E2 82 cut off by "A" gives
// one replacement and the "A" is kept, and the three bytes ED A0 80 also give one. Two literals
// are split in the middle because a hex escape would otherwise swallow the "b" or "A" that follows
// it.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8,
                         ::testing::Values(Utf8Case{"Ascii", "LEVEL 7", U"LEVEL 7"},
                                           Utf8Case{"Cyrillic", "Привет", U"Привет"},
                                           Utf8Case{"Mixed", "x2 монеты €", U"x2 монеты €"},
                                           Utf8Case{"FourBytes", "\xF0\x9F\x8E\x81!", U"\U0001F381!"},
                                           Utf8Case{"StrayContinuation",
                                                    "a\x80"
                                                    "b",
                                                    U"a\uFFFDb"},
                                           Utf8Case{"CutShort", "a\xD0", U"a\uFFFD"},
                                           Utf8Case{"InterruptedSequence",
                                                    "\xE2\x82"
                                                    "A",
                                                    U"\uFFFDA"},
                                           Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD"},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD"}),
                         [](const ::testing::TestParamInfo<Utf8Case>& param) {
                             return std::string(param.param.name);
                         });

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas = new FontAtlas();
        ASSERT_TRUE(atlas->Load()) << "fonts-dejavu-core is needed";
    }
    // Nulling the pointer leaves no dangling atlas behind if the suite is set up again in the same
    // process, as with repeated runs.
    static void TearDownTestSuite() {
        delete atlas;
        atlas = nullptr;
    }
    // The box starts at {0, 0}, so quad coordinates can be compared directly with the box size.
    TextLayout Lay(std::string_view text, glm::vec2 box, TextLayoutSettings s = {}) {
        TextLayout layout;
        layout.Build(*atlas, text, {0, 0}, box, s);
        return layout;
    }
    static FontAtlas* atlas;
};
FontAtlas* TextLayoutTest::atlas = nullptr;

TEST_F(TextLayoutTest, GlyphsSitOnTheBaselineInReadingOrder) {
    // The font size stays at its default here, and the ink check at the end takes that to be 48.
    TextLayoutSettings s;
    s.alignment = {0, 1};
    const TextLayout layout = Lay("HHx", {1000, 100}, s);
    ASSERT_EQ(layout.Quads().size(), 3u);
    const auto& q = layout.Quads();
    EXPECT_LT(q[0].max.x, q[1].max.x);
    EXPECT_LT(q[1].max.x, q[2].max.x);
    // Capitals share top and bottom; the lower-case x is shorter and stands on the same baseline.
    EXPECT_FLOAT_EQ(q[0].min.y, q[1].min.y);
    EXPECT_FLOAT_EQ(q[0].max.y, q[1].max.y);
    EXPECT_LT(q[2].max.y, q[0].max.y);
    EXPECT_NEAR(q[2].min.y, q[0].min.y, 1.0f);
    // The ink of H at 48 units: cap height of DejaVu Sans is 0.73 em, padded by the distance spread.
    const float pad = 2.0f * FontAtlas::kSpread / FontAtlas::kRasterSize * 48.0f;
    // 0.73 * 48 is about 35 units. The pad covers the spread on both sides, converted from raster
    // pixels to text units, and must come off before comparing.
    EXPECT_NEAR(q[0].max.y - q[0].min.y - pad, 0.73f * 48.0f, 2.0f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsExplicitBreaks) {
    TextLayoutSettings s;
    s.fontSize = 40;
    const TextLayout one = Lay("NO THANKS", {10000, 100}, s);
    EXPECT_EQ(one.LineCount(), 1);
    // The width of the unwrapped line is measured first, so that a box of 80% of it is sure to be
    // too narrow whatever the font's advances are.
    const float width = one.Size().x;
    const TextLayout wrapped = Lay("NO THANKS", {width * 0.8f, 100}, s);
    EXPECT_EQ(wrapped.LineCount(), 2);
    EXPECT_LT(wrapped.Size().x, width * 0.8f);
    s.wrap = false;
    EXPECT_EQ(Lay("NO THANKS", {width * 0.8f, 100}, s).LineCount(), 1);
    // The trailing newline opens a third, empty line after "A" and "B".
    EXPECT_EQ(Lay("A\nB\n", {10000, 100}, s).LineCount(), 3);
    s.wrap = true;
    // A word wider than the box breaks between characters instead of overflowing.
    const TextLayout word = Lay("ABCDEFGHIJ", {s.fontSize * 2.5f, 100}, s);
    // The box is 40 * 2.5 = 100 units wide, room for only a few capitals, so ten of them need at
    // least three lines.
    EXPECT_GE(word.LineCount(), 3);
    EXPECT_LE(word.Size().x, s.fontSize * 2.5f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    struct Case {
        glm::vec2 alignment;
        float left, right, bottom, top;  // expected margins: 0 touches the box edge, -1 don't care
    };
    const glm::vec2 box{600, 300};
    TextLayoutSettings s;
    s.fontSize = 50;
    for (const Case& c :
         {Case{{0, 1}, 0, -1, -1, 0}, Case{{1, 0}, -1, 0, 0, -1}, Case{{0.5f, 0.5f}, -1, -1, -1, -1}}) {
        s.alignment = c.alignment;
        const TextLayout layout = Lay("Shop", box, s);
        // The bounds start inside out, so the first quad replaces both corners.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const GlyphQuad& q : layout.Quads()) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        // Quads carry the distance spread around the ink, so edges are compared with that slack.
        const float pad = static_cast<float>(FontAtlas::kSpread) / FontAtlas::kRasterSize * s.fontSize + 4.0f;
        if (c.left >= 0) {
            EXPECT_NEAR(lo.x, 0, pad);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(hi.x, box.x, pad);
        }
        if (c.top >= 0) {
            // The top is checked in one direction: the quads must stay under the box edge, with no
            // limit on the space left above them.
            EXPECT_LT(hi.y, box.y);
        }
        if (c.bottom >= 0) {
            // The "p" of "Shop" reaches under the baseline, so the quads may go past the bottom
            // edge by the pad and a quarter of the font size, 12.5 units here.
            EXPECT_GT(lo.y, -pad - 0.25f * s.fontSize);
        }
        if (c.alignment == glm::vec2(0.5f, 0.5f)) {
            EXPECT_NEAR((lo.x + hi.x) / 2, box.x / 2, 3.0f);
            // The vertical allowance is wider, 0.15 * 50 = 7.5 units against 3, as the ink's
            // middle need not be the middle of the line.
            EXPECT_NEAR((lo.y + hi.y) / 2, box.y / 2, 0.15f * s.fontSize);
        }
    }
}

TEST_F(TextLayoutTest, EachGlyphIsRasterisedOnce) {
    // Growth is measured from here because earlier tests may have filled the shared atlas. The
    // letters are Cyrillic, which the other layout tests don't use, so some are sure to be new.
    const size_t before = atlas->GlyphCount();
    const uint64_t version = atlas->Texture().Version();
    Lay("Ёлка ёлка", {1000, 100});
    const size_t after = atlas->GlyphCount();
    EXPECT_GT(after, before);
    EXPECT_GT(atlas->Texture().Version(), version);
    const uint64_t settled = atlas->Texture().Version();
    // The same characters in another order and another box must add no glyph and leave the texture
    // version alone.
    Lay("ёлка Ёлка", {500, 100});
    EXPECT_EQ(atlas->GlyphCount(), after);
    EXPECT_EQ(atlas->Texture().Version(), settled);
}

TEST_F(TextLayoutTest, MissingCharactersShowAsReplacement) {
    const TextLayout layout = Lay("\u4E00", {1000, 100});  // no CJK in DejaVu Sans
    ASSERT_EQ(layout.Quads().size(), 1u);
    // The replacement glyph's corner in the atlas identifies it, so equal uvMin means that the
    // quad draws U+FFFD.
    const FontAtlas::Glyph& replacement = atlas->GetGlyph(FontStyle::Regular, 0xFFFD);
    EXPECT_EQ(layout.Quads()[0].uvMin, replacement.uvMin);
}

}  // namespace
}  // namespace engine
