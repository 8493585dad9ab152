#include "worldjson/styled_text.h"

#include <algorithm>
#include <cstring>

namespace worldjson {

TextNode& TextNode::operator=(int value)
{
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

TextNode& TextNode::operator[](const char* key)
{
    if (m_kind != Kind::Object) {
        m_kind = Kind::Object;
        m_members.reserve(8);
    }
    for (auto& member : m_members)
        if (strcmp(member.first, key) == 0)
            return member.second;
    m_members.emplace_back(key, TextNode());
    return m_members.back().second;
}

TextNode& TextNode::operator[](Json::ArrayIndex index)
{
    m_kind = Kind::Array;
    if (index >= m_elements.size())
        m_elements.resize(size_t(index) + 1);
    return m_elements[index];
}

void TextNode::setComment(std::string comment, Json::CommentPlacement placement)
{
    if (placement != Json::commentAfterOnSameLine)
        return;
    if (!comment.empty() && comment.back() == '\n')
        comment.pop_back();
    m_comment = std::move(comment);
}

// Json::StyledWriter's algorithm, step for step, over a TextNode tree: the
// same indentation, the same rule for putting short arrays of plain values
// on one line, the same leaf formatting (JsonCpp's own functions).
class StyledRenderer
{
public:
    std::string render(const TextNode& root)
    {
        m_document.clear();
        m_addChildValues = false;
        m_indent.clear();
        writeValue(root);
        writeCommentAfterValueOnSameLine(root);
        m_document += '\n';
        return std::move(m_document);
    }

private:
    static const unsigned kRightMargin = 74;
    static const unsigned kIndentSize = 3;

    static bool isEmpty(const TextNode& node)
    {
        return (node.m_kind == TextNode::Kind::Object && node.m_members.empty()) ||
               (node.m_kind == TextNode::Kind::Array && node.m_elements.empty()) ||
               node.m_kind == TextNode::Kind::Null;
    }

    void writeValue(const TextNode& node)
    {
        switch (node.m_kind) {
        case TextNode::Kind::Null: pushValue("null"); break;
        case TextNode::Kind::Int: pushValue(Json::valueToString(Json::LargestInt(node.m_int))); break;
        case TextNode::Kind::Real: pushValue(Json::valueToString(node.m_real)); break;
        case TextNode::Kind::String: pushValue(Json::valueToQuotedString(node.m_text.c_str())); break;
        case TextNode::Kind::Bool: pushValue(node.m_bool ? "true" : "false"); break;
        case TextNode::Kind::Array: writeArrayValue(node); break;
        case TextNode::Kind::Object: writeObjectValue(node); break;
        }
    }

    void writeObjectValue(const TextNode& node)
    {
        if (node.m_members.empty()) {
            pushValue("{}");
            return;
        }
        std::vector<const std::pair<const char*, TextNode>*> members;
        members.reserve(node.m_members.size());
        for (const auto& member : node.m_members)
            members.push_back(&member);
        std::sort(members.begin(), members.end(),
                  [](const auto* a, const auto* b) { return strcmp(a->first, b->first) < 0; });

        writeWithIndent("{");
        indent();
        for (size_t i = 0;; ++i) {
            const TextNode& child = members[i]->second;
            writeWithIndent(Json::valueToQuotedString(members[i]->first));
            m_document += " : ";
            writeValue(child);
            if (i + 1 == members.size()) {
                writeCommentAfterValueOnSameLine(child);
                break;
            }
            m_document += ',';
            writeCommentAfterValueOnSameLine(child);
        }
        unindent();
        writeWithIndent("}");
    }

    void writeArrayValue(const TextNode& node)
    {
        size_t size = node.m_elements.size();
        if (size == 0) {
            pushValue("[]");
            return;
        }
        if (isMultilineArray(node)) {
            writeWithIndent("[");
            indent();
            bool hasChildValue = !m_childValues.empty();
            for (size_t i = 0;; ++i) {
                const TextNode& child = node.m_elements[i];
                if (hasChildValue) {
                    writeWithIndent(m_childValues[i]);
                } else {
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
            m_document += "[ ";
            for (size_t i = 0; i < size; ++i) {
                if (i > 0)
                    m_document += ", ";
                m_document += m_childValues[i];
            }
            m_document += " ]";
        }
    }

    bool isMultilineArray(const TextNode& node)
    {
        size_t size = node.m_elements.size();
        bool multiLine = size * 3 >= kRightMargin;
        m_childValues.clear();
        for (size_t i = 0; i < size && !multiLine; ++i) {
            const TextNode& child = node.m_elements[i];
            multiLine = (child.m_kind == TextNode::Kind::Array || child.m_kind == TextNode::Kind::Object) &&
                        !isEmpty(child);
        }
        if (!multiLine) {
            m_childValues.reserve(size);
            m_addChildValues = true;
            size_t lineLength = 4 + (size - 1) * 2;
            for (size_t i = 0; i < size; ++i) {
                if (!node.m_elements[i].m_comment.empty())
                    multiLine = true;
                writeValue(node.m_elements[i]);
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
    void unindent() { m_indent.resize(m_indent.size() - kIndentSize); }

    void writeCommentAfterValueOnSameLine(const TextNode& node)
    {
        if (!node.m_comment.empty()) {
            m_document += ' ';
            m_document += node.m_comment;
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

} // namespace worldjson
