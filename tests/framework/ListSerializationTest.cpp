/*
 * Checks the JSON wrapper that stores a list under the key "_SerializeList", with a small Row type
 * as the element. The tests write lists out and parse them back, show that the wrapper shares its
 * list with the caller instead of copying it, and pin the log line for each kind of bad input.
 * Parse() gives an empty optional on failure and puts the source name it was passed into the
 * message.
 */
#include "framework/ListSerialization.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fixtures {

struct Row {
    int stageId = 0;
    int mapId = 0;
    friend bool operator==(const Row&, const Row&) = default;
};

// Stands in the namespace of Row because the JSON library finds to_json and from_json by
// argument-dependent lookup.
void to_json(nlohmann::json& j, const Row& r) {
    j = nlohmann::json{{"stageId", r.stageId}, {"mapId", r.mapId}};
}
void from_json(const nlohmann::json& j, Row& r) {
    // at() throws on a missing key and get_to() on a wrong type. Parse() has to turn that into a
    // log line and an empty result, as the "zero" case below shows.
    j.at("stageId").get_to(r.stageId);
    j.at("mapId").get_to(r.mapId);
}

}  // namespace fixtures

namespace {

using fixtures::Row;
using TavikLib::ListSerialization;
using ::testing::ElementsAre;

class ListSerializationTest : public test::WorldTest {};

TEST_F(ListSerializationTest, RoundTripThroughTheWrapperShape) {
    auto rows = std::make_shared<std::vector<Row>>(std::vector<Row>{{0, 3}, {1, 7}});
    const ListSerialization<Row> wrapper(rows);
    const nlohmann::json j = wrapper;
    // The library keeps object keys sorted, so mapId comes before stageId although to_json names
    // them the other way round.
    EXPECT_EQ(j.dump(), R"({"_SerializeList":[{"mapId":3,"stageId":0},{"mapId":7,"stageId":1}]})");

    const auto parsed = ListSerialization<Row>::Parse(j.dump(), "stage_data.json");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_THAT(*parsed->ToList(), ElementsAre(Row{0, 3}, Row{1, 7}));
    EXPECT_EQ(j.get<ListSerialization<Row>>().ToList()->size(), 2u);  // the from_json hook

    const ListSerialization<int> moved(std::vector<int>{1, 2});
    EXPECT_EQ(nlohmann::json(moved).dump(), R"({"_SerializeList":[1,2]})");
    const ListSerialization<int> empty;
    EXPECT_EQ(nlohmann::json(empty).dump(), R"({"_SerializeList":[]})");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ListSerializationTest, ToListIsTheVeryListPassedIn) {
    auto rows = std::make_shared<std::vector<Row>>();
    ListSerialization<Row> wrapper(rows);
    // Comparing shared pointers compares addresses, so an equal copy of the list would fail here.
    EXPECT_EQ(wrapper.ToList(), rows);
    rows->push_back({4, 2});
    EXPECT_EQ(nlohmann::json(wrapper).dump(), R"({"_SerializeList":[{"mapId":2,"stageId":4}]})");
    wrapper.ToList()->clear();
    EXPECT_TRUE(rows->empty());

    // A copy of the wrapper shares the list; the list outlives the caller's handle.
    ListSerialization<Row> copy = wrapper;
    rows.reset();
    // The list was cleared above, so this one row, added through the copy, is the whole content
    // the first wrapper sees.
    copy.ToList()->push_back({1, 1});
    EXPECT_EQ(wrapper.ToList()->size(), 1u);
}

TEST_F(ListSerializationTest, BrokenTextGivesOneErrorNamingTheSource) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"_SerializeList\": [", "[ListSerialization] data.json: not valid JSON"},
        {"[]", "[ListSerialization] data.json: expected an object with an array \"_SerializeList\""},
        {"{\"list\": []}", "[ListSerialization] data.json: expected an object with an array \"_SerializeList\""},
        {"{\"_SerializeList\": {}}",
         "[ListSerialization] data.json: expected an object with an array \"_SerializeList\""},
    };
    for (const Case& c : cases) {
        // The log gathers lines across cases. Without this, the second case would also see the
        // error of the first.
        log.Clear();
        EXPECT_FALSE(ListSerialization<Row>::Parse(c.text, "data.json").has_value()) << c.text;
        EXPECT_THAT(log.Lines(), ElementsAre(c.error)) << c.text;
    }

    log.Clear();
    EXPECT_FALSE(ListSerialization<Row>::Parse(R"({"_SerializeList": [{"stageId": "zero", "mapId": 1}]})", "data.json")
                     .has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    // Only the prefix is checked, since the JSON itself is well formed and the rest of the message
    // depends on how the element failed to convert.
    EXPECT_THAT(log.Lines()[0], ::testing::StartsWith("[ListSerialization] data.json: "));
}

TEST_F(ListSerializationTest, UnknownFieldIsReportedAndSkipped) {
    const auto parsed =
        ListSerialization<Row>::Parse(R"({"_SerializeList": [{"stageId": 0, "mapId": 5}], "extra": 1})", "data.json");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_THAT(*parsed->ToList(), ElementsAre(Row{0, 5}));
    EXPECT_THAT(log.Lines(), ElementsAre("[ListSerialization] data.json: unknown field \"extra\" skipped"));
}

}  // namespace
