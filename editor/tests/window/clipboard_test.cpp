// The editor's clip: its pinned bytes, hostile clips that insert nothing, copying rows, records and
// pieces of cells, pasting program text, and where pasted elements go.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/editing/ne_clip_data.h"
#include "editor/tests/window/editing_fixture.h"
#include "model/forms/prg_record_codec.h"
#include "model/prg_attribute.h"
#include "model/prg_element_mark.h"
#include "tests/support/fake_plugin_owner.h"

namespace {

using Bytes = std::vector<BYTE>;

// Gives two lowercase digits per byte, zero padded, so offset n in the bytes is offset 2n in the
// string. The buffer's third char holds the terminating zero that snprintf writes.
std::string Hex(const Bytes& bytes) {
    std::string out;
    char digits[3];
    for (BYTE b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

// Overwrites four bytes in place, low byte first: 1033 (0x409) becomes 09 04 00 00. The bytes must
// already exist, since nothing here grows the vector. The cast to unsigned keeps the shifts plain
// for negative values, so -1 becomes ff ff ff ff.
void PutWord(Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + std::size_t(k)] = BYTE(std::uint32_t(value) >> (8 * k));
}
void AppendWord(Bytes& bytes, std::int32_t value) {
    bytes.resize(bytes.size() + 4);
    PutWord(bytes, bytes.size() - 4, value);
}
// Low word first, which together with PutWord makes eight little-endian bytes: 1001 becomes e9 03
// followed by six zero bytes.
void AppendLong(Bytes& bytes, std::int64_t value) {
    AppendWord(bytes, std::int32_t(value));
    AppendWord(bytes, std::int32_t(value >> 32));
}

// Records what the host is asked to put in its output pane and status bar.
class COutputRecordingOwner : public CFakePluginOwner {
public:
    void ActivateOutputTab(int channel, BOOL) override { activated.push_back(channel); }
    // A null text is kept as an empty string, so the size of output still equals the number of
    // calls.
    void AddOutputMessage(CComObject*, const WCHAR*, int, int, const WCHAR* text, std::int64_t, std::int64_t,
                          std::int64_t, const WCHAR*) override {
        output.emplace_back(text ? text : u"");
    }
    std::vector<int> activated;
    std::vector<std::u16string> output;
};

class EditorClipboard : public EditorEditingFixture {
protected:
    void SetUp() override {
        EditorEditingFixture::SetUp();
        // The owner is registered through a global pointer to a member of this fixture, so
        // TearDown has to clear it before the fixture, and plugin with it, is destroyed.
        SetNEPluginOwner(&plugin);
    }
    void TearDown() override {
        SetNEPluginOwner(nullptr);
        EditorEditingFixture::TearDown();
    }
    // Selects whole rows from the first data row of one element to that of the other, both ends
    // included. Passing the same element twice selects its one row.
    static ViewSelection Rows(const CPrgElement& from, const CPrgElement& to) {
        ViewSelection rows;
        rows.anchorRow = GetFirstDataRow(from);
        rows.caretRow = GetFirstDataRow(to);
        rows.rowMode = true;
        return rows;
    }
    // Returns a copy of the clip's bytes and leaves the plain text form in clipText. Each call
    // replaces that text, so a test must check it before building its next clip.
    Bytes ClipOf(const ViewSelection& selection) {
        CMMem bytes;
        EXPECT_TRUE(BuildClipData(*view, selection, bytes, clipText));
        return Bytes(bytes.GetData(), bytes.GetData() + bytes.GetSize());
    }
    // Pastes the bytes at the start of the element's row as one edit.
    void PasteAt(const CPrgElement& e, const Bytes& bytes, std::int64_t cell = 0) {
        PutCaret(e, cell, 0);
        view->RunEditFrame([&] {
            // The last argument tells the two kinds of paste apart: here it is the size of the
            // clip in bytes, not in WCHARs, while PasteTextAt passes a negative mode with
            // zero-terminated text. The cast merely carries the bytes through the text parameter.
            view->InsertTextAt(Caret(), reinterpret_cast<const WCHAR*>(bytes.data()), std::int64_t(bytes.size()));
        });
    }
    // The tests use mode -2 for the plain paste, which falls back to characters, and -3 for the
    // paste that accepts program text alone.
    void PasteTextAt(const CPrgElement& e, const WCHAR* text, std::int64_t mode) {
        PutCaret(e, 0, 0);
        view->RunEditFrame([&] { view->InsertTextAt(Caret(), text, mode); });
    }
    CPrgElement* Klass() { return Find(u"样本", kPrgKindClass); }
    CPrgElement* First() { return Find(u"甲", kPrgKindVariable); }

    COutputRecordingOwner plugin;
    CWString clipText;
};

// The bytes other running editors read: a block statement with its line (a record naming its parent),
// two attribute records, and a piece of one cell.
constexpr const char* kGoldenRows =
    "1a0000000408000000000000020000000100000008000000000000000000000000000000ab122d01ffffffff010000000000"
    "00000000000000000000ffffffff00000000000000002727020000000000000000000000000004000000f6d2b79800000000"
    "0100000001000000010000001000000000000000ab122d01ffffffff01000000000000000000000000000000ffffffff0000"
    "0000000000003f0000000000000000000000000000000200000052ac00000000010000000200000001000000120000000000"
    "0000ab122d01ffffffff010000000000000000000000000000000300000000000000000000006f0000000000000000000000"
    "000000000200000052ac0000000000000000ab122d010100001001000000010000000000000000000000ffffffff01000000"
    "000000000000000000000000010000000000000000000000000000000000000000000000010000001300000000000000ab12"
    "2d01ffffffff0100000000000000000000000000000003000000000000000000000031000000000000000000000000000000"
    "0200000052ac0000000000000000ab122d010100001001000000010000000000000000000000ffffffff0100000000000000"
    "0000000000000000010000000000000000000000000000000000000000000000ab122d010100001001000000010000000000"
    "000000000000ffffffff01000000000000000000000000000000010000000000000000000000000000000000000000000000"
    "ab122d010100001001000000010000000000000000000000ffffffff01000000000000000000000000000000010000000000"
    "0000000000000000000000000000000000000100000009000000000000000800000000000000ab122d01ffffffff01000000"
    "000000000000000000000000ffffffff00000000000000003d0000000000000000000000000000000200000053ac00000000"
    "0100000002000000010000001600000000000000ab122d01ffffffff01000000000000000000000000000000030000000000"
    "0000000000008d5400000000000000000000000000000200000052ac0000000000000000ab122d0101000010010000000100"
    "00000000000000000000ffffffff010000000000000000000000000000000100000000000000000000000000000000000000"
    "00000000010000001700000000000000ab122d01ffffffff01000000000000000000000000000000ffffffff000000000000"
    "00002b0000000000000000000000000000000200000053ac000000000100000002000000010000001800000000000000ab12"
    "2d01ffffffff010000000000000000000000000000000300000000000000000000008d540000000000000000000000000000"
    "0200000052ac0000000000000000ab122d010100001001000000010000000000000000000000ffffffff0100000000000000"
    "0000000000000000010000000000000000000000000000000000000000000000010000001900000000000000ab122d01ffff"
    "ffff010000000000000000000000000000000300000000000000000000006f00000000000000000000000000000002000000"
    "52ac0000000000000000ab122d010100001001000000010000000000000000000000ffffffff010000000000000000000000"
    "00000000010000000000000000000000000000000000000000000000ab122d01010000100100000001000000000000000000"
    "0000ffffffff01000000000000000000000000000000010000000000000000000000000000000000000000000000ab122d01"
    "0100001001000000010000000000000000000000ffffffff0100000000000000000000000000000001000000000000000000"
    "000000000000000000000000000000000000";
constexpr const char* kGoldenAttributes =
    "1a00000004080000000000000000000001000000020000001328030006000000a03fbc17ee59040000004bb37b2625f50100"
    "0600000096e261cedbb604000000f25ca6ff";
// Four header words, then the content kind 2, the length 4 and the text. The length counts bytes
// and includes the terminating zero: one character of two bytes plus two for the zero. With no
// records between, the content starts at byte 16.
constexpr const char* kGoldenPiece =
    "1a00000004080000000000000000000002000000040000008c540000";

}  // namespace

// Compares three clips with pinned bytes, then reads the same bytes back, so a change made to
// writer and reader alike still fails here. The pinned rows contain the ids of the fixture's
// elements, so a change to the fixture's program that shifts those ids changes the strings too.
TEST_F(EditorClipboard, TheClipsBytesStayAsOtherEditorsReadThem) {
    CPrgElement* inner = condition->GetChildGroup(1)->GetAt(0);
    const Bytes rows = ClipOf(Rows(*condition, *inner));
    First()->AddAttribute(u"@说明", u"一");
    First()->AddAttribute(u"@别名", u"二");
    // The attributes were added straight to the model, not through an editing command, so the rows
    // are renumbered and the view refreshed before the selection below takes row numbers.
    data.RenumberLines();
    view->RefreshView(0, false);
    // Two neighbouring rows with both ends in the attribute name column. Such a selection copies
    // as attribute records, not as text or elements, although rowMode is not set.
    ViewSelection records;
    records.anchorRow = GetFirstDataRow(*First());
    records.caretRow = records.anchorRow + 1;
    records.anchorCell = records.caretCell = CellOf(*First(), kColumnAttributeName);
    records.caretChar = 1;
    const Bytes attributes = ClipOf(records);
    const Bytes piece = ClipOf([&] {
        ViewSelection s;
        s.anchorRow = s.caretRow = GetFirstDataRow(*assignment);
        s.caretChar = 1;
        return s;
    }());
    EXPECT_EQ(Hex(rows), kGoldenRows);
    EXPECT_EQ(Hex(attributes), kGoldenAttributes);
    EXPECT_EQ(Hex(piece), kGoldenPiece);
    // Version 26, language 2052, partial-first 0, two records: the statement (kind 1, id 8, no parent),
    // and its block's line (kind 1, id 9, parent 8).
    EXPECT_EQ(Hex(Bytes(rows.begin(), rows.begin() + 36)), "1a000000040800000000000002000000010000000800000000000000"
                                                           "0000000000000000");
    // Searched for rather than compared at a fixed offset, because the second record starts
    // wherever the first statement's saved data ends.
    EXPECT_NE(Hex(rows).find("0100000009000000000000000800000000000000"), std::string::npos);
    NEClipContent content;
    ASSERT_TRUE(ReadClipData(rows.data(), std::int64_t(rows.size()), content));
    // Two records give one top element: the second names the first as its parent and is hung into
    // that element's block.
    ASSERT_EQ(content.Elements().GetCount(), 1);
    CPrgElement* read = content.Elements().GetAt(0);
    EXPECT_EQ(read->GetId(), condition->GetId());
    ASSERT_NE(read->GetChildGroupIfAny(1), nullptr);
    EXPECT_EQ(read->GetChildGroup(1)->GetAt(0)->GetId(), inner->GetId());
    EXPECT_EQ(content.contentKind, kClipContentNone);
    NEClipContent records2;
    ASSERT_TRUE(ReadClipData(attributes.data(), std::int64_t(attributes.size()), records2));
    EXPECT_EQ(records2.contentKind, kClipContentAttributes);
    ASSERT_EQ(records2.AttributeHolder().GetAttributeCount(), 2);
    EXPECT_EQ(std::u16string(records2.AttributeHolder().GetAttributeAt(1)->GetValue()), u"二");
    NEClipContent text;
    ASSERT_TRUE(ReadClipData(piece.data(), std::int64_t(piece.size()), text));
    EXPECT_EQ(text.contentKind, kClipContentText);
    EXPECT_EQ(std::u16string(text.text.GetText()), u"和");
    // clipText belongs to the piece, the last clip built above.
    EXPECT_EQ(std::u16string(clipText.GetText()), u"和");
}

// Clips from other processes are outside input: each of these inserts nothing.
TEST_F(EditorClipboard, HostileClipsInsertNothing) {
    // The well-formed base for the damaged clips: one statement, so its count word is at byte 12
    // and its record's kind at byte 16.
    const Bytes rows = ClipOf(Rows(*assignment, *assignment));
    const Bytes piece = ClipOf([&] {
        ViewSelection s;
        s.anchorRow = s.caretRow = GetFirstDataRow(*assignment);
        s.caretChar = 1;
        return s;
    }());
    // A statement's record alone, for chains of records.
    CMMem record;
    {
        CMemoryOutputStream stream(record);
        ASSERT_TRUE(PrgRecordCodec::SaveRecord(*assignment, stream, 0, false));
    }
    // Builds a clip by hand in which each record is the child of the one before. The ids run from
    // 1001, and the first record has parent 0, meaning none: chain(2) holds 1001 under 0 and 1002
    // under 1001. Ahead of the shared record bytes stand the kind, the id and the parent, 4 + 8 +
    // 8 = 20 bytes.
    const auto chain = [&](int depth) {
        Bytes clip;
        for (std::int32_t word : {kClipVersion, kClipLanguage, 0, depth}) AppendWord(clip, word);
        for (int i = 1; i <= depth; ++i) {
            AppendWord(clip, kPrgKindStatement);
            AppendLong(clip, 1000 + i);
            AppendLong(clip, i == 1 ? 0 : 1000 + i - 1);
            clip.insert(clip.end(), record.GetData(), record.GetData() + record.GetSize());
        }
        AppendWord(clip, kClipContentNone);
        return clip;
    };
    // Takes the clip by value, so the base clips stay intact and calls can be nested to change two
    // words.
    const auto changed = [](Bytes clip, std::size_t at, std::int32_t word) {
        PutWord(clip, at, word);
        return clip;
    };
    // The piece is 28 bytes long, so this is 16, just behind the header. The length word follows
    // at contentAt + 4.
    const std::size_t contentAt = piece.size() - 12;  // kind, length, 和, zero
    Bytes noZero = piece;
    // The last two bytes are the terminating zero. Setting the lower one makes it a nonzero
    // character while the stored length still fits, so the terminator is the sole thing wrong.
    noZero[noZero.size() - 2] = 'x';
    NEClipContent deepest;
    // The counterpart of the chain case in the table: this chain, one level shorter, must be read.
    // It shows that the handmade layout is valid and that the longer chain is refused for its
    // depth.
    const Bytes allowed = chain(kMaxNestingDepth - 1);  // the last level holds the statement's operands
    EXPECT_TRUE(ReadClipData(allowed.data(), std::int64_t(allowed.size()), deepest));
    // Each clip is damaged in one respect. The short read drops nine bytes, more than the closing
    // content kind word. The parent case skips the 16 header bytes, the first record with its 20
    // byte prefix, and the second's kind and id (12), landing on the low word of its parent, where
    // 1001 becomes 77.
    const struct {
        const char* what;
        Bytes clip;
    } cases[] = {
        {"version 27", changed(rows, 0, 27)},
        {"language 1033", changed(rows, 4, 1033)},
        {"N -1", changed(rows, 12, -1)},
        {"a short read", Bytes(rows.begin(), rows.end() - 9)},
        {"N past the bytes", changed(rows, 12, 100000)},
        {"a text longer than the bytes", changed(piece, contentAt + 4, 1 << 30)},
        {"attribute records past the bytes", changed(changed(piece, contentAt, kClipContentAttributes), contentAt + 4, 5000)},
        {"a text without its zero", noZero},
        {"a parent that is no earlier record", changed(chain(2), 16 + 4 + 8 + 8 + std::size_t(record.GetSize()) + 12, 77)},
        {"a chain past the nesting limit", chain(kMaxNestingDepth)},
        {"element kind 7", changed(rows, 16, 7)},
        {"content kind 3", changed(piece, contentAt, 3)},
    };
    // One baseline serves the whole table, since no case may change the text. After a paste that
    // does get through, the cases behind it fail as well.
    const std::u16string before = Text();
    for (const auto& c : cases) {
        NEClipContent content;
        EXPECT_FALSE(ReadClipData(c.clip.data(), std::int64_t(c.clip.size()), content)) << c.what;
        PasteAt(*assignment, c.clip);
        EXPECT_EQ(Text(), before) << c.what;
    }
    // Each paste above ran in an edit frame, yet none may leave an undo step behind.
    EXPECT_EQ(data.GetUndoLog().GetMark(), 0);
}

// The caret's row is copied whole although no characters are selected, and is inserted before the
// row it is pasted on. Undo and redo must then carry the pasted statement as one step.
TEST_F(EditorClipboard, ACopyWithoutSelectionTakesTheCaretsRowAndPastesAboveAnother) {
    PutCaret(*assignment, 0, 1);
    ViewSelection none = Sel();
    none.rowMode = true;  // what copying an empty selection uses
    const Bytes clip = ClipOf(none);
    EXPECT_EQ(std::u16string(clipText.GetText()), u"和 = 1\r\n");
    PasteAt(*condition, clip);
    ASSERT_EQ(body->GetCount(), 3);
    // Compares pointers: the original must still be the same object, with the copy between it and
    // the condition.
    EXPECT_EQ(body->GetAt(0), assignment);
    EXPECT_EQ(CellText(*body->GetAt(1)), u"和 = 1");
    // The clip stores the original's id, but that element is still in the document, so the copy
    // has to receive another one.
    EXPECT_NE(body->GetAt(1)->GetId(), assignment->GetId());
    EXPECT_EQ(body->GetAt(2), condition);
    const std::u16string pasted = Text();
    ASSERT_TRUE(Undo());
    EXPECT_EQ(body->GetCount(), 2);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Text(), pasted);
}

TEST_F(EditorClipboard, PastedTextIsReadAsProgramTextOrGoesInAsCharacters) {
    const std::u16string before = Text();
    // Two lines become two statements before the condition, at indexes 1 and 2, and one undo
    // removes both.
    PasteTextAt(*condition, u"甲 = 2\n乙 = 3\n", -2);
    ASSERT_EQ(body->GetCount(), 4);
    EXPECT_EQ(CellText(*body->GetAt(1)), u"甲 = 2");
    EXPECT_EQ(CellText(*body->GetAt(2)), u"乙 = 3");
    ASSERT_TRUE(Undo());
    ASSERT_EQ(Text(), before);
    // Not program text: characters in the plain paste, a report and nothing in the program-only paste.
    const WCHAR* broken = u"类 {\n}}\n";
    PasteTextAt(*assignment, broken, -3);
    EXPECT_EQ(Text(), before);
    // An assertion, because the next lines index both messages: a fixed heading, then a detail
    // whose wording is left open.
    ASSERT_EQ(plugin.output.size(), 2u);
    EXPECT_EQ(plugin.output[0], u"\a待粘贴文本程序格式错误:");
    EXPECT_FALSE(plugin.output[1].empty());
    EXPECT_EQ(plugin.activated, std::vector<int>{1});
    PasteTextAt(*assignment, broken, -2);
    EXPECT_NE(Text(), before);
    // The count is still that of the program-only paste: falling back to characters reports
    // nothing.
    EXPECT_EQ(plugin.output.size(), 2u);
}

TEST_F(EditorClipboard, PiecesCopyAsTextAndMarksStayBehind) {
    // The mark is set on the live statement, so the zero count read back below shows that it was
    // left out on copying, not that there was none.
    AddPrgElementMark(assignment->GetMarks(), 0, u"断点", 1, u"", u"", nullptr, nullptr);
    const Bytes clip = ClipOf(Rows(*assignment, *assignment));
    NEClipContent content;
    ASSERT_TRUE(ReadClipData(clip.data(), std::int64_t(clip.size()), content));
    EXPECT_EQ(content.Elements().GetAt(0)->GetMarks().GetCount(), 0);
    // A piece of one cell: the text and content kind 2, no element.
    ViewSelection s;
    s.anchorRow = s.caretRow = GetFirstDataRow(*condition);
    // In "如果 (n > 0)" the n is character 4 and the closing bracket character 9. The end is
    // exclusive, so 4 to 9 gives "n > 0".
    s.anchorChar = 4;
    s.caretChar = 9;
    const Bytes piece = ClipOf(s);
    EXPECT_EQ(std::u16string(clipText.GetText()), u"n > 0");
    NEClipContent text;
    ASSERT_TRUE(ReadClipData(piece.data(), std::int64_t(piece.size()), text));
    EXPECT_EQ(text.contentKind, kClipContentText);
    EXPECT_EQ(text.Elements().GetCount(), 0);
}

// Where pasted elements go: by the kind of place the caret's row stands in.
TEST_F(EditorClipboard, PastedElementsArePlacedByTheCaretsPlace) {
    CPrgElement* inner = condition->GetChildGroup(1)->GetAt(0);
    // Covers the assignment, the condition and the statement inside its block, hence the three
    // lines expected wherever statements turn into text lines. Each case but the last is undone,
    // so the next one starts from the fixture's program.
    const Bytes statements = ClipOf(Rows(*assignment, *inner));
    // Three statements into a class: text lines before the member at the caret.
    PasteAt(*First(), statements);
    CPrgElementGroup& members = *Klass()->GetChildGroup(1);
    ASSERT_EQ(members.GetAt(0)->GetKind(), kPrgKindTextLine);
    EXPECT_EQ(std::u16string(members.GetAt(0)->GetLineText()), u"和 = 1");
    EXPECT_EQ(std::u16string(members.GetAt(1)->GetLineText()), u"如果 (n > 0)");
    EXPECT_EQ(std::u16string(members.GetAt(2)->GetLineText()), u"和 = 和 + n");
    // The member at the caret has moved from the front to index 3, behind the three lines.
    EXPECT_EQ(members.GetAt(3), First());
    ASSERT_TRUE(Undo());
    // At the top level: text lines after the package.
    CPrgElementGroup& top = data.GetTopGroup();
    const std::int64_t topCount = top.GetCount();
    // The caret is on the package at index 0, yet the lines start at index 1: here they go behind
    // the caret's element, unlike in a class or a method body.
    PasteAt(*top.GetAt(0), statements);
    ASSERT_EQ(top.GetCount(), topCount + 3);
    EXPECT_EQ(std::u16string(top.GetAt(1)->GetLineText()), u"和 = 1");
    ASSERT_TRUE(Undo());
    // A block statement keeps its block.
    const Bytes block = ClipOf(Rows(*condition, *inner));
    PasteAt(*assignment, block);
    ASSERT_EQ(body->GetCount(), 3);
    CPrgElement* copy = body->GetAt(0);
    // Must hold before the next line reaches into the block for its first statement.
    ASSERT_TRUE(copy->HasChildrenInGroup(1));
    EXPECT_EQ(CellText(*copy->GetChildGroup(1)->GetAt(0)), u"和 = 和 + n");
    EXPECT_EQ(body->GetAt(1), assignment);
    ASSERT_TRUE(Undo());
    // A class with the caret in a method body: after the top-level element holding the caret.
    const Bytes klass = ClipOf(Rows(*Klass(), *Klass()));
    PasteAt(*assignment, klass);
    ASSERT_EQ(top.GetCount(), topCount + 1);
    EXPECT_EQ(top.GetAt(top.IndexOf(Klass()) + 1)->GetKind(), kPrgKindClass);
    ASSERT_TRUE(Undo());
    // A package merges into the document's package.
    CPrgElement* package = top.GetAt(0);
    // The clip is taken before the rename below, so it carries the old name. Without the rename
    // the last check would also pass if the paste did nothing; with it, the old name can return
    // only through the clip, while the unchanged count shows that no second package was added.
    const Bytes packageClip = ClipOf(Rows(*package, *package));
    package->SetName(u"其它");
    PasteAt(*assignment, packageClip);
    EXPECT_EQ(top.GetCount(), topCount);
    EXPECT_EQ(std::u16string(top.GetAt(0)->GetName()), u"示例.窗口");
}

// The local variable gets an initial value and two modifiers on purpose: as a parameter it keeps
// its name but must lose the value and both modifiers.
TEST_F(EditorClipboard, LocalsPastedOnAParameterRowBecomeParameters) {
    CPrgElement* local = body->InsertNewElement(kPrgKindVariable, 0);
    local->SetName(u"局部");
    local->SetDataTypeText(u"整数");
    local->SetValueText(u"5");
    local->SetModifiers(PRG_MOD_STATIC | PRG_MOD_REFERENCE);
    // The variable was inserted directly into the model, so it needs row numbers before Rows can
    // select it.
    data.RenumberLines();
    view->RefreshView(0, false);
    const Bytes clip = ClipOf(Rows(*local, *local));
    CPrgElementGroup& parameters = *method->GetChildGroup(0);
    PasteAt(*parameters.GetAt(0), clip);
    // The pasted variable goes before the parameter at the caret, so it is read at index 0 below.
    ASSERT_EQ(parameters.GetCount(), 2);
    CPrgElement* parameter = parameters.GetAt(0);
    EXPECT_EQ(std::u16string(parameter->GetName()), u"局部");
    EXPECT_EQ(std::u16string(parameter->GetValueText()), u"");
    EXPECT_EQ(parameter->GetModifiers(), 0u);
}
