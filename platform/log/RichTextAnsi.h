#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Turns rich-text tags into ANSI terminal escapes: <color=name> and <color=#RRGGBB> (also
/// #RGB and #RRGGBBAA, alpha ignored) as 24-bit foreground colours, </color> back to the
/// enclosing colour, <b></b> bold, <i></i> italic. Tags and colour names are
/// case-insensitive. Unknown tags, unknown colours and unmatched closing tags stay as text;
/// styles still open at the end are reset.
std::string RenderRichTextAnsi(std::string_view text);
/// The same text with the tags RenderRichTextAnsi understands removed, for output that is not
/// a terminal (files, pipes); escape sequences in the text go too.
std::string RenderRichTextPlain(std::string_view text);

}  // namespace platform
