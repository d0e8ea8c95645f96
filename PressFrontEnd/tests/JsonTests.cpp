// Measurement JSON: the bounded reader and its ordered tree, member lookup, the three written
// layouts against golden files, escaping checked by python3's JSON reader, and read failures.
#include "JSONTicket.h"

#include <gtest/gtest.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/TempDir.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Quentic::JsonArray;
using Quentic::JsonError;
using Quentic::JsonLimits;
using Quentic::JsonObject;
using Quentic::JsonValue;
using Quentic::JSONTicket;
using Quentic::ReadJson;
using Kind = JsonValue::Kind;

std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Spill(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::filesystem::path Golden(const std::string& name)
{
    return std::filesystem::path(HALVORN_TEST_SOURCE_DIR) / "golden" / name;
}

JsonValue Entry(const char* name, JsonArray numbers)
{
    return JsonValue(JsonObject{{name, JsonValue(std::move(numbers))}});
}

JsonValue PatchDefinitions()
{
    return JsonValue(JsonObject{
        {"Measurements",
         JsonObject{{"CmykColorPatchDefinitions",
                     JsonArray{Entry("CmykPatchDefinition", {0, 1000, 500, 12}),
                               Entry("CmykPatchDefinition", {876, 0, 0, 0})}}}}});
}

// python3's JSON reader takes every file of paths (one interpreter for all: it starts slowly).
bool PythonReads(const std::vector<std::filesystem::path>& paths)
{
    std::vector<std::string> argv = {"python3", "-c",
                                     "import json, sys\n"
                                     "for name in sys.argv[1:]:\n"
                                     "    json.load(open(name, encoding='utf-8'))\n"};
    for (const auto& path : paths)
        argv.push_back(path.string());
    const auto result = TestSupport::runProgram(argv);
    return result.exited && result.code == 0;
}

TEST(JsonReader, OrderedTreeWithKindsApart)
{
    const JsonValue root = ReadJson(R"({"b": 1, "a": 2.0, "b": "later", "n": null, "t": true,
        "big": 18446744073709551615, "neg": -9223372036854775808, "list": [1, [2], {}]})");
    const JsonObject& object = root.getObject();
    ASSERT_EQ(object.size(), 8u);
    const char* names[] = {"b", "a", "b", "n", "t", "big", "neg", "list"};
    const Kind kinds[] = {Kind::Integer, Kind::Real, Kind::String, Kind::Null, Kind::Bool, Kind::Real, Kind::Integer, Kind::Array};
    for (std::size_t i = 0; i < object.size(); ++i) {
        EXPECT_EQ(object[i].first, names[i]);
        EXPECT_EQ(object[i].second.kind(), kinds[i]) << names[i];
    }
    EXPECT_EQ(object[0].second.getInt64(), 1);
    EXPECT_DOUBLE_EQ(object[0].second.getReal(), 1.0); // an integer is taken as a real number
    EXPECT_EQ(object[6].second.getInt64(), INT64_MIN);
    EXPECT_DOUBLE_EQ(object[5].second.getReal(), 18446744073709551615.0);
    // A kind error is an exception of the standard hierarchy.
    EXPECT_THROW(object[1].second.getInt64(), std::runtime_error);
    EXPECT_THROW(object[2].second.getArray(), std::exception);
    EXPECT_THROW(root.getString(), std::exception);
    EXPECT_THROW(object[3].second.getBool(), std::exception);

    // Only the first member of a name counts, and its kind must fit.
    std::string text;
    int number = 0;
    EXPECT_FALSE(JSONTicket::FindStringMember(root, "b", text));
    EXPECT_TRUE(JSONTicket::FindIntMember(root, "b", number));
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(JSONTicket::FindIntMember(root, "a", number)); // a real number is no integer
    EXPECT_FALSE(JSONTicket::FindIntMember(root, "neg", number)); // beyond int
    JsonArray list;
    EXPECT_TRUE(JSONTicket::FindArrayMember(root, "list", list));
    EXPECT_EQ(list.size(), 3u);
    JsonObject none;
    EXPECT_FALSE(JSONTicket::FindObjectMember(root, "missing", none));
    EXPECT_THROW(JSONTicket::FindStringMember(object[7].second, "x", text), std::exception);
}

TEST(JsonReader, RefusesBadTextAndPassedLimits)
{
    const char* bad[] = {"", "{", "{\"a\":}", "[1,]", "{\"a\":1} x", "{'a':1}", "[01]", "[1e999999]x", "\"\x01\"",
                         "{\"a\":1,\"a\"}", "[NaN]", "// c\n{}"};
    for (const char* text : bad)
        EXPECT_THROW(ReadJson(text), JsonError) << text;

    JsonLimits limits;
    limits.maxDepth = 4;
    limits.maxElements = 3;
    limits.maxBytes = 40;
    EXPECT_NO_THROW(ReadJson("[[[[1]]]]", limits));
    EXPECT_THROW(ReadJson("[[[[[1]]]]]", limits), JsonError);
    EXPECT_NO_THROW(ReadJson("{\"a\":[1,2,3],\"b\":{},\"c\":0}", limits));
    EXPECT_THROW(ReadJson("[1,2,3,4]", limits), JsonError);
    EXPECT_THROW(ReadJson("{\"a\":1,\"b\":2,\"c\":3,\"d\":4}", limits), JsonError);
    EXPECT_THROW(ReadJson("[\"" + std::string(40, 'x') + "\"]", limits), JsonError);
    // The default depth holds the files' five levels and refuses a deep nest without exhausting the stack.
    EXPECT_THROW(ReadJson(std::string(100000, '[') + std::string(100000, ']')), JsonError);
}

TEST(JsonTicketLayout, GoldenFilesOfTheThreeForms)
{
    TestSupport::TempDir dir;
    JSONTicket patches(-1, "", nullptr, nullptr, nullptr, false);
    patches.SetRoot(PatchDefinitions());
    ASSERT_TRUE(patches.WriteFile((dir / "p.json").string()));
    EXPECT_EQ(Slurp(dir / "p.json"), Slurp(Golden("PatchDefinitions.json")));

    std::string error = "Press offline";
    std::string cancellation = "Cancelled by operator";
    JSONTicket both(-1, "", nullptr, &error, &cancellation, false);
    EXPECT_EQ(both.Root().getObject().size(), 2u);
    ASSERT_TRUE(both.WriteFile((dir / "e.json").string()));
    EXPECT_EQ(Slurp(dir / "e.json"), Slurp(Golden("SessionError.json"))); // the error alone

    // Every golden file reads back and is written again byte for byte.
    for (const char* name : {"PatchDefinitions.json", "MeasuredSpectra.json", "SessionError.json"}) {
        JSONTicket read(-1, Golden(name).string(), nullptr, nullptr, nullptr, false);
        ASSERT_TRUE(read.WriteFile((dir / name).string())) << name;
        EXPECT_EQ(Slurp(dir / name), Slurp(Golden(name))) << name;
    }
}

TEST(JsonTicketLayout, IncompleteDocumentsWriteNothing)
{
    TestSupport::TempDir dir;
    const std::string target = (dir / "t.json").string();
    Spill(target, "old");
    std::string empty;
    JSONTicket nothing(-1, "", nullptr, &empty, &empty, false);
    EXPECT_TRUE(nothing.Root().getObject().empty());
    bool complete = true;
    EXPECT_EQ(nothing.Layout(complete), "\t{\n");
    EXPECT_FALSE(complete);
    EXPECT_FALSE(nothing.WriteFile(target));

    // Missing members stop the layout; wrong entries and a root that is no object throw.
    const std::string measured = Slurp(Golden("MeasuredSpectra.json"));
    const char* const cuts[] = {"\"Measurements\"", "\"CmykColorPatchDefinitions\"", "\"NumberOfSpectralMeasurementsPerColorPatch\"",
                                "\"MeasuredSpectralPerColorPatch\"", "\"SpectralValueMeasurementsPerColorPatch\""};
    for (const char* cut : cuts) {
        std::string text = measured;
        text.replace(text.find(cut), std::string(cut).size(), "\"Renamed\"");
        Spill(dir / "in.json", text);
        JSONTicket partial(-1, (dir / "in.json").string(), nullptr, nullptr, nullptr, false);
        EXPECT_FALSE(partial.WriteFile(target)) << cut;
    }
    for (const JsonValue& root : {JsonValue(JsonArray{}),
                                  JsonValue(JsonObject{{"Measurements", JsonObject{{"CmykColorPatchDefinitions", JsonArray{1}}}}}),
                                  JsonValue(JsonObject{{"Measurements", JsonObject{{"CmykColorPatchDefinitions",
                                                                                    JsonArray{Entry("x", {"text"})}}}}}),
                                  JsonValue(JsonObject{{"Measurements", JsonObject{{"CmykColorPatchDefinitions",
                                                                                    JsonArray{JsonObject{}}}}}})}) {
        JSONTicket wrong(-1, "", nullptr, nullptr, nullptr, false);
        wrong.SetRoot(root);
        EXPECT_FALSE(wrong.WriteFile(target));
    }
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2); // no temporary left
    JSONTicket patches(-1, "", nullptr, nullptr, nullptr, false);
    patches.SetRoot(PatchDefinitions());
    EXPECT_FALSE(patches.WriteFile((dir / "missing" / "t.json").string()));
}

// Strings and names are escaped so that every written file is JSON (python3 reads all of them,
// the golden forms included); plain text passes byte for byte.
TEST(JsonTicketLayout, StringsEscapedPlainTextKept)
{
    TestSupport::TempDir dir;
    std::vector<std::filesystem::path> written;
    const std::string texts[] = {"quote \" inside", "back\\slash", "tab\tnew\nline\r\x01\x1f", "Pr\xc3\xa4sse \xe2\x82\xac", "/"};
    for (const std::string& text : texts) {
        std::string error = text;
        JSONTicket ticket(-1, "", nullptr, &error, nullptr, false);
        written.push_back(dir / ("s" + std::to_string(written.size()) + ".json"));
        ASSERT_TRUE(ticket.WriteFile(written.back().string()));
        std::string back;
        JSONTicket read(-1, written.back().string(), nullptr, &back, nullptr, false);
        EXPECT_EQ(back, text);
    }
    EXPECT_EQ(Quentic::JsonQuoted("a\"b\\c\x01\xc3\xa4/"), "\"a\\\"b\\\\c\\u0001\xc3\xa4/\"");

    // Names from a read file are escaped as well.
    Spill(dir / "n.json", R"({"Measurements":{"CmykColorPatchDefinitions":[{"a\"b":[1.5,2]}]}})");
    JSONTicket named(-1, (dir / "n.json").string(), nullptr, nullptr, nullptr, false);
    written.push_back(dir / "out.json");
    ASSERT_TRUE(named.WriteFile(written.back().string()));
    EXPECT_NE(Slurp(written.back()).find("{\"a\\\"b\" : [1.5,2]}"), std::string::npos);

    for (const char* name : {"PatchDefinitions.json", "MeasuredSpectra.json", "SessionError.json"})
        written.push_back(Golden(name));
    EXPECT_TRUE(PythonReads(written));
}

// Numbers are written in the classic form whatever the locale.
TEST(JsonTicketLayout, NumbersInAnyLocale)
{
    TestSupport::TempDir dir;
    JSONTicket ticket(-1, "", nullptr, nullptr, nullptr, false);
    ticket.SetRoot(JsonValue(JsonObject{
        {"Measurements", JsonObject{{"CmykColorPatchDefinitions",
                                     JsonArray{Entry("CmykPatchDefinition", {0.5, 1234567, 1000, -2.25, 1e-5})}}}}}));
    ASSERT_TRUE(ticket.WriteFile((dir / "n.json").string()));
    EXPECT_NE(Slurp(dir / "n.json").find("[0.5,1.23457e+06,1000,-2.25,1e-05]"), std::string::npos);
}

TEST(JsonTicketRead, OutputsAndFailures)
{
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir / "sub.d");
    const std::filesystem::path session = dir / "sub.d" / "Session42.json";
    Spill(session, "{\"ZandorSessionError\": 5, \"ZandorSessionCancellation\": \"stop\"}\r\n");
    std::string name = "before", error = "x", cancel = "y";
    JSONTicket read(-1, session.string(), &name, &error, &cancel, false);
    EXPECT_EQ(name, "Session42");
    EXPECT_EQ(error, ""); // a number is no error text
    EXPECT_EQ(cancel, "stop");

    const std::filesystem::path umlaut = dir / "Pr\xc3\xbc" "fung.json";
    Spill(umlaut, "{}");
    JSONTicket other(-1, umlaut.string(), &name, &error, nullptr, false);
    EXPECT_EQ(name, "Pr\xc3\xbc" "fung");

    const struct {
        const char* file;
        const char* text; // null: no file
    } failures[] = {{"missing.json", nullptr}, {"syntax.json", "{\"a\":"}, {"array.json", "[1]"}, {"deep.json", nullptr}};
    Spill(dir / "syntax.json", "{\"a\":");
    Spill(dir / "array.json", "[1]");
    Spill(dir / "deep.json", std::string(200, '[') + std::string(200, ']'));
    for (const auto& failure : failures) {
        name = "kept";
        error.clear();
        const std::string path = (dir / failure.file).string();
        testing::internal::CaptureStdout();
        JSONTicket bad(7, path, &name, &error, nullptr, false);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("Error reading JSON file at " + path), std::string::npos) << failure.file;
        EXPECT_EQ(error, "Error loading JSON file.") << failure.file;
    }
    // A root that is no object fails only when a text is to be read from it.
    JSONTicket quiet(-1, (dir / "array.json").string(), &name, nullptr, nullptr, false);
    EXPECT_EQ(quiet.Root().kind(), Kind::Array);
}

} // namespace
