#pragma once
// Markdown (CommonMark, parsed by cmark) to the rich text the UI's Text component draws.
//
//   # Heading (any level)  -> <b>Heading</b>   (bold only: no size change, so a line keeps
//                                               one height in RichTextLayout)
//   *a* or _a_             -> <i>a</i>
//   **a** or __a__         -> <b>a</b>
//   [text](url)            -> <link="url">text</link>   (no colour or underline tags: the Text
//                                                         component styles its links)
//   - item / * item / + item -> "• item" lines
//   3. item                -> "3. item" lines, numbered on from the list's start
//   nested lists           -> indented under their item's text (at most 8 levels deep)
//   paragraphs, headings, lists, code blocks -> one blank line between them; list items
//                             and the blocks inside an item -> one line break
//   soft line break -> a space; hard line break (two trailing spaces or '\') -> '\n'
//   `code` and code blocks -> their text as written
//   ![alt](src)            -> the alt text
//   > quote                -> its contents
//   --- (thematic break)   -> "———"
// Raw HTML and text that reads as a rich-text tag pass through unchanged, so authors may
// write <color=#ff0000> in the markdown. In a link target the characters '"', '<', '>',
// space and controls are percent-encoded so that the tag stays well-formed.
// Invalid UTF-8 in the input becomes U+FFFD.
#include <string>
#include <string_view>

namespace Engine {

class Markdown {
public:
    // Throws std::runtime_error if cmark cannot parse (allocation failure).
    static std::string ToRichText(std::string_view markdown);
};

}  // namespace Engine
