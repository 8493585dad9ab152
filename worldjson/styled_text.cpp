/*
 * Builds a small JSON tree through assignment and indexing, then prints it as indented text.
 * Assigning sets a node's kind and payload, while indexing turns the node into an object or array.
 * A renderer walks the tree recursively and appends to one output string, whose last character
 * decides whether the next bracket or key starts a new line. Arrays are measured first: the texts
 * gathered while measuring sit in a shared vector that the array writer must use before any nested
 * array refills it. A finished subtree can be rendered early and replaced by its text, which the
 * final pass copies verbatim.
 */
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

} // namespace

// Json::StyledWriter's algorithm, step for step, over a TextNode tree: the
// same indentation, the same rule for putting short arrays of plain values
// on one line, the same leaf formatting (JsonCpp's own functions, except for
// text that needs no escaping, which is quoted as JsonCpp quotes it).
class StyledRenderer
{
public:
    // The text of a node written as an element of a multi-line array whose
    // elements are indented by `indent` spaces, without that indentation.
    std::string renderElement(const TextNode& node, size_t indent)
    {
        // The leading space makes writeIndent treat the line as already indented, so the opening
        // bracket gets no line break; substr then removes it.
        m_document = " ";
        m_addChildValues = false;
        m_indent.assign(indent, ' ');
        writeValue(node);
        return m_document.substr(1);
    }

    std::string render(const TextNode& root)
    {
        m_document.clear();
        m_document.reserve(renderedSize(root) + 4096);
        m_addChildValues = false;
        m_indent.clear();
        writeValue(root);
        writeCommentAfterValueOnSameLine(root);
        m_document += '\n';
        return std::move(m_document);
    }

private:
    using Kind = TextNode::Kind;
    static const unsigned kRightMargin = 74;
    static const unsigned kIndentSize = 3;  // renderAsElement assumes it too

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

    // Plain values and empty containers make exactly one pushValue call, which isMultilineArray
    // relies on when it collects texts. Non-empty containers and rendered text go straight to the
    // document.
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
        case Kind::Rendered: m_document += node.m_text; break;
        }
    }

    void writeObjectValue(const TextNode& node)
    {
        if (node.m_children.empty()) {
            pushValue("{}");
            return;
        }
        std::vector<const TextNode::Child*> members;
        members.reserve(node.m_children.size());
        for (const TextNode::Child& child : node.m_children)
            members.push_back(&child);
        // Sorts pointers, so the const tree keeps its insertion order. The order is bytewise: "B"
        // comes before "a".
        std::sort(members.begin(), members.end(),
                  [](const TextNode::Child* a, const TextNode::Child* b) { return strcmp(a->key, b->key) < 0; });

        writeWithIndent("{");
        indent();
        for (size_t i = 0;; ++i) {
            const TextNode& child = members[i]->node;
            writeWithIndent(quoted(members[i]->key));
            m_document += " : ";
            writeValue(child);
            if (i + 1 == members.size()) {
                writeCommentAfterValueOnSameLine(child);
                break;
            }
            // The comma goes before the comment, since a comment running to the end of the line
            // would swallow it.
            m_document += ',';
            writeCommentAfterValueOnSameLine(child);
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
            // Must be read before the loop: when it is false, writing a nested array may refill
            // m_childValues, and testing the vector later would pick up that array's texts.
            bool hasChildValue = !m_childValues.empty();
            for (size_t i = 0;; ++i) {
                const TextNode& child = node.m_children[i].node;
                if (hasChildValue) {
                    writeWithIndent(m_childValues[i]);
                } else {
                    // Leaves the document ending in a space, so a nested container's opening
                    // bracket stays on this line.
                    writeIndent();
                    writeValue(child);
                }
                if (i + 1 == size) {
                    writeCommentAfterValueOnSameLine(child);
                    break;
                }
                m_document += ',';
                writeCommentAfterValueOnSameLine(child);
            }
            unindent();
            writeWithIndent("]");
        } else {
            // m_childValues holds every element here, and none has a comment, because a comment
            // forces the multi-line form.
            m_document += "[ ";
            for (size_t i = 0; i < size; ++i) {
                if (i > 0)
                    m_document += ", ";
                m_document += m_childValues[i];
            }
            m_document += " ]";
        }
    }

    // The text already rendered in this node and its children, so the
    // document can be sized once instead of growing through copies.
    static size_t renderedSize(const TextNode& node)
    {
        if (node.m_kind == Kind::Rendered)
            return node.m_text.size() + 16;
        size_t size = 0;
        for (const TextNode::Child& child : node.m_children)
            size += renderedSize(child.node);
        return size;
    }

    static bool hasComment(const TextNode& node)
    {
        return node.m_kind != Kind::String && node.m_kind != Kind::Rendered && !node.m_text.empty();
    }

    bool isMultilineArray(const TextNode& node)
    {
        size_t size = node.m_children.size();
        // With 25 elements 75 >= 74 settles it without measuring, and m_childValues stays empty;
        // 24 elements give 72 and go on to be measured.
        bool multiLine = size * 3 >= kRightMargin;
        m_childValues.clear();
        for (size_t i = 0; i < size && !multiLine; ++i) {
            const TextNode& child = node.m_children[i].node;
            multiLine = child.m_kind == Kind::Rendered ||
                        ((child.m_kind == Kind::Array || child.m_kind == Kind::Object) && !child.m_children.empty());
        }
        if (!multiLine) {
            m_childValues.reserve(size);
            m_addChildValues = true;
            // Four characters for the outer brackets with their spaces, two for each separator.
            // Ten five-digit numbers make 4 + 18 + 50 = 72 and fit on one line. The caller has
            // already handled size 0, so size - 1 cannot wrap.
            size_t lineLength = 4 + (size - 1) * 2;
            for (size_t i = 0; i < size; ++i) {
                // The loop carries on after finding a comment, because the multi-line writer then
                // needs the text of every element.
                if (hasComment(node.m_children[i].node))
                    multiLine = true;
                writeValue(node.m_children[i].node);
                lineLength += m_childValues[i].length();
            }
            m_addChildValues = false;
            multiLine = multiLine || lineLength >= kRightMargin;
        }
        return multiLine;
    }

    void pushValue(const std::string& value)
    {
        if (m_addChildValues)
            m_childValues.push_back(value);
        else
            m_document += value;
    }

    void writeIndent()
    {
        if (!m_document.empty()) {
            char last = m_document.back();
            // A trailing space means the line is already indented or a key's " : " was just
            // written, so the value continues there.
            if (last == ' ')
                return;
            if (last != '\n')
                m_document += '\n';
        }
        m_document += m_indent;
    }

    void writeWithIndent(const std::string& value)
    {
        writeIndent();
        m_document += value;
    }

    void indent() { m_indent.append(kIndentSize, ' '); }
    // Each call must match an earlier indent(), or the size would wrap below zero.
    void unindent() { m_indent.resize(m_indent.size() - kIndentSize); }

    void writeCommentAfterValueOnSameLine(const TextNode& node)
    {
        if (hasComment(node)) {
            m_document += ' ';
            m_document += node.m_text;
        }
    }

    std::string m_document;
    std::string m_indent;
    std::vector<std::string> m_childValues;
    bool m_addChildValues = false;
};

std::string TextNode::styledText() const
{
    StyledRenderer renderer;
    return renderer.render(*this);
}

void TextNode::renderAsElement(unsigned depth)
{
    // Only a non-empty object or array is written on lines of its own.
    if ((m_kind != Kind::Object && m_kind != Kind::Array) || m_children.empty())
        return;
    StyledRenderer renderer;
    // At depth 2 the closing bracket gets 6 spaces and the contents 9. Call this only once the
    // element is complete, as its children are discarded next.
    std::string text = renderer.renderElement(*this, depth * 3);
    m_children.clear();
    m_children.shrink_to_fit();
    m_kind = Kind::Rendered;
    m_text = std::move(text);
}

} // namespace worldjson
