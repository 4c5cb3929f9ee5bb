// The native_browser's questions to its document: scrolling, elements at a point, links, find, copy
// and paste. Each runs a short script in the page and waits (bounded) for its answer; without a page
// or an answer each returns its empty result. Texts handed into the page are quoted as string
// literals, never pasted into the script's code.
#include <algorithm>
#include <cstdio>
#include <string>

#include "objects/browser/native_browser_object.h"
#include "support/core/text_codecs.h"
#include "support/values/string_arrays.h"

namespace {

// Without a page the caller gets an empty WebValue, which it handles like a missing answer, so the
// functions built on this need no page test of their own. The caller is held up until the answer
// comes or the time limit ends.
WebValue ask(native_browser* self, const std::string& script) {
    WebView* view = native_browser_view(self);
    if (!view) return {};
    return view->evaluate(script, kDomAnswerTimeoutMs);
}

// Runs the script without an answer, so the caller cannot learn whether it had any effect.
void tell(native_browser* self, const std::string& script) {
    if (WebView* view = native_browser_view(self)) view->execute(script);
}

int32_t ask_int(native_browser* self, const std::string& script) {
    const WebValue v = ask(self, script);
    // Fractions are cut off, as in 12.7 to 12. A result of 0 can be a real zero or no answer at
    // all.
    return v.ok ? static_cast<int32_t>(v.number) : 0;
}

// A JavaScript string literal holding the UTF-8 text.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A bare quote would end the literal early and a bare backslash would swallow the
        // character after it: the text a"b is written as "a\"b".
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            // E2 80 A8 and E2 80 A9 are the UTF-8 forms of U+2028 and U+2029, line separators that
            // older JavaScript engines do not accept inside a literal. The length test keeps the
            // look ahead inside the text.
            out += escape;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // Skips the two remaining bytes of the character; the loop's own step takes the first.
            i += 2;
        } else {
            // Bytes of other multi-byte characters pass one by one, unchanged, so the UTF-8 text
            // stays whole.
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The arguments are integers, so the text holds only digits, signs and a comma and needs no
// quoting.
std::string point(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

// The element at the point as the script's variable e (null when none).
std::string element_at(int32_t x, int32_t y) { return "var e=document.elementFromPoint(" + point(x, y) + ");"; }

// Focuses link i of the document; the number of links.
int32_t focus_link(native_browser* self, int32_t i) {
    // The index is tested again inside the page, because the document may have changed since
    // link_count asked. An index out of range focuses nothing, and the length is returned all the
    // same.
    return ask_int(self, "(function(){var l=document.links;if(" + std::to_string(i) + ">=0&&" + std::to_string(i) +
                                 "<l.length)l[" + std::to_string(i) + "].focus();return l.length;})()");
}

int32_t link_count(native_browser* self) { return ask_int(self, "document.links.length"); }

// The scroll offsets of body and document element added, or the scrollable extent per the rule of
// get_scroll_width: the document element's value replaces the body's when it has a client size.
const char* kScrollExtent =
        "(function(){var r=0,b=document.body,d=document.documentElement;"
        "if(b&&b.client%1$s>0)r=b.scroll%1$s-b.client%1$s;"
        "if(d&&d.client%1$s>0)r=d.scroll%1$s-d.client%1$s;return r;})()";

std::string scroll_extent(const char* dimension) {
    // "%1$s" names the same argument each time, so one dimension fills all places. It must be
    // "Width" or "Height", spelled as in scrollWidth. A page 1200 wide in a client area of 800
    // gives 1200 - 800 = 400. A literal percent sign in the template would have to be doubled.
    char script[512];
    std::snprintf(script, sizeof script, kScrollExtent, dimension);
    return script;
}

std::string scroll_offset(const char* side) {
    // Which of the two elements scrolls depends on the document's mode, and the other normally
    // reports 0, so the sum is the page's offset: 0 + 120 = 120.
    return std::string("(document.body?document.body.scroll") + side +
           ":0)+(document.documentElement?document.documentElement.scroll" + side + ":0)";
}

}  // namespace

extern "C" {

void zoom__v__PZ14native_browseri(native_browser* self, int32_t percent) {
    if (WebView* view = native_browser_view(self)) view->set_zoom_percent(percent);
}

void pan__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y) {
    // Both elements are set because either may be the one that scrolls; setting the other normally
    // changes nothing.
    tell(self, "(function(){var t=[document.body,document.documentElement];for(var i=0;i<2;i++)if(t[i]){t[i].scrollLeft=" +
                       std::to_string(x) + ";t[i].scrollTop=" + std::to_string(y) + ";}})()");
}
void scroll__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y) {
    tell(self, "window.scroll(" + point(x, y) + ")");
}
void scroll_by__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y) {
    // x and y are added to the present position here, whereas scroll and scroll_to take them as
    // the position itself.
    tell(self, "window.scrollBy(" + point(x, y) + ")");
}
void scroll_to__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y) {
    tell(self, "window.scrollTo(" + point(x, y) + ")");
}

void has_scroll_bars__v__PZ14native_browserb(native_browser* self, bool shown) {
    // Only the host's flag changes here; no script is sent to the page.
    if (auto* host = static_cast<NativeBrowserHost*>(self ? self->TAB : nullptr)) host->has_scroll_bars = shown;
}

// The pan and scroll getters ask the same script, so they give the same values.
int32_t get_pan_x__i__PZ14native_browser(native_browser* self) { return ask_int(self, scroll_offset("Left")); }
int32_t get_pan_y__i__PZ14native_browser(native_browser* self) { return ask_int(self, scroll_offset("Top")); }
int32_t get_scroll_x__i__PZ14native_browser(native_browser* self) { return ask_int(self, scroll_offset("Left")); }
int32_t get_scroll_y__i__PZ14native_browser(native_browser* self) { return ask_int(self, scroll_offset("Top")); }
int32_t get_scroll_width__i__PZ14native_browser(native_browser* self) { return ask_int(self, scroll_extent("Width")); }
int32_t get_scroll_height__i__PZ14native_browser(native_browser* self) {
    return ask_int(self, scroll_extent("Height"));
}

string* active_element_inner_html__PZ6string__PZ14native_browserii(native_browser* self, int32_t x, int32_t y) {
    const WebValue v = ask(self, "(function(){" + element_at(x, y) + "return e?e.innerHTML:null;})()");
    return v.ok ? string_from_std_string(v.text) : nullptr;
}

vec2 active_element_position__Z4vec2__PZ14native_browserii(native_browser* self, int32_t x, int32_t y) {
    // offsetLeft and offsetTop count from the offset parent, so they are added up along the chain:
    // 10 inside a parent at 100 gives 110. The result is a place in the document, not in the
    // visible part of it.
    const WebValue v = ask(self, "(function(){" + element_at(x, y) +
                                         "if(!e)return null;var l=e.offsetLeft,t=e.offsetTop;"
                                         "for(var p=e.offsetParent;p;p=p.offsetParent){l+=p.offsetLeft;t+=p.offsetTop;}"
                                         "return [l,t];})()");
    // The count is tested before the two numbers are read. (0, 0) stands for no element or no
    // answer as well as for a real place at the origin.
    if (!v.ok || v.numbers.size() != 2) return {0, 0};
    return {static_cast<float>(v.numbers[0]), static_cast<float>(v.numbers[1])};
}

vec2 active_element_size__Z4vec2__PZ14native_browserii(native_browser* self, int32_t x, int32_t y) {
    const WebValue v =
            ask(self, "(function(){" + element_at(x, y) + "return e?[e.offsetWidth,e.offsetHeight]:null;})()");
    if (!v.ok || v.numbers.size() != 2) return {0, 0};
    return {static_cast<float>(v.numbers[0]), static_cast<float>(v.numbers[1])};
}

// The element at the point (in the zoomed page), or its nearest TABLE or DIV container, is zoomed to
// fill the window less 50 pixels (never below 100 %) and scrolled to the top. An element without
// width or height is scrolled to without zooming.
void active_element_scroll_into_view__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y) {
    WebView* view = native_browser_view(self);
    if (!view) return;
    // The zoom is a divisor below, so a value of 0 or less is replaced by 100.
    const int32_t zoom = view->zoom_percent() > 0 ? view->zoom_percent() : 100;
    // OLD_W and OLD_H count only when positive; otherwise 800 x 600 is assumed.
    const int32_t width = self->base.OLD_W > 0 ? self->base.OLD_W : 800;
    const int32_t height = self->base.OLD_H > 0 ? self->base.OLD_H : 600;
    // The point is converted to unzoomed page units: at 200 %, x = 300 becomes 150. The climb ends
    // at the first TABLE or DIV, or at an element without an offset parent.
    const std::string find = "var e=document.elementFromPoint(" + point(x * 100 / zoom, y * 100 / zoom) +
                             ");if(!e)return null;"
                             "while(!/^(TABLE|DIV)$/i.test(e.tagName)&&e.offsetParent)e=e.offsetParent;";
    // The element is kept on the window object because the zoom is changed between two scripts,
    // and after it the same point could hit another element.
    const WebValue size = ask(self, "(function(){" + find + "window.__quorelTarget=e;return [e.offsetWidth,e.offsetHeight];})()");
    if (!size.ok || size.numbers.size() != 2) return;
    const int32_t ow = static_cast<int32_t>(size.numbers[0]), oh = static_cast<int32_t>(size.numbers[1]);
    if (ow > 0 && oh > 0) {
        // The smaller ratio is taken so that both sides fit. For a window of 850 x 650 and an
        // element of 400 x 200 the ratios are 800 * 100 / 400 = 200 and 600 * 100 / 200 = 300, so
        // the zoom is 200. An element 1600 wide would give 50, which is raised to 100.
        int32_t z = std::min((width - 50) * 100 / ow, (height - 50) * 100 / oh);
        view->set_zoom_percent(z < 100 ? 100 : z);
    }
    // Scrolling comes after the zoom, which moves the element. The script also removes the helper
    // property from the page.
    tell(self, "(function(){var e=window.__quorelTarget;delete window.__quorelTarget;if(e)e.scrollIntoView(true);})()");
}

void set_active__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y) {
    // preventScroll keeps the page where it is when the element takes the focus. A point with no
    // element takes the focus away from whatever has it.
    tell(self, "(function(){" + element_at(x, y) +
                       "if(e){e.focus({preventScroll:true});}"
                       "else if(document.activeElement)document.activeElement.blur();})()");
}

string* link_at_position__PZ6string__PZ14native_browserii(native_browser* self, int32_t x, int32_t y) {
    // tagName is upper case in HTML documents, and href is the resolved address, not the
    // attribute's text.
    const WebValue v = ask(self, "(function(){" + element_at(x, y) + "return e&&e.tagName=='A'?e.href:null;})()");
    return v.ok ? string_from_std_string(v.text) : nullptr;
}

MAP* links__PA_PZ6string__PZ14native_browser(native_browser* self) {
    // document.links is a live collection of elements; Array.from turns it into a plain array of
    // address strings that can be sent back.
    const WebValue v = ask(self, "Array.from(document.links,function(l){return l.toString();})");
    if (!v.ok || v.list.empty()) return nullptr;
    std::vector<std::u16string> texts;
    texts.reserve(v.list.size());
    for (const std::string& link : v.list) texts.push_back(utf8_string_to_wide(link));
    return string_array_from(texts);
}

void link_first__v__PZ14native_browser(native_browser* self) {
    // With no page or no answer the count is 0, so current_link keeps its value.
    if (!self || link_count(self) <= 0) return;
    self->current_link = 0;
    focus_link(self, self->current_link);
}

void link_last__v__PZ14native_browser(native_browser* self) {
    if (!self) return;
    const int32_t n = link_count(self);
    if (n <= 0) return;
    self->current_link = n - 1;
    focus_link(self, self->current_link);
}

void link_next__v__PZ14native_browser(native_browser* self) {
    if (!self) return;
    const int32_t n = link_count(self);
    if (n <= 0) return;
    // Wraps at the end: with 5 links, 4 is followed by 0. The >= also covers a document that now
    // has fewer links: at 9 with 3 links it starts again at 0.
    self->current_link = self->current_link + 1 >= n ? 0 : self->current_link + 1;
    focus_link(self, self->current_link);
}

void link_previous__v__PZ14native_browser(native_browser* self) {
    if (!self) return;
    const int32_t n = link_count(self);
    if (n <= 0) return;
    // From the first link it wraps to the last: with 5 links, 0 becomes 5 and the step below makes
    // it 4.
    if (self->current_link < 1) self->current_link = n;
    self->current_link -= 1;
    focus_link(self, self->current_link);
}

void find__v__PZ14native_browserPZ6string(native_browser* self, string* text) {
    WebView* view = native_browser_view(self);
    // A null or empty text starts no search.
    if (!view || !text || text->empty()) return;
    view->find(string_to_utf8(text), kDomAnswerTimeoutMs);
}

string* copy__PZ6string__PZ14native_browser(native_browser* self) {
    // The first selected range is cloned, so the page stays unchanged, and put into a div outside
    // the document just to read it as HTML. The result is markup, not plain text.
    const WebValue v = ask(self,
                           "(function(){var s=window.getSelection();if(!s||!s.rangeCount)return null;"
                           "var d=document.createElement('div');d.appendChild(s.getRangeAt(0).cloneContents());"
                           "return d.innerHTML;})()");
    return v.ok ? string_from_std_string(v.text) : nullptr;
}

void paste__v__PZ14native_browserPZ6string(native_browser* self, string* text) {
    // The text is parsed as HTML and takes the place of the selected content; with only a caret
    // nothing is deleted and it goes in there. Without a selection range nothing happens. The text
    // arrives as the argument h, so its quotes and line breaks cannot end the script's own code.
    tell(self, "(function(h){var s=window.getSelection();if(!s||!s.rangeCount)return;var r=s.getRangeAt(0);"
               "r.deleteContents();r.insertNode(r.createContextualFragment(h));})(" +
                       quoted(string_to_utf8(text)) + ")");
}
}
