#include "worldjson/styled_text.h"

#include <algorithm>
#include <cstring>

namespace worldjson {

TextNode& TextNode::operator=(int value)
{
    // The kind says which union member is valid, so the two are set together; m_int and m_real
    // share storage.
    m_kind = Kind::Int;
    m_int = value;
    return *this;
}

TextNode& TextNode::operator=(bool value)
{
    m_kind = Kind::Bool;
    m_bool = value;
    return *this;
}

TextNode& TextNode::operator=(double value)
{
    m_kind = Kind::Real;
    m_real = value;
    return *this;
}

TextNode& TextNode::operator=(std::string value)
{
    m_kind = Kind::String;
    m_text = std::move(value);
    return *this;
}

// Keys are compared by content in a linear search, so equal literals at different addresses find
// the same member. Adding a member may move the vector's storage, so a reference obtained earlier
// from this node must not be used after a new key is added.
TextNode& TextNode::operator[](const char* key)
{
    // Children left from an array have null keys, which strcmp below could not take, so they are
    // dropped first.
    if (m_kind != Kind::Object) {
        m_kind = Kind::Object;
        m_children.clear();
    }
    for (Child& child : m_children)
        if (strcmp(child.key, key) == 0)
            return child.node;
    m_children.push_back(Child{key, TextNode()});
    return m_children.back().node;
}

TextNode& TextNode::operator[](Json::ArrayIndex index)
{
    if (m_kind != Kind::Array) {
        m_kind = Kind::Array;
        m_children.clear();
    }
    // Index 4 on a two-element array resizes it to 5, leaving elements 2 and 3 null. Growing may
    // move the elements and invalidate references to them.
    if (index >= m_children.size())
        m_children.resize(size_t(index) + 1);
    return m_children[index].node;
}

void TextNode::setComment(std::string comment, Json::CommentPlacement placement)
{
    // A string keeps its value in m_text, which a comment would overwrite.
    if (placement != Json::commentAfterOnSameLine || m_kind == Kind::String)
        return;
    // The renderer adds the line break after a comment itself, so one trailing newline is removed
    // here.
    if (!comment.empty() && comment.back() == '\n')
        comment.pop_back();
    m_text = std::move(comment);
}

namespace {

// Text that JsonCpp quotes as it is: printable ASCII without quote or
// backslash (the writer's keys and hex strings).
bool NeedsNoEscape(const std::string& text)
{
    // Bytes above 127 fail whichever way char is signed: negative ones are below the space,
    // positive ones above the tilde.
    for (char c : text)
        if (c < ' ' || c > '~' || c == '"' || c == '\\')
            return false;
    return true;
}

// Text is passed on in pieces of about this size.
const size_t k_pieceSize = size_t(1) << 16;

} // namespace

// The algorithms of Json::StyledWriter and Json::StyledStreamWriter, step
// for step, over TextNode trees: the same indentation, the same rule for
// putting short arrays of plain values on one line, the same leaf formatting
// (JsonCpp's own functions, except for text that needs no escaping, which is
// quoted as JsonCpp quotes it). The two differ only in where they break
// lines: StyledWriter looks at the last character written, StyledStreamWriter
// keeps a flag (so an object or array that is a member's value starts on a
// line of its own). The text collects in a buffer that goes to the sink a
// piece at a time.
class StyledRenderer
{
public:
    StyledRenderer(TextStyle style, TextSink& sink)
        : m_stream(style == TextStyle::StyledStream),
          m_sink(sink)
    {
        m_buffer.reserve(k_pieceSize + 4096);
    }

    bool failed() const { return m_failed; }

    // An object's members in the order they are written: by key.
    static std::vector<const TextNode::Child*> SortedMembers(const TextNode& node)
    {
        std::vector<const TextNode::Child*> members;
        members.reserve(node.m_children.size());
        for (const TextNode::Child& child : node.m_children)
            members.push_back(&child);
        std::sort(members.begin(), members.end(),
                  [](const TextNode::Child* a, const TextNode::Child* b) { return strcmp(a->key, b->key) < 0; });
        return members;
    }

    // The parts of a root object written member by member.
    void beginObject()
    {
        writeWithIndent("{");
        indent();
    }

    // previous: the value of the member before, or null for the first one
    // (or an array, which carries no comment).
    void beginMember(const char* key, bool first, const TextNode* previous)
    {
        if (!first) {
            put(',');
            writeCommentAfterValueOnSameLine(previous);
        }
        writeWithIndent(quoted(key));
        put(" : ");
    }

    void value(const TextNode& node) { writeValue(node); }

    void beginMultilineArray()
    {
        writeWithIndent("[");
        indent();
    }

    // An element of an array written on lines of its own (no element
    // carries a comment).
    void multilineElement(const TextNode& node, bool first)
    {
        if (!first) {
            put(',');
            writeCommentAfterValueOnSameLine(nullptr);
        }
        writeElement(node);
    }

    void endMultilineArray()
    {
        writeCommentAfterValueOnSameLine(nullptr);
        unindent();
        writeWithIndent("]");
    }

    void endObject(const TextNode* last)
    {
        writeCommentAfterValueOnSameLine(last);
        unindent();
        writeWithIndent("}");
    }

    void emptyObject() { pushValue("{}"); }

    // After the root value: its newline, and everything to the sink.
    void endDocument()
    {
        writeCommentAfterValueOnSameLine(nullptr);
        put('\n');
        flush();
    }

    // Passes the text on once a piece of it is ready.
    void flushIfFull()
    {
        if (m_buffer.size() >= k_pieceSize)
            flush();
    }

private:
    using Kind = TextNode::Kind;
    static const unsigned k_rightMargin = 74;
    static const unsigned k_indentSize = 3;

    void flush()
    {
        if (!m_failed && !m_buffer.empty())
            m_failed = !m_sink.write(m_buffer);
        m_buffer.clear();
    }

    void put(char c)
    {
        m_buffer += c;
        m_last = c;
    }

    void put(const std::string& text)
    {
        if (text.empty())
            return;
        m_buffer += text;
        m_last = text.back();
    }

    void put(const char* text) { put(std::string(text)); }

    static std::string quoted(const char* text)
    {
        std::string plain(text);
        if (!NeedsNoEscape(plain))
            return Json::valueToQuotedString(text);
        return '"' + plain + '"';
    }

    static std::string quoted(const std::string& text)
    {
        if (!NeedsNoEscape(text)) {
            // JsonCpp's own quoting of the whole string (NUL bytes and
            // invalid UTF-8 included), which only its writers expose.
            std::string line = Json::StyledWriter().write(Json::Value(text));
            // The writer ends its document with a newline, which is not part of the quoted text.
            line.pop_back();
            return line;
        }
        std::string result;
        result.reserve(text.size() + 2);
        result += '"';
        result += text;
        result += '"';
        return result;
    }

    void writeValue(const TextNode& node)
    {
        switch (node.m_kind) {
        case Kind::Null: pushValue("null"); break;
        case Kind::Int: pushValue(Json::valueToString(Json::LargestInt(node.m_int))); break;
        case Kind::Real: pushValue(Json::valueToString(node.m_real)); break;
        case Kind::String: pushValue(quoted(node.m_text)); break;
        case Kind::Bool: pushValue(node.m_bool ? "true" : "false"); break;
        case Kind::Array: writeArrayValue(node); break;
        case Kind::Object: writeObjectValue(node); break;
        }
    }

    void writeObjectValue(const TextNode& node)
    {
        if (node.m_children.empty()) {
            pushValue("{}");
            return;
        }
        std::vector<const TextNode::Child*> members = SortedMembers(node);
        writeWithIndent("{");
        indent();
        for (size_t i = 0;; ++i) {
            const TextNode& child = members[i]->node;
            writeWithIndent(quoted(members[i]->key));
            put(" : ");
            writeValue(child);
            if (i + 1 == members.size()) {
                writeCommentAfterValueOnSameLine(&child);
                break;
            }
            put(',');
            writeCommentAfterValueOnSameLine(&child);
        }
        unindent();
        writeWithIndent("}");
    }

    void writeArrayValue(const TextNode& node)
    {
        size_t size = node.m_children.size();
        if (size == 0) {
            pushValue("[]");
            return;
        }
        if (isMultilineArray(node)) {
            writeWithIndent("[");
            indent();
            bool hasChildValue = !m_childValues.empty();
            for (size_t i = 0;; ++i) {
                const TextNode& child = node.m_children[i].node;
                if (hasChildValue)
                    writeWithIndent(m_childValues[i]);
                else
                    writeElement(child);
                if (i + 1 == size) {
                    writeCommentAfterValueOnSameLine(&child);
                    break;
                }
                put(',');
                writeCommentAfterValueOnSameLine(&child);
            }
            unindent();
            writeWithIndent("]");
        } else {
            put("[ ");
            for (size_t i = 0; i < size; ++i) {
                if (i > 0)
                    put(", ");
                put(m_childValues[i]);
            }
            put(" ]");
        }
    }

    // An element of a multi-line array that was not rendered in advance.
    void writeElement(const TextNode& child)
    {
        if (m_stream) {
            if (!m_indented)
                writeIndent();
            m_indented = true;
            writeValue(child);
            m_indented = false;
        } else {
            writeIndent();
            writeValue(child);
        }
    }

    static bool hasComment(const TextNode* node)
    {
        return node != nullptr && node->m_kind != Kind::String && !node->m_text.empty();
    }

    bool isMultilineArray(const TextNode& node)
    {
        size_t size = node.m_children.size();
        bool multiLine = size * 3 >= k_rightMargin;
        m_childValues.clear();
        for (size_t i = 0; i < size && !multiLine; ++i) {
            const TextNode& child = node.m_children[i].node;
            multiLine = (child.m_kind == Kind::Array || child.m_kind == Kind::Object) && !child.m_children.empty();
        }
        if (!multiLine) {
            m_childValues.reserve(size);
            m_addChildValues = true;
            size_t lineLength = 4 + (size - 1) * 2;
            for (size_t i = 0; i < size; ++i) {
                if (hasComment(&node.m_children[i].node))
                    multiLine = true;
                writeValue(node.m_children[i].node);
                lineLength += m_childValues[i].length();
            }
            m_addChildValues = false;
            multiLine = multiLine || lineLength >= k_rightMargin;
        }
        return multiLine;
    }

    void pushValue(const std::string& value)
    {
        if (m_addChildValues)
            m_childValues.push_back(value);
        else
            put(value);
    }

    void writeIndent()
    {
        if (!m_stream && m_last != '\0') {
            if (m_last == ' ')
                return;
            if (m_last != '\n')
                put('\n');
        }
        if (m_stream)
            put('\n');
        put(m_indent);
    }

    void writeWithIndent(const std::string& value)
    {
        if (!m_stream || !m_indented)
            writeIndent();
        put(value);
        m_indented = false;
    }

    void indent() { m_indent.append(k_indentSize, ' '); }
    void unindent() { m_indent.resize(m_indent.size() - k_indentSize); }

    void writeCommentAfterValueOnSameLine(const TextNode* node)
    {
        if (hasComment(node)) {
            put(' ');
            put(node->m_text);
        }
        m_indented = false;
    }

    const bool m_stream;
    TextSink& m_sink;
    std::string m_buffer;
    char m_last = '\0';          // the last character written, '\0' before any
    bool m_indented = true;      // StyledStreamWriter: the line is indented already
    bool m_failed = false;       // the sink refused text
    std::string m_indent;
    std::vector<std::string> m_childValues;
    bool m_addChildValues = false;
};

StyledDocument::StyledDocument(TextStyle style, TextSink& sink, TextNode head)
    : m_renderer(new StyledRenderer(style, sink)),
      m_head(std::move(head))
{
    if (m_head.m_kind == TextNode::Kind::Object)
        m_headMembers = StyledRenderer::SortedMembers(m_head);
}

StyledDocument::~StyledDocument() = default;

void StyledDocument::writeHeadMembersBefore(const char* key)
{
    for (; m_nextHeadMember < m_headMembers.size(); ++m_nextHeadMember) {
        const TextNode::Child* member = m_headMembers[m_nextHeadMember];
        if (key != nullptr && strcmp(member->key, key) >= 0)
            break;
        if (m_membersWritten == 0)
            m_renderer->beginObject();
        m_renderer->beginMember(member->key, m_membersWritten == 0, m_previous);
        m_renderer->value(member->node);
        m_previous = &member->node;
        ++m_membersWritten;
    }
}

void StyledDocument::endArray()
{
    if (m_inArray)
        m_renderer->endMultilineArray();
    m_inArray = false;
}

bool StyledDocument::beginArray(const char* key)
{
    endArray();
    writeHeadMembersBefore(key);
    if (m_membersWritten == 0)
        m_renderer->beginObject();
    m_renderer->beginMember(key, m_membersWritten == 0, m_previous);
    m_renderer->beginMultilineArray();
    m_previous = nullptr;
    ++m_membersWritten;
    m_inArray = true;
    m_elementsWritten = 0;
    return !m_renderer->failed();
}

bool StyledDocument::element(const TextNode& node)
{
    m_renderer->multilineElement(node, m_elementsWritten == 0);
    ++m_elementsWritten;
    m_renderer->flushIfFull();
    return !m_renderer->failed();
}

bool StyledDocument::finish()
{
    endArray();
    writeHeadMembersBefore(nullptr);
    if (m_membersWritten == 0)
        m_renderer->emptyObject();
    else
        m_renderer->endObject(m_previous);
    m_renderer->endDocument();
    return !m_renderer->failed();
}

} // namespace worldjson
