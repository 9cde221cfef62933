/*
 * Checks the text conversion, JSON reading and writing, and recorder parts of corvid by calling
 * them directly. Text travels as UTF-8 bytes, code points or UTF-16 units held one per wchar_t,
 * and the property tree stores units. Parsing is therefore tested from bytes to a tree and
 * rendering from a tree back to bytes, with Boost's own writer as the reference for the output.
 * The last test runs a Recorder from createFiles through addJsonInfo to flushFiles under a changed
 * global locale, which it has to restore for the tests that follow.
 */
#include "corvid/CorvidApi.h"
#include "corvid/JsonFile.h"
#include "corvid/Recorder.h"
#include "corvid/Text.h"

#include "TempInstallation.h"

#include <gtest/gtest.h>

#include <boost/property_tree/json_parser.hpp>

#include <locale>
#include <sstream>
#include <vector>

using namespace corvid;

TEST(CorvidText, ConvertsBetweenUtf16UnitsAndUtf8)
{
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        { u"", "" }, { u"plain", "plain" }, { u"caf\u00E9", "caf\xC3\xA9" }, { u"\u30D5", "\xE3\x83\x95" },
        { u"\U0001F600", "\xF0\x9F\x98\x80" },
        { std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx" }, // lone high surrogate
        { std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD" }, // lone low surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const std::wstring units = unitsFromUtf16(c.utf16.c_str());
        EXPECT_EQ(utf8FromUnits(units), c.utf8);
        // The way back starts from the UTF-8 text, so a lone 0xD800 can match only if
        // unitsFromUtf16 has already turned it into U+FFFD. A pair such as U+1F600 has to come
        // back as two units.
        EXPECT_EQ(unitsFromCodePoints(codePointsFromUtf8(c.utf8)), units);
    }
}

TEST(CorvidText, MalformedUtf8BecomesReplacementCharacters)
{
    // A broken sequence gives one U+FFFD, not one per byte: the four bytes F4 90 80 80 become a
    // single character. In E3 83 'z' the 'z' is not swallowed, because it starts a new character.
    const struct {
        std::string bytes;
        std::wstring codePoints;
    } cases[] = {
        { "a\x80z", L"a\uFFFDz" }, // stray continuation byte
        { "\xC3", L"\uFFFD" }, // truncated at the end
        { "\xE3\x83z", L"\uFFFDz" }, // truncated in the middle
        { "\xC0\xAF", L"\uFFFD" }, // overlong
        { "\xED\xA0\x80", L"\uFFFD" }, // encoded surrogate
        { "\xF4\x90\x80\x80", L"\uFFFD" }, // beyond U+10FFFF
        { "\xFF", L"\uFFFD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(codePointsFromUtf8(c.bytes), c.codePoints);
}

TEST(CorvidJson, ParsesOnlyObjectsAndArrays)
{
    Tree tree;
    EXPECT_TRUE(parseJson("\xEF\xBB\xBF{\"a\": {\"b\": 1}}", tree)) << "a leading byte-order mark is skipped";
    EXPECT_EQ(tree.get<std::wstring>(L"a.b"), L"1");
    EXPECT_TRUE(parseJson("[\"x\", \"y\"]", tree));
    EXPECT_EQ(tree.size(), 2u);
    // The tree still holds the two array elements when the first bad text is parsed, so the
    // emptiness check also proves that a failed parse clears old content.
    for (const char* bad : { "", "\"bare\"", "42", "{\"a\":", "{\"a\": \"\\uD800\"}", "{} trailing" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseJson(bad, tree));
        EXPECT_TRUE(tree.empty());
    }
}

TEST(CorvidJson, RefusesNestingBeyondTheLimitWithoutRecursingIntoIt)
{
    // A depth of 3 gives "[[[]]]".
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    Tree tree;
    EXPECT_TRUE(parseJson(nested(kMaxDepth), tree));
    EXPECT_FALSE(parseJson(nested(kMaxDepth + 1), tree));
    // This text is also unclosed, so false alone proves little. The point is that the call returns
    // at all: one stack frame per bracket could exhaust the stack.
    EXPECT_FALSE(parseJson(std::string(1000000, '['), tree));
    // The object and its array make 2. The key contains an escaped quote, so a scan that ignored
    // the backslash would leave the string too early and count the brace after it.
    EXPECT_EQ(nestingDepth(L"{\"a[[\\\"{\": [\"]]\"]}"), 2) << "brackets in strings do not count";
}

TEST(CorvidJson, RendersWhatItReadsUnchanged)
{
    // The text is already in the writer's form, with four-space indents and upper-case hex digits.
    // Other spacing would parse equally well but not compare equal.
    const std::string text
        = "{\n    \"a\": {\n        \"\": \"empty key\",\n        \"x\": \"\"\n    },\n"
          "    \"list\": [\n        {\n            \"k\": \"v\"\n        },\n        \"\\t\\u0001\"\n"
          "    ],\n    \"astral\": \"\\uD83D\\uDE00\"\n}\n";
    Tree tree;
    ASSERT_TRUE(parseJson(text, tree));
    EXPECT_EQ(renderJson(tree), text);
    EXPECT_EQ(tree.get<std::wstring>(L"astral"), std::wstring({ wchar_t(0xD83D), wchar_t(0xDE00) }));
}

namespace {
// What the property-tree JSON writer itself gives, through a wide stream, in UTF-8.
std::string writtenByPropertyTree(const Tree& tree)
{
    std::wostringstream out;
    // A new stream takes the global locale, so the classic one is set to keep the reference output
    // independent of it.
    out.imbue(std::locale::classic());
    boost::property_tree::write_json(out, tree, true);
    return utf8FromUnits(out.str());
}

Tree valueTree(const std::wstring& key, const std::wstring& value)
{
    Tree tree;
    // push_back takes the key as it is. put would read it as a path and split it at the '.' that
    // everyLowUnit contains.
    tree.push_back({ key, Tree(value) });
    return tree;
}
} // namespace

// The file's bytes are the property-tree writer's, unit for unit: every unit below 0x300 (kept, escaped by
// letter or as \uXXXX), surrogates and the top of the range, as keys and as values, in every shape.
TEST(CorvidJson, RendersExactlyWhatThePropertyTreeWriterWrites)
{
    std::wstring everyLowUnit;
    for (wchar_t unit = 0; unit < 0x300; ++unit)
        everyLowUnit += unit;
    // 0xDFFF has no high surrogate before it, so this shows that units are escaped one by one,
    // without pairing.
    everyLowUnit += { wchar_t(0xD83D), wchar_t(0xDE00), wchar_t(0xDFFF), wchar_t(0xFFFE), wchar_t(0xFFFF) };

    std::vector<std::pair<std::string, Tree>> trees;
    trees.push_back({ "empty root", Tree() });
    trees.push_back({ "units as a value", valueTree(L"k", everyLowUnit) });
    trees.push_back({ "units as a key", valueTree(everyLowUnit, L"v") });
    Tree root;
    Tree array;
    array.push_back({ L"", Tree(L"1") });
    array.push_back({ L"", valueTree(L"in", L"array") });
    array.push_back({ L"", Tree() });
    // The dots make a path here: Section holds Key, which holds Value. The put below then adds
    // Supported to the same Key node.
    root.add_child(L"Section.Key.Value", array);
    root.put(L"Section.Key.Supported", L"7");
    root.put(L"Other", L"");
    root.add_child(L"Empty", Tree());
    Tree mixed; // keys empty and not: an object with an empty key
    mixed.push_back({ L"", Tree(L"a") });
    mixed.push_back({ L"b", Tree(L"c") });
    root.add_child(L"Mixed", mixed);
    trees.push_back({ "nested", root });
    Tree rootArray; // at the top even empty keys make an object
    rootArray.push_back({ L"", Tree(L"x") });
    rootArray.push_back({ L"", Tree(L"y") });
    trees.push_back({ "empty keys at the top", rootArray });
    for (const auto& [name, tree] : trees) {
        SCOPED_TRACE(name);
        EXPECT_EQ(renderJson(tree), writtenByPropertyTree(tree));
    }

    Tree valueAndChildren = valueTree(L"a", L"b");
    valueAndChildren.get_child(L"a").put(L"c", L"d");
    valueAndChildren.get_child(L"a").data() = L"value too";
    Tree valuedRoot(L"root value");
    // JSON has no place for text on a node with children or on the root, so both writers must
    // throw rather than drop it.
    for (const Tree* bad : { &valueAndChildren, &valuedRoot }) {
        EXPECT_THROW(writtenByPropertyTree(*bad), boost::property_tree::json_parser_error);
        EXPECT_THROW(renderJson(*bad), boost::property_tree::json_parser_error);
    }
}

namespace {
// Groups thousands with a comma, as some user locales do.
struct Grouping : std::numpunct<wchar_t> {
    wchar_t do_thousands_sep() const override { return L','; }
    std::string do_grouping() const override { return "\3"; }
};
// A facet serves one character type, so narrow streams need their own. With "\3", groups of three
// digits, 4097 would print as "4,097".
struct Grouping8 : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};
} // namespace

TEST(CorvidRecorder, TheProcessLocaleDoesNotChangeNumbersOrText)
{
    tmtest::TempInstallation install;
    tmtest::writeFile(
        install.dir() / "t.json", "{\"C\": {\"1\": {\"Supported\": \"4096\"}}, \"T\": \"caf\xC3\xA9\"}");
    // The locales take ownership of the new facets and delete them with the last locale that uses
    // them.
    const std::locale previous
        = std::locale::global(std::locale(std::locale(std::locale::classic(), new Grouping), new Grouping8));

    Recorder recorder;
    const std::wstring folder = unitsFromCodePoints(codePointsFromUtf8(install.dir().string()));
    ASSERT_EQ(recorder.createFiles({ L"t.json" }, folder), kOk);
    // 4096 is read from the file and 1 is added, so a grouped number in either direction would
    // spoil the expected "4097".
    EXPECT_EQ(recorder.addJsonInfo(L"t.json", L"C", L"1", L"Supported", L"1"), kOk);
    EXPECT_EQ(recorder.flushFiles(), kOk);
    std::locale::global(previous);

    EXPECT_EQ(tmtest::readFile(install.dir() / "t.json"),
        "{\n    \"C\": {\n        \"1\": {\n            \"Supported\": \"4097\"\n        }\n    },\n"
        "    \"T\": \"caf\xC3\xA9\"\n}\n");
}
