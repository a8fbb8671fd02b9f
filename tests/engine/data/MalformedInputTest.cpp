/*
 * Feeds broken and extreme JSON text to the scene, template and record readers and compares log
 * lines and built values with exact expectations. Text that can't be parsed is refused as a whole
 * with one error line; text that parses but holds an unusable value loses just that value. Fixture
 * tests share a world, a registry and a log, and clear the log between steps because Errors()
 * would otherwise still hold the lines of the step before. The ParseJson tests call the parser
 * directly and need no fixture.
 */
#include "DataFixture.h"

#include "engine/data/JsonRecord.h"

#include <fmt/format.h>

using namespace engine;
using namespace datatest;

namespace {

// Contains itself through a vector, so one type can describe records of any depth. id and value
// have no default initialiser; the tests write Rec rec{} so that both start at 0 and a refused
// number can be checked against 0.
struct Rec {
    int32_t id;
    float value;
    std::string name;
    std::vector<Rec> children;
    // Errors are expected in the order of this list: RecordReaderSurvivesHostileValues sees id,
    // value and then children, where sorted keys would put children first.
    static constexpr auto JsonFields() {
        return JsonFieldList(JsonField("id", &Rec::id), JsonField("value", &Rec::value), JsonField("name", &Rec::name),
                             JsonField("children", &Rec::children));
    }
};

std::string Repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Objects nested `levels` deep: each level costs two JSON levels (the object, its "children").
std::string NestedObjects(int levels) {
    // The outer object and its array add two levels, so the depth is 2 + 2 * levels: 63 gives 128,
    // which is still accepted, and 70 gives 142, which is not.
    return R"({"objects": [)" + Repeat(R"({"name": "n", "children": [)", levels) + Repeat("]}", levels) + "]}";
}

struct Malformed {
    const char* what;
    std::string text;
    const char* sceneLine;  // the one error line of the scene reader, without the file prefix
};

std::vector<Malformed> Cases() {
    return {
        {"empty", "", "the file is empty"},
        {"truncated", R"({"objects": [{"name": "A", "compo)", "not valid JSON: the text ends early, at byte 33"},
        {"trailing garbage", R"({"objects": []} xyz)", "not valid JSON at byte 17"},
        {"second document", R"({"objects": []}{"objects": []})", "not valid JSON at byte 16"},
        {"deep arrays", Repeat("[", 100000), "nested deeper than 128 levels"},
        {"deep objects", NestedObjects(70), "nested deeper than 128 levels"},
        {"invalid UTF-8", "{\"objects\": [{\"name\": \"\xC3\x28\"}]}", "not valid JSON: invalid UTF-8 at byte 25"},
        {"lone surrogate", R"({"objects": [{"name": "\uD800"}]})", "not valid JSON at byte 30"},
        {"NUL byte", std::string("{\"objects\": [\0]}", 16), "not valid JSON at byte 14"},
        {"NaN literal", R"({"objects": [{"name": NaN}]})", "not valid JSON at byte 23"},
        {"number overflow", R"({"objects": [{"transform": {"position": [1e999, 0, 0]}}]})",
         "not valid JSON: the number at 'objects[0].transform.position[0]' is too large"},
        {"not an object", "[1, 2]", "expected {\"objects\": [...]}, got an array"},
        {"null", "null", "expected {\"objects\": [...]}, got null"},
    };
}

TEST_F(DataTest, MalformedTextsGiveOneLineAndBuildNothing) {
    SceneReader reader(registry);
    for (const Malformed& m : Cases()) {
        SCOPED_TRACE(m.what);
        log.Clear();
        const SceneReadResult r = reader.ReadScene(m.text, "bad.scene");
        EXPECT_EQ(r.objects, 0u);
        EXPECT_EQ(Errors(), std::vector<std::string>{std::string("[SceneData] bad.scene: ") + m.sceneLine});
        log.Clear();
        // The template and record readers must refuse the same texts, but only the number of their
        // error lines is checked, not the wording.
        EXPECT_EQ(reader.ReadTemplate(m.text, "bad.prefab"), nullptr);
        EXPECT_EQ(Errors().size(), 1u);
        log.Clear();
        Rec rec{};
        EXPECT_FALSE(ReadJsonRecord(m.text, rec, "bad.json"));
        EXPECT_EQ(Errors().size(), 1u);
    }
}

TEST_F(DataTest, HostileButValidTextsLoadWhatIsSound) {
    SceneReader reader(registry);
    // Just under the nesting limit: 63 levels of objects build.
    SceneReadResult r = reader.ReadScene(NestedObjects(63), "deep.scene");
    EXPECT_EQ(r.errors, 0u);
    EXPECT_EQ(r.objects, 63u);

    // Huge numbers, duplicate keys (the last one counts), a byte order mark, a very long name.
    log.Clear();
    const std::string longName(300, 'x');
    // 1e300 is a valid double but too large for a float, so it parses and is refused only when the
    // field is set. 1e38 still fits a float, and 1e-400 underflows to 0 without an error.
    r = reader.ReadScene(
        "\xEF\xBB\xBF"
        R"({"objects": [{"name": "A", "name": ")" +
            longName + R"(",
        "transform": {"position": [1e300, 0, 0], "scale": [1e38, -1e38, 1e-400]},
        "components": [{"type": "Holder", "fields": {"_Speed": -1e300, "_Count": 99999999999999999999999,
                                                     "_Numbers": [1e18, -0, 4], "_Label": "a", "_Label": "b"}}]}]})",
        "huge.scene");
    EXPECT_EQ(r.objects, 1u);
    const std::string p = "[SceneData] huge.scene: object '/" + longName + "', field ";
    // nlohmann::json keeps object keys sorted, so the lines follow key order and not text order:
    // _Speed is written first but reported after _Count and _Numbers, and components come before
    // transform.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  p + "'Holder._Count': integer out of range", p + "'Holder._Numbers[0]': integer out of range",
                  p + "'Holder._Speed': number out of range", p + "'transform.position': number out of range"}));
    // The 63-level scene read earlier went into the same active scene, so the new object is the
    // last root, not the first.
    GameObject* a = world.ActiveScene().RootObjects().back();
    EXPECT_EQ(a->name(), longName);
    EXPECT_EQ(a->transform().localScale(), glm::vec3(1e38f, -1e38f, 0.0f));
    auto* h = a->GetComponent<Holder>();
    EXPECT_EQ(h->label, "b");
    // The refused 1e18 keeps its slot as 0, so the elements after it keep their index.
    EXPECT_EQ(h->numbers, (std::vector<int>{0, 0, 4}));

    // Object count limit: one line, the first objects are kept.
    log.Clear();
    SceneReadLimits limits;
    limits.maxObjects = 10;
    // Each repeated object ends in a comma, so the final {} is needed to close the list properly;
    // it makes 31 objects against a limit of 10.
    r = SceneReader(registry, {}, limits)
            .ReadScene(R"({"objects": [)" + Repeat(R"({"name": "o"},)", 30) + "{}]}", "many.scene");
    EXPECT_EQ(r.objects, 10u);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"[SceneData] many.scene: more than 10 objects; the rest are left out"});

    // Error lines stop at 50; one line counts the rest.
    log.Clear();
    std::string keys;
    // The two-digit padding makes sorted key order equal to numeric order, so the 50th line is
    // certain to be about k49.
    for (int i = 0; i < 60; ++i) keys += fmt::format(R"("k{:02}": 0, )", i);
    r = reader.ReadScene(R"({"objects": [{)" + keys + R"("name": "N"}]})", "noisy.scene");
    EXPECT_EQ(r.errors, 60u);
    const std::vector<std::string> lines = Errors();
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[49], "[SceneData] noisy.scene: object '/N', field 'k49': unknown key");
    EXPECT_EQ(lines[50], "[SceneData] noisy.scene: 10 more errors");
}

TEST_F(DataTest, RecordReaderSurvivesHostileValues) {
    Rec rec{};
    // False here means that some fields were refused, not that nothing was read: the checks below
    // find the good values in rec.
    EXPECT_FALSE(ReadJsonRecord(R"({"id": 1e300, "value": -1e300, "name": "n", "name": "m",
        "children": [{"id": 2, "children": [{"id": 3}]}, [], null]})",
                                rec, "r.json"));
    EXPECT_EQ(rec.id, 0);
    EXPECT_EQ(rec.value, 0.0f);
    EXPECT_EQ(rec.name, "m");
    // The array and the null are refused as records but still take up a place, so the size is 3
    // and not 1.
    ASSERT_EQ(rec.children.size(), 3u);
    EXPECT_EQ(rec.children[0].children.at(0).id, 3);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"[JsonRecord] r.json: field 'id': integer out of range",
                                        "[JsonRecord] r.json: field 'value': number out of range",
                                        "[JsonRecord] r.json: field 'children[1]': expected an object, got an array",
                                        "[JsonRecord] r.json: field 'children[2]': expected an object, got null"}));
}

}  // namespace

namespace {

// The limit here is that of a double, about 1.8e308, so 1e309 fails the whole parse while 1e300
// would pass. The path uses indexes from 0 and has no leading dot: '[1][1]' is the second element
// of the second element.
TEST(ParseJsonTest, ANumberTooLargeNamesWhereItIs) {
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"1e400", "not valid JSON: the number at '(root)' is too large"},
        {"[1, [2, -1e400]]", "not valid JSON: the number at '[1][1]' is too large"},
        {R"({"a": {"b": [0, 1e999]}, "c": 1})", "not valid JSON: the number at 'a.b[1]' is too large"},
        {R"({"objects": [{}, {"fields": {"_Speed": 1e309}}]})",
         "not valid JSON: the number at 'objects[1].fields._Speed' is too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        nlohmann::json doc;
        EXPECT_EQ(ParseJson(c.text, doc), c.why);
        EXPECT_TRUE(doc.is_null());
    }
}

// A repeat counts within one object only: 'k' in x[1][1] is reported once, and the 'k' in y is not
// a repeat of it. Three values for 'name' still give a single warning.
TEST(ParseJsonTest, AKeyGivenTwiceIsAWarningAndTheLastValueCounts) {
    const struct {
        std::string text;
        std::vector<std::string> warnings;
    } cases[] = {
        {R"({"a": 1, "b": 2})", {}},
        {R"({"a": 1, "a": 2})", {"key 'a' is given more than once in the root object; the last value counts"}},
        {R"({"objects": [{"name": "A", "tag": "x", "name": "B", "name": "C"}]})",
         {"key 'name' is given more than once in 'objects[0]'; the last value counts"}},
        {R"({"x": [[1, 2], [3, {"k": 1, "j": 0, "k": 2}]], "y": {"k": 1}})",
         {"key 'k' is given more than once in 'x[1][1]'; the last value counts"}},
        {R"([{"a": 1, "a": 2}, {"b": 1, "b": 2}])",
         {"key 'a' is given more than once in '[0]'; the last value counts",
          "key 'b' is given more than once in '[1]'; the last value counts"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        nlohmann::json doc;
        std::vector<std::string> warnings;
        // An empty return value means success; warnings go to the separate list and don't make the
        // parse fail.
        EXPECT_EQ(ParseJson(c.text, doc, {}, &warnings), "");
        EXPECT_EQ(warnings, c.warnings);
        nlohmann::json plain;
        EXPECT_EQ(ParseJson(c.text, plain), "");
        EXPECT_EQ(doc, plain);  // the same document, the last value of a key counts
    }

    // A hostile text with many keys given twice gets a bounded report.
    std::string many = "{";
    // Gives 25 repeated keys. The report holds 20 of them and one line for the other 5, hence 21
    // entries.
    for (int i = 0; i < 25; ++i) many += fmt::format(R"("k{0}": 1, "k{0}": 2, )", i);
    many += R"("end": 0})";
    nlohmann::json doc;
    std::vector<std::string> warnings;
    EXPECT_EQ(ParseJson(many, doc, {}, &warnings), "");
    ASSERT_EQ(warnings.size(), 21u);
    EXPECT_EQ(warnings.back(), "5 more keys are given more than once");
    EXPECT_EQ(doc["k3"], 2);
}

TEST_F(DataTest, ScenesAndRecordsWarnOfAKeyGivenTwice) {
    SceneReader reader(registry);
    reader.ReadScene(R"({"objects": [{"name": "A", "name": "B"}]})", "dup.scene");
    EXPECT_EQ(log.Sink().Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "[SceneData] dup.scene: key 'name' is given more than once in 'objects[0]'; the last value counts"});
    EXPECT_EQ(world.ActiveScene().RootObjects().back()->name(), "B");
    log.Clear();
    Rec rec{};
    // A repeated key is logged at Warning level only, so the read still returns true.
    EXPECT_TRUE(ReadJsonRecord(R"({"id": 1, "id": 2})", rec, "dup.json"));
    EXPECT_EQ(rec.id, 2);
    EXPECT_EQ(log.Sink().Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "[JsonRecord] dup.json: key 'id' is given more than once in the root object; the last value counts"});
}

}  // namespace
