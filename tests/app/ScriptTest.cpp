/*
 * Fixes the format of input scripts and the exact wording of their errors. Script::Parse turns
 * JSON text into a header and a list of events, or returns nothing and fills the caller's error
 * list; Script::Load does the same for a file and first refuses what it should not read.
 * Well-formed scripts are compared field by field. Faulty ones go through a table that pairs each
 * text with its complete error line, made of the file name, the path to the value and the problem.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/Script.h"

namespace ropeshot {
namespace {

// Parses a text that must be refused and returns the error lines. If it is accepted after all, the
// test fails but goes on, so callers check the number of lines before they index them.
std::vector<std::string> ErrorsOf(std::string_view text) {
    std::vector<std::string> errors;
    EXPECT_FALSE(Script::Parse(text, "s.json", errors).has_value()) << text;
    return errors;
}

TEST(Script, ReadsEveryKindOfEvent) {
    std::vector<std::string> errors;
    auto script = Script::Parse(R"({"events": [
        {"t": 0, "down": [540, 960]},
        {"t": 0.1, "move": [600, 1000.5]},
        {"t": 0.2, "up": true},
        {"t": 1, "drag": {"from": [-1, 2], "to": [0.5, -3], "hold": 0.6}},
        {"t": 2, "tap": "PlayButton"},
        {"t": 2, "ad": "skip"},
        {"t": 3, "key": "Escape"}
    ]})",
                                "s.json", errors);
    // The list may be empty even when parsing fails, and front() on an empty vector is undefined,
    // hence the check.
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors.front());
    const auto& e = script->Events();
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].kind, ScriptEvent::Kind::Down);
    // Canvas points are kept as doubles, while the world points of a drag are floats and so have a
    // smaller range.
    EXPECT_EQ(e[0].canvas, glm::dvec2(540, 960));
    EXPECT_EQ(e[1].kind, ScriptEvent::Kind::Move);
    EXPECT_EQ(e[1].canvas, glm::dvec2(600, 1000.5));
    EXPECT_DOUBLE_EQ(e[1].t, 0.1);
    EXPECT_EQ(e[2].kind, ScriptEvent::Kind::Up);
    EXPECT_EQ(e[3].kind, ScriptEvent::Kind::Drag);
    EXPECT_EQ(e[3].from, glm::vec2(-1, 2));
    EXPECT_EQ(e[3].to, glm::vec2(0.5f, -3));
    EXPECT_DOUBLE_EQ(e[3].hold, 0.6);
    EXPECT_EQ(e[4].kind, ScriptEvent::Kind::Tap);
    EXPECT_EQ(e[4].element, "PlayButton");
    EXPECT_EQ(e[5].kind, ScriptEvent::Kind::Ad);
    EXPECT_EQ(e[5].ad, AdAnswer::Skip);
    EXPECT_EQ(e[6].kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(e[6].key, engine::Key::Escape);
    // A key press does not use the pointer; a cancel, in the next test, does.
    EXPECT_FALSE(e[6].IsPointer());
}

TEST(Script, ReadsARecordingsHeaderAndTheEventsOnlyRecordingsMake) {
    std::vector<std::string> errors;
    // The seed is the largest 64-bit value, 2^64 - 1, which a detour through a double would round.
    // The optional header keys stand beside "events", and the same word "screen" serves both as a
    // header key and as an event.
    auto script = Script::Parse(R"({"seed": 18446744073709551615, "fps": 60, "screen": [720, 1280],
        "level": "levels/level-03.json", "store": {"Level": 3, "Coins": -2}, "seconds": 12.5, "player": true,
        "hashes": [{"t": 1, "frame": 60, "hash": "00ff00ff00ff00ff"}],
        "events": [
            {"t": 0.5, "down": [-1000, 100]},
            {"t": 0.6, "up": [540, 2400]},
            {"t": 0.7, "cancel": true},
            {"t": 0.8, "screen": [1920, 1080]},
            {"t": 0.9, "move": [3000, 500]}
        ]})",
                                "s.json", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors.front());
    const ScriptHeader& h = script->Header();
    EXPECT_EQ(h.seed, UINT64_MAX);
    EXPECT_EQ(h.fps, 60);
    EXPECT_EQ(h.screen, glm::vec2(720, 1280));
    EXPECT_EQ(h.level, "levels/level-03.json");
    // Stored values are signed 32-bit numbers, so a negative one is accepted.
    EXPECT_EQ(h.store, (std::map<std::string, int32_t>{{"Coins", -2}, {"Level", 3}}));
    EXPECT_EQ(h.seconds, 12.5);
    EXPECT_TRUE(h.player);
    // The 16 digits are read as one 64-bit number, leading zeros included.
    EXPECT_EQ(h.hashes, (std::vector<TimedHash>{{1.0, 60, 0x00ff00ff00ff00ffull}}));
    const auto& e = script->Events();
    ASSERT_EQ(e.size(), 5u);
    // Off the canvas, as a pointer held outside the window goes, but within a canvas size of it.
    EXPECT_EQ(e[0].canvas, glm::dvec2(-1000, 100));
    EXPECT_EQ(e[1].kind, ScriptEvent::Kind::Up);
    // An up written as [x, y] carries the place of the release and is marked as such.
    EXPECT_TRUE(e[1].released);
    EXPECT_EQ(e[1].canvas, glm::dvec2(540, 2400));
    EXPECT_EQ(e[2].kind, ScriptEvent::Kind::Cancel);
    EXPECT_TRUE(e[2].IsPointer());
    // Later points are judged by this new size. On 1920 x 1080 the scale is 0.5625, so the canvas
    // is 1920 / 0.5625 = 3413 wide and x 3000 lies on it. The earlier 720 x 1280 screen has a
    // canvas 1080 wide and would allow no more than 2160.
    EXPECT_EQ(e[3].kind, ScriptEvent::Kind::Screen);
    EXPECT_EQ(e[3].screen, glm::vec2(1920, 1080));
    EXPECT_FALSE(e[3].IsPointer());
    // The landscape screen shows a canvas 3413 wide.
    EXPECT_EQ(e[4].canvas, glm::dvec2(3000, 500));
}

// The list may be empty but not absent: a script without "events" is refused in the table below.
TEST(Script, AnEmptyListIsAValidScript) {
    std::vector<std::string> errors;
    auto script = Script::Parse(R"({"events": []})", "s.json", errors);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->Events().empty());
}

struct BadScript {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* what;
    const char* text;
    const char* error;  // the one expected line
    // Found by GoogleTest when it prints a parameter, so that a failure shows the case's name in
    // place of the struct's contents.
    friend void PrintTo(const BadScript& b, std::ostream* os) { *os << b.what; }
};

// Each table row runs as a test of its own, so one wrong message does not hide the others.
class ScriptErrors : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, NamesTheFileAndThePath) {
    const auto errors = ErrorsOf(GetParam().text);
    // Exactly one line: a fault must not set off further errors about the same spot. The check is
    // fatal because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0]);
    EXPECT_EQ(errors[0], GetParam().error);
}

// Columns count from 1: the not_json text has 12 characters, so its end is column 13. Without a
// header screen, points must lie on the canvas; with one they may be up to a canvas size off it,
// so x 3300 is too far where 2160 is the limit. The value 1e39 fits a double but not a float,
// whose largest is about 3.4e38, while 1e999 fits neither. A drag from 1 with a hold of 0.5 keeps
// the pointer through 1.5 itself, so a press at exactly 1.5 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    testing::Values(
        BadScript{"not_json", R"({"events": [)", "s.json: line 1, column 13: syntax error while "
                                                 "parsing value - unexpected end of input; expected '[', '{', or a "
                                                 "literal"},
        BadScript{"root_not_object", R"([])", R"(s.json: /: expected an object {"events": [...]})"},
        BadScript{"no_events", R"({})", R"(s.json: /: missing "events")"},
        BadScript{"unknown_root_key", R"({"events": [], "speed": 2})",
                  R"(s.json: /speed: unknown key (a script holds "events", and a recording seed, fps, screen, level, )"
                  "store, seconds, player and hashes)"},
        BadScript{"events_not_array", R"({"events": {}})", "s.json: /events: expected an array of events"},
        BadScript{"event_not_object", R"({"events": [{"t": 0, "up": true}, 3]})",
                  R"(s.json: /events/1: expected an object {"t": seconds, <event>: ...})"},
        BadScript{"unknown_event", R"({"events": [{"t": 0, "press": [1, 2]}]})",
                  R"(s.json: /events/0/press: unknown event "press" (expected down, move, up, cancel, drag, tap, ad, key or screen))"},
        BadScript{"no_event", R"({"events": [{"t": 0}]})",
                  "s.json: /events/0: no event (expected one of down, move, up, cancel, drag, tap, ad, key or screen)"},
        BadScript{"two_events", R"({"events": [{"t": 0, "down": [1, 2], "up": true}]})",
                  "s.json: /events/0: more than one event (down, up); give each its own entry"},
        BadScript{"missing_t", R"({"events": [{"up": true}]})",
                  R"(s.json: /events/0: missing "t" (seconds of game time))"},
        BadScript{"t_not_number", R"({"events": [{"t": "1", "up": true}]})",
                  "s.json: /events/0/t: expected a number of seconds"},
        BadScript{"t_negative", R"({"events": [{"t": -0.5, "up": true}]})",
                  "s.json: /events/0/t: -0.5 is negative; expected seconds from 0 up"},
        BadScript{"point_one_number", R"({"events": [{"t": 0, "down": [1]}]})",
                  "s.json: /events/0/down: expected [x, y] in canvas pixels"},
        BadScript{"point_strings", R"({"events": [{"t": 0, "move": ["1", "2"]}]})",
                  "s.json: /events/0/move: expected [x, y] in canvas pixels"},
        BadScript{"point_off_canvas", R"({"events": [{"t": 0, "down": [540, 2000]}]})",
                  "s.json: /events/0/down: (540, 2000) is outside the 1080 x 1920 canvas"},
        BadScript{"up_false", R"({"events": [{"t": 0, "up": false}]})",
                  "s.json: /events/0/up: expected true (where the pointer is) or [x, y]"},
        BadScript{"up_off_canvas", R"({"events": [{"t": 0, "up": [-1, 0]}]})",
                  "s.json: /events/0/up: (-1, 0) is outside the 1080 x 1920 canvas"},
        BadScript{"cancel_false", R"({"events": [{"t": 0, "cancel": false}]})", "s.json: /events/0/cancel: expected true"},
        BadScript{"screen_event_empty", R"({"events": [{"t": 0, "screen": [0, 900]}]})",
                  "s.json: /events/0/screen: 0 x 900 is no screen size (1 to 65536 pixels each way)"},
        BadScript{"seed_negative", R"({"seed": -1, "events": []})",
                  "s.json: /seed: expected a seed, a whole number from 0 to 18446744073709551615"},
        BadScript{"fps_zero", R"({"fps": 0, "events": []})",
                  "s.json: /fps: expected frames per second, a whole number from 1 to 1000"},
        BadScript{"fps_fraction", R"({"fps": 50.5, "events": []})",
                  "s.json: /fps: expected frames per second, a whole number from 1 to 1000"},
        BadScript{"screen_one_number", R"({"screen": [540], "events": []})",
                  "s.json: /screen: expected [x, y] in screen pixels"},
        BadScript{"level_empty", R"({"level": "", "events": []})",
                  "s.json: /level: expected the level's file inside the asset folder"},
        BadScript{"store_not_object", R"({"store": [1], "events": []})",
                  "s.json: /store: expected an object of keys and whole numbers"},
        BadScript{"store_value_too_big", R"({"store": {"Coins": 3000000000}, "events": []})",
                  "s.json: /store/Coins: expected a stored value, a whole number from -2147483648 to 2147483647"},
        BadScript{"seconds_zero", R"({"seconds": 0, "events": []})", "s.json: /seconds: expected a number of seconds above 0"},
        BadScript{"player_number", R"({"player": 1, "events": []})", "s.json: /player: expected true or false"},
        BadScript{"hash_not_hex", R"({"hashes": [{"t": 1, "frame": 50, "hash": "00000000000000zz"}], "events": []})",
                  "s.json: /hashes/0/hash: expected 16 hexadecimal digits (0-9, a-f)"},
        BadScript{"hash_without_frame", R"({"hashes": [{"t": 1, "hash": "0000000000000000"}], "events": []})",
                  R"(s.json: /hashes/0: expected {"t": seconds, "frame": number, "hash": "16 hexadecimal digits"})"},
        BadScript{"recorded_point_far_off", R"({"screen": [540, 960], "events": [{"t": 0, "move": [3300, 10]}]})",
                  "s.json: /events/0/move: (3300, 10) is further than a canvas size off the 1080 x 1920 canvas of the "
                  "540 x 960 screen"},
        BadScript{"drag_not_object", R"({"events": [{"t": 0, "drag": [1, 2]}]})",
                  R"(s.json: /events/0/drag: expected {"from": [x, y], "to": [x, y], "hold": seconds})"},
        BadScript{"drag_missing_hold", R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1]}}]})",
                  R"(s.json: /events/0/drag: missing "hold")"},
        BadScript{"drag_unknown_key",
                  R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "hold": 1, "ease": 2}}]})",
                  "s.json: /events/0/drag/ease: unknown key (expected from, to or hold)"},
        BadScript{"drag_bad_to", R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": 1, "hold": 1}}]})",
                  "s.json: /events/0/drag/to: expected [x, y] in world units"},
        BadScript{"drag_negative_hold",
                  R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "hold": -1}}]})",
                  "s.json: /events/0/drag/hold: -1 is negative; expected seconds from 0 up"},
        BadScript{"tap_empty", R"({"events": [{"t": 0, "tap": ""}]})",
                  "s.json: /events/0/tap: expected the name of an interface element"},
        BadScript{"ad_unknown", R"({"events": [{"t": 0, "ad": "close"}]})",
                  R"(s.json: /events/0/ad: expected "watch", "skip" or "fail")"},
        BadScript{"key_unknown", R"({"events": [{"t": 0, "key": "F1"}]})",
                  "s.json: /events/0/key: expected a key: Escape, Back, Up, Down, Left, Right, Enter, Space, Tab or BackTab"},
        BadScript{"out_of_order", R"({"events": [{"t": 1, "up": true}, {"t": 0.5, "up": true}]})",
                  "s.json: /events/1/t: 0.5 is earlier than the event before it (1); events go in time order"},
        BadScript{"number_out_of_range", R"({"events": [{"t": 1e999, "up": true}]})",
                  "s.json: /events/0/t: number 1e999 is out of range (line 1, column 19)"},
        BadScript{"point_beyond_float", R"({"events": [{"t": 0, "drag": {"from": [0, -1e39], "to": [0, 0], "hold": 1}}]})",
                  "s.json: /events/0/drag/from/1: -1e+39 is out of range"},
        BadScript{"press_during_drag",
                  R"({"events": [{"t": 1, "drag": {"from": [0, 0], "to": [1, 1], "hold": 0.5}},
                                 {"t": 1.5, "down": [1, 1]}]})",
                  "s.json: /events/1: starts at 1.5 while the drag of /events/0 holds the pointer until 1.5"}),
    [](const testing::TestParamInfo<BadScript>& p) { return std::string(p.param.what); });

TEST(Script, ReportsEveryFaultAtOnce) {
    // The first event is valid and only shifts the numbering, so the faults sit at 1, 2 and 3 and
    // are reported in that order. The last entry has a valid "up" beside the unknown word, and
    // only the unknown word is reported.
    const auto errors = ErrorsOf(R"({"events": [
        {"t": 0, "down": [1, 2]},
        {"t": 0.1, "tap": 4},
        {"t": 0.2, "ad": "maybe"},
        {"t": 0.3, "up": true, "wobble": 1}
    ]})");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "s.json: /events/1/tap: expected the name of an interface element");
    EXPECT_EQ(errors[1], R"(s.json: /events/2/ad: expected "watch", "skip" or "fail")");
    EXPECT_EQ(errors[2], R"(s.json: /events/3/wobble: unknown event "wobble" (expected down, move, up, cancel, drag, tap, ad, key or screen))");
}

TEST(Script, AdAnswersMayComeDuringADrag) {
    std::vector<std::string> errors;
    // The drag holds the pointer from 1 to 1.5. The ad answer at 1.2 needs no pointer and may fall
    // inside; the tap does need it and comes after, at 1.6.
    EXPECT_TRUE(Script::Parse(R"({"events": [{"t": 1, "drag": {"from": [0, 0], "to": [1, 1], "hold": 0.5}},
                                             {"t": 1.2, "ad": "watch"}, {"t": 1.6, "tap": "Close"}]})",
                              "s.json", errors));
    EXPECT_TRUE(errors.empty());
}

TEST(Script, TextAfterANulByteIsNotIgnored) {
    // The length is given because a view made from the bare literal would end at the first NUL and
    // leave a valid script. That script is 14 characters long, so the NUL is at column 15.
    const auto errors = ErrorsOf(std::string_view("{\"events\": []}\0{\"garbage", 25));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "s.json: line 1, column 15: a NUL byte, which JSON text cannot hold");
}

// Only a regular file of bounded size is read: a device or a FIFO could block or never end.
TEST(Script, WhatIsNotAFileOfBoundedSizeIsRefusedWithoutReading) {
    const auto dir = std::filesystem::path(testing::TempDir()) / ("script-files-" + std::to_string(getpid()));
    // An earlier run's folder has to go, since mkfifo fails on a name that exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Opening a FIFO for reading waits until someone opens it for writing, which nobody does here.
    // A Load that simply opened the file would hang this test.
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    {
        std::ofstream big(dir / "big.json", std::ios::binary);
        // Spaces are allowed between JSON brackets, so the text itself is a valid script and only
        // its size is at fault. The limit's worth of spaces plus the brackets is just over it. The
        // inner scope closes the stream, so the file is complete before it is loaded.
        big << R"({"events": [)" << std::string(Script::kMaxFileBytes, ' ') << "]}";
    }
    // A device that delivers zeros without end, a FIFO, a folder and a regular file that is too
    // large. The folder gets its own addition to the message.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {"/dev/zero", "not a regular file"},
        {dir / "fifo.json", "not a regular file"},
        {dir, "not a regular file (a folder)"},
        {dir / "big.json", "over the limit of 4194304 bytes"},
    };
    for (const auto& [file, problem] : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(Script::Load(file, errors));
        ASSERT_EQ(errors.size(), 1u) << file;
        // The line must begin with the file's path. The reason is looked for separately, anywhere
        // in the line.
        EXPECT_EQ(errors[0].rfind(file.string() + ": cannot be read: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(problem), std::string::npos) << errors[0];
    }
}

TEST(Script, AnUnreadableFileIsNamed) {
    std::vector<std::string> errors;
    // Neither the file nor its folder exists. Only the start of the message is compared, so the
    // wording of the reason after it is left open.
    EXPECT_FALSE(Script::Load("/nonexistent/dir/s.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("/nonexistent/dir/s.json: cannot be read: ", 0), 0u) << errors[0];
}

}  // namespace
}  // namespace ropeshot
