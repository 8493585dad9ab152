// JSON conformance cases through both ways a document is read (its text,
// and a JsonCpp tree of it: fuzz/read_both_ways.h): the well-known
// categories of texts a JSON parser must accept or must reject, and what
// JsonCpp's reader tolerates beyond the standard. Whatever the standard
// says, a document reads as JsonCpp reads it, and both ways agree in
// everything they print and build.
#include "fuzz/read_both_ways.h"
#include "tests/worldjson/sample_worlds.h"

#include <memory>
#include <string>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

// The expected outcome picks the assertions in the switch of the test below. For Read::world only
// a non-null pointer is asked for and the printed lines are not judged; the other two ask for a
// null pointer and for output that starts with a set prefix.
enum class Read
{
    world,    // a world comes out
    // The table expects this of an empty array, a number, a string and true at the root. A null
    // root is not among them: like "{}", it counts as a world.
    noWorld,  // JSON, but no world: "Skipped world: ..."
    noParse,  // "Failed to parse string" and JsonCpp's messages
};

// One row of the table: a text and the one outcome that both ways of reading it must share.
struct ConformanceCase
{
    // Goes into the failure trace, so it should tell the row apart from the others.
    const char* category;
    // A std::string rather than a char pointer, because two rows hold a raw NUL. They pass their
    // length (38 and 4 bytes) to the constructor, which would otherwise stop at the NUL and cut
    // the text short.
    std::string text;
    // What JsonCpp does, even where the standard says otherwise: "type": 02 is invalid JSON, yet
    // its row expects Read::world.
    Read read;
};

// Repeats open, adds inner once, then repeats close: Nested(2, "[", "", "]") gives "[[]]", and a
// depth of 0 gives inner alone. The table uses it on both sides of JsonCpp's nesting limit: 900
// arrays inside an object are read, 1100 are refused.
std::string Nested(int depth, const char* open, const char* inner, const char* close)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Must stay above k_cases: objects of one source file are initialised in the order of their
// definitions, and the "several bodies" row concatenates this string while the table is being
// built.
const std::string k_body = R"({"type": 2, "name": "b", "position": {"x": 1, "y": 2}})";

const ConformanceCase k_cases[] = {
    // Must accept: structure.
    {"empty object", "{}", Read::world},
    {"whitespace everywhere", " \t\r\n{ \t\r\n\"body\" \t\r\n: \t\r\n[ \t\r\n] \t\r\n} \t\r\n", Read::world},
    {"empty array root", "[]", Read::noWorld},
    {"nested arrays", R"({"body": [], "joint": [], "x": [[[]], [[], []]]})", Read::world},
    {"object in array in object", R"({"body": [{"type": 0, "fixture": []}]})", Read::world},
    {"deep nesting JsonCpp takes", "{\"x\": " + Nested(900, "[", "", "]") + "}", Read::world},
    // Must accept: scalars at the root (JSON, but no world).
    {"number root", "0", Read::noWorld},
    {"string root", "\"world\"", Read::noWorld},
    {"true root", "true", Read::noWorld},
    {"null root", "null", Read::world},
    // Must accept: numbers.
    {"integers", R"({"gravity": {"x": 0, "y": -10}, "body": [{"type": 2, "angle": -0}]})", Read::world},
    {"reals", R"({"gravity": {"x": 0.5, "y": -9.81}, "body": [{"type": 2, "angle": 1.5e-3}]})", Read::world},
    {"exponents", R"({"gravity": {"x": 1E2, "y": -1e+2}, "body": [{"type": 2, "angle": 5e-1}]})", Read::world},
    {"negative zero real", R"({"body": [{"type": 2, "angle": -0.0, "position": {"x": -0.0, "y": 0e0}}]})",
     Read::world},
    {"long mantissa", R"({"body": [{"type": 2, "angle": 0.100000000000000005551115123125782702118158340454}]})",
     Read::world},
    {"underflow to zero", R"({"body": [{"type": 2, "angle": 1e-400}]})", Read::world},
    {"subnormal double", R"({"body": [{"type": 2, "angle": 4.9e-324}]})", Read::world},
    {"largest double", R"({"body": [{"type": 2, "angle": 1.7976931348623157e308}]})", Read::world},
    {"integer past the int range", R"({"body": [{"type": 2, "angle": 3000000000}]})", Read::world},
    {"integer past int64", R"({"body": [{"type": 2, "angle": 9223372036854775808}]})", Read::world},
    {"largest uint64", R"({"body": [{"type": 18446744073709551615}]})", Read::world},
    {"integer past uint64 (a real to JsonCpp)", R"({"body": [{"type": 2, "angle": 18446744073709551616}]})",
     Read::world},
    {"smallest int64", R"({"body": [{"type": 2, "angle": -9223372036854775808}]})", Read::world},
    {"integer below int64", R"({"body": [{"type": 2, "angle": -9223372036854775809}]})", Read::world},
    {"huge integer", R"({"body": [{"type": 2, "angle": 123456789012345678901234567890}]})", Read::world},
    {"integer-valued real type", R"({"body": [{"type": 2.0}]})", Read::world},
    // Must accept: strings.
    {"escapes", R"({"body": [{"type": 2, "name": "\"\\\/\b\f\n\r\t"}]})", Read::world},
    {"unicode escapes", R"({"body": [{"type": 2, "name": "\u0041\u00e9\u4e2d"}]})", Read::world},
    {"surrogate pair", R"({"body": [{"type": 2, "name": "\uD834\uDD1E"}]})", Read::world},
    {"NUL by escape", R"({"body": [{"type": 2, "name": "a\u0000b"}]})", Read::world},
    {"raw UTF-8", "{\"body\": [{\"type\": 2, \"name\": \"\xC3\xA9\xE4\xB8\xAD\xF0\x9D\x84\x9E\"}]}", Read::world},
    {"hex float strings", R"({"gravity": {"x": "3F000000", "y": "c1200000"}})", Read::world},
    {"empty key", R"({"": 1, "body": [{"type": 2}]})", Read::world},
    // Must reject, and JsonCpp does.
    {"empty text", "", Read::noParse},
    {"only whitespace", " \n ", Read::noParse},
    {"unclosed object", R"({"body": [)", Read::noParse},
    {"unclosed string", R"({"body)", Read::noParse},
    {"missing colon", R"({"body" []})", Read::noParse},
    {"missing comma", R"({"a": 1 "b": 2})", Read::noParse},
    {"numbers apart without a comma", R"({"x": [1 2], "body": []})", Read::noParse},
    {"literals apart without a comma", "{\"x\": [true\n\tfalse], \"body\": []}", Read::noParse},
    {"literal split by a space", R"({"body": [{"type": 2, "awake": tr ue}]})", Read::noParse},
    {"minus apart from its digits", R"({"body": [{"type": - 2}]})", Read::noParse},
    {"numbers apart by a line comment", "{\"x\": [1 // one\n 2], \"body\": []}", Read::noParse},
    {"trailing comma in object", R"({"a": 1,})", Read::noParse},
    {"trailing comma in array", R"({"body": [{"type": 2},]})", Read::noParse},
    {"single quotes", R"({'body': []})", Read::noParse},
    {"unquoted key", R"({body: []})", Read::noParse},
    {"bad escape", R"({"body": [{"type": 2, "name": "\x41"}]})", Read::noParse},
    {"short unicode escape", R"({"body": [{"type": 2, "name": "\u12"}]})", Read::noParse},
    {"lone high surrogate", R"({"body": [{"type": 2, "name": "\uD800"}]})", Read::noParse},
    {"number with leading plus", R"({"body": [{"type": +2}]})", Read::noParse},
    {"hex number", R"({"body": [{"type": 0x2}]})", Read::noParse},
    {"NaN literal", R"({"body": [{"type": 2, "angle": NaN}]})", Read::noParse},
    {"Infinity literal", R"({"body": [{"type": 2, "angle": Infinity}]})", Read::noParse},
    {"number past the double range", R"({"body": [{"type": 2, "angle": 1e400}]})", Read::noParse},
    {"leading decimal point", R"({"body": [{"type": 2, "angle": .5}]})", Read::noParse},
    {"misspelt literal", R"({"body": [{"type": 2, "awake": tru}]})", Read::noParse},
    {"capitalised literal", R"({"body": [{"type": 2, "awake": True}]})", Read::noParse},
    {"byte-order mark", "\xEF\xBB\xBF{}", Read::noParse},
    {"too deep for JsonCpp", Nested(1100, "[", "", "]"), Read::noParse},
    {"comment between name and colon", R"({"gravity" /* here */ : 0})", Read::noParse},
    {"comment alone in an array", R"({"body": [ /* none */ ]})", Read::noParse},
    {"lone slash", R"({"body": [] / })", Read::noParse},
    {"unclosed comment", R"({"body": [] /* })", Read::noParse},
    {"unclosed comment ending in a slash", R"({"a": 1 /* x //)", Read::noParse},
    {"unclosed comment holding a line comment", "{\"a\": 1, /* x // y\n \"b\": 2}", Read::noParse},
    // Must reject by the standard; JsonCpp's reader takes them.
    {"text after the root", R"({"autoClearForces": true} and more)", Read::world},
    {"second root", R"({"body": [{"type": 2}]} {"body": []})", Read::world},
    {"leading zeros", R"({"body": [{"type": 02}]})", Read::world},
    {"minus alone", R"({"body": [{"type": -}]})", Read::world},
    {"decimal point without digits", R"({"body": [{"type": 2, "angle": 1.}]})", Read::world},
    {"raw control characters in a string", "{\"body\": [{\"type\": 2, \"name\": \"a\tb\nc\"}]}", Read::world},
    {"raw NUL in a string", std::string("{\"body\": [{\"type\": 2, \"name\": \"a\0b\"}]}", 38), Read::world},
    {"NUL after the root", std::string("{}\0{", 4), Read::world},
    {"invalid UTF-8", "{\"body\": [{\"type\": 2, \"name\": \"\xFF\xC0\x80\xED\xA0\x80\"}]}", Read::world},
    {"lone low surrogate", R"({"body": [{"type": 2, "name": "\uDC00"}]})", Read::world},
    {"high surrogate with a non-surrogate", R"({"body": [{"type": 2, "name": "\uD800\u0041"}]})", Read::world},
    {"duplicate keys, last wins", R"({"body": [{"type": 0, "type": 2, "position": {"x": 1, "x": 5, "y": 0}}]})",
     Read::world},
    {"duplicate keys, last is null", R"({"gravity": {"x": 0, "y": -10}, "gravity": null})", Read::world},
    {"duplicate arrays", R"({"body": [{"type": 2}], "body": [{"type": 1}, {"type": 0}]})", Read::world},
    {"empty key then trailing comma", R"({"": 1,})", Read::world},
    // Comments, as JsonCpp takes them.
    {"line comments", "// a world\n{\"body\": [{\"type\": 2 //dynamic\n}] // end\n}\n", Read::world},
    {"block comments", "/* a */{/* b */\"body\":/* c */[/* d */{\"type\": 2}/* e */]/* f */}/* g */",
     Read::world},
    {"comment lines ending in CR", "{\"body\": [{\"type\": 2 //dynamic\r}]}", Read::world},
    {"comment after a member, then a comma", "{\"a\": 1 // one\n, \"body\": [{\"type\": 2}]}", Read::world},
    {"comment after a member stands for the comma", "{\"a\": 1 // one\n {\"body\": [{\"type\": 2}]}",
     Read::world},
    {"comment then a member name", "{\"a\": 1 /* one */ \"body\": [{\"type\": 2}]}", Read::noParse},
    {"comment with quotes and slashes", "{\"body\": [/* \"} // */ {\"type\": 2}]}", Read::world},
    {"slashes in strings", R"({"body": [{"type": 2, "name": "//not a comment /* */"}]})", Read::world},
    {"whitespace in strings", "{\"body\": [{\"type\": 2, \"name\": \" a  b\\\"  c \"}]}", Read::world},
    // Documents of the writer.
    {"body comment as written", "{\n   \"body\" : [\n      {\n         \"type\" : 2 //dynamic\n      }\n   ]\n}\n",
     Read::world},
    {"several bodies", "{\"body\": [" + k_body + "," + k_body + "," + k_body + "]}", Read::world},
};

// Each row is read by ReadBothWays, which supplies the difference and the world, and then once
// more on its own to get the printed text. A failed expectation does not end the loop, so one run
// reports every row that is off.
TEST(WorldJsonConformance, BothWaysOfReadingAgreeOnEveryCase)
{
    for (const ConformanceCase& c : k_cases) {
        SCOPED_TRACE(c.category);
        // A new reader for each row, so that nothing it holds from one document can reach the
        // next.
        Sorvex reader(true);
        b2World* world = nullptr;
        // The world comes back through the last argument; the returned string describes where the
        // two ways disagree and is empty when they agree.
        std::string difference = worldjson_fuzz::ReadBothWays(c.text, reader, world);
        // Owned from here on, so it is freed at the end of each round; a null pointer is fine. The
        // raw pointer stays valid for the checks in the switch.
        WorldPtr owned(world);
        EXPECT_EQ(difference, "");
        // Only the output of this second reading is wanted. Its world is owned by a temporary and
        // destroyed inside the lambda.
        std::string output = CaptureStdout([&] { WorldPtr again(Sorvex(true).readFromString(c.text)); });
        switch (c.read) {
        case Read::world:
            EXPECT_NE(world, nullptr) << output;
            break;
        case Read::noWorld:
            EXPECT_EQ(world, nullptr);
            // rfind with position 0 can match only at the start, so this is a prefix test: it
            // yields 0 when the output begins with the text and npos otherwise.
            EXPECT_EQ(output.rfind("Skipped world: ", 0), 0u) << output;
            break;
        case Read::noParse:
            EXPECT_EQ(world, nullptr);
            // JsonCpp's messages normally start with the line of the error. Nesting past its stack
            // limit, as in the row of 1100 brackets, is reported without a line, hence the second
            // prefix.
            EXPECT_EQ(output.rfind("Failed to parse string\n* Line ", 0) == 0 ||
                          output.rfind("Failed to parse string\n* Exceeded stackLimit", 0) == 0,
                      true)
                << output;
            break;
        }
    }
}

// What JsonCpp makes of a few of them, seen in the world.
TEST(WorldJsonConformance, JsonCppsReadingIsKept)
{
    // Three tolerances in one document: a repeated "type", a repeated "x" and text after the root.
    // The table only asks that a world comes out of such texts; here the values that won are
    // checked.
    ReadResult read = ReadCapturing(R"({"autoClearForces": true, "body": [{"type": 0, "type": 2,
        "position": {"x": 1, "x": 5, "y": 0}}]} trailing text)");
    // Takes the world before the first ASSERT, which returns from the test when it fails and would
    // otherwise leak it.
    WorldPtr world(read.world);
    ASSERT_TRUE(world);
    ASSERT_EQ(read.bodies.size(), 1u);
    EXPECT_EQ(read.bodies[0]->GetType(), b2_dynamicBody);
    // The later "x" replaces the earlier one, so 5 is kept and not 1.
    EXPECT_EQ(read.bodies[0]->GetPosition(), b2Vec2(5.0f, 0.0f));

    // A real without a fraction is an integer to JsonCpp; a big integer is a
    // number like any other.
    read = ReadCapturing(R"({"autoClearForces": true, "body": [{"type": 2.0, "angle": 3000000000}]})");
    // Assigning to read replaced its pointers, while the first world still belongs to its own
    // WorldPtr. Each further result needs an owner of its own in the same way.
    WorldPtr integral(read.world);
    ASSERT_TRUE(integral);
    ASSERT_EQ(read.bodies.size(), 1u);
    // A list of size 1 does not show that its entry is a body, so the pointer is checked before it
    // is used.
    ASSERT_NE(read.bodies[0], nullptr) << read.output;
    EXPECT_EQ(read.bodies[0]->GetType(), b2_dynamicBody);
    // Exact comparison holds: floats between 2^31 and 2^32 are 256 apart, and 3000000000 is 256 *
    // 11718750. The value is also past the largest 32-bit int, 2147483647.
    EXPECT_EQ(read.bodies[0]->GetAngle(), 3.0e9f);

    // The text opens three braces and closes two. It balances only because JsonCpp takes the "{"
    // after the comment as the separator between members, which makes "body" a member of the root
    // next to "a".
    read = ReadCapturing("{\"autoClearForces\": true, \"a\": 1 // one\n {\"body\": [{\"type\": 1}]}");
    WorldPtr comma(read.world);
    ASSERT_TRUE(comma);
    ASSERT_EQ(read.bodies.size(), 1u);
    EXPECT_EQ(read.bodies[0]->GetType(), b2_kinematicBody);

    // JsonCpp pairs a high surrogate with whatever escape follows it.
    Sorvex names(true);
    // This reader is kept in a variable because the body's name is asked of it after the reading.
    read = ReadCapturing(names, R"({"autoClearForces": true, "body": [{"type": 2, "name": "\uD800\u0041"}]})");
    WorldPtr named(read.world);
    ASSERT_TRUE(named);
    ASSERT_EQ(read.bodies.size(), 1u);
    EXPECT_EQ(names.getBodyName(read.bodies[0]), "\xF0\x90\x81\x81");
}

} // namespace
