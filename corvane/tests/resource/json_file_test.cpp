/*
 * Checks the resource layer's JSON reading and quoting against fixed inputs. The first test writes
 * each sample document to one temporary file and parses it with both resource::read_json_file and
 * a strict jsoncpp CharReader. The two must agree: both accept and give bit-identical values, or
 * read_json_file throws std::runtime_error exactly when jsoncpp refuses. same_value does the
 * recursive comparison. The second test passes texts with control bytes and long lengths to
 * resource::quoted_text and compares the exact strings shown.
 */
#include <corvane/resource/json_file.h>

#include <gtest/gtest.h>

#include <json/reader.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace {

// Same type everywhere, and doubles to the bit: operator== would take 1 for 1.0 and -0.0 for 0.0.
::testing::AssertionResult same_value(const Json::Value& read, const Json::Value& expected)
{
    // Types are compared first, so the branches below can assume both sides hold the same kind of
    // value. This is also what makes an integer read where jsoncpp gives a double fail.
    if (read.type() != expected.type())
        return ::testing::AssertionFailure() << read.toStyledString() << " has another type than " << expected.toStyledString();
    if (read.isDouble()) {
        const double a = read.asDouble();
        const double b = expected.asDouble();
        // Comparing the raw bytes tells -0.0 from 0.0, which == on doubles would treat as equal.
        if (std::memcmp(&a, &b, sizeof a) != 0)
            return ::testing::AssertionFailure() << a << " is not bit for bit " << b;
    } else if (read.isArray() || read.isObject()) {
        if (read.size() != expected.size())
            return ::testing::AssertionFailure() << "sizes differ";
        // The two containers are walked in step. For arrays key() is the index and for objects the
        // member name, so one loop serves both.
        auto other = expected.begin();
        for (auto member = read.begin(); member != read.end(); ++member, ++other) {
            if (member.key() != other.key())
                return ::testing::AssertionFailure() << "keys differ: " << member.name() << ", " << other.name();
            // The first inner failure is returned unchanged, so its message reaches the test.
            if (auto inner = same_value(*member, *other); !inner)
                return inner;
        }
    } else if (read != expected) {
        return ::testing::AssertionFailure() << read.toStyledString() << " != " << expected.toStyledString();
    }
    return ::testing::AssertionSuccess();
}

// Plain documents take a faster way than the others; both must give what jsoncpp makes of them.
TEST(JsonFileTest, EveryDocumentReadsAsJsoncppReadsIt)
{
    // Which of these documents are accepted is left to jsoncpp, since the test only requires
    // agreement. They include edge integers, extreme doubles, escapes, a trailing comment, a byte
    // order mark, a bare scalar, a leading zero, a plus sign, a trailing dot and a trailing comma.
    const char* const documents[] = {
        R"({"name": "Crate", "tag": -3, "transform": {"position": [0.5, -0.0, 1e3], "scale": [1, 1.0, 2.5E-2]}})",
        R"([0, -0, 9223372036854775807, -9223372036854775808, 18446744073709551615, 123456789012345678901])",
        R"([1.7976931348623157e308, 2.2250738585072014e-308, 4.9e-324, 1e-400, 0.1, 3.14159265358979323846264])",
        R"(["tab\tquote\"slash\/back\\", "\u00e9\u0041", "a\u0000b", "", {"": null, "\u0062": true}])",
        R"({"a": [true, false, null, [], {}, [[]]]} // a comment)",
        "\xEF\xBB\xBF{\"bom\": 1}",
        "  \r\n\t{ \"spaces\" : [ 1 , 2 ] }\n",
        R"(-12.5e+3)",
        R"("just a string")",
        R"({"x": 01, "y": +2, "z": 1.})",
        R"({"trailing": "",})",
    };
    // The reference reader is kept strict. failIfExtra refuses text after the value, and
    // rejectDupKeys refuses repeated member names. Comments are not collected, so only data
    // reaches the comparison.
    Json::CharReaderBuilder settings;
    settings["collectComments"] = false;
    settings["failIfExtra"] = true;
    settings["rejectDupKeys"] = true;
    const std::unique_ptr<Json::CharReader> jsoncpp(settings.newCharReader());
    // The process id in the name keeps concurrent runs of the test binary from sharing one file.
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("corvane_json_file_" + std::to_string(::getpid()) + ".json");
    for (const std::string document : documents) {
        SCOPED_TRACE(document);
        // Binary mode writes the bytes as given, so \r\n and the byte order mark reach the reader
        // unchanged. Each document overwrites the last.
        std::ofstream(file, std::ios::binary) << document;
        Json::Value expected;
        std::string errors;
        const bool parsed = jsoncpp->parse(document.data(), document.data() + document.size(), &expected, &errors);
        // A throw skips straight to the catch, so acceptance is checked inside the try and refusal
        // inside the catch. Either way the two readers must agree.
        try {
            const Json::Value read = resource::read_json_file(file);
            ASSERT_TRUE(parsed) << "jsoncpp refuses it: " << errors;
            EXPECT_TRUE(same_value(read, expected));
        } catch (const std::runtime_error& error) {
            EXPECT_FALSE(parsed) << error.what();
        }
    }
    std::filesystem::remove(file);
}

TEST(QuotedTextTest, EscapesControlBytesAndCutsALongTextAtACharacter)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::string long_text(300, 'x');
    // A two-byte character across the 200th byte goes whole with the part cut off.
    const std::string straddling = std::string(199, 'x') + "\u00e9" + std::string(10, 'y');
    // A text of exactly 200 bytes is shown whole with no suffix. A 300-byte text shows its first
    // 200 bytes, then the original byte count.
    const Case cases[] = {
        {"Meadow", R"("Meadow")"},
        {std::string("a\"b\\c\x1b[31m\x7f\0d", 13), R"("a\"b\\c\u001b[31m\u007f\u0000d")"},
        {std::string(200, 'x'), "\"" + std::string(200, 'x') + "\""},
        {long_text, "\"" + std::string(200, 'x') + "\"... (300 bytes)"},
        {straddling, "\"" + std::string(199, 'x') + "\"... (211 bytes)"},
        {std::string(10'000'000, '\x01'), "\"" + [] {
             std::string escaped;
             for (int i = 0; i < 200; ++i)
                 escaped += "\\u0001";
             return escaped;
         }() + "\"... (10000000 bytes)"},
    };
    // Only the first 40 input bytes go into the failure message, so a failure never prints the
    // ten-million-byte case.
    for (const Case& c : cases)
        EXPECT_EQ(resource::quoted_text(c.text), c.shown) << c.text.substr(0, 40);
}

} // namespace
