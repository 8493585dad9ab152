// A light document tree and a renderer that prints it exactly as
// Json::StyledWriter prints the equivalent Json::Value.
//
// Building a Json::Value costs about as much as JsonCpp's styled write of it
// (a map node and a copied key per member). The writer fills this tree
// instead when it only needs the text: keys are the writer's string
// literals, members are kept in a vector and sorted once when rendered.
// The subset of Json::Value's interface offered is what the writer uses, so
// the same writing code fills either tree.
#pragma once

#include <json/json.h>

#include <string>
#include <utility>
#include <vector>

namespace worldjson {

class TextNode
{
public:
    TextNode() = default;
    TextNode(TextNode&&) = default;
    TextNode& operator=(TextNode&&) = default;

    TextNode& operator=(int value);
    TextNode& operator=(bool value);
    TextNode& operator=(double value);
    TextNode& operator=(std::string value);
    TextNode& operator=(const char* value) { return *this = std::string(value); }

    // The member of that key (which must outlive the tree), made null when
    // missing; the node becomes an object.
    TextNode& operator[](const char* key);
    // The element at that index, the array growing with nulls up to it; the
    // node becomes an array.
    TextNode& operator[](Json::ArrayIndex index);

    // Only comments after the value on its line are supported, and only on
    // numbers and booleans.
    void setComment(std::string comment, Json::CommentPlacement placement);

    // Renders the tree as Json::StyledWriter::write renders a Json::Value.
    std::string styledText() const;

    // Renders this object or array now, as an element of a multi-line array
    // nested `depth` levels deep, and keeps only its text; a long document
    // then never holds more than one element's tree.
    void renderAsElement(unsigned depth);

private:
    friend class StyledRenderer;
    enum class Kind : unsigned char { Null, Int, Real, String, Bool, Object, Array, Rendered };
    struct Child;

    Kind m_kind = Kind::Null;
    bool m_bool = false;
    union {
        int m_int = 0;
        double m_real;
    };
    // A string's text, the comment of a number or boolean, or the text of a
    // rendered element.
    std::string m_text;
    // Members of an object (with their keys) or elements of an array.
    std::vector<Child> m_children;
};

struct TextNode::Child
{
    const char* key = nullptr;
    TextNode node;
};

} // namespace worldjson
