/*
 * Turns a recording into JSON text and back, and puts such text into a newly made file. Reading
 * runs from ReadRecording through ParseRecording to Reader, which checks the header before the
 * frames and stops at the first problem. RecordingText writes the layout that Reader accepts, so a
 * change to one needs the same change in the other. For output, Claim makes the file and Fill then
 * writes it once; a write that fails takes the file away again.
 */
#include "session/recording_file.h"

#include "session/body_hash.h"
#include "session/build_identity.h"
#include "worldjson/document_files.h"
#include "worldjson/styled_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>

namespace session {

namespace {

const char* const k_format = "Scenelab session";
const int k_version = 1;

// Event names, in EventKind order (settings are named by their fields).
const char* const k_eventNames[] = {"scene",          "restart", "key",       "keyUp", "mouseDown",
                                    "shiftMouseDown", "mouseUp", "mouseMove", "bomb"};
const int k_namedEvents = int(sizeof k_eventNames / sizeof k_eventNames[0]);
// Setting comes last in the enum, so its value, 9, equals the number of names before it. The check
// covers only the count: names in the wrong order would still compile.
static_assert(k_namedEvents == int(EventKind::Setting), "one name for every event but settings");

// Writer and reader share this test, so each key has one spelling in the file: 'a' is the string
// "a", while code 27 is the number 27.
bool Printable(int32_t key) { return key >= ' ' && key <= '~'; }

// ---------------------------------------------------------------------------
// Writing

void KeyTo(int32_t key, worldjson::TextNode& node)
{
    if (Printable(key))
        node = std::string(1, char(key));
    else
        node = int(key);
}

void EventTo(const Event& event, const SceneRows& rows, worldjson::TextNode& node)
{
    // A setting event holds a table index in its value, and the file gets the field's name
    // instead, as in ["hz", 60].
    if (event.kind == EventKind::Setting) {
        const SettingField& field = k_settingFields[event.value];
        node[0u] = field.name;
        if (field.real)
            node[1u] = double(event.number);
        else
            node[1u] = int(event.number);
        return;
    }
    node[0u] = k_eventNames[int(event.kind)];
    // Restart and Bomb carry nothing beyond their name and stay one-element arrays, the only
    // length EventFrom takes for them.
    switch (event.kind) {
    case EventKind::Scene: node[1u] = rows.Title(event.value); break;
    case EventKind::Key:
    case EventKind::KeyUp: KeyTo(event.value, node[1u]); break;
    case EventKind::MouseDown:
    case EventKind::ShiftMouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
        node[1u] = double(event.point.x);
        node[2u] = double(event.point.y);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Reading

class Reader
{
public:
    // The reader keeps references to all three arguments, so they must outlive it. The recording
    // is filled as reading goes on and is left half filled after a failure.
    Reader(const SceneRows& rows, Recording& recording, std::string& problem)
        : m_rows(rows), m_recording(recording), m_problem(problem)
    {
    }

    bool Root(const Json::Value& root);

private:
    // Returns false so that a check can store its message and leave in one statement.
    bool Fail(const std::string& problem)
    {
        m_problem = problem;
        return false;
    }
    bool FailAt(size_t frame, const std::string& problem)
    {
        return Fail("frame " + std::to_string(frame) + ": " + problem);
    }

    bool Header(const Json::Value& root);
    bool SettingsFrom(const Json::Value& value);
    bool FrameFrom(const Json::Value& value, size_t index);
    bool EventFrom(const Json::Value& value, size_t frame, Event& event);
    bool Point(const Json::Value& value, size_t frame, float& coordinate);
    bool Key(const Json::Value& value, size_t frame, int32_t& key);

    const SceneRows& m_rows;
    Recording& m_recording;
    std::string& m_problem;
};

bool Reader::Root(const Json::Value& root)
{
    if (!Header(root))
        return false;
    const Json::Value& frames = root["frames"];
    const Json::Value& count = root["frameCount"];
    if (!frames.isArray() || !count.isUInt())
        return Fail("not a Scenelab session recording (no frames)");
    // The count is stored apart from the list, which lets a shortened file be told from a whole
    // one: 3 frames with a count of 5 give "3 of its 5".
    if (frames.size() < count.asUInt())
        return Fail("cut short: " + std::to_string(frames.size()) + " of its " + std::to_string(count.asUInt()) +
                    " frames are there");
    // Fewer frames than counted were dealt with above, so this catches surplus frames, and also an
    // empty list whose count is 0.
    if (frames.size() > count.asUInt() || frames.size() == 0)
        return Fail("not a whole recording: it holds " + std::to_string(frames.size()) + " frames and says " +
                    std::to_string(count.asUInt()));
    m_recording.frames.reserve(frames.size());
    for (Json::ArrayIndex i = 0; i < frames.size(); ++i)
        if (!FrameFrom(frames[i], i))
            return false;
    // A Restart cannot come first, since no scene would be running yet. The list can also be empty
    // here, as frames need not hold events.
    if (m_recording.events.empty() || m_recording.events.front().kind != EventKind::Scene)
        return FailAt(0, "the recording does not start with a scene");
    return true;
}

bool Reader::Header(const Json::Value& root)
{
    // The object test has to come first: jsoncpp's lookup by name is an error on an array or a
    // plain value.
    if (!root.isObject() || !root["format"].isString() || root["format"].asString() != k_format)
        return Fail("not a Scenelab session recording");
    if (!root["version"].isInt() || root["version"].asInt() != k_version)
        return Fail("a recording of another format version than this program's (" + std::to_string(k_version) +
                    ")");
    if (!root["build"].isString())
        return Fail("no build is named");
    m_recording.build = root["build"].asString();
    // The whole identity string must match, because another build may step the same scene
    // differently and the stored hashes would then not be comparable.
    if (m_recording.build != BuildIdentity())
        return Fail("recorded by another build (" + m_recording.build + "); this program is " + BuildIdentity());
    // The text is decoded first, then compared with the stream this process has now, so the same
    // state can be refused where the stream uses another table size.
    if (!root["random"].isString() || !RandomStateFromHex(root["random"].asString(), &m_recording.random) ||
        !RandomStateFits(m_recording.random))
        return Fail("its random stream state is not one this program's stream can take");
    return SettingsFrom(root["settings"]);
}

bool Reader::SettingsFrom(const Json::Value& value)
{
    if (!value.isObject())
        return Fail("no settings");
    // Every field is required: a missing member reads as null, which is not numeric and fails the
    // check.
    for (int field = 0; field < k_settingCount; ++field) {
        const char* name = k_settingFields[field].name;
        const Json::Value& setting = value[name];
        if (!setting.isNumeric() || !SettingAccepts(field, setting.asFloat()))
            return Fail(std::string("the setting ") + name + " is missing or out of range");
        SetSetting(&m_recording.settings, field, setting.asFloat());
    }
    return true;
}

// Takes just the form HashText writes: sixteen digits, lower case. On failure the output may
// already hold part of the value.
bool ParseHash(const std::string& text, uint64_t& hash)
{
    if (text.size() != 16)
        return false;
    hash = 0;
    for (char c : text) {
        int nibble = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (nibble < 0)
            return false;
        // Each digit moves the earlier ones up by four bits, so sixteen fill the 64 exactly. A
        // text of fourteen zeros and "1f" gives 1 * 16 + 15 = 31.
        hash = hash << 4 | uint64_t(nibble);
    }
    return true;
}

bool Reader::FrameFrom(const Json::Value& value, size_t index)
{
    if (!value.isObject())
        return FailAt(index, "not a frame");
    Frame frame;
    if (!value["hash"].isString() || !ParseHash(value["hash"].asString(), frame.hash))
        return FailAt(index, "no hash of sixteen hex digits");
    const Json::Value& events = value["events"];
    // A frame without events has no such member. It then reads as null, whose size is 0, and the
    // loop below does nothing.
    if (!events.isNull() && !events.isArray())
        return FailAt(index, "its events are not a list");
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        Event event;
        if (!EventFrom(events[i], index, event))
            return false;
        m_recording.events.push_back(event);
    }
    // All frames share one event list, and each keeps only where its part ends. Frames with 2, 0
    // and 3 events get the ends 2, 2 and 5.
    frame.end = uint32_t(m_recording.events.size());
    m_recording.frames.push_back(frame);
    return true;
}

bool Reader::EventFrom(const Json::Value& value, size_t frame, Event& event)
{
    if (!value.isArray() || value.size() == 0 || !value[0u].isString())
        return FailAt(frame, "an event that is not [ NAME, ... ]");
    const std::string name = value[0u].asString();
    // Gives all the members defined values; the kind is only a placeholder until the name has been
    // looked up.
    event = MakeEvent(EventKind::Bomb);
    // Settings and other events both put their name in the first element. Settings are tried
    // first, so a field sharing its name with an event would hide that event.
    for (int field = 0; field < k_settingCount; ++field) {
        if (name != k_settingFields[field].name)
            continue;
        if (value.size() != 2 || !value[1u].isNumeric() || !SettingAccepts(field, value[1u].asFloat()))
            return FailAt(frame, "the setting " + name + " takes a value out of range");
        event = MakeEvent(EventKind::Setting, field, b2Vec2(0.0f, 0.0f), value[1u].asFloat());
        return true;
    }
    int kind = 0;
    // The index found is the EventKind itself, for instance 4 for "mouseDown". Running off the end
    // leaves 9, which means no name matched.
    while (kind < k_namedEvents && name != k_eventNames[kind])
        ++kind;
    if (kind == k_namedEvents)
        return FailAt(frame, "an event this program does not know: \"" + name + "\"");
    event.kind = EventKind(kind);
    switch (event.kind) {
    case EventKind::Scene: {
        if (value.size() != 2 || !value[1u].isString())
            return FailAt(frame, "a scene event without a title");
        // The file holds the title, so the row is looked up again here; a negative result means
        // there is no such scene.
        event.value = m_rows.Find(value[1u].asCString());
        if (event.value < 0)
            return FailAt(frame, "names a scene this program does not have: \"" + value[1u].asString() + "\"");
        return true;
    }
    case EventKind::Key:
    case EventKind::KeyUp:
        return value.size() == 2 ? Key(value[1u], frame, event.value) : FailAt(frame, "a key event without one key");
    case EventKind::MouseDown:
    case EventKind::ShiftMouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
        if (value.size() != 3)
            return FailAt(frame, "a mouse event without a point");
        return Point(value[1u], frame, event.point.x) && Point(value[2u], frame, event.point.y);
    default:
        return value.size() == 1 ? true : FailAt(frame, "a " + name + " event with values");
    }
}

// The value is tested both as a double and after narrowing: 1e300 is a finite double but becomes
// infinite as a float.
bool Reader::Point(const Json::Value& value, size_t frame, float& coordinate)
{
    // Mouse points are finite world points: Box2D aborts on a mouse joint
    // aimed at infinity or NaN.
    if (!value.isNumeric() || !std::isfinite(value.asDouble()) || !std::isfinite(float(value.asDouble())))
        return FailAt(frame, "a mouse point that is not a finite number");
    coordinate = float(value.asDouble());
    return true;
}

bool Reader::Key(const Json::Value& value, size_t frame, int32_t& key)
{
    // A byte above 127 is refused whether char is signed or not, being either negative or greater
    // than '~'.
    if (value.isString() && value.asString().size() == 1 && Printable(value.asString()[0])) {
        key = value.asString()[0];
        return true;
    }
    // Printable codes are refused as numbers: 97 has to be written as "a".
    if (value.isInt() && value.asInt() >= 0 && value.asInt() <= 255 && !Printable(value.asInt())) {
        key = value.asInt();
        return true;
    }
    return FailAt(frame, "a key that is neither a printable character nor a code from 0 to 255");
}

// Nothing after the offset but blanks.
bool AtEnd(const std::string& text, ptrdiff_t offset)
{
    // A negative offset counts as the start. One at or past the end leaves nothing to look at and
    // gives true.
    for (size_t i = size_t(offset < 0 ? 0 : offset); i < text.size(); ++i)
        if (!isspace(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

std::string LineAndColumn(const std::string& text, ptrdiff_t offset)
{
    size_t line = 1, column = 1;
    for (size_t i = 0; i < size_t(offset) && i < text.size(); ++i, ++column)
        if (text[i] == '\n') {
            ++line;
            column = 0;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

namespace {

// Gathers the rendered pieces in memory. Running out of memory shows as an exception, not as a
// false result.
struct TextCollector : worldjson::TextSink
{
    bool write(const std::string& piece) override
    {
        text += piece;
        return true;
    }
    std::string text;
};

} // namespace

// The header's members first, then the frames one by one, each rendered as
// soon as it is built.
std::string RecordingText(const Recording& recording, const SceneRows& rows)
{
    worldjson::TextNode head;
    head["build"] = recording.build;
    head["format"] = k_format;
    head["version"] = k_version;
    head["random"] = RandomStateHex(recording.random);
    worldjson::TextNode& settings = head["settings"];
    for (int field = 0; field < k_settingCount; ++field) {
        const SettingField& f = k_settingFields[field];
        if (f.real)
            settings[f.name] = double(SettingValue(recording.settings, field));
        else
            settings[f.name] = int(SettingValue(recording.settings, field));
    }
    head["frameCount"] = int(recording.frames.size());

    TextCollector collector;
    // The head is moved away here, so all its members must be set before this line, and the
    // settings reference must not be used after it.
    worldjson::StyledDocument document(worldjson::TextStyle::Styled, collector, std::move(head));
    // Runs on through all frames and is not reset. With the ends 2, 2 and 5, the first frame takes
    // events 0 and 1, the second none and the third 2 to 4.
    uint32_t event = 0;
    for (size_t i = 0; i < recording.frames.size(); ++i) {
        // The array is begun only once there is a frame to put in it. A recording with no frames
        // can be rendered, but Root refuses to read it back.
        if (i == 0)
            document.beginArray("frames");
        worldjson::TextNode frame;
        if (event < recording.frames[i].end) {
            worldjson::TextNode& events = frame["events"];
            for (Json::ArrayIndex n = 0; event < recording.frames[i].end; ++event, ++n)
                EventTo(recording.events[event], rows, events[n]);
        }
        frame["hash"] = HashText(recording.frames[i].hash);
        document.element(frame);
    }
    document.finish();
    return collector.text;
}

bool ParseRecording(const std::string& text, const SceneRows& rows, Recording* recording, std::string* problem)
{
    // Blank text is caught before parsing; otherwise it would be reported as cut short.
    if (AtEnd(text, 0)) {
        *problem = "empty";
        return false;
    }
    Json::Value root;
    // jsoncpp reports some failures, such as nesting that is too deep, by throwing; the handler
    // turns them into an ordinary false with a message.
    try {
        Json::Reader parser;
        if (!parser.parse(text.data(), text.data() + text.size(), root, false)) {
            std::vector<Json::Reader::StructuredError> errors = parser.getStructuredErrors();
            ptrdiff_t offset = errors.empty() ? 0 : errors.front().offset_start;
            // The token in error runs to the end: a string, number or name
            // the text stops in, or the end itself.
            if (errors.empty() || AtEnd(text, errors.front().offset_limit))
                *problem = "cut short: the text ends before the recording does";
            else
                *problem = "not a recording: JSON error at " + LineAndColumn(text, offset) +
                           (errors.empty() ? std::string() : ": " + errors.front().message);
            return false;
        }
        // Reading fills this local object, which is moved to the caller only after Root has
        // accepted everything, so a failure leaves the caller's recording as it was.
        Recording read;
        Reader reader(rows, read, *problem);
        if (!reader.Root(root))
            return false;
        *recording = std::move(read);
        return true;
    } catch (const std::exception& error) {
        *problem = std::string("not a recording: ") + error.what();
        return false;
    }
}

bool ReadRecording(const char* path, const SceneRows& rows, Recording* recording, std::string* problem)
{
    // The reason serves both steps in turn, so that the path can be put in front of either
    // message.
    std::string text, why;
    bool opened;
    if (!worldjson::ReadRegularFile(path, text, why, opened)) {
        *problem = std::string(path) + ": cannot be read: " + why;
        return false;
    }
    if (!ParseRecording(text, rows, recording, &why)) {
        *problem = std::string(path) + ": " + why;
        return false;
    }
    return true;
}

// Closes without removing: a claimed file that was neither filled nor abandoned stays on disk,
// empty.
RecordingFile::~RecordingFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

// Gives up any earlier claim that was not filled, then makes the new file. If that fails, the
// object holds no file.
bool RecordingFile::Claim(const std::string& path, std::string* problem, bool* exists)
{
    Abandon();
    // O_EXCL makes the test for an existing name and the creation a single step, so two programs
    // cannot both claim the same path.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // The pointer may be null. It separates a name already taken from every other failure.
    if (exists)
        *exists = fd < 0 && errno == EEXIST;
    if (fd < 0) {
        *problem = path + (errno == EEXIST ? ": exists; a recording never replaces a file"
                                           : ": cannot be made: " + std::string(strerror(errno)));
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

// Works once for each claim. Success closes the file and drops the descriptor, after which Abandon
// and the destructor leave the finished recording alone.
bool RecordingFile::Fill(const std::string& text, std::string* problem)
{
    if (m_fd < 0) {
        *problem = "no file was made for the recording";
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        // One call may take only part of the data: if 4096 of 10000 bytes are written, the next
        // turn continues with the other 5904.
        ssize_t written = write(m_fd, data, left);
        // A signal arrived before anything was written, so the same piece is tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *problem = m_path + ": not written: " + strerror(errno);
            // The message is built before this call, since the system calls in Abandon can change
            // errno.
            Abandon();
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    // Syncing brings out disk errors that the writes did not report. EINVAL means that this file
    // does not support syncing, which does not count as a failure.
    if (fsync(m_fd) != 0 && errno != EINVAL) {
        *problem = m_path + ": not written: " + strerror(errno);
        Abandon();
        return false;
    }
    close(m_fd);
    m_fd = -1;
    return true;
}

// Removes the file only while the name still stands for the file made.
void RecordingFile::Abandon()
{
    if (m_fd < 0)
        return;
    // Device and inode number together identify a file. If the path was renamed or now names
    // another file, they differ or the lookup fails, and nothing is unlinked.
    struct stat made, named;
    if (fstat(m_fd, &made) == 0 && stat(m_path.c_str(), &named) == 0 && made.st_dev == named.st_dev &&
        made.st_ino == named.st_ino)
        unlink(m_path.c_str());
    close(m_fd);
    m_fd = -1;
}

} // namespace session
