// The C library's random stream copied out and put back: the stream goes on
// exactly where it was, at any position of its table, and copying it out
// neither seeds it nor moves it.
#include "session/random_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<int> Draw(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(rand());
    return values;
}

} // namespace

TEST(RandomState, RestoredStreamContinuesAsAfterTheCapture)
{
    srand(12345);
    Draw(17);
    const session::RandomState state = session::CaptureRandomState();
    const std::vector<int> first = Draw(1000);
    Draw(77);
    ASSERT_TRUE(session::RestoreRandomState(state));
    EXPECT_EQ(Draw(1000), first);
}

TEST(RandomState, CapturingNeitherSeedsNorMovesTheStream)
{
    srand(99);
    const session::RandomState start = session::CaptureRandomState();
    const std::vector<int> untouched = Draw(200);

    ASSERT_TRUE(session::RestoreRandomState(start));
    std::vector<int> captured;
    for (int i = 0; i < 200; ++i) {
        session::RandomState again = session::CaptureRandomState();
        EXPECT_EQ(session::CaptureRandomState(), again) << "draw " << i;
        captured.push_back(rand());
    }
    EXPECT_EQ(captured, untouched);
}

// The table has 31 words and the position wraps: states captured at and
// around the wrap each continue their own way.
class RandomStatePosition : public testing::TestWithParam<int>
{
};

TEST_P(RandomStatePosition, EachPositionContinuesItsOwnWay)
{
    srand(4242);
    Draw(GetParam());
    const session::RandomState state = session::CaptureRandomState();
    const std::vector<int> expected = Draw(40);
    srand(4242);
    ASSERT_TRUE(session::RestoreRandomState(state));
    EXPECT_EQ(Draw(40), expected);
}

INSTANTIATE_TEST_SUITE_P(Draws, RandomStatePosition, testing::Values(0, 1, 2, 29, 30, 31, 32, 33, 62, 1000));

TEST(RandomState, StatesAtNeighbouringPositionsDiffer)
{
    srand(7);
    session::RandomState before = session::CaptureRandomState();
    rand();
    EXPECT_NE(session::CaptureRandomState(), before);
}

TEST(RandomState, HexRoundTrip)
{
    srand(3);
    Draw(5);
    const session::RandomState state = session::CaptureRandomState();
    session::RandomState read;
    ASSERT_TRUE(session::RandomStateFromHex(session::RandomStateHex(state), &read));
    EXPECT_EQ(read, state);
    EXPECT_EQ(session::RandomStateHex(state).size(), 8u * 32u) << "the default table: 31 words and the position";
}

// A state that does not fit the stream is refused, and the stream goes on
// undisturbed.
TEST(RandomState, StatesThatDoNotFitAreRefusedAndChangeNothing)
{
    srand(11);
    const session::RandomState good = session::CaptureRandomState();
    session::RandomState rearOutside = good;
    rearOutside.words[0] = 5 * 31 + 3; // rear position 31 of a 31-word table
    session::RandomState otherKind = good;
    otherKind.words[0] = 5 * 2 + 4; // a 63-word table's kind
    otherKind.count = 64;
    session::RandomState negative = good;
    negative.words[0] = -2;
    session::RandomState shorter = good;
    shorter.count = 16;

    const std::vector<int> expected = Draw(50);
    for (const session::RandomState* bad : {&rearOutside, &otherKind, &negative, &shorter}) {
        ASSERT_TRUE(session::RestoreRandomState(good));
        EXPECT_FALSE(session::RandomStateFits(*bad));
        EXPECT_FALSE(session::RestoreRandomState(*bad));
        EXPECT_EQ(Draw(50), expected);
    }
    session::RandomState read;
    EXPECT_FALSE(session::RandomStateFromHex("0000001", &read));
    EXPECT_FALSE(session::RandomStateFromHex(std::string(8 * 32, 'g'), &read));
    EXPECT_FALSE(session::RandomStateFromHex(session::RandomStateHex(rearOutside), &read));
}
