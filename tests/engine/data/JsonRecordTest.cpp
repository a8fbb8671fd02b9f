/*
 * Checks how structs are written to JSON text and read back, including what happens to missing,
 * extra, mistyped and out-of-range values. The structs describe their keys either in a static
 * JsonFields member or in a JsonRecordFields specialisation, and the same list serves both
 * directions. Reading goes on past a bad value: the field stays at zero, a reason naming its path
 * is reported, and the call returns false at the end. The fixture captures the log, so the tests
 * compare those reasons word for word.
 */
#include "engine/data/JsonRecord.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Row {
    int32_t stageId;
    int32_t mapId;
    static constexpr auto JsonFields() {
        return JsonFieldList(JsonField("stageId", &Row::stageId), JsonField("mapId", &Row::mapId));
    }
    friend bool operator==(const Row&, const Row&) = default;
};

struct Table {
    std::vector<Row> _SerializeList;
    static constexpr auto JsonFields() { return JsonFieldList(JsonField("_SerializeList", &Table::_SerializeList)); }
};

// The int8_t base limits stored values to -128..127, which the out-of-range case relies on. Zero
// is no named enumerator, so Level{} marks a field that was not read.
enum class Level : int8_t { Low = 1, High = 9 };

// Declared out of alphabetical order on purpose.
struct Consent {
    int32_t version;
    bool tracking;
    bool doNotSell;
    float volume;
    std::string name;
    Level level;
    std::vector<std::string> tags;
    Row best;
    friend bool operator==(const Consent&, const Consent&) = default;
};

}  // namespace

// Describes Consent from outside, leaving the struct without a JsonFields member. A specialisation
// must stand in a namespace that encloses engine, so the unnamed namespace is closed before it and
// reopened after it.
template <>
struct engine::JsonRecordFields<Consent> {
    static constexpr auto Get() {
        return JsonFieldList(JsonField("version", &Consent::version), JsonField("tracking", &Consent::tracking),
                             JsonField("doNotSell", &Consent::doNotSell), JsonField("volume", &Consent::volume),
                             JsonField("name", &Consent::name), JsonField("level", &Consent::level),
                             JsonField("tags", &Consent::tags), JsonField("best", &Consent::best));
    }
};

namespace {

class JsonRecordTest : public ::testing::Test {
protected:
    // Silences the console because several tests provoke errors on purpose; the capture in `log`
    // still receives them. The destructor switches it back on for the tests that follow.
    JsonRecordTest() { Log::SetConsoleEnabled(false); }
    ~JsonRecordTest() override { Log::SetConsoleEnabled(true); }
    std::vector<std::string> Errors() { return log.Sink().Lines(LogLevel::Error); }
    ScopedLogCapture log;
};

TEST_F(JsonRecordTest, WritesIndentedInDeclarationOrderAndReadsBack) {
    const Consent c{-1, true, false, 0.1f, "ユーザー", Level::High, {"a", "b"}, {3, 4}};
    const std::string text = WriteJsonRecord(c);
    // The match is exact, down to the four-space indent and the absence of a final newline. The
    // float prints as 0.1 rather than with the digits of its double value, and the enum as its
    // number, 9.
    EXPECT_EQ(text, R"({
    "version": -1,
    "tracking": true,
    "doNotSell": false,
    "volume": 0.1,
    "name": "ユーザー",
    "level": 9,
    "tags": [
        "a",
        "b"
    ],
    "best": {
        "stageId": 3,
        "mapId": 4
    }
})");
    Consent back{};
    EXPECT_TRUE(ReadJsonRecord(text, back, "user_data"));
    EXPECT_EQ(back, c);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(JsonRecordTest, MissingKeysReadAsZeroAndExtraKeysAreIgnored) {
    // Every field starts out non-zero, so anything the reader failed to reset would show: version
    // must go from 5 to 0, and best.stageId from 1 to 0, although the text mentions neither.
    Consent c{5, true, true, 2.0f, "old", Level::Low, {"x"}, {1, 1}};
    EXPECT_TRUE(ReadJsonRecord(R"({"tracking": true, "extra": {"deep": [1, 2]}, "best": {"mapId": 6, "more": 1}})", c,
                               "user_data"));
    EXPECT_EQ(c, (Consent{0, true, false, 0.0f, "", Level{}, {}, {0, 6}}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(JsonRecordTest, WrongTypesLeaveTheFieldAtZeroWithOneLineEach) {
    Consent c{};
    // No value is converted: "1" is not taken as an integer, nor 1 as true. 4294967296 is 2^32,
    // beyond int32_t, and 300 is beyond the int8_t under Level. The name comes last in the text
    // and must still be read.
    EXPECT_FALSE(ReadJsonRecord(
        R"({"version": "1", "tracking": 1, "doNotSell": true, "volume": null, "tags": ["ok", 2],
            "best": {"stageId": 1.5, "mapId": 4294967296}, "level": 300, "name": "kept"})",
        c, "user_data"));
    // The bad second tag stays as an empty string instead of being dropped, so the list keeps its
    // length and later elements would keep their index.
    EXPECT_EQ(c, (Consent{0, false, true, 0.0f, "kept", Level{}, {"ok", ""}, {0, 0}}));
    // Keys are reported in declaration order.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[JsonRecord] user_data: field 'version': expected an integer, got a string",
                            "[JsonRecord] user_data: field 'tracking': expected true or false, got an integer",
                            "[JsonRecord] user_data: field 'volume': expected a number, got null",
                            "[JsonRecord] user_data: field 'level': integer out of range",
                            "[JsonRecord] user_data: field 'tags[1]': expected a string, got an integer",
                            "[JsonRecord] user_data: field 'best.stageId': expected an integer, got a number",
                            "[JsonRecord] user_data: field 'best.mapId': integer out of range",
                        }));
}

// A caller that reports itself (the game's data files) gets the same reasons, under the path it
// names, and the log gets nothing.
TEST_F(JsonRecordTest, ACallerThatReportsItselfGetsTheReasonsInsteadOfLogLines) {
    Consent c{};
    std::vector<std::string> errors;
    // Takes parsed JSON and a path prefix. Nested names are joined to it with dots, and the
    // reasons carry no "[JsonRecord]" tag or record name.
    ReadJsonValue(nlohmann::json::parse(R"({"version": 7, "tracking": 1, "best": {"stageId": 1.5}})"), c, "rows[2]",
                  errors);
    EXPECT_EQ(c.version, 7);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "field 'rows[2].tracking': expected true or false, got an integer",
                          "field 'rows[2].best.stageId': expected an integer, got a number",
                      }));
    // Looks at lines of every level, not just the errors that Errors() returns.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JsonRecordTest, ListWrapperAndBareArrays) {
    Table t{};
    EXPECT_TRUE(ReadJsonRecord(R"({"_SerializeList": [{"stageId": 0, "mapId": 2}, {"stageId": 1}, {"mapId": 7}]})", t,
                               "stage_data"));
    EXPECT_EQ(t._SerializeList, (std::vector<Row>{{0, 2}, {1, 0}, {0, 7}}));
    EXPECT_EQ(WriteJsonRecord(t, 2),
              "{\n  \"_SerializeList\": [\n    {\n      \"stageId\": 0,\n      \"mapId\": 2\n"
              "    },\n    {\n      \"stageId\": 1,\n      \"mapId\": 0\n    },\n    {\n"
              "      \"stageId\": 0,\n      \"mapId\": 7\n    }\n  ]\n}");
    std::vector<Row> rows;
    // These two functions handle a bare array, with no object or "_SerializeList" key around it.
    EXPECT_TRUE(ReadJsonRecords(WriteJsonRecords(t._SerializeList), rows, "rows"));
    EXPECT_EQ(rows, t._SerializeList);
    // A row that is not an object stays a zero row, and is reported.
    EXPECT_FALSE(ReadJsonRecord(R"({"_SerializeList": [{"stageId": 4, "mapId": 1}, 3]})", t, "stage_data"));
    // The table held three rows before this read, so two rows also show that the list is replaced
    // and not appended to.
    EXPECT_EQ(t._SerializeList, (std::vector<Row>{{4, 1}, {0, 0}}));
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "[JsonRecord] stage_data: field '_SerializeList[1]': expected an object, got an integer"});

    // A table of bad rows: 50 lines, then one for the rest.
    log.Clear();
    std::string bad = R"({"_SerializeList": [)";
    // Each row ends in a comma, so the empty object added after the loop is needed to make the
    // array valid. It reads as a zero row without an error, giving 80 + 1 = 81 rows.
    for (int i = 0; i < 80; ++i) bad += R"({"stageId": "x"},)";
    bad += "{}]}";
    EXPECT_FALSE(ReadJsonRecord(bad, t, "stage_data"));
    EXPECT_EQ(t._SerializeList.size(), 81u);
    const auto lines = Errors();
    // Of the 80 errors, 50 get their own line and the last line counts the other 30. The log was
    // cleared beforehand, as the earlier bad row would make this 52. The assertion stops the test
    // before lines[50] could be read out of range.
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[50], "[JsonRecord] stage_data: 30 more errors");
}

TEST_F(JsonRecordTest, SavedTextIsUtf8WithoutByteOrderMarkAndAcceptsOne) {
    Consent c{};
    // The byte 0xFF never occurs in valid UTF-8. The literal is split because "b" is a hex digit
    // and would be taken into the escape.
    c.name = std::string("bad\xFF") + "byte";
    const std::string text = WriteJsonRecord(c);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("bad\xEF\xBF\xBD"
                        "byte"),
              std::string::npos);  // U+FFFD
    Consent back{};
    EXPECT_TRUE(ReadJsonRecord("\xEF\xBB\xBF" + text, back, "user_data"));
    // The replacement is permanent: the name read back holds U+FFFD and no longer equals the one
    // in c.
    EXPECT_EQ(back.name,
              "bad\xEF\xBF\xBD"
              "byte");
}

}  // namespace
