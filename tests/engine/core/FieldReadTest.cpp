/*
 * Checks how JSON is read into the declared fields of a component and what is reported when a
 * value does not fit. Sample declares fields from plain numbers to lists of structs and
 * references, and inherits one more from SampleBase. The fixture's Read hands the JSON to Sample's
 * type information, which fills the object and calls back into TestReader for errors and
 * references. The rows of a test share one sample and one reader, so a row may look only at fields
 * it sets itself, and the errors must be cleared between rows.
 */
#include <map>

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/TypeDefinition.h"

namespace engine::test {

enum class Mode { Off, On };
// The argument only selects the overload for this enum. The table is static because the returned
// span merely points at it. These names are the strings a field accepts, and an error lists them
// in this order.
inline std::span<const std::pair<const char*, Mode>> EnumNames(Mode) {
    static constexpr std::pair<const char*, Mode> kNames[] = {{"Off", Mode::Off}, {"On", Mode::On}};
    return kNames;
}
// Has no EnumNames overload, so it is read as an integer that must fit uint8_t: 2 gives C, and 300
// is reported as out of range.
enum class Plain : uint8_t { A, B, C };

struct Pair {
    // Shows up in messages about this struct, as in: Pair has no field "nope".
    static constexpr const char* kTypeName = "Pair";
    std::string name;
    float weight = 0;
    static void DeclareFields(FieldList<Pair>& f) { f("name", &Pair::name)("weight", &Pair::weight); }
};

class SampleBase : public Component {
    ENGINE_TYPE(SampleBase, Component)
public:
    int baseValue = 0;
    // Declares only this class's own member. Sample does not repeat it, yet the key baseValue is
    // accepted for a Sample through its base type.
    static void DeclareFields(FieldList<SampleBase>& f) { f("baseValue", &SampleBase::baseValue); }
};

class Sample : public SampleBase {
    ENGINE_TYPE(Sample, SampleBase)
public:
    bool flag = false;
    int count = 0;
    uint8_t small = 0;
    unsigned u = 0;
    int64_t big = 0;
    float f = 0;
    double d = 0;
    std::string s;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    glm::quat q{1, 0, 0, 0};
    Color c;
    LayerMask mask;
    Mode mode = Mode::Off;
    // Starts at B rather than at zero, so that a rejected value written anyway, as 0 or as 300 cut
    // to 44, would differ from a fresh Sample.
    Plain plain = Plain::B;
    std::vector<int> ints;
    Pair pair;
    std::vector<Pair> pairs;
    Ref<GameObject> target;
    std::vector<Ref<Probe>> probes;
    // The strings are the JSON keys. A member missing from this chain would be reported as an
    // unknown field.
    static void DeclareFields(FieldList<Sample>& f) {
        f("flag", &Sample::flag)("count", &Sample::count)("small", &Sample::small)("u", &Sample::u)(
            "big", &Sample::big)("f", &Sample::f)("d", &Sample::d)("s", &Sample::s)("v2", &Sample::v2)(
            "v3", &Sample::v3)("v4", &Sample::v4)("q", &Sample::q)("c", &Sample::c)("mask", &Sample::mask)(
            "mode", &Sample::mode)("plain", &Sample::plain)("ints", &Sample::ints)("pair", &Sample::pair)(
            "pairs", &Sample::pairs)("target", &Sample::target)("probes", &Sample::probes);
    }
};

ENGINE_DEFINE_TYPE(SampleBase)
ENGINE_DEFINE_TYPE(Sample)

namespace {

using nlohmann::json;

// Resolves references at once from a table of ids and keeps every error as "pointer: message".
class TestReader : public FieldReader {
public:
    std::vector<std::string> errors;
    std::map<std::string, Object*> ids;

    // Path is the JSON pointer of the value being read and is empty at the top, so an error about
    // the whole document starts with the colon.
    void Error(std::string_view message) override { errors.push_back(Path() + ": " + std::string(message)); }
    // The type is checked before assign runs, so assign never gets an object of the wrong class. A
    // null would end up here as an unknown id; since a null in a list is expected to read without
    // error, it must be dealt with before this call.
    void ReadReference(const json& value, const TypeInfo& expected, std::function<void(Object*)> assign) override {
        auto it = value.is_string() ? ids.find(value.get<std::string>()) : ids.end();
        if (it == ids.end()) Error("unknown id " + value.dump());
        else if (!it->second->IsA(expected)) Error("not a " + expected.Name());
        else assign(it->second);
    }
};

class FieldReadTest : public WorldTest {
protected:
    FieldReadTest()
        : go(world.CreateGameObject("Go")), sample(go.AddComponent<Sample>()), probe(go.AddComponent<Probe>()) {
        reader.ids = {{"go", &go}, {"probe", &probe}};
    }
    void Read(const json& fields) { Sample::StaticType().ReadFields(fields, sample, reader); }

    // Members are initialised in this order, and sample and probe are added to go, so go has to
    // stay first.
    GameObject& go;
    Sample& sample;
    Probe& probe;
    TestReader reader;
};

// Rotated vectors carry rounding errors, so they are compared with a tolerance; values read
// straight from JSON are compared exactly.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < 1e-5f; }

TEST_F(FieldReadTest, ReadsEveryValueType) {
    struct Row {
        const char* fields;
        std::function<bool(const Sample&)> holds;
    };
    // Some rows worked out: 4000000000 is too large for int but fits unsigned. Euler [90, 0, 90]
    // turns the x axis to y about z, then y to z about x. In a colour string 80 is 128 of 255, and
    // a missing alpha is 1. The mask 4294967295 has all 32 bits set.
    const std::vector<Row> rows = {
        {R"({"flag": true})", [](const Sample& s) { return s.flag; }},
        {R"({"count": -42, "small": 255, "u": 4000000000, "big": -9223372036854775807})",
         [](const Sample& s) { return s.count == -42 && s.small == 255 && s.u == 4000000000u && s.big == -INT64_MAX; }},
        {R"({"f": 2, "d": 0.125})", [](const Sample& s) { return s.f == 2.0f && s.d == 0.125; }},
        {R"({"s": "rope"})", [](const Sample& s) { return s.s == "rope"; }},
        {R"({"v2": [1, 2], "v3": [1, 2.5, -3], "v4": [1, 2, 3, 4]})",
         [](const Sample& s) {
             return s.v2 == glm::vec2(1, 2) && s.v3 == glm::vec3(1, 2.5f, -3) && s.v4 == glm::vec4(1, 2, 3, 4);
         }},
        {R"({"q": [0, 90, 0]})", [](const Sample& s) { return Near(s.q * glm::vec3(0, 0, 1), {1, 0, 0}); }},
        {R"({"q": [90, 0, 90]})",
         [](const Sample& s) { return Near(s.q * glm::vec3(1, 0, 0), {0, 0, 1}); }},  // z first, then x
        {R"({"c": "#FF8000"})", [](const Sample& s) { return s.c == Color{1, 128 / 255.0f, 0, 1}; }},
        {R"({"c": "#ff800040"})", [](const Sample& s) { return s.c == Color{1, 128 / 255.0f, 0, 64 / 255.0f}; }},
        {R"({"c": [0.5, 0.25, 1]})", [](const Sample& s) { return s.c == Color{0.5f, 0.25f, 1, 1}; }},
        {R"({"c": [0.1, 0.2, 0.3, 0.4]})", [](const Sample& s) { return s.c == Color{0.1f, 0.2f, 0.3f, 0.4f}; }},
        {R"({"mask": [0, 5, 31]})", [](const Sample& s) { return s.mask == LayerMask::Of({0, 5, 31}); }},
        {R"({"mask": 4294967295})", [](const Sample& s) { return s.mask == LayerMask::All(); }},
        {R"({"mode": "On", "plain": 2})", [](const Sample& s) { return s.mode == Mode::On && s.plain == Plain::C; }},
        {R"({"mode": 0})", [](const Sample& s) { return s.mode == Mode::Off; }},
        {R"({"ints": [3, 1, 2]})", [](const Sample& s) { return s.ints == std::vector<int>{3, 1, 2}; }},
        {R"({"pair": {"name": "a", "weight": 2}, "pairs": [{"name": "b"}, {"weight": 1}]})",
         [](const Sample& s) {
             // A struct may be given in part: the first pair has only a name and the second only a
             // weight, and neither counts as an error.
             return s.pair.name == "a" && s.pair.weight == 2 && s.pairs.size() == 2 && s.pairs[0].name == "b" &&
                    s.pairs[1].weight == 1;
         }},
        {R"({"target": "go", "probes": ["probe", null]})",
         [](const Sample& s) {
             // The null keeps its place in the list as an empty reference, so the size is 2 and
             // not 1.
             return s.target.Get() == &s.gameObject() && s.probes.size() == 2 &&
                    s.probes[0].Get() == s.gameObject().GetComponent<Probe>() && !s.probes[1];
         }},
        {R"({"baseValue": 5})", [](const Sample& s) { return s.baseValue == 5; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fields);
        Read(json::parse(row.fields));
        EXPECT_TRUE(reader.errors.empty()) << testing::PrintToString(reader.errors);
        EXPECT_TRUE(row.holds(sample));
        // The checks above do not stop the loop, so errors left here would make the following rows
        // fail as well.
        reader.errors.clear();
    }
}

TEST_F(FieldReadTest, ValuesBuiltInCodeReadLikeParsedOnes) {
    // Parsing stores a non-negative number as unsigned, while a json value built from an int is
    // stored as signed. Both forms have to be accepted, also by fields that check the sign or the
    // range. Mask 6 is layers 1 and 2.
    Read(json{{"mask", 6}, {"small", 7}, {"mode", 1}});
    EXPECT_TRUE(reader.errors.empty()) << testing::PrintToString(reader.errors);
    EXPECT_EQ(sample.mask.bits, 6u);
    EXPECT_EQ(sample.small, 7);
    EXPECT_EQ(sample.mode, Mode::On);
}

TEST_F(FieldReadTest, ReportsEachBadValueAtItsPointer) {
    struct Row {
        const char* fields;
        std::vector<std::string> errors;
    };
    // Reading goes on after a bad value, so one row can expect several errors. They come in key
    // order, not in the order of the text, because the json object sorts its keys: probes is
    // reported before target. In a pointer a slash within a key is written ~1 and a tilde ~0,
    // which turns a/b~ into a~1b~0.
    const std::vector<Row> rows = {
        {R"({"flag": 1})", {"/flag: expected a boolean, found number"}},
        {R"({"count": 1.5})", {"/count: expected an integer, found number"}},
        {R"({"count": 3000000000})", {"/count: integer 3000000000 is out of range"}},
        {R"({"small": 256})", {"/small: integer 256 is out of range"}},
        {R"({"u": -1})", {"/u: integer -1 is out of range"}},
        {R"({"f": "x"})", {"/f: expected a number, found string"}},
        // Past a float's range a number would turn into infinity: an error, as for integers.
        {R"({"f": 1e39})", {"/f: number 1e+39 is out of range"}},
        {R"({"v3": [0, -3.5e38, 0]})", {"/v3/1: number -3.5e+38 is out of range"}},
        {R"({"c": [1, 1, 1e300]})", {"/c/2: number 1e+300 is out of range"}},
        {R"({"s": 3})", {"/s: expected a string, found number"}},
        {R"({"v3": [1, 2]})", {"/v3: expected an array of numbers of 3 values, found 2"}},
        {R"({"v3": [1, "a", 3]})", {"/v3/1: expected a number, found string"}},
        {R"({"v2": {"x": 1}})", {"/v2: expected an array of numbers, found object"}},
        {R"({"q": [0, 90]})", {"/q: expected Euler angles [x, y, z] in degrees of 3 values, found 2"}},
        {R"({"c": "#12345"})", {"/c: colour \"#12345\" is not #RRGGBB or #RRGGBBAA"}},
        {R"({"c": "#GG0000"})", {"/c: colour \"#GG0000\" is not #RRGGBB or #RRGGBBAA"}},
        {R"({"c": [1, 2]})", {"/c: expected a colour (\"#RRGGBB\" or [r, g, b, a]) of 3 to 4 values, found 2"}},
        {R"({"c": true})", {"/c: expected a colour (\"#RRGGBB\" or [r, g, b, a]), found boolean"}},
        {R"({"mask": [1, 32]})", {"/mask/1: layer must be an integer 0..31, found 32"}},
        {R"({"mask": -1})", {"/mask: expected a list of layer numbers or a non-negative bit mask, found number"}},
        {R"({"mode": "Sideways"})", {"/mode: unknown value \"Sideways\" (expected one of: Off, On)"}},
        {R"({"mode": 5})", {"/mode: unknown value 5 (expected one of: Off, On)"}},
        {R"({"mode": -1})", {"/mode: unknown value -1 (expected one of: Off, On)"}},
        {R"({"plain": 300})", {"/plain: integer 300 is out of range"}},
        {R"({"ints": [1, "x", 2.5]})",
         {"/ints/1: expected an integer, found string", "/ints/2: expected an integer, found number"}},
        {R"({"pairs": [{"name": "a"}, {"weight": "heavy"}]})", {"/pairs/1/weight: expected a number, found string"}},
        {R"({"pair": {"nope": 1}})", {"/pair/nope: Pair has no field \"nope\""}},
        {R"({"pair": 3})", {"/pair: expected an object of Pair fields, found number"}},
        {R"({"unknown": 1, "a/b~": 2})",
         {"/a~1b~0: Sample has no field \"a/b~\"", "/unknown: Sample has no field \"unknown\""}},
        {R"({"target": "missing", "probes": ["go"]})",
         {"/probes/0: not a Probe", "/target: unknown id \"missing\""}},
        {R"({"flag": 0, "count": true, "s": null, "pair": {"weight": []}})",
         {"/count: expected an integer, found boolean", "/flag: expected a boolean, found number",
          "/pair/weight: expected a number, found array", "/s: expected a string, found null"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fields);
        // Clears what the previous row reported; the sample itself is kept, so that the checks
        // after the loop cover all rows together.
        reader.errors.clear();
        Read(json::parse(row.fields));
        EXPECT_EQ(reader.errors, row.errors);
    }
    // Supplies the default values only and belongs to no object. No row gives a valid plain, v3 or
    // c, so all three must still be at their defaults; [1, "a", 3] must not even leave its 1
    // behind in v3.
    Sample fresh;
    EXPECT_EQ(sample.plain, fresh.plain) << "a rejected value leaves the field as it was";
    EXPECT_EQ(sample.v3, fresh.v3);
    EXPECT_EQ(sample.c, fresh.c);
}

TEST_F(FieldReadTest, NotAnObjectIsOneError) {
    // The error stands at the top of the document, where the pointer is empty.
    Read(json::parse("[1, 2]"));
    EXPECT_EQ(reader.errors, (std::vector<std::string>{": expected an object of Sample fields, found array"}));
}

}  // namespace
}  // namespace engine::test
