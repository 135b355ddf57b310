// CPrgElement: one node of a program document's tree. Every element has a kind, lies in one element
// group, may own two child groups, and carries its texts, modifiers, attribute records, a document-unique
// id and its source positions. Elements are made only by groups (CPrgElementGroup::InsertNewElement).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/mem.h"
#include "base/prg_element_kind.h"
#include "model/com_object.h"
#include "model/compile/compiling_data.h"
#include "model/hashed_name.h"
#include "model/prg_attribute.h"
#include "model/prg_element_extras.h"
#include "model/prg_element_group.h"
#include "model/prg_element_mark.h"

class CMPtrArray;
class CMTextArray;
struct CPrgAttrDef;
class CPrgDocData;

// Edit flags: how the editor shows the element.
inline constexpr std::uint32_t PRG_EDIT_FOLDED = 0x1;   // parameters and body, members, operands hidden
inline constexpr std::uint32_t PRG_EDIT_ONE_ROW = 0x2;  // multi-line text and attribute rows as one row
inline constexpr std::uint32_t PRG_EDIT_BLOCK_COLLAPSED = 0x4;  // a statement's block
inline constexpr std::uint32_t PRG_EDIT_RUN_COLLAPSED = 0x8;    // a run of constants or variables

// Modifiers.
inline constexpr std::uint32_t PRG_MOD_PUBLIC = 0x1;
inline constexpr std::uint32_t PRG_MOD_STATIC = 0x4;
inline constexpr std::uint32_t PRG_MOD_REFERENCE = 0x8;  // variables only
inline constexpr std::uint32_t PRG_MOD_REPARSE = 0x10;   // a statement whose text must be parsed again

// Block marks of text lines.
inline constexpr int kPrgBlockMarkNone = 0;
inline constexpr int kPrgBlockMarkBegin = 1;  // an "@begin" line
inline constexpr int kPrgBlockMarkEnd = 2;    // an "@end" line

// The word for a member category (-1 to 22): "无效", "注释行", "语句", ... "类型转换方法"; "无效" for any
// other.
const WCHAR* GetMemberCategoryWord(int category);
// The literal kind of a whole text (ClassifyLiteralText); 0 for a null text.
int ClassifyValueText(const WCHAR* text);
// The first row of the language's name table, in table order, at most maxLength long that text begins
// with; null when none fits or maxLength is 0 or less.
const KEYWORD_INFO* LookupBuiltinNamePrefix(const WCHAR* text, std::int64_t maxLength);

class CPrgElement final : public CComObjectS {
public:
    // Elements come from one block pool shared by every document: a document holds hundreds of
    // thousands of them, and one heap allocation each dominated loading.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;

    // Identity and place.
    int GetKind() const { return m_kind; }
    std::uint64_t GetId() const { return m_id; }
    CPrgElementGroup* GetGroup() const { return m_group; }
    CPrgDocData* GetDocument() const { return m_group ? m_group->GetDocument() : nullptr; }
    // The element that owns this element's group; null at the top level.
    CPrgElement* GetParent() const { return m_group ? m_group->GetParent() : nullptr; }
    int GetMemberCategory() const;

    // Plain fields.
    std::uint32_t GetEditFlags() const { return m_editFlags; }
    // A change of the flags tells the document that the numbering from this element on is stale.
    void SetEditFlags(std::uint32_t flags);
    // The non-const form makes the element's extras, where the words are kept; the const form gives zeros
    // for an element without them.
    std::uint32_t* GetEditInfo() { return MakeExtras().editInfo; }
    const std::uint32_t* GetEditInfo() const;
    // Few elements carry marks: the array is made when first asked for; the const form gives an empty
    // array for an element without one.
    CPrgElementMarkArray& GetMarks();
    const CPrgElementMarkArray& GetMarks() const;
    int GetMethodType() const { return m_methodType; }
    void SetMethodType(int type) { m_methodType = static_cast<std::int8_t>(type); }
    std::uint32_t GetModifiers() const { return m_modifiers; }
    void SetModifiers(std::uint32_t modifiers) { m_modifiers = modifiers; }
    bool IsPublic() const { return (m_modifiers & PRG_MOD_PUBLIC) != 0; }
    bool IsStatic() const { return (m_modifiers & PRG_MOD_STATIC) != 0; }
    // The ordinal and first display row as the document numbers them now: the stored values with the
    // shifts its renumbering left pending for elements it did not walk (see CPrgDocData). The setters
    // tell the group that a whole numbering must walk it again (see CPrgElementGroup::m_hiddenNumbered).
    std::int64_t GetOrdinal() const;
    void SetOrdinal(std::int64_t ordinal) {
        m_ordinal = static_cast<std::int32_t>(ordinal);
        if (m_group) m_group->ForgetHiddenNumbering();
    }
    std::int64_t GetDisplayRow() const;
    void SetDisplayRow(std::int64_t row) {
        m_displayRow = static_cast<std::int32_t>(row);
        if (m_group) m_group->ForgetHiddenNumbering();
    }
    std::int64_t GetTextFormLine() const { return m_textFormLine; }
    void SetTextFormLine(std::int64_t line) { m_textFormLine = static_cast<std::int32_t>(line); }
    int GetBlockMark() const { return m_extras ? m_extras->blockMark : kPrgBlockMarkNone; }
    // A changed mark moves the group's change stamp (the group's table of embedded blocks depends on it).
    void SetBlockMark(int mark);

    // Moves the document's content revision: for changes made to the element's attribute records, which
    // do not know their element (the element's own setters note their changes themselves).
    void NoteContentChange() const;

    // Texts.
    const WCHAR* GetName() const { return m_name.GetText(); }
    std::uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(const WCHAR* name) {
        m_name.SetText(name);
        if (m_group) m_group->NoteRename();
    }
    // The same for a name of length units, not terminated.
    void SetName(const WCHAR* name, std::int64_t length) {
        m_name.SetUnits(name, length);
        if (m_group) m_group->NoteRename();
    }
    // The same for an element of a document being read, which is told of no rename (see
    // CPrgDocData::IsLoading): a reader that knows that once names its elements without asking each time.
    void SetNameWhileRead(const WCHAR* name, std::int64_t length) { m_name.SetUnits(name, length); }
    bool HasName(const WCHAR* name, std::uint32_t hash) const { return m_name.Equals(name, hash); }
    // The same with the text's hash worked out here.
    bool HasName(const WCHAR* name) const;
    // The data-type text of a constant, variable or method (pooled), else the empty text.
    const WCHAR* GetDataTypeText() const;
    std::uint32_t GetDataTypeHash() const { return m_extras ? m_extras->typeHash : 0; }
    // Ignored by the kinds that carry no data type.
    void SetDataTypeText(const WCHAR* text);
    bool HasNoDataType() const;
    // A class's base class, a constant's or variable's initial value, a method's return comment, or the
    // text of a raw-text statement.
    const WCHAR* GetValueText() const { return m_extras ? m_extras->value.GetText() : kEmptyText; }
    void SetValueText(const WCHAR* text);
    // A text line's text, or the trailing comment of a declaration or statement.
    const WCHAR* GetLineText() const { return m_extras ? m_extras->lineText.GetText() : kEmptyText; }
    // Sets the text and the block mark it implies.
    void SetLineText(const WCHAR* text);
    // The same for the first length units of text, which need not be terminated.
    void SetLineText(const WCHAR* text, std::int64_t length);
    // Sets the block mark of a text line from its text ("@begin", "@end"); 0 for other kinds.
    void UpdateEmbeddedBlockMark();
    bool IsCommentOrNoName() const;
    bool IsEmptyOrCommentedOut() const;
    bool HasMultiLineText() const;
    std::int64_t GetTextLineCount() const;

    // Attribute records.
    std::int64_t GetAttributeCount() const { return m_extras ? m_extras->attributes.GetCount() : 0; }
    // The block of the element's extras (null without them), read-only: for walks that ask for it
    // before they read the element's texts and records.
    const CPrgElementExtras* GetExtrasIfAny() const { return m_extras.get(); }
    // The attributes shown as rows: none while they are folded into one row.
    std::int64_t GetShownAttributeCount() const { return (m_editFlags & PRG_EDIT_ONE_ROW) ? 0 : GetAttributeCount(); }
    // The type text of a constant, variable or method; a constant without one takes the name of its
    // enclosing constant class (empty when that class is none).
    const WCHAR* GetEffectiveDataTypeText() const;
    CPrgAttribute* GetAttributeAt(std::int64_t index) const;
    CPrgAttribute* AppendAttributeRecord(const WCHAR* name);
    // Appends a record; the value is copied when not empty.
    CPrgAttribute* AddAttribute(const WCHAR* name, const WCHAR* value);
    // An empty record at the index; an index at or past the end appends.
    CPrgAttribute* InsertAttributeAt(std::int64_t index);
    // count empty records at index (at most the record count): the first of them; with count 0 or less
    // the record at index (null at the end). Null for an index out of range.
    CPrgAttribute* InsertAttributes(std::int64_t index, std::int64_t count);
    CPrgAttribute* AppendAttributes(std::int64_t count);
    void RemoveAttributes(std::int64_t first, std::int64_t count);
    bool HasAttribute(const HASHED_TEXT& name) const;
    // An attribute record with that identifier has that name.
    bool HasAttribute(const WCHAR* name, std::int32_t id) const;
    // The first record with the name; *outIndex gets its index, -1 when there is none.
    CPrgAttribute* FindAttribute(const WCHAR* name, std::uint32_t hash,
                                 std::int64_t* outIndex = nullptr) const;
    // Replaces the array's content by every record with the name, in record order; returns their number.
    std::int64_t FindAttributes(const WCHAR* name, std::uint32_t hash, CMPtrArray& found) const;
    // The value of the first record with the name; null when there is none.
    const WCHAR* FindAttributeText(const WCHAR* name, std::uint32_t hash) const;
    // The first record with the name exists and its value is neither blank nor two double quotes.
    bool HasNonEmptyAttribute(const WCHAR* name, std::uint32_t hash) const;
    // The first record's value, decoded when it is a quoted literal; false and an empty out without one.
    bool GetAttributeValueText(const WCHAR* name, std::uint32_t hash, CWString& out) const;
    // The first record's value as a 32-bit integer literal, or else, for an integer attribute of the table
    // row given, the 0-based line of the row's choice list that the value equals.
    bool GetNumberAttribute(const WCHAR* name, std::uint32_t hash, const CPrgAttrDef* row, int* out) const;
    // The first record's value, trimmed: exactly 真 or 假.
    bool GetBoolAttribute(const WCHAR* name, bool* out) const;

    // Child groups: 0 holds a method's parameters or a statement's operands, 1 a class's members, a
    // method's body or a statement's block.
    CPrgElementGroup* GetChildGroupIfAny(int which) const { return m_children[which & 1]; }
    // Made empty on first use.
    CPrgElementGroup* GetChildGroup(int which);
    void ReleaseEmptyChildGroup(int which);
    bool HasChildrenInGroup(int which) const { return GetChildGroupCount(which) > 0; }
    std::int64_t GetChildGroupCount(int which) const;
    bool HasGroup0Children() const { return HasChildrenInGroup(0); }
    std::int64_t GetGroup0Count() const { return GetChildGroupCount(0); }
    // Group 0 must exist and hold the index.
    CPrgElement* GetGroup0ElementAt(std::int64_t index) const;

    // Navigation.
    // In constant time while the element stays where it was last found (see CPrgElementGroup::IndexOf).
    std::int64_t GetIndexInGroup() const;
    // In constant time, unlike the index.
    bool IsFirstInGroup() const;
    // Which child group of the parent holds the element: 0 or 1; -1 at the top level or when neither.
    int GetIndexInParent() const {
        const CPrgElement* parent = GetParent();
        if (!parent) return -1;
        return parent->m_children[0] == m_group ? 0 : parent->m_children[1] == m_group ? 1 : -1;
    }
    bool IsInParentGroup0() const;
    CPrgElement* GetParentIfInGroup0() const;
    CPrgElement* GetGroup0ChainRoot() const;
    bool IsTopLevelOrClassMember() const;
    bool IsNonParameterVariable() const;
    bool IsConstOrNonParamVar() const;
    bool IsPropertyGetter() const {
        return m_kind == kPrgKindMethod && m_methodType == kPrgMethodPropertyGetter;
    }
    CPrgElement* GetOwnerClass() const;
    CPrgElement* FindEnclosingMethod() const;
    // The nearest method among the ancestors; null for a parameter unless parameterToo is set.
    CPrgElement* GetOwnerMethod(bool parameterToo) const;
    // Depth-first successor in the document, operands of statements skipped; null at the end. A walk
    // over the document takes constant time per step.
    CPrgElement* NextInTreeOrder() const;
    // The element before this one in its group; null for the first or an element its group lacks.
    CPrgElement* GetPrevSibling() const;
    // A text line without text.
    bool IsEmptyTextLine() const;
    // The ancestor (or the element itself) that lies in its document's top-level group.
    CPrgElement* GetOutermostElement();
    // The ancestor (or the element itself) whose parent is a class; null when no class lies above.
    CPrgElement* GetClassMemberAncestor() const;
    // The deepest last element reached through child groups 1; the element itself without a block.
    CPrgElement* GetBlockEnd();
    // A statement that is not an operand (not in child group 0 of its parent).
    bool IsStatementInBlock() const;
    // A declaration whose multi-line line text is shown as one row.
    bool IsMultiLineTextFolded() const;
    // The element or one below it (both child groups) has the id.
    bool ContainsElementId(std::uint64_t id) const;
    // A statement that is the built-in statement of row index of the language's name table: a parsed
    // statement by its name, a raw-text one by its text's first word.
    bool IsBuiltinStatement(int index) const;
    // A class whose "@全局类" attribute reads true.
    bool IsGlobalClass() const;
    // A property setter or getter or an event definition, or a property variable: members a component's
    // interface shows even when they are not public.
    bool IsInterfaceMember() const;
    // 0 for a method whose "@虚拟方法" is 可覆盖 (or 0), 1 for 不可覆盖 (or 1); -1 otherwise.
    int GetVirtualMethodIndex() const;
    // An ordinary static public method of a global class.
    bool IsGlobalMethod() const;
    // A static method whose first parameter's type is its class or one of 模板类型1 to 模板类型8.
    bool IsTemplateMethod() const;
    // The "category" entry of the text table in the "@文档" attribute, copied into out; the empty text
    // without one.
    const WCHAR* GetDocCategory(CWString& out) const;
    // The name of the document's package element; the empty text without one.
    const WCHAR* GetDocPackageName() const;
    // The first "name" entry of a method's "@嵌入式方法" table when it is an ASCII identifier of at most
    // 64 characters, copied into out; the empty text otherwise.
    const WCHAR* GetEmbeddedMethodName(CWString& out) const;
    // A parameter's "@默认值" when it is 空对象, one dotted name or a literal; the empty text otherwise.
    const WCHAR* GetInitialValueText() const;
    bool IsPropertySetter() const;
    // A variable in the first child group (the parameter list) of its owner.
    bool IsParameter() const;
    // Constants and non-parameter variables, which may carry an initial value.
    bool CanHaveValueText() const;
    // A name that is not empty, not commented out and one name token of at most 64 characters.
    bool HasValidName() const;
    // The icon of the element in outlines and table headers: 0-10 by member category, 11 more when not
    // public (locals and parameters never), 22 for a package, -1 for other elements.
    int GetOutlineIconIndex() const;
    // A package name must be one whole dotted name, any other one name token of at most 64 characters;
    // no word of the language passes.
    bool IsValidOutlineName(const WCHAR* name) const;
    // The name an outline lists the declaration under: its own name when valid and not commented out,
    // "Quarr.程序" for a package without a name, else the empty text.
    const WCHAR* GetOutlineName() const;
    // The first sort key of outline lists: 4 or 5 global class, 6 or 7 other class (the smaller in a
    // library document), 20 virtual, 22 type-conversion, 21 global method, 11 property variable, else the
    // member category.
    int GetOutlineSortKey(bool libraryDocument) const;
    // Package or class: its place among the declarations of its group (from 1); a class member: the
    // class's place shifted left by 16 bits with its own; anything else 1.
    std::int64_t GetOutlineOrdinal() const;
    CPrgElement* GetDocPackageElement() const;
    bool IsInSamePackage(const CPrgElement* other) const;
    // Package name, "." and class name (only the name without a package); empty for other kinds.
    void GetQualifiedClassName(CWString& out) const;
    bool MatchesQualifiedClassName(const WCHAR* text) const;

    // Literal-aware readings of names and attributes.
    // Hash first, then the texts unit by unit.
    bool IsSameName(const HASHED_TEXT& name) const;
    // True for the element itself; otherwise hash, then text.
    bool IsSameName(const CPrgElement* other) const;
    // A member variable whose "@属性变量" attribute reads as true.
    bool IsPropertyVariable() const;
    // A property getter or setter method.
    bool IsPropertyAccessor() const;
    // The first attribute with the name, its value unquoted into outText (returned), *outIndex its index;
    // the shared empty text (and index -1) when there is none.
    const WCHAR* GetAttributeText(const WCHAR* name, std::uint32_t hash, CWString& outText,
                                  std::int64_t* outIndex) const;
    // The same by name alone (the hash is computed); false and an empty outText when there is none.
    bool GetAttributeValueTextByName(const WCHAR* name, CWString& outText) const;
    // A text line of embedded target code: a lone "@" line, an "@begin" or "@end" line, or a line after
    // an "@begin" line of its group that no "@end" line closed.
    bool IsEmbeddedCodeLine() const;

    // Semantic queries: answers that follow from attributes and position; none changes the model.
    // A class whose "@常量类" value is not empty.
    bool IsConstantClass() const;
    // The basic type a constant class stands for (type and value type: 文本到ID gives 3 and 9); false with
    // -1 in both outs when the class names none. Either out may be null.
    bool GetConstClassType(int* outType, int* outValueType) const;
    // -1 for a non-class; else 0 ordinary, 1 native, 4 constant class, or by "@别名类型" for an alias
    // class: 0, 2, 3, 5, 6 or 7.
    int GetClassPurpose() const;
    // 1 when every "@编译条件" record has an item met by the active words, 0 when one has none, -1 when
    // an item is not "X" or "!X" with X an ASCII identifier (X, when not empty, goes to outText).
    int IsCompileConditionMet(const WCHAR* const* words, std::int64_t count, CWString* outText) const;
    // How a property's value is edited: its detail type, its choices (for a constant class without a
    // list, the class's public constants; *outFlag then 1) and its extra text, each read from the
    // property, else from its type class (may be null). Any out may be null.
    void GetPropertyValueDetail(const CPrgElement* typeClass, int* outDetailType, CWString* outChoices,
                                int* outFlag, CWString* outExtra) const;
    // The constant, local variable or parameter that the name denotes at this element's place, or null.
    CPrgElement* FindLocalInScope(const WCHAR* name, std::uint32_t hash) const;
    // Replaces the array's content by the distinct classes of the members that the compiler marked as
    // interface declarations, in member order; returns their number.
    std::int64_t CollectFlaggedClassMembers(CMPtrArray& out) const;
    // The body (child group 1) holds an element with any content: modifiers, a type, value or line text,
    // an attribute record, or a name or children beyond an empty or commented-out name.
    bool BodyHasDeclarations() const;
    // A raw-text statement or one marked for reparsing, here or among the operands below.
    bool ContainsFlaggedStatement() const;
    // The names of the package's "@外部包" records (dotted names, not the package's own, each once) with
    // their hashes; returns their number.
    std::int64_t GetExternalPackageNames(CMTextArray& names, CMPtrArray& hashes) const;

    // Names of the language.
    const KEYWORD_INFO* LookupBuiltinName() const;
    bool NameIsKeyword() const { return LookupBuiltinName() != nullptr; }
    // The keyword-table id (0 to 60) of the name; -1 when it is no word of the language.
    int GetKeywordId() const;
    bool NameEquals(int keywordIndex) const;

    // Statements as text. A statement is a tree: an operator, command or call node (method type -1)
    // holds its operands in group 0, a leaf (3) holds a name or literal, a raw statement (4) its text.
    // Appends the statement's text to buffer (UTF-16 units, no terminator); no blank is put at the
    // byte size startMark. When this statement is target, *outPosition gets the unit position at which
    // its text starts.
    void RenderStatementText(CMMem& buffer, std::int64_t startMark, const CPrgElement* target = nullptr,
                             std::int64_t* outPosition = nullptr) const;
    // Whether this operand, an operator node with the entry given, is written in parentheses inside
    // its parent.
    bool NeedsParentheses(const KEYWORD_INFO& entry) const;
    // Parses the text into this statement, replacing its name and operands (its block stays) and
    // folding it; 0 on success, else a compiler message id, the statement unchanged.
    int SetStatementFromText(const WCHAR* text);
    // The parser proper, on an emptied statement; isExpressionPart is set for an operand or argument.
    int ParseStatementText(const WCHAR* text, bool isExpressionPart);
    // Renders the statement with its comment and parses the text back into it; 0 or a message id.
    int ReparseStatement();
    // Re-parses every statement of this element and of its blocks below that is raw text or flagged
    // for parsing; statements that fail stay as they were.
    void ReparseFlaggedStatements();
    // A leaf statement that is one name without dots, of at most 64 characters.
    bool IsShortNameLeaf() const;
    // A leaf statement holding a number (digits first, or "-" and digits).
    bool IsNumberLeaf() const;

    // Source positions.
    // Takes the other's ordinal, display row and text-form line when this element has no ordinal.
    void CopySourcePosition(const CPrgElement* other);
    CPrgElement* FindFirstWithSourceLine();
    CPrgElement* FindNearestWithSourceLine();

    // Text form.
    // Writes the element's line (after the empty line the layout asks for) and its child groups, and
    // stores the number of the element's line as its text-form line.
    void WriteSourceText(CWString& out, std::int64_t& lineCounter, const WCHAR* indentation, int previousKind,
                         std::uint64_t options);
    // items becomes the items of the element's attribute list, in the order the writer puts them.
    void BuildAttributeList(std::uint64_t options, CMTextArray& items) const;
    // Reads an attribute list at begin and applies its items in order; -1, or a message number with
    // begin at the faulty item (items before it stay applied).
    int ApplyTextAttributes(const WCHAR*& begin, const WCHAR* end);

    // Compiler data: owned, destroyed with the element's parts.
    CPrgElementCompilingData* GetCompilingData() const { return m_compilingData; }
    // Destroys the data held before.
    void SetCompilingData(CPrgElementCompilingData* data);

    // Placement rules: whether kind, child groups, method type, modifiers and texts fit where the element
    // stands. topLevel admits statements, constants, variables and methods at the top level (fragments).
    bool CheckPlacement(bool topLevel) const;
    // The element, then its child groups. Without a report the first failure gives false; with one every
    // failing element is appended in tree order and the result is true only when none failed.
    bool CheckTree(bool topLevel, CMPtrArray* report) const { return CheckTree(topLevel, report, false); }

    // Editing.
    // Empties method type, modifiers, texts, attributes and block mark; keeps the rest.
    void ResetContent();
    // ResetContent, and a statement drops its operands.
    void ResetStatement();
    // ResetStatement, then both child groups are released.
    void ReleaseChildren();
    // ResetStatement, then a leaf statement of that name.
    void ResetWithName(const WCHAR* name);
    // Copies method type, edit flags and information, modifiers, texts and the attribute records whose
    // table row shares a flag with attributeMask; a value text only from a method or a class.
    void CopyFrom(const CPrgElement* source, std::uint32_t attributeMask);
    // Moves the body (child group 1) to the front of the destination's body.
    void MoveBodyTo(CPrgElement* destination);
    void TrimTexts();
    // Turns a parsed statement into a raw-text statement holding its text and, after "//", its remark.
    void ConvertToRawTextStatement();
    // Copies src's content, its attribute records (without parsed values) and, as new elements with new
    // ids, its children except those of excludedKind, at every level. Refused for a source that is this
    // element or one of its ancestors.
    void DeepCopyFrom(const CPrgElement* src, int excludedKind);
    // Removes the element from its group (releasing the group's reference); an emptied child group of the
    // parent is released.
    void RemoveFromGroup();

    // The element's own framed data: its marks.
    static constexpr std::int32_t kMarksBlockTag = 0x20000001;
    bool LoadSelfData(std::int32_t id, std::int32_t version, const BYTE* data, std::int64_t length,
                      const WCHAR* context) override;
    bool SaveSelfData(CBaseOutputStream& stream) override;

    // The binary forms. The record: the framed own data, the record body, edit flags, editing
    // information and the child groups. The callback chooses the ids of the elements read below this one.
    bool SaveRecord(CBaseOutputStream& stream);
    bool LoadWithChildren(CBaseInputStream& stream, ElementIdCallback idCallback, void* user);
    // The record body alone: method type, modifiers, texts, attributes and, for a statement, its operands.
    // The reader first resets the element as ResetStatement does.
    bool SaveRecordBody(CBaseOutputStream& stream);
    bool LoadRecord(CBaseInputStream& stream, ElementIdCallback idCallback, void* user);
    // The record body through memory, in the plain form of binary documents.
    bool SaveRecordToMemory(CMMem& out);
    bool LoadRecordFromMemory(const void* data, std::int64_t length);
    // Takes the other element's record (same kind only): its method type, modifiers, texts, attributes
    // and a copy of a statement's operands; keeps id, edit flags and information, marks, positions and
    // child group 1. On a failed read the element is left reset and partly filled.
    bool AssignRecordFrom(CPrgElement* other);
    // Takes the source's id and content with only the attributes kept in a component's interface; then a
    // class's public members and a method's parameters, as interface copies.
    void CopyForInterface(const CPrgElement& source);

private:
    friend class CPrgDocData;
    friend class CPrgElementGroup;
    const CPrgDocData* GetNumberingDocument() const;
    friend class PrgRecordCodec;
    friend class PrgPackedCodec;

    // Only groups make elements. Not in the group until the group inserts it (readers fill elements
    // first): changes to it till then need no search of the group. A group that places it at once gives
    // its index as the hint. Inline: a load makes every element here, most of them in runs of operands.
    CPrgElement(int kind, std::uint64_t id, CPrgElementGroup* group,
                std::uint32_t indexHint = CPrgElementGroup::kLeftGroupHint)
        : m_group(group),
          m_indexHint(indexHint),
          m_kind(static_cast<std::uint8_t>(kind)),
          m_id(id),
          m_editFlags(kind == kPrgKindStatement ? PRG_EDIT_FOLDED : 0) {}
    // count blocks of the pool at once, for a group that makes that many elements in them with placement
    // new (each deleted as any other).
    static void AllocRecords(void** blocks, std::int64_t count);
    // Gives back the blocks of count elements destroyed in place, at once.
    static void FreeRecords(void* const* blocks, std::int64_t count);
    ~CPrgElement() override { ReleaseHoldings(); }
    // Gives up everything the element holds beyond its record: its child groups, then its own parts. The
    // record then holds nothing, so a group that destroys its elements in place and returns their blocks
    // in runs calls this instead of the destructor, whose other steps (the record's vtable pointers
    // written back base by base) write into a block that is about to be given back. The class is final:
    // no derived part is skipped.
    void ReleaseHoldings() {
        if (m_children[0] || m_children[1]) ReleaseChildGroups();
        ReleaseOwnParts();
    }
    // ReleaseHoldings's work on the child groups.
    void ReleaseChildGroups();
    // The same for an element whose child groups are gone already: its extras (attributes first), its
    // compiling data and its name's text block. Most elements hold none of them: those take no call.
    void ReleaseOwnParts() {
        if (m_extras || m_compilingData) ReleaseExtras();
        if (m_name.IsInBlock()) m_name.Clear();
    }
    // ReleaseOwnParts's work on the attributes, compiling data and extras.
    void ReleaseExtras();

    // The element's extras, made empty on first use.
    CPrgElementExtras& MakeExtras();
    // Drops extras that hold nothing.
    void ReleaseEmptyExtras();
    // The stored data-type text, whatever the kind (null when none).
    const WCHAR* GetStoredTypeText() const { return m_extras ? m_extras->typeText : nullptr; }
    // The empty text when the element has no extras.
    const CCompactText& GetValueField() const;
    const CCompactText& GetLineTextField() const;
    // Sets a text of the extras; the extras are made only for a text that is not empty.
    void SetExtrasText(CCompactText CPrgElementExtras::*field, const WCHAR* text);
    void SetExtrasText(CCompactText CPrgElementExtras::*field, const WCHAR* text, std::int64_t length);
    // Takes a text read for a field of the extras; the extras are made only for a held text.
    void TakeText(CCompactText CPrgElementExtras::*field, CCompactText&& text);
    // Takes a reference of the constant-text pool (null for none) as the data type, with its hash.
    void TakePooledType(const WCHAR* pooled, std::uint32_t hash);
    // Copies the editing information; the extras are made only for words that are not all zero.
    void SetEditInfoWords(const std::uint32_t* words);
    // Copies the other's data type (text and hash) whatever its kind.
    void CopyStoredType(const CPrgElement& other);
    // Tells the document that something the line numbering reads of this element (its flags, text line
    // counts, attribute count or child groups) may have changed.
    void NoteNumberingChange() const;
    // Releases a child group and clears the slot.
    void ReleaseChildGroup(int which);
    // The element was let go by a group that goes away: it no longer has a group, and its subtree no
    // longer has a document when the document goes too.
    void DetachFromContainer(bool fromDocument);
    bool IsLoneAtSignLine() const;
    // Gives the element another id, moving its entry in the document's id map.
    void ChangeId(std::uint64_t id);
    void AddEditingStateItems(int language, std::uint64_t options, CMTextArray& items) const;
    // 1-based place among the declarations of the element's group; 1 when not found.
    std::int64_t GetSiblingOrdinal() const;
    // CheckTree; fixRunFlags: CPrgElementGroup::FixDeclarationRunFlags on child group 1 and the groups
    // below it through their child groups 1, in the same walk.
    bool CheckTree(bool topLevel, CMPtrArray* report, bool fixRunFlags) const;
    // DeepCopyFrom for an element at the given nesting level.
    void DeepCopyLevel(const CPrgElement* src, int excludedKind, int level);

    // A document holds hundreds of thousands of elements, most of them statement operands with a short
    // name and nothing else: the record keeps what every element has in 120 bytes (a 128-byte pool slot
    // with the pool's header), the rest lies in the extras. Kind and method type take a byte each, line
    // numbers and ordinals 32 bits (a program has far fewer than 2^31 lines). What a walk through the
    // tree reads of every element (group, children, place in the group, kind) shares the cache line of
    // the object's start.
    CPrgElementGroup* m_group;  // not a counted reference
    CPrgElementGroup* m_children[2] = {nullptr, nullptr};
    // Where the element stood in its group when last placed or found there: the group checks it first.
    mutable std::atomic<std::uint32_t> m_indexHint;
    std::uint8_t m_kind;
    std::int8_t m_methodType = kPrgMethodTypeNone;
    // The renumbering walk that last wrote the ordinal and row: pending shifts of later walks apply.
    std::uint16_t m_numberingWalk : 15 = 0;
    // Child group 0's CPrgElementGroup::m_hiddenNumbered (true without the group), kept here as well: a
    // whole numbering then skips a folded statement's operands without reading their group.
    mutable std::uint16_t m_operandsHiddenNumbered : 1 = 1;
    std::uint64_t m_id;
    std::uint32_t m_editFlags;
    std::uint32_t m_modifiers = 0;
    CHashedName m_name;
    std::int32_t m_ordinal = 0;
    std::int32_t m_displayRow = -1;
    std::int32_t m_textFormLine = 0;
    CPrgElementCompilingData* m_compilingData = nullptr;
    std::unique_ptr<CPrgElementExtras> m_extras;  // made on demand
};
