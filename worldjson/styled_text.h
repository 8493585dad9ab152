// A light document tree, and a renderer that writes a document made of such
// trees exactly as JsonCpp's styled writers print the equivalent Json::Value,
// passing the text on as it goes.
//
// Building a Json::Value costs about as much as JsonCpp's styled write of it
// (a map node and a copied key per member), and the whole tree of a large
// world takes several times the size of its text. The writer fills a
// TextNode per body and per joint instead, renders it at once and keeps
// nothing of it: writing needs the memory of one element, plus whatever the
// sink keeps. Keys are the writer's string literals; members are kept in a
// vector and sorted when rendered. The subset of Json::Value's interface
// offered is what the writer uses, so the same writing code fills either tree.
#pragma once

#include <json/json.h>

#include <memory>
#include <string>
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

private:
    friend class StyledRenderer;
    friend class StyledDocument;
    enum class Kind : unsigned char { Null, Int, Real, String, Bool, Object, Array };
    struct Child;

    Kind m_kind = Kind::Null;
    bool m_bool = false;
    union {
        int m_int = 0;
        double m_real;
    };
    // A string's text, or the comment of a number or boolean.
    std::string m_text;
    // Members of an object (with their keys) or elements of an array.
    std::vector<Child> m_children;
};

struct TextNode::Child
{
    const char* key = nullptr;
    TextNode node;
};

// The two layouts of JsonCpp's styled writers.
enum class TextStyle {
    Styled,        // Json::StyledWriter (writeToString)
    StyledStream,  // Json::StyledStreamWriter with an indentation of three spaces (files)
};

// Where a document's text goes, a piece at a time, in order.
class TextSink
{
public:
    virtual ~TextSink() = default;
    // False when the text could not be taken; the rest of the document is
    // then not wanted.
    virtual bool write(const std::string& text) = 0;
};

class StyledRenderer;

// A document whose root object is too large to hold: its small members
// come first, as one TextNode object (the head), and its large arrays
// follow element by element. The text is exactly the styled text of the
// whole root object, and goes to the sink in pieces of bounded size.
//
// Arrays are given in ascending order of their keys, none equal to a key of
// the head; each is begun when its first element is there (a member holding
// an empty array is never written). Their elements are non-empty objects or
// arrays, so each array is written on lines of its own.
class StyledDocument
{
public:
    StyledDocument(TextStyle style, TextSink& sink, TextNode head);
    ~StyledDocument();

    // Writes the head's members that sort before key, then starts the
    // array member key. False once the sink refused text.
    bool beginArray(const char* key);
    // Writes an element of the array begun last. False once the sink
    // refused text.
    bool element(const TextNode& node);
    // Writes the rest of the head, ends the document and passes on what is
    // left of its text. False when the sink refused any of it.
    bool finish();

private:
    void writeHeadMembersBefore(const char* key);
    void endArray();

    std::unique_ptr<StyledRenderer> m_renderer;
    TextNode m_head;
    std::vector<const TextNode::Child*> m_headMembers;  // sorted by key
    size_t m_nextHeadMember = 0;
    size_t m_membersWritten = 0;
    const TextNode* m_previous = nullptr;  // the last member's value, null for an array
    bool m_inArray = false;
    size_t m_elementsWritten = 0;          // in the array begun last
};

} // namespace worldjson
