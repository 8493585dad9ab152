// The command line: the program's own arguments taken out before the
// windowing toolkit reads the rest, and what nobody takes refused.
#include "app/command_line.h"
#include "tests/app/working_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A command line as main gets it: argc, and argv with a null after the last.
class Arguments
{
public:
    explicit Arguments(std::vector<std::string> args) : m_args(std::move(args))
    {
        // The pointers lead into the strings of m_args, so they are taken only after it is filled,
        // and m_args must not change afterwards. By reference, because a copy of the string would
        // be gone after each turn.
        for (std::string& s : m_args)
            m_argv.push_back(&s[0]);
        // The null is not counted: {"scenelab", "w.json"} gives three pointers and an argc of 2.
        m_argv.push_back(nullptr);
        argc = int(m_args.size());
    }
    char** argv() { return m_argv.data(); }
    // Reads argc as it stands now, so after a Take function has lowered it this shows just the
    // arguments that remain, and pointers beyond it are ignored.
    std::vector<std::string> Left() const { return std::vector<std::string>(m_argv.begin(), m_argv.begin() + argc); }
    int argc;

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

TEST(DocumentArgument, TheFirstArgumentThatIsNoOptionIsTheDocument)
{
    // An option's value is not a document: ":3" belongs to -display and "800x600" to -geometry,
    // while -iconic and -sync take no value. Only one document is taken per call, so "b.json"
    // stays behind. In the last row -display ends the line without its value, and the search must
    // stop there.
    const struct
    {
        std::vector<std::string> args;
        const char* document; // null: none
        std::vector<std::string> left;
    } cases[] = {
        {{"scenelab", "w.json"}, "w.json", {"scenelab"}},
        {{"scenelab", "-display", ":3", "w.json", "-iconic"}, "w.json", {"scenelab", "-display", ":3", "-iconic"}},
        {{"scenelab", "-geometry", "800x600", "-sync"}, nullptr, {"scenelab", "-geometry", "800x600", "-sync"}},
        {{"scenelab", "a.json", "b.json"}, "a.json", {"scenelab", "b.json"}},
        {{"scenelab", "-display"}, nullptr, {"scenelab", "-display"}},
    };
    for (const auto& c : cases) {
        Arguments line(c.args);
        std::string path;
        bool found = TakeDocumentArgument(&line.argc, line.argv(), &path);
        SCOPED_TRACE(c.args.size());
        EXPECT_EQ(found, c.document != nullptr);
        if (c.document) {
            EXPECT_EQ(path, c.document);
        }
        EXPECT_EQ(line.Left(), c.left);
        // The closing null has to move down with argc: once "w.json" is taken from a line of two,
        // argc is 1 and argv()[1] must be null.
        EXPECT_EQ(line.argv()[line.argc], nullptr);
    }
}

TEST(TourOption, EveryTourIsTakenAndTheRestKeepTheirOrder)
{
    // One call takes out each "--tour", wherever it stands: the third row goes from five arguments
    // to three. The match is on the whole word, so "-tour" and "--tours" stay.
    const struct
    {
        std::vector<std::string> args;
        bool tour;
        std::vector<std::string> left;
    } cases[] = {
        {{"scenelab"}, false, {"scenelab"}},
        {{"scenelab", "--tour"}, true, {"scenelab"}},
        {{"scenelab", "--tour", "-sync", "--tour", "w.json"}, true, {"scenelab", "-sync", "w.json"}},
        {{"scenelab", "-tour", "--tours"}, false, {"scenelab", "-tour", "--tours"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        Arguments line(c.args);
        EXPECT_EQ(TakeTourOption(&line.argc, line.argv()), c.tour);
        EXPECT_EQ(line.Left(), c.left);
        EXPECT_EQ(line.argv()[line.argc], nullptr);
    }
}

// What is left once the toolkit has taken its options: nothing, or the
// first argument, named in one line.
TEST(LeftoverArgument, NamesTheFirstArgumentNothingTook)
{
    // The program name at index 0 is skipped. A leading dash, even alone, makes the argument an
    // unknown option; anything else counts as a second document, which holds only if the first one
    // was taken out before this call.
    const struct
    {
        std::vector<std::string> args;
        const char* expected; // a part of the line; null: nothing is left
    } cases[] = {
        {{"scenelab"}, nullptr},
        {{"scenelab", "-geomtry", "800x600"}, "unknown option '-geomtry'"},
        {{"scenelab", "--bogus"}, "unknown option '--bogus'"},
        {{"scenelab", "-"}, "unknown option '-'"},
        {{"scenelab", "b.json"}, "one document at a time: 'b.json' is a second one"},
    };
    for (const auto& c : cases) {
        Arguments line(c.args);
        std::string problem = LeftoverArgument(line.argc, line.argv());
        SCOPED_TRACE(problem);
        if (c.expected == nullptr) {
            EXPECT_EQ(problem, "");
            // An empty text means nothing is left over, so there is no message for the checks
            // below to search.
            continue;
        }
        EXPECT_NE(problem.find(c.expected), std::string::npos);
        EXPECT_NE(problem.find("usage: scenelab"), std::string::npos) << "the line does not say what is taken";
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "more than one line";
    }
}

TEST(DocumentProblem, SaysWhyADocumentDoesNotOpen)
{
    WorkingFolder folder;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the first case looks for it.
    std::ofstream("doc.json") << "{}";
    // The reasons are the system's own error texts and are compared whole. The last path uses the
    // regular file doc.json as if it were a folder, so it depends on that file being there.
    const struct
    {
        const char* path;
        const char* expected; // null: it opens
    } cases[] = {
        {"doc.json", nullptr},
        {"missing.json", "cannot open the document 'missing.json': No such file or directory"},
        {".", "cannot open the document '.': Is a directory"},
        {"doc.json/x", "cannot open the document 'doc.json/x': Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DocumentProblem(c.path), c.expected ? c.expected : "");
    }
}

} // namespace

TEST(SessionOptions, RecordAndReplayTakeTheirFile)
{
    // Given twice, the last file wins. An option's value is whatever word comes next: after
    // -display, "--record" is only a value and stays with "w.json", and after --replay, "-display"
    // becomes the file name, leaving "d.json".
    const struct
    {
        std::vector<std::string> args;
        const char* record;
        const char* replay;
        std::vector<std::string> left;
    } cases[] = {
        {{"scenelab", "--record", "a.json"}, "a.json", "", {"scenelab"}},
        {{"scenelab", "--replay", "b.json", "-iconic"}, "", "b.json", {"scenelab", "-iconic"}},
        {{"scenelab", "--record", "a.json", "--record", "c.json"}, "c.json", "", {"scenelab"}},
        {{"scenelab", "-display", "--record", "w.json"}, "", "", {"scenelab", "-display", "--record", "w.json"}},
        {{"scenelab", "--replay", "-display", "d.json"}, "", "-display", {"scenelab", "d.json"}},
        {{"scenelab", "w.json"}, "", "", {"scenelab", "w.json"}},
    };
    for (const auto& c : cases) {
        Arguments line(c.args);
        // All start empty, and an option that is not given must leave its text empty.
        std::string record, replay, problem;
        SCOPED_TRACE(c.args.back());
        EXPECT_TRUE(TakeSessionOptions(&line.argc, line.argv(), &record, &replay, &problem)) << problem;
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(replay, c.replay);
        EXPECT_EQ(line.Left(), c.left);
        EXPECT_EQ(line.argv()[line.argc], nullptr);
    }
}

// The file of --record is an option's value, not a document.
TEST(SessionOptions, TheirFilesAreNoDocuments)
{
    Arguments line({"scenelab", "--record", "a.json", "w.json"});
    std::string record, replay, problem, document;
    // Session options go first, then the document, so both "--record" and "a.json" are gone when
    // the document is looked for.
    ASSERT_TRUE(TakeSessionOptions(&line.argc, line.argv(), &record, &replay, &problem)) << problem;
    EXPECT_TRUE(TakeDocumentArgument(&line.argc, line.argv(), &document));
    EXPECT_EQ(document, "w.json");
    // Here the session options are still on the line, so the document search itself must know that
    // --replay has a value and step over it.
    Arguments untaken({"scenelab", "--replay", "a.json"});
    EXPECT_FALSE(TakeDocumentArgument(&untaken.argc, untaken.argv(), &document)) << "a.json is --replay's";
}

TEST(SessionOptions, MissingFilesAndBothAtOnceAreRefused)
{
    const struct
    {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"scenelab", "--record"}, "--record needs the FILE of a recording (usage: scenelab [--tour] [--record FILE"},
        {{"scenelab", "-iconic", "--replay"}, "--replay needs the FILE of a recording"},
        {{"scenelab", "--record", "a.json", "--replay", "b.json"}, "--record and --replay do not go together"},
    };
    for (const auto& c : cases) {
        Arguments line(c.args);
        std::string record, replay, problem;
        EXPECT_FALSE(TakeSessionOptions(&line.argc, line.argv(), &record, &replay, &problem));
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with the expected text; what follows it is left open.
        EXPECT_EQ(problem.rfind(c.says, 0), 0u) << problem;
    }
}
