// Every broken data file is one DataError, never a library exception or a crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/error.h"
#include "engine/core/json_read.h"
#include "tests/support/temp_dir.h"

TEST(JsonRead, EveryBrokenTextIsADataErrorNamingTheFileAndThePlace) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Columns count from 1 and point at the start of a number that overflows: in "[1, -1e999]" the
    // minus sign is the fifth character. Text that ends too early is reported one past its end, so
    // 12 characters give column 13. With brackets alone, column 257 is the first one beyond the
    // 256 allowed.
    const Case cases[] = {
        {"{ \"speed\":\n 1e999 }",
         "valid JSON (at line 2, column 2: number overflow parsing '1e999'"},
        {"[1, -1e999]", "valid JSON (at line 1, column 5: number overflow parsing '-1e999'"},
        {"{ \"a\": [1, 2", "valid JSON (at line 1, column 13: syntax error"},
        {"", "valid JSON (at line 1, column 1: syntax error"},
        {std::string(20000, '['), "valid JSON nested at most 256 deep (at line 1, column 257)"},
        {"{\"a\":" + std::string(300, '{'), "valid JSON nested at most 256 deep"},
    };
    for (const Case& c : cases) {
        // Cuts the trace short, as one case is 20000 characters long.
        SCOPED_TRACE(c.text.substr(0, 40));
        try {
            eng::parseJson(c.text, "scenes/x.json");
            ADD_FAILURE() << "no error";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.file(), "scenes/x.json");
            // rfind with position 0 matches only at the start, so the text must begin with the
            // expected words but may go on with the parser's own.
            EXPECT_EQ(e.expected().rfind(c.expected, 0), 0u) << e.expected();
        }
    }
    // Comments, and brackets inside strings and comments, are no nesting.
    std::string fine = "// [[[\n{ \"a\": \"" + std::string(300, '[') + "\" /* {{{ */ }";
    // The 300 brackets in the string exceed the limit of 256, so this parse would throw if they
    // were counted as nesting.
    EXPECT_EQ(eng::parseJson(fine, "f.json")["a"].get<std::string>().size(), 300u);
}

// The folder carries a file's name on purpose: a path that exists but cannot be read as a file
// must end in the same error type as a missing one.
TEST(JsonRead, AFolderOrAMissingFileIsADataError) {
    auto dir = test::uniqueTempPath("kc-json");
    std::filesystem::create_directories(dir / "page.png");
    for (auto path : {dir / "page.png", dir / "none.json"}) {
        SCOPED_TRACE(path.string());
        EXPECT_THROW(eng::readJsonFile(path, "x.json"), eng::DataError);
    }
    std::filesystem::remove_all(dir);
}

TEST(JsonRead, IntegersThatDoNotFitTheirTypeAreRefused) {
    // 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits; the last number is 2^64 - 1
    // and would turn into -1 as an int. 1.0 is refused although it is whole, because it is written
    // as a floating point number.
    const struct {
        const char* text;
        bool fitsInt, fitsUnsigned;
    } cases[] = {
        {"4294967297", false, false}, {"2147483647", true, true},
        {"2147483648", false, true},  {"-2147483648", true, false},
        {"-1", true, false},          {"1.0", false, false},
        {"\"1\"", false, false},      {"18446744073709551615", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        eng::Json j = eng::Json::parse(c.text);
        // Starts from a value that no case contains, so a write into a refused target would show.
        int i = 7;
        unsigned u = 7;
        EXPECT_EQ(eng::integerIn(j, i), c.fitsInt);
        EXPECT_EQ(eng::integerIn(j, u), c.fitsUnsigned);
        if (!c.fitsInt) {
            EXPECT_EQ(i, 7);  // untouched when refused
        }
    }
}
