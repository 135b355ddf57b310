// Reading the HTML view's mark-up into document items.
#include "ui/html_parser.h"

#include <algorithm>
#include <cmath>

#include "base/hashed_text.h"
#include "base/named_colour.h"
#include "base/text_escape.h"
#include "port/wide_crt.h"
#include "ui/html_view_doc.h"

namespace {

// The values index kTagNames, so both lists must keep the same order: FindTag returns a position
// in the table and ApplyTag switches on it as an HtmlTag.
enum HtmlTag {
    kP,
    kBlockquote,
    kTDiv,
    kHr,
    kB,
    kStrong,
    kI,
    kEm,
    kS,
    kU,
    kBr,
    kA,
    kFont,
    kImg,
    kTBookmark,
    kTRael
};

// One entry per HtmlTag value, in the same order. A new tag needs its name here, its enumerator at
// the same place and a case in ApplyTag.
constexpr HASHED_TEXT kTagNames[] = {
    MakeHashedText(u"p"),      MakeHashedText(u"blockquote"), MakeHashedText(u"t_div"),
    MakeHashedText(u"hr"),     MakeHashedText(u"b"),          MakeHashedText(u"strong"),
    MakeHashedText(u"i"),      MakeHashedText(u"em"),         MakeHashedText(u"s"),
    MakeHashedText(u"u"),      MakeHashedText(u"br"),         MakeHashedText(u"a"),
    MakeHashedText(u"font"),   MakeHashedText(u"img"),        MakeHashedText(u"t_bookmark"),
    MakeHashedText(u"t_rael"),
};

// The position of a name is its palette index: text_normal stands fourth, so "@text_normal" and
// "@3" give the same colour value.
constexpr const WCHAR* kPaletteNames[] = {
    u"back_normal",     u"back_highlight", u"back_lowlight", u"text_normal", u"text_highlight1",
    u"text_highlight2", u"text_lowlight",  u"text_remark",   u"text_warn",   u"text_error",
    u"line_normal",     u"line_highlight", u"line_lowlight",
};

// The position of a name is also the index into the style's sizeFactors, which ApplyFontSize reads
// for "@" sizes.
constexpr const WCHAR* kSizeNames[kHtmlSizeNames] = {u"normal", u"big1",   u"big2",   u"big3",
                                                     u"big4",   u"small1", u"small2", u"small3"};

// The result for an "@" value with a negative number or an unknown palette name; it is a plain
// colour without the palette mark.
constexpr COLORREF kBadPaletteColour = 0xFFFF00;

// The length counts the ampersand and the semicolon, so it is also the number of source units the
// entity uses up.
struct Entity {
    const WCHAR* text;
    std::int64_t length;
    WCHAR value;
};
constexpr Entity kEntities[] = {
    {u"&quot;", 6, u'"'}, {u"&lt;", 4, u'<'}, {u"&gt;", 4, u'>'}, {u"&amp;", 5, u'&'}, {u"&nbsp;", 6, u' '},
};

// Hashes the name once, then compares it with each table entry without regard to case. The name is
// a range inside the source and need not be terminated, hence the explicit length.
int FindTag(const WCHAR* name, std::int64_t length) {
    const std::uint32_t hash = HashWideRangeNoCase(name, length);
    for (int i = 0; i < int(std::size(kTagNames)); ++i)
        if (MatchHashedTextNoCase(kTagNames[i], name, length, hash)) return i;
    return -1;
}

// Every unit up to the space counts, so tabs, line ends and other control units separate
// attributes as well.
bool IsBlank(WCHAR c) { return c <= 32; }

bool Is(const WCHAR* text, const WCHAR* word) { return _wcsicmp(text, word) == 0; }

// Makes every kind of item except text. The attributes are copied, so later tags do not change
// items already made. The returned pointer outlives growth of the list, because the vector moves
// the owning pointers and not the items.
CHTMLViewItem* NewItem(std::int32_t kind, CHTMLParseState& state, CHTMLItemList& items) {
    auto item = std::make_unique<CHTMLViewItem>();
    item->text.AssignChar(u' ');
    item->attrs = state.attrs;
    item->kind = kind;
    item->sequence = state.nextSequence++;
    items.push_back(std::move(item));
    return items.back().get();
}

// Bookmarks, block marks and rewinds are passed over, so one of them standing after a line feed
// does not hide that line feed from the two break functions.
const CHTMLViewItem* LastPlacedItem(const CHTMLItemList& items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->IsPlaced()) return it->get();
    return nullptr;
}

// Starts a new line only if one is needed: nothing happens before the first placed item or
// straight after a line feed. An image or rule has a single space as its text, so it does get a
// break.
void LineBreak(CHTMLParseState& state, CHTMLItemList& items) {
    const CHTMLViewItem* last = LastPlacedItem(items);
    if (!last || last->text.EndsWithChar(u'\n')) return;
    AddTextItem(items, u"\n", 1, state);
}

// Adds a line feed marked as a paragraph end unless the last placed item already is one. After
// "abc" this adds one line feed; after "abc" and a plain line feed it adds a second, which leaves
// an empty line. Repeated closing tags therefore do not pile up space.
void ParagraphBreak(CHTMLParseState& state, CHTMLItemList& items) {
    const CHTMLViewItem* last = LastPlacedItem(items);
    if (!last || (last->text.EndsWithChar(u'\n') && (last->flags & kHtmlItemParagraphEnd))) return;
    AddTextItem(items, u"\n", 1, state)->flags |= kHtmlItemParagraphEnd;
}

// Stops at 0, so a surplus closing tag cannot push the depth below zero and make the text of the
// next block count as outside.
void LeaveBlock(CHTMLParseState& state) {
    state.blockDepth = std::max<std::int64_t>(0, state.blockDepth - 1);
}

// The current size is already zoomed, so "*" and "/" use it directly, while "+", "-" and plain
// sizes multiply their number by the zoom. With a current size of 20 and zoom 2, "+2" gives 24,
// "*1.5" gives 30 and "12" gives 24, each before the final clamp.
void ApplyFontSize(CHTMLParseState& state, const WCHAR* value) {
    const double s = state.attrs.font.size;
    const double z = state.style.zoom;
    double size = s;
    switch (value[0]) {
        case u'*':
            size = s * _wtof(value + 1);
            break;
        case u'+':
            size = s + _wtof(value + 1) * z;
            break;
        case u'-':
            size = s - _wtof(value + 1) * z;
            break;
        case u'/': {
            const double x = _wtof(value + 1);
            // A divisor that is zero, negative, tiny or unreadable leaves the size as it was.
            if (x > 0.001) size = s / x;
            break;
        }
        case u'@':
            // Named sizes are relative to the default size, not the current one, so they do not
            // build up when font tags are nested. The default was zoomed by the constructor, so no
            // zoom is applied here. An unknown name keeps the current size.
            for (int i = 0; i < kHtmlSizeNames; ++i)
                if (Is(value + 1, kSizeNames[i]))
                    size = state.style.sizeFactors[i] * state.style.defaultAttrs.font.size;
            break;
        default:
            size = _wtof(value) * z;
    }
    // A result at or below the minimum is ignored rather than raised to it, so the current size
    // stays in force.
    if (size > kHtmlMinFontPoints) state.attrs.font.size = ClampHtmlFontPoints(size);
}

// Gives -1 for any other word, which keeps an unreadable value apart from a plain on or off.
std::int64_t ParseUnderlineWord(const WCHAR* value) {
    if (Is(value, u"true") || Is(value, u"1")) return 1;
    if (Is(value, u"false") || Is(value, u"0")) return 0;
    return -1;
}

// The indent was zoomed by the constructor, so lengths in "i" units follow the zoom; pixels and
// points do not.
CHTMLLength Length(CHTMLParseState& state, const WCHAR* value) {
    return ParseHtmlLength(value, state.style.indent, state.logPixelsY);
}

// One side of an image: a per-mille of the natural size, pixels, or none.
std::int64_t ImageSide(const CHTMLLength& length, std::int64_t natural) {
    // With a natural side of 200, "50%" arrives as 500 per mille and gives 1 + 100 = 101.
    if (length.kind == CHTMLLength::kPerMille) return 1 + length.amount * natural / 1000;
    if (length.kind == CHTMLLength::kPixels) return length.amount;
    return natural;
}

// Gathers the attributes first and makes the item only once the image is in hand, so a missing
// source, a pass without a document or a failed load leaves no item behind. If an attribute is
// repeated, the last one counts.
void AddImage(CHTMLParseState& state, CHTMLItemList& items, const CMTextArray& names,
              const CMTextArray& values, std::int64_t count) {
    const WCHAR *src = kEmptyText, *alt = kEmptyText;
    CHTMLLength width, height;
    COLORREF colour = kNoColour;
    for (std::int64_t i = 0; i < count; ++i) {
        const WCHAR* name = names.GetAt(i);
        const WCHAR* value = values.GetAt(i);
        if (Is(name, u"src"))
            src = value;
        else if (Is(name, u"width"))
            width = Length(state, value);
        else if (Is(name, u"height"))
            height = Length(state, value);
        else if (Is(name, u"alt") || Is(name, u"title"))
            alt = value;
        else if (Is(name, u"color"))
            colour = ParseHtmlColour(value);
    }
    if (!*src || !state.doc) return;
    CHTMLImageObject* image = state.doc->GetImage(state.style.baseFolder.GetText(), src);
    if (!image) return;
    const std::int64_t w = image->GetWidth(), h = image->GetHeight();
    std::int64_t itemWidth = ImageSide(width, w), itemHeight = ImageSide(height, h);
    // A side that was not given follows the other one in proportion. An image of 100 by 50 with
    // only a width of 200 becomes 50 * 200 / 100 + 1 = 101 high. With neither side given the first
    // branch runs, and the item is 101 by 50.
    if (width.kind == CHTMLLength::kNone)
        itemWidth = itemHeight * w / h + 1;
    else if (height.kind == CHTMLLength::kNone)
        itemHeight = h * itemWidth / w + 1;
    CHTMLViewItem* item = NewItem(kHtmlImage, state, items);
    // SetImage takes over a reference, while GetImage hands out the pointer that the document's
    // cache keeps, so the item needs a reference of its own.
    image->AddRef();
    item->SetImage(image);
    item->imageWidth = std::int32_t(itemWidth);
    item->imageHeight = std::int32_t(itemHeight);
    item->imageColour = colour;
    // Inside a link the alternative text replaces the link's title, but only in this item's copy
    // of the attributes; the text around it keeps the title of the link.
    if (*alt && item->IsLink()) item->attrs.title.Assign(alt);
}

// Puts a start mark into the list and opens a block. The attributes go to the mark alone, so the
// text state is unchanged; the closing tag adds the matching kHtmlBlockEnd.
void OpenBlockDiv(CHTMLParseState& state, CHTMLItemList& items, const CMTextArray& names,
                  const CMTextArray& values, std::int64_t count) {
    CHTMLViewItem* block = NewItem(kHtmlBlockStart, state, items);
    block->attrs.alignment = kHtmlAlignLeft;
    for (std::int64_t i = 0; i < count; ++i) {
        const WCHAR* name = names.GetAt(i);
        if (Is(name, u"left")) {
            const CHTMLLength left = Length(state, values.GetAt(i));
            if (left.kind == CHTMLLength::kPerMille)
                block->blockLeft = 1 + std::min<std::int64_t>(left.amount, 999) * state.width / 1000;
            else
                block->blockLeft = left.kind == CHTMLLength::kPixels ? left.amount : 0;
        } else if (Is(name, u"color")) {
            block->blockFill = ParseHtmlColour(values.GetAt(i));
        }
    }
    ++state.blockDepth;
}

// The rule gets a line to itself: a line break before it if one is needed, a paragraph break after
// it. Two rules in a row share the break between them, since LineBreak finds the line feed that
// ended the first.
void AddRule(CHTMLParseState& state, CHTMLItemList& items, const CMTextArray& names,
             const CMTextArray& values, std::int64_t count) {
    LineBreak(state, items);
    CHTMLViewItem* rule = NewItem(kHtmlRule, state, items);
    rule->attrs.alignment = kHtmlAlignLeft;
    // The item copied the attributes in force, so a rule inside a link would otherwise count as a
    // link too.
    rule->attrs.link.Free();
    rule->attrs.title.Free();
    for (std::int64_t i = 0; i < count; ++i) {
        const WCHAR* name = names.GetAt(i);
        if (Is(name, u"type"))
            rule->ruleLong = Is(values.GetAt(i), u"long");
        else if (Is(name, u"color"))
            rule->ruleColour = ParseHtmlColour(values.GetAt(i));
    }
    ParagraphBreak(state, items);
}

// Links do not nest: there is no stack as there is for fonts, and a closing tag ends the link
// whatever was open before it. The values stay in the state and reach each item made until then by
// copy.
void OpenLink(CHTMLParseState& state, const CMTextArray& names, const CMTextArray& values,
              std::int64_t count) {
    CHTMLFontAttrs& attrs = state.attrs;
    attrs.ResetLink();
    for (std::int64_t i = 0; i < count; ++i) {
        const WCHAR* name = names.GetAt(i);
        const WCHAR* value = values.GetAt(i);
        if (Is(name, u"href"))
            attrs.link.Assign(value);
        else if (Is(name, u"color"))
            attrs.linkColour = ParseHtmlColour(value);
        else if (Is(name, u"underline"))
            attrs.linkUnderline = ParseUnderlineWord(value);
        else if (Is(name, u"title"))
            attrs.title.Assign(value);
    }
}

void OpenFont(CHTMLParseState& state, const CMTextArray& names, const CMTextArray& values,
              std::int64_t count) {
    // The whole font record is saved, not just what this tag changes. The closing tag thus also
    // undoes bold, italic, underline and strikeout switched on or off inside the element.
    state.fontStack.push_back(state.attrs.font);
    for (std::int64_t i = 0; i < count; ++i) {
        const WCHAR* name = names.GetAt(i);
        const WCHAR* value = values.GetAt(i);
        if (Is(name, u"face"))
            state.attrs.font.face.Assign(value);
        else if (Is(name, u"size"))
            ApplyFontSize(state, value);
        else if (Is(name, u"color"))
            state.attrs.font.colour = ParseHtmlColour(value);
    }
}

// The id starts at 0, which is out of range, so a tag without a readable value adds no bookmark.
void AddBookmark(CHTMLParseState& state, CHTMLItemList& items, const CMTextArray& names,
                 const CMTextArray& values, std::int64_t count) {
    std::int64_t id = 0;
    for (std::int64_t i = 0; i < count; ++i)
        if (Is(names.GetAt(i), u"value")) id = _wtoi64(values.GetAt(i));
    if (id >= 1 && id <= kHtmlMaxBookmarkId) NewItem(kHtmlBookmark, state, items)->bookmarkId = id;
}

// An unknown word changes nothing, which leaves the default alignment that ApplyTag has just set.
void SetParagraphAlignment(CHTMLParseState& state, const CMTextArray& names, const CMTextArray& values,
                           std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (!Is(names.GetAt(i), u"align")) continue;
        const WCHAR* value = values.GetAt(i);
        if (Is(value, u"left"))
            state.attrs.alignment = kHtmlAlignLeft;
        else if (Is(value, u"center"))
            state.attrs.alignment = kHtmlAlignCentre;
        else if (Is(value, u"right"))
            state.attrs.alignment = kHtmlAlignRight;
    }
}

// A flag of the current font: on when opening, off when closing or self-closing.
void SetFontFlag(std::int64_t CHTMLFontRecord::*flag, CHTMLParseState& state, bool opening) {
    // The flags are switches and not counters: in "<b><b>x</b>y</b>" the y is no longer bold.
    state.attrs.font.*flag = opening ? 1 : 0;
}

enum class TagForm { kOpening, kClosing, kSelfClosing };

// Changes the state, adds items, or both. The text before the tag has already become an item with
// its own copy of the attributes, so changes here reach only what follows. Within a case the order
// matters, because a break item copies the state at the moment it is added.
void ApplyTag(int tag, TagForm form, CHTMLParseState& state, CHTMLItemList& items, const CMTextArray& names,
              const CMTextArray& values, std::int64_t count) {
    const bool opening = form == TagForm::kOpening;
    const bool closing = form == TagForm::kClosing;
    const std::int32_t defaultAlignment = state.style.defaultAttrs.alignment;
    switch (tag) {
        case kP:
            state.attrs.alignment = defaultAlignment;
            if (opening) {
                ++state.blockDepth;
                LineBreak(state, items);
                // Comes after the line break, so the line feed that ends the preceding line has
                // the default alignment and not that of the new paragraph.
                SetParagraphAlignment(state, names, values, count);
            } else if (closing) {
                ParagraphBreak(state, items);
                LeaveBlock(state);
            } else {
                // Both calls are needed for an empty line: after "abc" the first ends the line and
                // the second adds the marked line feed.
                LineBreak(state, items);
                ParagraphBreak(state, items);
            }
            break;
        case kBlockquote:
            if (opening) {
                ++state.blockDepth;
                LineBreak(state, items);
                // The depth grows after the line break here and shrinks before the paragraph break
                // on closing, so both line feeds carry the depth outside this quote.
                ++state.attrs.quoteDepth;
            } else if (closing) {
                state.attrs.quoteDepth = std::max<std::int64_t>(0, state.attrs.quoteDepth - 1);
                ParagraphBreak(state, items);
                LeaveBlock(state);
            }
            break;
        case kTDiv:
            if (opening) {
                OpenBlockDiv(state, items, names, values, count);
            } else if (closing) {
                // The break is added before the end mark, so the last line of the block is
                // finished inside it.
                ParagraphBreak(state, items);
                NewItem(kHtmlBlockEnd, state, items);
                LeaveBlock(state);
            }
            break;
        case kHr:
            if (!closing) AddRule(state, items, names, values, count);
            break;
        case kB:
        case kStrong:
            SetFontFlag(&CHTMLFontRecord::bold, state, opening);
            break;
        case kI:
        case kEm:
            SetFontFlag(&CHTMLFontRecord::italic, state, opening);
            break;
        case kS:
            SetFontFlag(&CHTMLFontRecord::strikeout, state, opening);
            break;
        case kU:
            SetFontFlag(&CHTMLFontRecord::underline, state, opening);
            break;
        case kBr:
            // Added without looking at the last item, unlike LineBreak, so several in a row make
            // empty lines.
            if (!closing) AddTextItem(items, u"\n", 1, state);
            break;
        case kA:
            if (opening)
                OpenLink(state, names, values, count);
            else
                state.attrs.ResetLink();
            break;
        case kFont:
            if (opening) {
                // Only the opening form pushes onto the font stack, and only the closing form
                // pops. A closing tag with nothing saved is ignored.
                OpenFont(state, names, values, count);
            } else if (closing && !state.fontStack.empty()) {
                state.attrs.font = state.fontStack.back();
                state.fontStack.pop_back();
            }
            break;
        case kImg:
            if (!closing && count > 0) AddImage(state, items, names, values, count);
            break;
        case kTBookmark:
            if (!closing) AddBookmark(state, items, names, values, count);
            break;
        case kTRael:
            if (!closing) NewItem(kHtmlRewind, state, items);
            break;
    }
}

}  // namespace

CHTMLParseState::CHTMLParseState(const CHTMLViewStyle& viewStyle, std::int64_t layoutWidth, std::int32_t dpi,
                                 CHTMLViewDoc* imageDoc)
    : style(viewStyle), width(layoutWidth), logPixelsY(dpi), doc(imageDoc) {
    // Must come before the products below, which rely on the bounded zoom: a zoom of 5 counts as 3
    // and turns an indent of 10 into 30.
    style.zoom = std::clamp(style.zoom, 0.3, 3.0);
    style.defaultAttrs.font.size = ClampHtmlFontPoints(style.defaultAttrs.font.size * style.zoom);
    style.indent *= style.zoom;
    style.spacing *= style.zoom;
    // Copied last, so that the pass starts from the zoomed default size.
    attrs = style.defaultAttrs;
}

// Decodes in one sweep and does not look at its own output again, so "&amp;lt;" becomes the text
// "&lt;" and not "<". An ampersand that starts no known entity stays as it is. The attributes are
// copied from the state, so call this while they still apply to the text.
CHTMLViewItem* AddTextItem(CHTMLItemList& items, const WCHAR* text, std::int64_t length,
                           CHTMLParseState& state) {
    auto item = std::make_unique<CHTMLViewItem>();
    CWString& out = item->text;
    out.SetStep(std::max<std::int64_t>(CMMem::kDefaultStep, length * 2 + 2));
    for (std::int64_t i = 0; i < length; ++i) {
        WCHAR c = text[i];
        if (c == u'&') {
            const Entity* entity =
                std::find_if(std::begin(kEntities), std::end(kEntities), [&](const Entity& e) {
                    // The text is a range within the source, so the remaining length is checked
                    // first; an entity cut off by the end of the range is not matched.
                    return length - i >= e.length && _wcsnicmp(text + i, e.text, std::size_t(e.length)) == 0;
                });
            if (entity != std::end(kEntities)) {
                out.AddChar(entity->value);
                // The loop adds the last step itself: for "&lt;" the index moves by 3 here and by
                // 1 there.
                i += entity->length - 1;
                continue;
            }
        }
        // Line feeds and carriage returns are kept; a tab becomes a space.
        if (c < 32 && c != u'\n' && c != u'\r') c = u' ';
        out.AddChar(c);
    }
    item->attrs = state.attrs;
    item->kind = kHtmlText;
    item->sequence = state.nextSequence++;
    items.push_back(std::move(item));
    return items.back().get();
}

// Reads up to the first input it cannot finish and returns the pairs complete by then. A name and
// its value are added together, so equal indexes in the two arrays belong together.
std::int64_t ParseHtmlAttributes(const WCHAR* text, std::int64_t length, CMTextArray& names,
                                 CMTextArray& values) {
    names.RemoveAll();
    values.RemoveAll();
    std::int64_t pos = 0, count = 0;
    CWString value;
    while (pos < length) {
        const WCHAR* eq = std::find(text + pos, text + length, u'=');
        if (eq == text + length) break;
        std::int64_t nameStart = pos, nameEnd = eq - text;
        while (nameStart < nameEnd && IsBlank(text[nameStart])) ++nameStart;
        while (nameEnd > nameStart && IsBlank(text[nameEnd - 1])) --nameEnd;
        std::int64_t p = eq - text + 1;
        while (p < length && IsBlank(text[p])) ++p;
        value.Free();
        if (p < length && text[p] == u'"') {
            std::int64_t q = p + 1;
            for (; q < length && text[q] != u'"'; ++q) {
                // A backslash takes the next unit with it, so an escaped quote does not end the
                // value. This may carry q past the end, which is why the test after the loop is >=
                // and not ==.
                if (text[q] == u'\\') ++q;
                // A line feed inside quotes counts as a missing closing quote; the unfinished pair
                // is dropped.
                if (q < length && text[q] == u'\n') return count;
            }
            if (q >= length) return count;
            // Escapes are resolved only after the closing quote is known. Unquoted values are
            // taken literally, with backslashes kept.
            for (const WCHAR* c = text + p + 1; c < text + q;) {
                WCHAR unit;
                c = ParseEscapedChar(c, text + q, unit);
                value.AddChar(unit);
            }
            pos = q + 1;
        } else {
            std::int64_t q = p;
            while (q < length && !IsBlank(text[q])) ++q;
            value.AssignN(text + p, q - p);
            pos = q;
        }
        names.AddCopy(text + nameStart, nameEnd - nameStart);
        values.Add(value.GetText());
        ++count;
    }
    return count;
}

// Works out the form, looks up the name and passes the rest on as attributes. "br /" becomes a
// self-closing "br", and a tag with a slash at both ends counts as closing. An unknown tag has no
// effect, while the text around it is still read.
void HandleHtmlTag(const WCHAR* tag, std::int64_t length, CHTMLParseState& state, CHTMLItemList& items) {
    TagForm form = TagForm::kOpening;
    if (length > 0 && tag[0] == u'/') {
        form = TagForm::kClosing;
        ++tag;
        --length;
    }
    if (length > 0 && tag[length - 1] == u'/') {
        if (form == TagForm::kOpening) form = TagForm::kSelfClosing;
        --length;
        while (length > 0 && IsBlank(tag[length - 1])) --length;
    }
    std::int64_t nameLength = 0;
    while (nameLength < length && !IsBlank(tag[nameLength])) ++nameLength;
    if (nameLength == 0) return;
    const int id = FindTag(tag, nameLength);
    if (id < 0) return;
    CMTextArray names, values;
    std::int64_t count = 0;
    // A closing tag and a self-closing link use no attributes, so ApplyTag receives empty arrays
    // and a count of 0.
    const bool takesAttributes = form == TagForm::kOpening || (form == TagForm::kSelfClosing && id != kA);
    if (takesAttributes) count = ParseHtmlAttributes(tag + nameLength, length - nameLength, names, values);
    ApplyTag(id, form, state, items, names, values, count);
}

// Alternates between text runs and tags, and adds each run before the tag that ends it is applied.
// In "x<p>y</p>z" only y is kept: x is tested while the depth is still 0, and z after it has
// returned to 0.
void SplitHtmlSource(const WCHAR* source, CHTMLParseState& state, CHTMLItemList& items) {
    if (!source) return;
    WCHAR open = state.style.openChar, close = state.style.closeChar;
    // A source that never uses the style's own opening delimiter is read with angle brackets
    // instead.
    if (state.style.delimiterFallback && open != u'<' && !wcschr(source, open)) {
        open = u'<';
        close = u'>';
    }
    const auto emit = [&](const WCHAR* from, const WCHAR* to) {
        if (state.blockDepth > 0 && to > from) AddTextItem(items, from, to - from, state);
    };
    const WCHAR* pos = source;
    const WCHAR* end = source + wcslen(source);
    while (pos < end) {
        const WCHAR* o = std::find(pos, end, open);
        if (o == end) break;
        // The tests stop at the first mismatch, so near the end they reach the terminator of the
        // source but do not go past it.
        if (o[1] == u'!' && o[2] == u'-' && o[3] == u'-') {
            emit(pos, o);
            // The search starts behind the opening dashes, so these cannot serve as the closing
            // ones too. The comment ends at two dashes followed by the closing delimiter in use.
            const WCHAR* q = o + 4;
            while (q < end && !(q[0] == u'-' && q[1] == u'-' && q[2] == close)) ++q;
            // An unclosed comment swallows the rest of the source; the text before it has already
            // been added.
            if (q >= end) return;
            pos = q + 3;
            continue;
        }
        const WCHAR* c = std::find(o + 1, end, close);
        // An opening delimiter with no closing one is not a tag: it and everything after it go to
        // the last emit as text.
        if (c == end) break;
        emit(pos, o);
        const WCHAR* first = o + 1;
        const WCHAR* last = c;
        while (first < last && IsBlank(*first)) ++first;
        while (last > first && IsBlank(last[-1])) --last;
        HandleHtmlTag(first, last - first, state, items);
        pos = c + 1;
    }
    emit(pos, end);
}

// A palette colour is not resolved here: the result carries the kHtmlPaletteColour mark with the
// index in its low bits. Null or empty text gives 0.
COLORREF ParseHtmlColour(const WCHAR* value) {
    if (IsEmptyText(value)) return 0;
    if (value[0] != u'@') return LookupNamedColour(value, HashWideTextNoCase(value));
    const WCHAR* rest = value + 1;
    // A sign counts as a number only with a digit behind it; anything else is looked up as a
    // palette name.
    const bool number = (rest[0] >= u'0' && rest[0] <= u'9') ||
                        ((rest[0] == u'-' || rest[0] == u'+') && rest[1] >= u'0' && rest[1] <= u'9');
    if (number) {
        const std::int64_t n = _wtoi64(rest);
        return n < 0 ? kBadPaletteColour : kHtmlPaletteColour | COLORREF(n & 0xFFFF);
    }
    for (COLORREF i = 0; i < std::size(kPaletteNames); ++i)
        if (Is(rest, kPaletteNames[i])) return kHtmlPaletteColour | i;
    return kBadPaletteColour;
}

namespace {

// Lengths past this many pixels (or per-mille) count as this many: no page needs more, and products of
// lengths and image sizes stay well inside 64 bits.
constexpr std::int64_t kHtmlMaxLengthAmount = std::int64_t{1} << 20;

// A computed length truncated to an amount within the bound; what is not a positive number gives 0.
std::int64_t ToLengthAmount(double x) {
    // Written as a negated test so that a NaN gives 0 as well.
    if (!(x > 0)) return 0;
    // The bound is tested before the conversion, because converting a double too large for the
    // integer type is undefined.
    return x < double(kHtmlMaxLengthAmount) ? std::int64_t(x) : kHtmlMaxLengthAmount;
}

}  // namespace

// The end of the text picks the unit. At 96 dpi "12pt" gives 16 pixels, "3i" with an indent of 18
// points gives 72, and "12.5%" gives 125 per mille. Any other ending is ignored after the leading
// number, so "40px" is 40 pixels.
CHTMLLength ParseHtmlLength(const WCHAR* value, double indentPoints, std::int32_t logPixelsY) {
    CHTMLLength length;
    if (IsEmptyText(value)) return length;
    const std::size_t n = wcslen(value);
    std::int64_t amount = 0;
    std::int32_t kind = CHTMLLength::kPixels;
    if (value[n - 1] == u'%') {
        amount = ToLengthAmount(_wtof(value) * 10 + 0.5);
        kind = CHTMLLength::kPerMille;
    } else if (value[n - 1] == u'i') {
        const std::int64_t units = _wtoi64(value);
        // The sign is tested before multiplying, so a negative count cannot turn positive through
        // a negative indent.
        amount = units > 0 ? ToLengthAmount(logPixelsY * double(units) * indentPoints / 72 + 0.5) : 0;
    } else if (n >= 2 && value[n - 2] == u'p' && value[n - 1] == u't') {
        amount = ToLengthAmount(logPixelsY * double(_wtoi64(value)) / 72 + 0.5);
    } else {
        amount = std::min(_wtoi64(value), kHtmlMaxLengthAmount);
    }
    // Zero, negative and unreadable lengths keep kNone, so callers treat them like a missing
    // attribute.
    if (amount > 0) length = CHTMLLength{kind, amount};
    return length;
}
