// The panel's Tools and the keys that came with them, as a user meets them:
// the scene filter, Tab, the frame plot, screenshots, the tour, the UI scale.
#include "tests/app/panel_fixture.h"
#include "tests/app/working_folder.h"
#include "tests/support/scene_driver.h"

#include "app/screenshot.h"

#include <dirent.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

// Drives the panel with simulated keys, clicks and drawn frames, then checks the shell's state,
// the input the spy scene recorded and the pixels the window shows. A request such as a scene
// switch or a new scale is followed by Frames before its effect on the picture is checked, since
// drawing carries it out. Tests that write files first make a WorkingFolder and look there for the
// result. The time series and the file names are checked without a panel. Table cases share one
// fixture, so a loop body sets up again what the previous case changed.
const int kSceneList[2] = {540, 28};
// Rows of the open scene list: the first one, then one every 15 pixels.
const int kFirstListRowY = 48;
// The second row of the open list is therefore clicked at y = 48 + 15 = 63.
const int kListRowHeight = 15;

// ---- Scene filter -------------------------------------------------------

TEST_F(PanelTest, FilterAndEnterSwitchToTheFirstTitleThatContainsTheText)
{
    const struct
    {
        // Upper and lower case differ from the titles and the text may stand anywhere in them:
        // "STACK" has to find "Vertical Stack".
        const char* typed;
        const char* expected; // null: the scene stays
    } cases[] = {
        {"pyr", "Pyramid"},
        {"STACK", "Vertical Stack"},
        {"ConVEYOR", "Conveyor belts"},
        {"top-DOWN", "Top-down car"},
        {"no such scene", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.expected) {
            ASSERT_GE(FindSceneIndex(c.expected), 0) << "no scene " << c.expected;
        }
        shell.testSelection = shell.testIndex = 1; // away from row 0, so "top-down" has to switch
        // A case that matched has put a real scene in the spy's place, so the next case needs a
        // new spy to compare against.
        spy = InstallSpy();
        Filter(c.typed);
        EXPECT_EQ(spy->keys, "") << "keys typed into the filter reach the scene";
        EXPECT_EQ(shell.test, spy) << "the scene switched before Enter";
        PressEnter();
        if (c.expected) {
            EXPECT_STREQ(RunningTitle(), c.expected);
        } else {
            // Without a match Enter has to leave both the running scene object and the selected
            // row alone.
            EXPECT_EQ(shell.test, spy);
            EXPECT_EQ(shell.testSelection, 1);
        }
    }
}

TEST_F(PanelTest, FilterNarrowsTheListWhileBracketsStillWalkEveryRow)
{
    // Both titles contain "conveyor", and the plural one comes first in the rows, so belt is
    // expected in the second row of the narrowed list.
    const int belts = FindSceneIndex("Conveyor belts"), belt = FindSceneIndex("Conveyor Belt");
    ASSERT_GE(belts, 0);
    ASSERT_GE(belt, 0);
    Filter("conveyor");
    // The filter text stays and keeps the list narrowed, but the field gives up the keyboard so
    // that the brackets below act on the rows.
    LeaveField();
    Click(kSceneList);
    ASSERT_TRUE(AnyPopupOpen());
    Frames(2); // an opened list shows from its second frame on
    ClickAt(kSceneList[0], kFirstListRowY + kListRowHeight); // the second row
    EXPECT_EQ(shell.testSelection, belt) << "the second row of the narrowed list is the second match";
    Frames(1);
    EXPECT_STREQ(RunningTitle(), "Conveyor Belt");

    Keyboard(']', 0, 0);
    EXPECT_EQ(shell.testSelection, belt + 1) << "']' goes to the next row, match or not";
    // From row 0 there is no earlier row, so '[' has to wrap around to the last one.
    shell.testSelection = 0;
    Keyboard('[', 0, 0);
    EXPECT_EQ(shell.testSelection, shell.testCount - 1);
}

// ---- Hiding the panel -----------------------------------------------------

TEST_F(PanelTest, TabHidesThePanelAndTheViewTakesTheWholeWindow)
{
    // The panel takes the right 200 of the window's 640 pixels, so x from 450 to 639 lies inside
    // it. That area has 190 * 480 = 91200 pixels, and the count is kept to compare with the panel
    // after it returns.
    const int shownPanel = LitPixels(450, 0, 190, 480);
    ASSERT_GT(shownPanel, 50000) << "the panel is not drawn";
    // With the panel shown the view is 440 pixels wide, which makes (220, 240) its centre.
    b2Vec2 centreShown = ScreenToWorld(220, 240);

    Stroke('\t');
    Frames(1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(spy->keys, "") << "Tab is not the scene's";
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(shell.tw, 640);
    EXPECT_EQ(LitPixels(450, 40, 190, 440), 0) << "the empty scene's view is black where the panel was";
    b2Vec2 centre = ScreenToWorld(320, 240);
    EXPECT_NEAR(centre.x, shell.settings.viewCenter.x, 0.1f) << "the view is centred in the whole window";
    b2Vec2 corner = ScreenToWorld(639, 0);
    // The view reaches 25 units above its centre, and its half width follows the window's shape:
    // 25 * 640 / 480 = 33.3 units. The tolerance covers the pixel column 639, which lies just
    // inside the edge.
    EXPECT_NEAR(corner.x, shell.settings.viewCenter.x + 25.0f * 640.0f / 480.0f, 0.2f);
    ClickAt(600, 240);
    EXPECT_EQ(spy->mouseDowns, 1) << "a click where the panel was reaches the scene";
    int x, y;
    // A control that is not drawn must not be found at the place where it last stood.
    EXPECT_FALSE(PanelControlCenter("Filter", &x, &y));

    Stroke('\t');
    Frames(2);
    EXPECT_TRUE(PanelShown());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 440);
    b2Vec2 back = ScreenToWorld(220, 240);
    EXPECT_EQ(back.x, centreShown.x);
    EXPECT_EQ(back.y, centreShown.y);
    EXPECT_EQ(LitPixels(450, 0, 190, 480), shownPanel);
    ClickAt(600, 240);
    EXPECT_EQ(spy->mouseDowns, 1) << "clicks on the panel are the panel's again";
}

// ---- Frame plot -------------------------------------------------------------

class SlowScene : public SpyScene
{
public:
    // The sleep comes before the base class's step but inside this call, so it counts towards the
    // step time the shell measures, and the spy still does its own work.
    void Step(Settings* s) override
    {
        if (slowFrames > 0) {
            // Counting down makes just the requested number of steps slow; the steps after them
            // run at normal speed.
            --slowFrames;
            std::this_thread::sleep_for(std::chrono::milliseconds(kSlowMs));
        }
        SpyScene::Step(s);
    }
    // sleep_for waits at least this long, so a slow step is sure to measure 100 ms or more, while
    // the tests rely on an ordinary step staying below that.
    static constexpr int kSlowMs = 100;
    int slowFrames = 0;
};

TEST_F(PanelTest, FramePlotHoldsTheLast300FramesWithCurrentAndMaximum)
{
    SlowScene* scene = InstallScene(new SlowScene);
    OpenTools();
    scene->slowFrames = 1;
    // The first of these frames is the slow one. The second gives Current a fast step to report
    // while Max still holds the slow one.
    Frames(2);
    EXPECT_GE(shell.frameStats.step.Max(), float(SlowScene::kSlowMs));
    EXPECT_GE(shell.frameStats.frame.Max(), float(SlowScene::kSlowMs));
    EXPECT_LT(shell.frameStats.step.Current(), float(SlowScene::kSlowMs)) << "the current value is the last frame's";

    // Together with the two frames above this makes 2 + 298 = 300, so the slow frame is now the
    // oldest value held. One frame more pushes it out.
    Frames(k_plottedFrames - 2);
    EXPECT_GE(shell.frameStats.step.Max(), float(SlowScene::kSlowMs)) << "the slow frame is one of the last 300";
    Frames(1);
    EXPECT_LT(shell.frameStats.step.Max(), float(SlowScene::kSlowMs)) << "the slow frame left the plot";
}

TEST(TimeSeries, ReadsFromTheOldestOfTheLast300)
{
    const struct
    {
        int added;
        int expectedCount;
        // The added values are 0, 1, 2 and so on. After 905 of them the last 300 are 605 to 904,
        // so the oldest is 905 - 300 = 605.
        float expectedOldest;
    } cases[] = {{1, 1, 0.0f}, {299, 299, 0.0f}, {300, 300, 0.0f}, {301, 300, 1.0f}, {905, 300, 605.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        TimeSeries series;
        for (int i = 0; i < c.added; ++i)
            series.Add(float(i));
        ASSERT_EQ(series.Count(), c.expectedCount);
        // The values form a ring that starts at Offset, and the remainder wraps the index at its
        // end. After 301 additions the value 300 has replaced 0, and reading has to begin at 1.
        for (int i = 0; i < series.Count(); ++i)
            ASSERT_EQ(series.Values()[(series.Offset() + i) % k_plottedFrames], c.expectedOldest + float(i)) << i;
        // The values rise, so the newest one is also the largest and both calls must return it.
        EXPECT_EQ(series.Current(), float(c.added - 1));
        EXPECT_EQ(series.Max(), float(c.added - 1));
    }
}

// ---- Screenshots ------------------------------------------------------------

bool ReadPng(const std::string& file, RgbImage* image)
{
    png_image png;
    // libpng's simplified interface expects a zeroed structure with its version set before the
    // first call.
    memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str()))
        return false;
    // Once the header is read, this choice makes libpng deliver three bytes a pixel whatever the
    // file stores. It has to precede the size computation below, which depends on the format.
    png.format = PNG_FORMAT_RGB;
    image->width = int(png.width);
    image->height = int(png.height);
    image->pixels.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows packed without gaps, the layout that a direct comparison of the
    // pixel vectors needs.
    return png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr) != 0;
}

// "<folder>/<stem>-YYYYMMDD-HHMMSS.png", or with "-2" before ".png".
bool NamedAfterTitleAndTime(const std::string& path, const std::string& stem)
{
    // Without a slash rfind returns npos, and npos + 1 is 0, so a bare file name is kept whole.
    std::string name = path.substr(path.rfind('/') + 1);
    std::string pattern = stem + "-########-######";
    // The pattern has at least 16 characters. A name that passes the length test can therefore
    // give up its last 4 without wrapping below zero, and the loop below stays inside it.
    if (name.size() < pattern.size() || name.compare(name.size() - 4, 4, ".png") != 0)
        return false;
    // A '#' stands for one digit and everything else must match exactly. The cast matters because
    // isdigit is undefined for negative char values.
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == '#' ? !isdigit(static_cast<unsigned char>(name[i])) : name[i] != pattern[i])
            return false;
    // Two screenshots of the same scene within one second get the same stem, and then the second
    // one carries the "-2".
    std::string rest = name.substr(pattern.size());
    return rest == ".png" || rest == "-2.png";
}

// Reads the bytes without newline translation. A file that cannot be opened gives an empty string,
// which then fails a comparison with any expected text.
std::string Contents(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Screenshot, FileNamesComeFromTheTitleWithSafeCharactersAndTheTime)
{
    // The expected stems are written in UTC, so the local time zone must not shift them; tzset
    // makes the C library read the new setting.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t when = 1700000000; // 2023-11-14 22:13:20 UTC
    const struct
    {
        // A run of unsuitable characters becomes one '_', and what is left over at either end is
        // dropped: "../../etc/passwd" turns into "etc_passwd". The two bytes of the accented
        // letter and the space after it also give a single '_'. A title with nothing left is
        // called "scene".
        const char* title;
        const char* stem;
    } cases[] = {
        {"Pyramid", "Pyramid-20231114-221320"},
        {"Top-down car", "Top-down_car-20231114-221320"},
        {"Theo Jansen's Walker", "Theo_Jansen_s_Walker-20231114-221320"},
        {"../../etc/passwd", "etc_passwd-20231114-221320"},
        {"a/b\\c:d*e?f", "a_b_c_d_e_f-20231114-221320"},
        {"-rf *", "rf-20231114-221320"},
        {"Caf\xc3\xa9 au lait", "Caf_au_lait-20231114-221320"},
        {"   ", "scene-20231114-221320"},
        {"", "scene-20231114-221320"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenshotStem(c.title, when), c.stem) << "title '" << c.title << "'";
}

TEST(Screenshot, NeverReplacesAFile)
{
    WorkingFolder folder;
    RgbImage image;
    image.width = 2;
    image.height = 1;
    image.pixels = {255, 0, 0, 0, 0, 255};
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // first save meets it.
    std::ofstream("shot.png") << "keep";

    std::string first, second, error;
    ASSERT_TRUE(SavePng(image, "shot", &first, &error)) << error;
    // The same stem again: shot.png and shot-2.png are both taken by now, so the number goes up to
    // 3.
    ASSERT_TRUE(SavePng(image, "shot", &second, &error)) << error;
    EXPECT_EQ(first, "shot-2.png");
    EXPECT_EQ(second, "shot-3.png");
    EXPECT_EQ(Contents("shot.png"), "keep");
    RgbImage read;
    ASSERT_TRUE(ReadPng(second, &read));
    // PNG loses nothing, so the pixels read back must be equal and not just similar.
    EXPECT_EQ(read.pixels, image.pixels);

    std::string name;
    EXPECT_FALSE(SavePng(image, "no/such/folder/shot", &name, &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_EQ(folder.Files().size(), 3u) << "a failed screenshot leaves no file";
}

// The Screenshot button writes the view, without the panel, at the scale the
// panel has; the PNG holds exactly what the window showed there.
TEST_F(PanelTest, ScreenshotButtonWritesTheViewAsShown)
{
    WorkingFolder folder;
    Restart(0); // the real first scene, paused so every frame is alike
    shell.settings.pause = 1;
    const struct
    {
        float scale;
        // The panel is 200 pixels wide at scale 1, which leaves 640 - 200 = 440 for the view, and
        // 640 - 400 = 240 at scale 2.
        int viewWidth;
    } cases[] = {{1.0f, 440}, {2.0f, 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        SetPanelScale(c.scale);
        Frames(2);
        ScrollPanelDown();
        OpenTools();
        // Opening Tools makes the panel longer, so it is scrolled a second time to bring the
        // button into reach.
        ScrollPanelDown();
        std::vector<std::string> before = folder.Files();
        ClickControl("Screenshot");
        std::vector<std::string> added, after = folder.Files();
        // set_difference needs both lists sorted, as Files returns them, and leaves the names that
        // came with the click.
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
        ASSERT_EQ(added.size(), 1u) << "one press, one new file";
        const std::string file = folder.Path() + "/" + added[0];
        EXPECT_TRUE(NamedAfterTitleAndTime(file, "Top-down_car")) << file;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        EXPECT_EQ(std::string(PanelScreenshotMessage()), "Saved " + added[0] + " in " + folder.Path())
            << "working folder " << cwd;

        RgbImage png;
        ASSERT_TRUE(ReadPng(file, &png)) << file;
        EXPECT_EQ(png.width, c.viewWidth);
        EXPECT_EQ(png.height, 480);
        EXPECT_TRUE(png.pixels == ShownPixels(0, 0, c.viewWidth, 480)) << "the file is not the view as shown";
        // This counts colour values above zero, three to a pixel. It is needed because two black
        // pictures would pass the comparison above.
        int lit = 0;
        for (unsigned char v : png.pixels)
            lit += v > 0;
        EXPECT_GT(lit, 1000) << "the screenshot is blank";
    }
}

// ---- Tour -------------------------------------------------------------------

TEST_F(PanelTest, TourRunsEveryRowInOrderAndStopsOnTheLast)
{
    const int framesPerScene = 2;
    // Pause is switched on so that the check after StartTour shows it being switched off.
    shell.settings.pause = 1;
    shell.testSelection = 3;
    Frames(1); // the tour starts away from its first row
    ASSERT_EQ(shell.testIndex, 3);
    StartTour(framesPerScene);
    EXPECT_EQ(shell.settings.pause, 0) << "the tour runs the scenes";
    Frames(1); // the switch to row 0 comes at the end of this frame

    std::vector<int> framesOfRow(shell.testCount, 0);
    std::vector<int> order;
    // The extra 10 frames bound the loop: a tour that never ends fails the check below instead of
    // hanging the test.
    for (int frame = 0; frame < shell.testCount * framesPerScene + 10 && TourRunning(); ++frame) {
        // Frames in a row on the same scene make one entry. A scene visited again later would add
        // another, so the size check below also catches repeats.
        if (order.empty() || order.back() != shell.testIndex)
            order.push_back(shell.testIndex);
        ++framesOfRow[shell.testIndex];
        Frames(1);
    }
    EXPECT_FALSE(TourRunning());
    ASSERT_EQ(int(order.size()), shell.testCount);
    for (int i = 0; i < shell.testCount; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(framesOfRow[i], framesPerScene) << g_testEntries[i].name;
    }
    Frames(10);
    EXPECT_EQ(shell.testIndex, shell.testCount - 1) << "the last scene runs on";
    EXPECT_EQ(shell.testSelection, shell.testCount - 1);
}

TEST_F(PanelTest, AnyKeyOrClickStopsTheTourAndDoesNothingElse)
{
    const struct
    {
        const char* name;
        // A lambda that captures nothing converts to this plain function pointer, so each case can
        // carry its own input.
        void (*send)();
    } cases[] = {
        {"a scene key", [] { KeyboardWithModifiers('w', 0, 0, 0); }},
        {"a shell key", [] { KeyboardWithModifiers(']', 0, 0, 0); }},
        {"Esc", [] { KeyboardWithModifiers(27, 0, 0, 0); }},
        {"an arrow key", [] { KeyboardSpecialWithModifiers(GLUT_KEY_LEFT, 0, 0, 0); }},
        {"a left click on the view", [] { MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100, 0); }},
        {"a right click on the view", [] { MouseWithModifiers(GLUT_RIGHT_BUTTON, GLUT_DOWN, 100, 100, 0); }},
        {"a click on the panel", [] { MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, 538, 364, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pause and the view's centre go back to their defaults, so a change found below was made
        // by this case's input.
        shell.settings = Settings();
        StartTour(5); // starts on row 0, where the spy runs
        Frames(2);
        ASSERT_TRUE(TourRunning());
        c.send();
        EXPECT_FALSE(TourRunning());
        // Both buttons are released whichever one the case pressed, so that no held button carries
        // over into the next case.
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, 100, 100, 0);
        MouseWithModifiers(GLUT_RIGHT_BUTTON, GLUT_UP, 100, 100, 0);
        // Ten frames are more than the 5 a scene gets, so a tour still running would have left row
        // 0 and replaced the spy.
        Frames(10);
        EXPECT_EQ(shell.test, spy) << "the tour went on";
        EXPECT_EQ(shell.testSelection, 0);
        EXPECT_EQ(spy->keys, "");
        EXPECT_EQ(spy->mouseDowns, 0);
        EXPECT_EQ(shell.settings.pause, 0) << "the panel's Pause button was pressed";
        // The left arrow would have moved the view, and below, a right press would have begun a
        // drag of it; the key or click that ends the tour may do neither.
        EXPECT_EQ(shell.settings.viewCenter.x, 0.0f);
        EXPECT_FALSE(shell.rMouseDown);
    }
}

TEST_F(PanelTest, RunAllScenesButtonStartsTheTourFromTheFirstRow)
{
    shell.testSelection = 2;
    // Row 2 has to be running first, or starting on row 0 would not be a switch at all.
    Frames(1);
    shell.settings.pause = 1;
    OpenTools();
    ClickControl("Run all scenes");
    EXPECT_TRUE(TourRunning());
    EXPECT_EQ(shell.testIndex, 0);
    EXPECT_EQ(shell.settings.pause, 0);
    Frames(k_tourFramesPerScene);
    EXPECT_EQ(shell.testSelection, 1) << "the tour did not move on after its frames";
}

TEST_F(PanelTest, TourNoticeShowsOverTheViewWithToolsOpenClosedOrThePanelHidden)
{
    const struct
    {
        const char* name;
        bool toolsOpen;
        bool panelShown;
    } cases[] = {{"Tools closed", false, true}, {"Tools open", true, true}, {"the panel hidden", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing in the loop closes Tools again, which is why the case with Tools closed comes
        // first.
        if (c.toolsOpen)
            OpenTools();
        SetPanelShown(c.panelShown);
        // Showing or hiding the panel changes the view's width, and this call brings the
        // projection into line with it.
        RefreshProjection();
        Frames(2);
        // The bottom left corner of the view; the spy's empty world draws nothing there.
        const int x = 0, y = shell.th - 40, w = 400, h = 40;
        // The later counts mean something only if this corner is black without the notice.
        EXPECT_EQ(LitPixels(x, y, w, h), 0) << "something over the view before the tour";
        // With 1000 frames a scene the tour stays on row 0 and its empty world while the notice is
        // checked.
        StartTour(1000);
        Frames(2);
        EXPECT_GT(LitPixels(x, y, w, h), 2000) << "no notice of the tour";
        StopTour();
        Frames(2);
        EXPECT_EQ(LitPixels(x, y, w, h), 0) << "the notice stays after the tour";
        SetPanelShown(true);
        RefreshProjection();
    }
}

// ---- The tools' messages -------------------------------------------------------

// Where the panel's named controls stand, as last drawn.
std::map<std::string, std::pair<int, int>> ControlPlaces()
{
    std::map<std::string, std::pair<int, int>> places;
    for (const char* name :
         {"Filter", "Tools", "Messages", "Screenshot", "Run all scenes", "UI Scale", "Save world", "Open"}) {
        int x, y;
        // A control that is not drawn gets no entry, so the map's size tells whether all the named
        // ones were found.
        if (PanelControlCenter(name, &x, &y))
            places[name] = std::make_pair(x, y);
    }
    return places;
}

// A screenshot's or a saved world's message, short or longer than its box,
// moves no control: a click where one stood still lands on it.
TEST_F(PanelTest, ToolMessagesLeaveEveryControlWhereItWas)
{
    const struct
    {
        const char* name;
        size_t folderNameLength; // of a folder made for the case; 0: none
    } cases[] = {{"a short working folder", 0}, {"a working folder too long for the box", 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingFolder folder;
        const std::string inner(c.folderNameLength, 'f');
        if (!inner.empty()) {
            ASSERT_TRUE(mkdir(inner.c_str(), 0700) == 0 && chdir(inner.c_str()) == 0);
        }
        Frames(2);
        OpenTools();
        ScrollPanelDown();
        const std::map<std::string, std::pair<int, int>> places = ControlPlaces();
        // A control missing both before and after would go unnoticed when the maps are compared,
        // so all eight must be there first.
        ASSERT_EQ(places.size(), 8u) << "a named control is not drawn";
        int boxX, boxY;
        ASSERT_TRUE(PanelControlCenter("Messages", &boxX, &boxY));
        // The 160 by 30 pixels around the centre of the message box, kept to tell whether a later
        // message changed them.
        const std::vector<unsigned char> emptyBox = ShownPixels(boxX - 80, boxY - 15, 160, 30);

        ClickControl("Screenshot");
        Frames(1); // the message comes with the screenshot, after the frame's panel
        // rfind from position 0 can match only at the start, so this asks whether the message
        // begins with "Saved ".
        ASSERT_EQ(std::string(PanelScreenshotMessage()).rfind("Saved ", 0), 0u) << PanelScreenshotMessage();
        EXPECT_EQ(ControlPlaces(), places) << "a control moved when the screenshot's message came";
        const std::vector<unsigned char> screenshotBox = ShownPixels(boxX - 80, boxY - 15, 160, 30);
        EXPECT_TRUE(screenshotBox != emptyBox) << "the box does not show the message";

        ClickControl("Save world");
        Frames(1);
        ASSERT_EQ(std::string(PanelSaveWorldMessage()).rfind("Saved ", 0), 0u) << PanelSaveWorldMessage();
        EXPECT_EQ(ControlPlaces(), places) << "a control moved when Save world's message came";
        EXPECT_TRUE(ShownPixels(boxX - 80, boxY - 15, 160, 30) != screenshotBox)
            << "the box does not show the newest message";

        if (!inner.empty()) {
            // The current folder is still the inner one here. It has to be emptied before rmdir
            // accepts it and left before the outer folder is cleaned up.
            for (const std::string& file : WorkingFolder::FilesIn("."))
                remove(file.c_str());
            ASSERT_TRUE(chdir(folder.Path().c_str()) == 0 && rmdir(inner.c_str()) == 0);
        }
    }
}

// ---- UI scale -----------------------------------------------------------------

TEST_F(PanelTest, CtrlPlusAndMinusScaleThePanelBetweenOneAndThree)
{
    int x, y1, y2;
    ASSERT_TRUE(PanelControlCenter("Filter", &x, &y1));
    const std::vector<unsigned char> panelAtOne = ShownPixels(440, 0, 200, 480);

    // One step is a quarter: 1 + 0.25 = 1.25, and 200 * 1.25 = 250 pixels. Quarters are exact in a
    // float, so the scales can be compared with EXPECT_EQ.
    Stroke('+', GLUT_ACTIVE_CTRL);
    Frames(1);
    EXPECT_EQ(PanelScale(), 1.25f);
    EXPECT_EQ(PanelWidth(), 250);
    EXPECT_EQ(shell.tw, 640 - 250) << "the view gives the panel room";
    // '=' has to work like '+'. Three steps lead from 1.25 to 2.0.
    for (int i = 0; i < 3; ++i)
        Stroke('=', GLUT_ACTIVE_CTRL);
    Frames(2);
    EXPECT_EQ(PanelScale(), 2.0f);
    ASSERT_TRUE(PanelControlCenter("Filter", &x, &y2));
    EXPECT_NEAR(y2, 2 * y1, 2) << "the controls are twice as tall";
    // Ten more steps would give 4.5, but the scale stops at 3, where the panel takes 3 * 200 = 600
    // of the 640 pixels.
    for (int i = 0; i < 10; ++i)
        Stroke('+', GLUT_ACTIVE_CTRL);
    Frames(1);
    EXPECT_EQ(PanelScale(), 3.0f);
    EXPECT_EQ(PanelWidth(), 600);

    for (int i = 0; i < 4; ++i)
        Stroke('-', GLUT_ACTIVE_CTRL);
    // '_' counts as a minus too, so five steps down from 3 give 3 - 5 * 0.25 = 1.75.
    Stroke('_', GLUT_ACTIVE_CTRL);
    Frames(1);
    EXPECT_EQ(PanelScale(), 1.75f);
    for (int i = 0; i < 10; ++i)
        Stroke('-', GLUT_ACTIVE_CTRL);
    Frames(2);
    EXPECT_EQ(PanelScale(), 1.0f);
    EXPECT_EQ(shell.tw, 440);
    EXPECT_TRUE(ShownPixels(440, 0, 200, 480) == panelAtOne) << "back at 1x the panel looks as before";

    Stroke('+');
    Stroke('-');
    Frames(1);
    EXPECT_EQ(PanelScale(), 1.0f);
    EXPECT_EQ(spy->keys, "+-") << "without Ctrl the keys are the scene's";
}

TEST_F(PanelTest, UiScaleFieldTakesAScaleWithinItsLimits)
{
    const struct
    {
        // Values beyond a limit are pulled to it and not refused: "7" gives 3 and "0.5" gives 1.
        const char* typed;
        float expected;
    } cases[] = {{"2", 2.0f}, {"1.5", 1.5f}, {"7", 3.0f}, {"0.5", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The scale set by the previous case has moved the controls, so each case opens and
        // scrolls the panel anew.
        OpenTools();
        ScrollPanelDown();
        ClickControl("UI Scale");
        ASSERT_TRUE(PanelEditingField());
        Type(c.typed);
        PressEnter();
        EXPECT_EQ(PanelScale(), c.expected);
        // Adding 0.5 before the cut to int rounds to the nearest pixel; for 1.5 that is int(300.5)
        // = 300.
        EXPECT_EQ(PanelWidth(), int(200 * c.expected + 0.5f));
    }
}

} // namespace
