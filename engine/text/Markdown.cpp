/*
 * Converts Markdown to rich text by letting cmark build a tree and walking it once with Renderer.
 * Enter writes opening tags, markers and text, and Exit writes closing tags and unwinds the list
 * state. Spacing is lazy: the end of a block records in _gap how far the next one must stand off,
 * and BeginBlock writes that gap, so the output has no trailing separator. The stacks _lists and
 * _indents grow on entering a list or item and shrink on leaving it.
 */
#include "engine/text/Markdown.h"

#include <cmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/text/Utf8.h"

namespace Engine {
namespace {

constexpr size_t kMaxIndentLevels = 8;
constexpr std::string_view kBullet = "• ";
constexpr std::string_view kThematicBreak = "———";

// Percent-encodes a space as %20, for instance. An existing '%' is left alone, so a target that is
// already encoded is not encoded twice, and bytes from 0x80 up pass through as UTF-8.
std::string EscapeUrl(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : url) {
        // The unsigned type keeps bytes from 0x80 up positive; as a signed char they would pass
        // the <= 0x20 test.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>') {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

std::string_view Literal(cmark_node* node) {
    const char* s = cmark_node_get_literal(node);
    return s ? std::string_view(s) : std::string_view();
}

// Walks the tree with cmark's iterator rather than by recursion, so deeply nested input
// cannot exhaust the stack.
class Renderer {
public:
    std::string Render(cmark_node* root) {
        std::unique_ptr<cmark_iter, decltype(&cmark_iter_free)> iter(cmark_iter_new(root), cmark_iter_free);
        if (!iter) throw std::runtime_error("Markdown: out of memory");
        cmark_event_type event;
        while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
            cmark_node* node = cmark_iter_get_node(iter.get());
            if (event == CMARK_EVENT_ENTER)
                Enter(node);
            else
                Exit(node);
        }
        return std::move(_out);
    }

private:
    enum class Gap { Line, Blank };

    struct List {
        bool Ordered;
        int64_t Next;
    };

    std::string _out;
    std::vector<List> _lists;
    // The first entry is the base level and is not popped, so back() is valid outside lists too.
    std::vector<size_t> _indents{0};  // continuation indent of each open item, in spaces
    Gap _gap = Gap::Blank;
    bool _itemStart = false;  // an item marker was just written: its first block goes beside it

    // Starts the new line at the indent of the innermost open item, so wrapped content lines up
    // under its text.
    void NewLine() {
        _out.push_back('\n');
        _out.append(_indents.back(), ' ');
    }

    void BeginBlock() {
        // The first block of an item continues on the marker's line; this also puts a list that
        // opens an item beside the marker, as in "• • a".
        if (_itemStart) {
            _itemStart = false;
            return;
        }
        // Nothing precedes the first block, so it gets no gap.
        if (_out.empty()) return;
        if (_gap == Gap::Blank) _out.push_back('\n');
        NewLine();
    }

    // Inside a list blocks are one line break apart, outside a blank line apart.
    void EndBlock() { _gap = _lists.empty() ? Gap::Blank : Gap::Line; }

    // Trailing newlines are dropped first, since each would otherwise leave an empty indented line
    // before the gap.
    void WriteLines(std::string_view text) {
        while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        for (char c : text) {
            if (c == '\n')
                NewLine();
            else
                _out.push_back(c);
        }
    }

    void BeginItem() {
        // Must run before the new indent is pushed, because the marker itself belongs at the
        // parent's indent.
        BeginBlock();
        std::string marker;
        List& list = _lists.back();
        if (list.Ordered)
            marker = std::to_string(list.Next++) + ". ";
        else
            marker = kBullet;
        _out += marker;
        // Measured in code points, as the bullet takes several bytes: "• " adds 2 and "10. " adds
        // 4.
        const size_t indent = _indents.back() + Utf8::Length(marker);
        // Beyond the limit the current indent is pushed again rather than nothing, so that the pop
        // in Exit still matches.
        _indents.push_back(_indents.size() > kMaxIndentLevels ? _indents.back() : indent);
        _itemStart = true;
    }

    void Enter(cmark_node* node) {
        // cmark sends no exit event for leaf nodes, which is why code blocks, HTML blocks and
        // thematic breaks call EndBlock here and not in Exit.
        switch (cmark_node_get_type(node)) {
            case CMARK_NODE_PARAGRAPH:
                BeginBlock();
                break;
            case CMARK_NODE_HEADING:
                BeginBlock();
                _out += "<b>";
                break;
            case CMARK_NODE_CODE_BLOCK:
            case CMARK_NODE_HTML_BLOCK:
                BeginBlock();
                WriteLines(Literal(node));
                EndBlock();
                break;
            case CMARK_NODE_THEMATIC_BREAK:
                BeginBlock();
                _out += kThematicBreak;
                EndBlock();
                break;
            case CMARK_NODE_LIST:
                // The start number matters for ordered lists; BeginItem ignores Next for bullets.
                _lists.push_back({cmark_node_get_list_type(node) == CMARK_ORDERED_LIST,
                                  static_cast<int64_t>(cmark_node_get_list_start(node))});
                break;
            case CMARK_NODE_ITEM:
                BeginItem();
                break;
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE:
            case CMARK_NODE_HTML_INLINE:
                _out += Literal(node);
                break;
            case CMARK_NODE_SOFTBREAK:
                _out.push_back(' ');
                break;
            case CMARK_NODE_LINEBREAK:
                NewLine();
                break;
            case CMARK_NODE_EMPH:
                _out += "<i>";
                break;
            case CMARK_NODE_STRONG:
                _out += "<b>";
                break;
            case CMARK_NODE_LINK: {
                const char* url = cmark_node_get_url(node);
                _out += "<link=\"" + EscapeUrl(url ? url : "") + "\">";
                break;
            }
            default:
                break;  // document, block quote, image: only their children show
        }
    }

    void Exit(cmark_node* node) {
        switch (cmark_node_get_type(node)) {
            case CMARK_NODE_PARAGRAPH:
                EndBlock();
                break;
            case CMARK_NODE_HEADING:
                _out += "</b>";
                EndBlock();
                break;
            case CMARK_NODE_LIST:
                // Popped before EndBlock so that leaving the outermost list asks for a blank line,
                // while leaving a nested one still asks for a line break.
                _lists.pop_back();
                EndBlock();
                break;
            case CMARK_NODE_ITEM:
                _indents.pop_back();
                // An empty item never used up the flag; left set, it would put the next item on
                // the same line.
                _itemStart = false;
                EndBlock();
                break;
            case CMARK_NODE_EMPH:
                _out += "</i>";
                break;
            case CMARK_NODE_STRONG:
                _out += "</b>";
                break;
            case CMARK_NODE_LINK:
                _out += "</link>";
                break;
            default:
                break;
        }
    }
};

}  // namespace

std::string Markdown::ToRichText(std::string_view markdown) {
    std::unique_ptr<cmark_node, decltype(&cmark_node_free)> root(
        cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_VALIDATE_UTF8), cmark_node_free);
    if (!root) throw std::runtime_error("Markdown: cmark could not parse the text");
    return Renderer().Render(root.get());
}

}  // namespace Engine
