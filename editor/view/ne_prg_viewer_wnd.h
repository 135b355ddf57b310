// CNEPrgViewerWnd: one view of a program document: the scroll position, the selection and the caret
// that painting, layout and the later editing share, creation and destruction, painting, scrolling by
// bar and wheel, and refreshing. It reaches its toolkit window through INEViewerWindowHost only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/wstring.h"
#include "compiler/local_scope_index.h"
#include "compiler/member_name_index.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/assist/element_tip_text.h"
#include "editor/view/char_advance_cache.h"
#include "editor/view/ne_column_width_cache.h"
#include "editor/view/ne_shown_row_heights.h"
#include "editor/view/ne_renderer.h"
#include "editor/editing/ne_column_drag.h"
#include "editor/view/tip_window_list.h"
#include "editor/view/view_selection.h"
#include "plugin_api/ne_doc_viewer.h"

class CComNEDocViewer;
class NEClipContent;
class CNEDocSetting;
class CPrgElement;
class CPrgElementMarkInfoArray;
struct NameLookupResult;
struct CPrgAttrDef;
class CComTipListWindow;
class CComTipLabelWindow;
class CNEDocModifier;
struct NEModifyState;
class CPrgDocDataGroup;
struct CQDocCommandState;
struct NEPartialSelection;
struct NESelectionContent;
struct NEOverrideRequest;
struct NewPropertyInfo;
struct UndeclaredVarList;
struct FragmentInsertRequest;
struct ExternalDesignerInfo;
class CPrgElementGroup;
struct FindReplaceContext;
struct NEFindRequest;
struct NEFoundText;
struct NEHitResult;
class IComViewerOwner;
class IDrawSurface;
class INEViewerWindowHost;
class INEPrintProgress;
class IPageTarget;
struct NEPrintJob;
class NEGlyphs;

// Scroll codes: horizontal below kVerticalScroll, vertical as kVerticalScroll + code.
enum NEScrollCode : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kVerticalScroll = 0x1000,
};

// Columns whose text scrolls inside the cell (initial value, attribute value, return remark label).
bool IsLongTextColumn(int column);

// Where a caret position lies on the screen.
struct NECaretPlacement {
    std::int64_t row = 0, cell = 0, character = 0;
    std::int64_t cellTextOffset = 0;
    std::uint64_t lineNumber = 0, elementId = 0, parameterOwnerId = 0;
    std::int32_t rowKind = -1, columnKind = -1;
    bool valid = false;
    std::int32_t x = 0, y = 0;
    std::int64_t rowTop = 0, lineBottom = 0;
};

// Clears the parameter-table fold (bit 0) of the element and of everything its parameter table holds.
void ClearParamFoldRecursive(CPrgElement& element);

class CNEPrgViewerWnd : public INEDocViewer {
public:
    CNEPrgViewerWnd(CComNEDocViewer* viewer, CNEPrgDocData& data, IComViewerOwner* owner,
                    CNEDocSetting& setting);
    virtual ~CNEPrgViewerWnd();

    // INEDocViewer
    void* QueryInterfaceById(const WCHAR* identifier) override;
    std::int64_t GetCaretRow() override { return m_selection.caretRow; }
    std::int64_t GetCaretColumn() override { return m_selection.caretCell; }
    CComDocData* GetDocDataOfType(const WCHAR* typeId) override;
    IComViewerOwner* GetViewerOwner() override { return m_owner; }
    bool GetCaretElement(NECaretElementRecord* record) override;
    void RefreshAllViews() override;
    void RedrawMarkMargins() override;
    void MarkDocDataChanged() override;
    CComQDocument* GetDocument() override;
    bool GetSelectedOrCaretText(CWString& text) override;
    const NEMemberEntry* ListClassMembers(CPrgElement* cls, const WCHAR* typeText, CMMem& entries,
                                          std::int64_t* count, CPrgDocDataGroup** group) override;
    // The caret lies in a remark cell or after the "//" of a line.
    bool IsPositionInRemark();
    // The viewer's idle tick: the follow-ups of caret moves, the parameter-name tip, stale tips.
    void OnIdleTick(std::uint64_t tick);
    // The code assistance that typing and the idle tick run: the completion list of the caret cell, the
    // parameter tip of the call at the caret, and the parameter-name tips of the parameter line at the
    // caret (rebuilt, moved or removed).
    void UpdateAutoTipList();
    void UpdateParamTip(bool tabHint);
    void UpdateParamNameTips();
    // The IDE closes its tips: the list popup closes and the parameter tip hides; the parameter-name tips
    // stay and follow the window to where it now stands.
    void CloseTipWindows();

    // Attaches the toolkit window (null fails) and runs the create handler: the IDE's list popup and tip
    // label for this window, which live until the destroy handler, and the scroll ranges.
    bool Create(INEViewerWindowHost* host);
    // The destroy handler: the window is gone.
    void OnDestroy();
    bool HasWindow() const { return m_host != nullptr; }

    // Paints the rows that meet the clip rectangle; glyphs may be null.
    void OnPaint(IDrawSurface& surface, const UiRect& clip, NEGlyphs* glyphs);
    // Scroll-bar codes (vertical ones plus kVerticalScroll) with their position.
    void Scroll(int code, std::int32_t position, bool interactive, std::int64_t caretNotify);
    // The wheel: with Ctrl it zooms, else linesPerNotch -1 scrolls by pages. False when the event is left
    // alone (Shift held).
    bool OnMouseWheel(std::int32_t delta, std::int32_t linesPerNotch, bool shift, bool ctrl);
    // Re-reads the row count, keeps the top row (an inactive view its top element), updates the caret and
    // repaints everything.
    void RefreshView(int showMode, bool dropSelection);
    // Focus: a new caret placed where the caret lies; on focus loss the caret goes.
    void ResetCaret();
    // Recomputes where the caret lies and, with showMode, scrolls it into view.
    void UpdateCaret(int showMode, bool dropSelection, bool redraw, std::int64_t navigate);

    // Caret and selection (redraw repaints only what changed; showMode scrolls the caret row into view;
    // navigate goes to the owner's navigation record, -1 for none).
    // A row outside the document becomes the last row, cell 0; cell and character are clamped. True
    // when anything changed.
    bool ClampPosition(RowPos& position);
    void SetCaretAndAnchor(const RowPos& position, bool keepAnchor, bool rowMode, bool redraw);
    void DropSelection(bool redraw);
    // selMode 1 keeps the anchor, 2 moves it with the caret, 0 only when the row or cell changes.
    // Remembers the declaration's name when the caret enters a name cell, for renaming commands.
    void RememberEnteredName(const RowPos& caret);
    void ApplyCaretPlacement(const NECaretPlacement& placement, int selMode, bool rowMode, bool redraw,
                             bool notifyTips, std::int64_t navigate);
    void MoveCaretTo(std::int64_t row, std::int64_t cell, std::int64_t character, bool extend, bool rowMode,
                     int showMode, bool redraw, std::int64_t navigate);
    void SetSelection(const ViewSelection& selection, int showMode, bool redraw, std::int64_t navigate);
    // Unfolds what hides the element (with unfold) and puts the caret on its row (or its nearest shown
    // ancestor's) plus rowOffset; false when no shown row exists.
    bool RevealElement(CPrgElement* element, std::int64_t rowOffset, std::int64_t cell, std::int64_t character,
                       int showMode, bool unfold, bool redraw, std::int64_t navigate);
    bool RevealElementById(std::uint64_t id, std::int64_t character, int showMode, bool redraw,
                           std::int64_t navigate);
    void InvalidateCaretBand();
    // The caret row's kind with its element; -1 and null when the row does not exist.
    int GetCaretRowKind(CPrgElement** element);
    // True for the window itself and the windows it lends its focus to (the completion list).
    void OnFocusLost(bool toOwnWindow);

    // Hit-testing (mode 0 plain, 1 press, 2 drag, 3 hover, 4 Up key, 5 Down key).
    int HitTest(int mode, std::int32_t x, std::int32_t y, NEHitResult& result);
    // The pointer shape over a client point (kNEPointer...).
    int GetPointerShape(std::int32_t x, std::int32_t y, bool ctrl);
    // A link or a name under the point: its position and text.
    bool GetLinkOrNameAt(std::int32_t x, std::int32_t y, RowPos& position, CWString& text, bool& isLink);
    // The caret cell's own text (empty for a fixed text); null when the row or cell does not exist.
    const WCHAR* GetCaretCellText(CWString& buffer, std::int64_t* length);
    bool GetSelectedOrCaretWord(CWString& text);
    std::uint64_t GetCaretElementIdOf(bool* isStatement);
    // The left button: shift and ctrl as held.
    void OnLButtonDown(std::int32_t x, std::int32_t y, bool shift, bool ctrl);
    void OnLButtonDblClk(std::int32_t x, std::int32_t y, bool shift, bool ctrl);
    void OnRButtonDown(std::int32_t x, std::int32_t y, bool shift);
    void OnRButtonUp(std::int32_t x, std::int32_t y);
    void OnSize();
    // A click that landed on the flag cell already holding the caret toggles the flag.
    void ToggleFlagCellOnClick(const RowPos& previous);
    const WCHAR* GetHighlightedWord() const { return m_highlightedWord.GetText(); }

    // The selection drag: started by a press, fed by the window's mouse, timer and keys until it ends.
    bool IsDraggingSelection() const { return m_drag.active; }
    void OnDragMouseMove(UiPoint client);
    void OnDragButtonUp(UiPoint client);
    void OnDragTimer();
    // Escape or the right button: the selection goes and the drag ends.
    void CancelSelectionDrag();
    // The window lost the capture: the drag ends as a release does.
    void OnDragCaptureLost();

    // The mark margin (click kinds: 0 left, 1 right, 2 double click).
    std::int64_t CollectElementMarks(CPrgElement& element, CPrgElementMarkInfoArray& out);
    void OnMarkMarginClick(std::int64_t row, UiPoint point, int clickKind);
    bool GetMarkMarginTip(std::int64_t row, CWString& text);
    bool IsMarkMarginClickable(std::int64_t row, UiPoint point);
    // The follow-ups of a caret move, run from the idle tick.
    void ShowCaretElementStatus(std::int64_t row);
    void SyncNavigationBar(CPrgElement* element);
    // What the navigation bar selects: the class and its member, index -1 and empty for none.
    struct NavSelection {
        std::int64_t classIndex = -1, memberIndex = -1;
        CWString className, memberName;
    };
    const NavSelection& GetNavSelection() const { return m_navSelection; }
    // What the paints and hit-tests keep of measured widths and heights.
    const CNEColumnWidthCache& GetColumnWidthCache() const { return m_widthCache; }
    const CNEShownRowHeights& GetShownRowHeights() const { return m_shownRowHeights; }

    // Names at a position: what the text there refers to (inCall: the method called around a statement
    // position), the expression a debugger tip shows there and the platform plug-ins' tip for it.
    bool LookUpNameAt(const ElementRowPos& rowPos, const RowPos& position, NameLookupResult& result, bool inCall);
    bool LookUpNameAtPosition(const RowPos& position, NameLookupResult& result);
    bool GetTipExpressionText(const ElementRowPos& rowPos, const RowPos& position, CWString& out);
    bool GetExpressionTipAt(const ElementRowPos& rowPos, const RowPos& position, CWString& out);

    // Folding (type 0 toggles, 1 folds, 2 unfolds; mouseShift unfolds nested parameter tables too).
    void ToggleRowFold(CPrgElement* element, std::int64_t rowKind, int type, bool mouseShift);
    void FoldStatementParams(CPrgElement* statement, int type, bool mouseShift);
    void FoldElements(CPrgElement* const* elements, std::int64_t count, int type);
    void FoldAtCaret(int type);
    void ExpandOrCollapseAll(bool expand);
    // The hover tip of a client point: 1 with the text and the vertical offset, else 0.
    int OnTipQuery(std::int32_t x, std::int32_t y, CWString& text, std::int32_t& offset);
    bool OpenLink(const WCHAR* text);

    // Printing (the print command: the dialog, the job's pages on the chosen target) and the copy of the
    // caret's row or the selected rows as an image on the clipboard. False when nothing was printed or
    // copied (after an error box for a failure).
    bool PrintDocument();
    bool PrintJobPages(const NEPrintJob& job, IPageTarget& target, INEPrintProgress& progress);
    bool CopyRowsAsBitmap();

    // Keys (codes: virtual key + 0x2000 Ctrl, 0x8000 Shift, 0x4000 Alt).
    // A key hides the tip label unless it types, is a modifier or lock, Delete or the input-method key.
    void HideTipOnKey(std::uint32_t code);
    bool DispatchKey(std::uint32_t code);
    void OnNavigationKey(std::uint32_t code);
    void GotoMatchingBracket(bool extend);
    void GotoSiblingElement(CPrgElement* element, int direction);
    bool GotoLine(std::int64_t lineNumber);
    void ShowGotoLineDialog();
    // A typed character with its repeat count and key flags (WM_CHAR).
    void OnChar(WCHAR character, std::int32_t repeat = 1, std::uint32_t flags = 0);
    // Zooms the editor font by points (Ctrl+wheel); 0 steps with reset back to the default size.
    void ZoomFont(std::int32_t steps);
    void ResetFontSize();

    // Edit actions and undo groups (editor/editing/).
    // Opens an undo group recording the selection (element id 0) or the element; false when refused.
    bool BeginEdit(std::uint64_t elementId);
    // Closes the open group with the selection (id 0) or the element, joining the previous group on merge.
    void EndEditGroup(bool merge, std::uint64_t elementId);
    // The selection as element positions: anchor, caret, row-mode flag.
    struct SelectionState {
        ElementPos anchor, caret;
        std::int64_t rowMode = 0;
    };
    void SaveSelectionState(const ViewSelection& selection, SelectionState& out);
    bool RestoreSelectionState(const SelectionState& state, ViewSelection& out);
    // Runs one numbered edit action as one undo step; true when the document changed. spaceConsumed
    // (optional) tells the keyboard that a typed space was taken for the completion list.
    bool DoEditAction(int action, std::int64_t argument = 0, bool* spaceConsumed = nullptr, bool rows = false);
    // Runs change inside the edit sequence (group, selection deleted, refresh); true when it changed.
    bool RunEditFrame(const std::function<void()>& change, int revealMode = 1);
    bool InsertTextAtCaret(const WCHAR* text);
    // Inserts a text or one edit code (NEEditCode) at a position: length -1 plain text, -2 program text
    // (plain until pasting program text comes), -3 program text only; inside an open group.
    void InsertTextAt(const RowPos& position, const WCHAR* text, std::int64_t length = -1,
                      bool* spaceConsumed = nullptr);
    bool SetCellText(const WCHAR* text, CPrgElement& element, int cellKind, std::int64_t subRow,
                     std::int64_t firstRow, std::int64_t character, std::int64_t cell);
    // 0 the new line follows, 1 the statement leaves its block, 2 the statement opens its block.
    int ClassifyStatementLine(const WCHAR* textBeforeCaret, const CPrgElement& element, std::int64_t index);
    // Rows an edit changed without moving any row or ordinal; last INT64_MAX when a height changed.
    struct EditedRows {
        bool known = false;
        std::int64_t first = -1, last = -1;
    };
    // Repaints the rows (and the caret) after an edit that moved nothing.
    void RefreshRows(const EditedRows& rows, int showMode);
    // Deletes the selected content with undo records; true when something was deleted.
    bool DeleteSelection();
    // Toggles the check cell at the caret inside an open edit; false for any other cell.
    bool ToggleCheckCell(const RowPos& caret);
    // A kind chosen from a method's kind list (-1 通常, 5 属性读, 0 属性写, 1 定义事件, 2 接收事件): one
    // undo step, none for the method's current kind.
    void OnMethodKindChosen(CPrgElement& method, int kind);
    void SetMethodKindWithUndo(CPrgElement& method, int kind);
    // Replaces the word before the caret with a chosen completion (inside the chooser's edit).
    void ReplaceWordBeforeCaret(const WCHAR* text);
    // Trims the declaration cell the caret leaves when this group's records changed its element.
    bool TidyEditedCell();
    // Parses a draft statement into its operand tree (change logged); 0, or the compile message number,
    // reported unless quiet (naming the element when asked), the draft left as it was. With a list or
    // complete, the names nothing may declare are collected into the list (it takes the statement) and
    // missing arguments appended.
    int CompileStatement(CPrgElement& statement, bool withElement, bool quiet, UndeclaredVarList* list, bool complete);
    // CompileStatement without the change record, for a caller that logs the statement's change itself.
    int ParseStatement(CPrgElement& statement, bool withElement, bool quiet, UndeclaredVarList* list, bool complete);
    // The draft the caret leaves on a line break, compiled with the names list of the key in progress.
    void CompileLeftLine(CPrgElement& statement);
    // A new row after or before the position's row (inside: into the element for Enter).
    void InsertRowAt(const RowPos& position, bool after, bool inside);
    // A new element of the kind at the index with its insertion record, the caret revealed on it.
    CPrgElement* CreateElementInGroup(CPrgElementGroup& group, std::int64_t index, int kind);
    // The wholly selected elements in row order and at most one piece of one cell. With blocks listed the
    // lines of a listed statement's block are listed after it (shown ones by their rows, folded ones all);
    // with statements only, nothing but statements is taken.
    void CollectSelection(const ViewSelection& selection, NESelectionContent& out, bool blocksListed,
                          bool statementsOnly);
    // What the line commands work on: the wholly selected elements, then the partly selected one; when
    // the selection takes nothing, the element of the caret's row when that is a declaration or line row.
    std::int64_t CollectSelectedElements(const ViewSelection& selection, std::vector<CPrgElement*>& out,
                                         bool blocksListed, bool statementsOnly);

    // Removes the element with undo records (index -1: looked up); caret (optional) is moved off it and
    // replacement (optional) names what stands in its place.
    bool DeleteElementWithUndo(CPrgElement* element, std::int64_t index, ElementPos* caret,
                               CPrgElement** replacement);
    // The listed elements deleted in order, stopping at the first failure; the caret is moved off them.
    void DeleteListedElements(const std::vector<CPrgElement*>& list, ElementPos& caret);
    void DeletePartialSelection(const NEPartialSelection& part);
    void DeleteAttributeRecords(const NEPartialSelection& part);
    // The column border drag: started by a press on a border (false when the table allows none), fed the
    // mouse x, ended by button-up or capture loss (accept) or Esc, the right button, destruction (cancel).
    bool TrackColumnBorder(const NEHitResult& hit);
    void MoveColumnDrag(std::int32_t x);
    void EndColumnDrag(bool accept);
    bool IsDraggingColumn() const { return m_columnDrag.active; }
    // Stores the element's width for border 2 or 5 with its undo record; true when it changed.
    bool SetColumnWidthWithUndo(CPrgElement& element, int border, std::int32_t width);
    // The host's standard commands (0 help ... 2 undo, 3 redo ... 9 print) and the editor's own commands;
    // with a state they only report whether they are enabled. False when not handled.
    bool RunStandardCommand(int index, CQDocCommandState* state);
    // The host's number of a program document of the project (0 when the project does not list it).
    std::int64_t GetHostNumberOfDocument(const CPrgDocData* document);
    bool RunEditorCommand(std::int64_t id, CQDocCommandState* state, std::int64_t argument);
    // The clipboard: copying the selection (none: the caret's row), pasting its clip or text (escaped:
    // as an escaped literal; programOnly: only as program text); with a state, only whether paste is
    // enabled. Inside an open group: the element path of InsertTextAt.
    bool CopySelection();
    bool RunUndoCommand(bool undo, CQDocCommandState* state);
    bool PasteFromClipboard(CQDocCommandState* state, bool escaped, bool programOnly);
    void InsertClipDataAt(const RowPos& position, const void* bytes, std::int64_t length);
    bool InsertProgramTextAt(const RowPos& position, const WCHAR* text, bool programOnly);
    void InsertClipContentAt(const RowPos& position, NEClipContent& content);
    // Line and cell commands: the caret's attribute record or element deleted, an attribute value shown
    // or hidden (no undo step), a value edited in the value editor, the values written inside the
    // caller's edit, and the insert-property dialog.
    void DeleteCaretLine(const RowPos& caret);
    void ToggleAttributeValueHidden(CPrgElement& element, std::int64_t attribute);
    void EditValueInDialog(CPrgElement& element, std::int64_t attribute);
    bool SetElementValueText(CPrgElement& element, const WCHAR* text);
    struct AttributeValueText {
        CPrgElement* element;
        std::int64_t attribute;
        const WCHAR* text;
    };
    bool SetAttributeValueText(const AttributeValueText& value);
    void OpenInsertPropertyDialog(CPrgElement& element);
    // Replaces the whole program by an editor document's program as one edit, read-only or not.
    bool ReplaceContentFromDocument(CComQDocument* document);
    // Editor commands 43 to 49 on the selected piece of the caret's cell.
    void TransformSelectedText(int command);
    // Commands 38 and 39: a statement's argument lines shown or hidden (all: every statement's shown),
    // or a declaration's attribute table; a change of the view without undo step.
    void ToggleArgumentLines(CPrgElement* element, bool all);
    // A new element of the insertion kind for the element (onReturnRow: on a method's return row).
    CPrgElement* InsertNewElementOfKind(CPrgElement& element, bool onReturnRow, int insertionKind);
    // Generated methods. Command 35: the method adder for the caret's class or class-typed variable.
    bool RunMethodAdderCommand(CQDocCommandState* state);
    // The chosen (method, source class) pairs: receivers for events, overrides for the rest; only the
    // first reveals a method the class already has.
    void AddChosenMethods(CPrgElement& cls, int option, const std::vector<std::pair<CPrgElement*, CPrgElement*>>& chosen,
                          const WCHAR* memberName);
    // A receiver of the event raised by objects of source (memberName: the object, may be null), or an
    // override of the method, added to the class unless it has it; option copies the descriptions. Inside
    // the open group, else as edit action 24 unless noOwnGroup. True when added or already there.
    bool AddEventHandlerElement(const WCHAR* memberName, CPrgElement* source, CPrgElement* event, CPrgElement* cls,
                                int option, bool noOwnGroup, bool reveal);
    bool AddMemberElement(CPrgElement* method, CPrgElement* cls, int option, bool noOwnGroup, bool reveal);
    // The method generator (edit action 24's work), inside an open group.
    void AddOverrideOrEventMethod(const NEOverrideRequest& request);
    // Edit action 15's work: a property's getter and setter inserted into its class.
    void InsertPropertyMethods(NewPropertyInfo& info);
    // Edit action 13's work: the list's names declared as variables at their chosen places.
    void InsertUndeclaredVariables(UndeclaredVarList& list);
    // The statement's plain names in order, each once, with the type its place expects; complete appends
    // empty arguments up to the callee's parameters.
    void CollectUndeclaredNames(CPrgElement& statement, UndeclaredVarList* list, bool complete);
    // Drops the names declared in scope and declares the rest as the ask mode says (nothing in mode 0,
    // after the variable dialog in mode 1); inside an open edit, or as edit action 13.
    void OfferUndeclaredVariables(UndeclaredVarList& list);
    // Command 15: the selection's statements (or the caret's) compiled; one statement also offers its
    // names. Edit action 4 runs the compile inside its edit.
    void CompileCaretStatements();
    void CompileSelectedStatements(UndeclaredVarList* list, bool complete);
    // Command 16 (its own edit; the caret moves on by the setting) and the document's request to compile
    // every draft, read-only or not, quietly.
    void CompileAllStatementsCommand();
    void CompileAllStatementsAsEdit();
    void CompileAllStatements(bool quiet, bool moveCaret);
    void CompileDraftStatementTree(CPrgElement& element, bool quiet);
    void CompileDraftStatementsInGroup(CPrgElementGroup& group, bool quiet);
    // Command 7 off a name cell: the line split at the caret, the new line indented one step.
    void SplitLineIndented();
    // Runs a key's edit with the names list its line break collects into (null: none); mode 2 declares
    // them inside the edit (DeclareLineNamesInEdit), mode 1 offers them after it.
    void RunWithLineNames(UndeclaredVarList* list, bool complete, const std::function<void()>& edit);
    void DeclareLineNamesInEdit();
    // Specific content (command 31): the dialog's choice inserted as one edit each: a special method of
    // the caret's class (an existing one is revealed), a derived class, a fragment, a typed constant or
    // variable. The bodies run inside the edit and place the element by the caret's row.
    void InsertSpecificContent();
    void InsertSpecialMethod(const WCHAR* name, bool isPublic);
    void InsertDerivedClass(const WCHAR* baseName, const WCHAR* className);
    void InsertTypedConstOrVar(bool constant, const WCHAR* name, const WCHAR* typeText, const WCHAR* valueText);
    // Command 32: the chosen files' quoted paths at the caret, relative to the document's folder when asked.
    void InsertFilePaths();
    // The fragment class's members copied into the caret's class (its nameless method's statements into
    // the caret's method) as one edit; CopyFragmentMembers is that edit's work.
    void InsertCodeFragment(CPrgElement& caretElement, CPrgElement& fragmentClass);
    void CopyFragmentMembers(const FragmentInsertRequest& request);
    // Line kinds and indentation, inside the edit that runs them (actions 1 to 3): commands 11 to 14 set
    // or clear comment and embedded text lines; the selected lines (or the caret's) go one level in or out.
    void CommentOrEmbedLines(int command);
    void IndentLines();
    void UnindentLines();

    // Layout in the window.
    // y of the row's top in the client area; -1 above the first shown row, -2 below what is shown.
    std::int64_t GetRowTop(std::int64_t row);
    // Rows a client height can show at most, plus one.
    std::int64_t GetMaxVisibleRowCount(std::int32_t* clientHeight);
    void GetVisibleRowRange(std::int64_t& first, std::int64_t& last);
    // Mode 1 puts a row above the view at the top, mode 2 a row out of view in the middle, else at the
    // bottom.
    void EnsureRowVisible(std::int64_t row, int mode);
    void EnsureXVisible(std::int32_t x);
    // Repaints the rows between a and b that can be shown (from x left to right); returns the last row
    // that can be visible.
    std::int64_t InvalidateRowRange(std::int64_t a, std::int64_t b, std::int32_t left = 0,
                                    std::int32_t right = INT32_MAX);
    bool ComputeCaretPosition(std::int64_t row, std::int64_t cell, std::int64_t character,
                              std::int64_t cellTextOffset, int showMode, NECaretPlacement& out);

    // State.
    CNEPrgDocData& GetDocData() { return m_data; }
    CComNEDocViewer* GetViewer() const { return m_viewer; }
    const ViewSelection& GetSelection() const { return m_selection; }
    bool HasSelection() const { return !m_selection.IsEmpty(); }
    const NECaretPlacement& GetCaret() const { return m_caret; }
    std::uint64_t GetCaretLineNumber() const { return m_caret.lineNumber; }
    std::uint64_t GetCaretElementId() const { return m_caret.elementId; }
    std::int64_t GetRememberedX() const { return m_rememberedX; }
    // The name the declaration had when the caret entered its name cell; null when the caret did not
    // enter that element's name cell last.
    const WCHAR* GetEnteredName(std::uint64_t elementId) const {
        return elementId && elementId == m_enteredNameElementId ? m_enteredName.GetText() : nullptr;
    }
    std::uint64_t GetTipDueTick() const { return m_tipDueTick; }
    void SetCaretShown(bool shown) { m_caretShown = shown; }
    bool IsCaretShown() const { return m_caretShown; }
    std::int32_t TextOrigin() const;
    std::int32_t GetHScrollUnit() const;
    std::uint32_t GetMoveFlags() const { return m_moveFlags; }
    void SetMoveFlags(std::uint32_t flags) { m_moveFlags = flags; }
    std::uint64_t GetCaretMoveTick() const { return m_caretMoveTick; }
    void SetCaretMoveTick(std::uint64_t tick) { m_caretMoveTick = tick; }
    INEViewerWindowHost* GetHost() const { return m_host; }
    CTipWindowList& GetParamTips() { return m_paramTips; }
    const CNEDocSetting& GetSetting() const { return m_setting; }

    // Member popups (ne_prg_viewer_wnd_members.cpp): the class glyph's event receivers and overrides,
    // the category glyph's method categories, with their choice callbacks (text, item data, element id).
    void ShowEventHandlerList(CPrgElement& element, const UiRect& cellRect);
    void OnEventHandlerChosen(const WCHAR* text, std::uint64_t index, std::uint64_t elementId, std::uint64_t unused);
    void ShowMethodCategoryList(CPrgElement& method, const UiRect& cellRect);
    void OnMethodCategoryChosen(const WCHAR* text, std::uint64_t type, std::uint64_t methodId, std::uint64_t unused);
    // The completion list's choice: replaces the word before the caret, as one undo step with the typing
    // before it, when the caret still stands at the row and at the cell and character packed as
    // cell * 2^32 + character.
    void OnCompletionChosen(const WCHAR* text, std::uint64_t itemData, std::uint64_t row, std::uint64_t cellAndCharacter);
    // The list popup while it is open (the window hands it its keys first), else null.
    CComTipListWindow* GetShownTipList();

    // Find and replace in this view (ne_find_step.cpp), for the document's last find text, options and
    // scope: operation 0 finds the previous match, 1 the next (with a replacement, the selected match is
    // replaced first), 2 counts or replaces all; the match count (occurrences for operation 2), and
    // wrapped tells that the search passed the document's end.
    std::int64_t FindOrReplace(const NEFindRequest& find, int operation, const WCHAR* replacement, BOOL* wrapped);
    // Puts the caret on the element's cell at a character offset of its whole text (attribute cells on
    // the record's row, multi-line cells on the offset's line), unfolding and showing what hides it;
    // lines gets the line breaks before the offset.
    void SelectFoundText(CPrgElement& element, int cellKind, const WCHAR* text, std::int64_t offset,
                         std::int64_t attribute, std::int64_t* lines, int revealMode);
    // Writes a cell's text with its undo record (inside an open edit); false when the cell does not exist.
    // The caller renumbers: a replace all does it once, at the end of its edit.
    bool SetCellTextWithUndo(const WCHAR* text, CPrgElement& element, int cellKind, std::int64_t attribute);

    // Cell buttons and value editors (ne_prg_viewer_wnd_value_editors.cpp).
    // The editor of an attribute (0 hidden, else 1 to 4); result gets the attribute's resolution.
    int GetAttributeEditorKind(CPrgElement& element, std::int64_t index, NameLookupResult& result);
    // The editor of an element's value (1 to 4) with the detail type, choices and extra text of its class
    // and the folder of the document declaring the class (when asked).
    int GetValueEditorKind(CPrgElement& element, int& detailType, CWString& choices, CWString& extraText,
                           CWString* moduleFolder = nullptr);
    // Runs the editor of the button of hit kind 8 to 17 on the element (attribute index -1: its value);
    // buttonRect is in client coordinates.
    void OnCellButton(int hitKind, CPrgElement& element, std::int64_t attributeIndex, const UiRect& buttonRect);
    // The caret cell's editor, as a typed space opens it; false when no button action ran.
    bool OpenCaretCellEditor();
    // The colour popup's choice for the element's value (index -1) or attribute.
    void OnColourChosen(std::uint32_t colour, std::uint64_t elementId, std::int64_t attributeIndex);
    // The choice lists' callbacks (text, item position, element id, attribute index).
    void OnAttributeChoice(const WCHAR* text, std::uint64_t position, std::uint64_t elementId, std::uint64_t index);
    void OnValueChoice(const WCHAR* text, std::uint64_t position, std::uint64_t elementId, std::uint64_t unused);
    // The file dialog for a file-name value: paths relative to the base folder, joined by line feeds.
    bool ChooseFileNames(int detailType, const WCHAR* filter, bool multiple, const WCHAR* current,
                         const WCHAR* baseFolder, CWString& result);
    // A library's editor function on the current text; false (with an error box) when it cannot run,
    // the library is not trusted, or the function returns nothing.
    bool RunLibraryEditor(const WCHAR* editorLines, const WCHAR* moduleFolder, const WCHAR* current,
                          CWString& result);
    // The export of a library at an absolute path, when the library is trusted (or the user agrees) and
    // loads; null after the error box that names what failed.
    void* LoadTrustedLibraryFunction(const WCHAR* path, const WCHAR* exportName);
    // Command 37: the caret class's external designer (with a state: whether it is available, and its
    // caption naming the designer).
    bool OpenExternalDesigner(CQDocCommandState* state);

private:
    NELayout Layout();
    // The row routine's context for images and pages: no glyphs, no view state.
    NEPaintContext ImageContext(const NELayout& layout, IDrawSurface& surface);
    // One page: the rows clipped to the body, then the page number below it.
    void PrintPageRows(const NELayout& layout, IDrawSurface& surface, const std::vector<ElementRowPos>& rows,
                       std::int32_t width, std::int32_t body, std::int32_t page);
    std::int32_t RowHeight(const ElementRowPos& pos, std::int32_t clientWidth);
    // A row's height, kept while the top shown row, the content and the look stay (rows above the top
    // are measured each time).
    std::int32_t ShownRowHeight(const NELayout& layout, std::int32_t clientWidth, const ElementRowPos& pos);
    // The widths of the row's table, kept across paints while the document's content is unchanged.
    const NEColumnWidths& ColumnWidths(const NELayout& layout, const ElementRowPos& pos) {
        return m_widthCache.Get(layout, pos, m_data.GetContentRevision());
    }
    // Heights of rows [from, to]; false when the row chain ends early.
    bool MeasureRows(std::int64_t from, std::int64_t to, std::int32_t clientWidth, std::vector<std::int32_t>& heights);
    std::int64_t EstimatePageRows(std::int32_t clientHeight);
    std::int32_t MinRowHeight();
    void SetVerticalRange();
    void ScrollHorizontally(int code, std::int32_t position);
    void ScrollVertically(int code, std::int32_t position, std::int64_t caretNotify);
    // The new top row and the pixels the contents move (0: repaint all) of a vertical code.
    bool VerticalTarget(int code, std::int32_t position, std::int64_t top, std::int64_t& newTop, std::int32_t& amount);
    void SetCaretPoint(const NECaretPlacement* placement, bool updateVisibility);
    NEViewPaintState PaintState() const;
    void MakeTipDue();
    // The edit sequence's parts.
    struct EditStart {
        std::int64_t pending;
        ViewSelection selection;
    };
    EditStart StartEdit(bool rows);
    bool DeleteSelectionForEdit();
    bool FinishEdit(const EditStart& start, bool merge, int revealMode, bool tidy);
    void RefreshAfterChange(int revealMode, bool tidy);
    void RunAction(int action, std::int64_t argument, bool* spaceConsumed, bool deleted);
    void RunTypingAssistance(WCHAR character, bool changed, bool listWanted);
    // Calls into the code assistance of later stages: the method-kind list, the caret cell's value list,
    // the completion list and the parameter tip.
    void ShowMethodKindList(CPrgElement& method);
    bool OfferCaretCellValueList();
    void CloseAutoTipList();
    bool IsAutoTipListShown();
    void HideParamTip();
    bool IsParamTipShown();
    // The call the caret stands in on a statement line, resolved: what the parameter tip describes.
    struct ParamTipSubject {
        CPrgElement* context = nullptr;
        ElementDescription description;
        std::int64_t argument = -1;
        bool noDot = false;
    };
    bool DescribeCallAtCaret(ParamTipSubject& out);
    RowPos Caret() const { return RowPos{m_selection.caretRow, m_selection.caretCell, m_selection.caretChar}; }
    std::int32_t RowHeightOf(std::int64_t row);
    // Every view of the document keeps its measured heights and widths across an edit of the element's
    // texts that moved no row: only the element's rows and its table are measured again.
    void KeepLayoutAcrossEdit(std::int64_t firstRow, std::int64_t rowCount, std::uint64_t revisionBefore);
    // The caret row and cell's text when it is its own: null for a fixed text or a missing cell.
    bool ReadCaretCell(ElementRowPos& pos, std::vector<NERowCell>& cells);
    std::int64_t VisualLineOf(const ElementRowPos& pos, const NERowCell& cell, std::int64_t character,
                              std::vector<std::int64_t>& starts);
    // The statement whose block lines take the current block's colour as the caret stands; null for none.
    const CPrgElement* CurrentBlockStatement();
    void InvalidateBlockLineRows(std::uint64_t statementId);
    void InvalidateCaretFoldButton(std::uint64_t elementId);
    bool UnfoldToShow(CPrgElement& element, std::int64_t rowOffset);
    bool MoveInRow(std::uint32_t key, bool extend);
    // The IDE's status bar (a leading U+0007 beeps).
    void ShowStateText(const WCHAR* text);
    // Starts the selection drag after a press; previous is the caret before it.
    void TrackSelectionDrag(const RowPos& previous, UiPoint press, bool byRows);
    void DragStep(UiPoint screen);
    void ExtendDragTo(UiPoint client);
    void EndSelectionDrag(bool cancelled);
    bool ToggleFlagCell(const RowPos& previous, bool requireFlagCellCaret);
    void SelectWordAt(const NEHitResult& hit);
    // Runs change on the fold bits and refreshes every view, keeping each view's top element and the
    // caret at their element positions.
    void RefoldKeepingPositions(const std::function<bool()>& change);
    void RememberTopElement();
    void RestoreTopElement();
    // One record per parameter line of the statement the caret concerns; none when no tips are wanted.
    std::vector<ParamTipRequest> CollectParamNameTipRecords();
    // Calls into the look-up and tips of later stages.
    // The caret information: the plain description of the caret line's element (what a parameter line
    // supplies), then that of the name at the caret.
    void BuildElementText(CPrgElement& element, CWString& text);
    void BuildCaretInformation(const ElementRowPos& pos, const RowPos& caret, CWString& text);
    // What the name at a position refers to, as the tip texts describe it; false for nothing.
    bool DescribeNameAt(const ElementRowPos& rowPos, const RowPos& position, ElementDescription& out);
    // The value of a button's editor stored as one edit (attribute index -1: the element's value);
    // nothing for an unchanged text.
    void StoreChosenValue(CPrgElement& element, std::int64_t attributeIndex, const WCHAR* text);
    // The project's documents as a new group; null without the owner's list.
    CPrgDocDataGroup* MakeProjectGroup();
    // The project's documents, or the document alone without a project.
    std::unique_ptr<CPrgDocDataGroup> MakeProgramDataGroup();
    bool RunGeneratedMethodRequest(const NEOverrideRequest& request, bool noOwnGroup);
    // The entries of a glyph's member list for a class or a variable (group keeps the documents).
    std::vector<NEMemberEntry> CollectMemberEntries(CPrgElement& element, std::unique_ptr<CPrgDocDataGroup>& group);
    // The document modifier's operations on whole elements, inside its open group: a new element by
    // insertion kind, and deleting an element.
    CPrgElement* InsertElementOfKind(CPrgElement& element, int kind);
    bool DeleteElement(CPrgElement& element);
    void RunCompileSelection(std::int64_t argument);
    void ReportCompiled();
    void RemoveNamesInScope(CPrgElement& line, UndeclaredVarList& list);
    void CollectNamesIn(CPrgElement& statement, UndeclaredVarList* list, bool complete, const CPrgDocDataGroup* program);
    // The designer's parts: the caret's class and the designer its chain names; the returned content
    // and generated members written as one modification; a generated type seen from the class.
    bool FindExternalDesigner(CPrgElement*& cls, ExternalDesignerInfo& info);
    void ApplyDesignerResult(CPrgElement& cls, const ExternalDesignerInfo& info, const char16_t* content,
                             const char16_t* generated);
    std::u16string DesignerTypeText(CPrgElement& cls, const std::u16string& typeText);
    // A new element of the insertion kind at the caret's row, filled and logged as one change.
    CPrgElement* InsertFilledElement(int insertionKind, const std::function<void(CPrgElement&)>& fill);
    // The line commands' parts: a line's new text written with its undo records (a statement becomes a
    // draft and is parsed again), a line made or removed in a body (null parent: the top group), one
    // line moved in or out (the element that stands for it afterwards, null when nothing moved), and
    // the end: rows renumbered, the element handled last revealed.
    void WriteLineWithUndo(CPrgElement& element, const std::u16string& text);
    CPrgElement* InsertLineWithUndo(CPrgElement* parent, std::int64_t index, int kind, const std::u16string& text);
    void RemoveLineWithUndo(CPrgElement& element);
    CPrgElement* IndentLine(CPrgElement& element);
    CPrgElement* UnindentLine(CPrgElement& element);
    void FinishLineCommand(CPrgElement* handled);
    // The find step's parts: the walk from the caret (or the top) and one found cell of it, false to
    // stop the walk.
    std::int64_t RunFindReplace(const RowPos& caret, FindReplaceContext& context, BOOL* wrapped);
    bool MatchElementCell(const NEFoundText& found, FindReplaceContext& context);
    bool ReplaceAllInCell(const NEFoundText& found, FindReplaceContext& context);
    // A name replaced by a name in a parsed statement whose every occurrence is a name of its tree:
    // renamed in the tree, with its undo record; false, the statement unchanged, otherwise.
    bool RenameInStatement(const NEFoundText& found, FindReplaceContext& context);
    // The end of a modifier's bracket: the group closed, the views refreshed once when anything was logged.
    void EndModification(const NEModifyState& state, bool restoreCaret);
    // Whether a typed space runs the caret cell's editor of the kind and detail type.
    bool CaretEditorRuns(int kind, int detailType);
    // The IDE's list popup and tip label, made by the create handler; null when the host lends none.
    CComTipListWindow* GetTipList() const { return m_tipList; }
    void MakeTipWindows();
    void ReleaseTipWindows();
    // Closes the list popup and hides the tip label, as a click, a scroll or a move to another cell does.
    void DismissTips();
    void OpenFileNameMenu(CPrgElement& element, std::int64_t attributeIndex, int detailType, bool multiple,
                          const WCHAR* filter, const WCHAR* current);
    void ShowChoiceList(CPrgElement& element, std::int64_t attributeIndex, const std::vector<std::u16string>& items,
                        const UiRect& buttonRect);
    void BuildExpressionTip(const NEHitResult& hit, CWString& text);
    // Ctrl+click on a name: reveals what it refers to, else says in the status bar that it cannot.
    void JumpToNameAt(const RowPos& at, const WCHAR* name);
    bool LookUpMethodDefinition(CPrgElement& method, NameLookupResult& result);
    // The text seen from the element over the project's documents (ResolveNameText); getter asks for a
    // property that can be read.
    bool ResolveNameInProject(CPrgElement& element, const WCHAR* text, NameLookupResult& result, bool getter);
    // The description an "@" name has for the element: the language's table, then the project type's.
    const CPrgAttrDef* FindAttributeDescription(const CPrgElement& element, const WCHAR* name) const;
    // The project type's attribute table, or null.
    const CPrgAttrDef* GetProjectAttributeTable() const;
    bool ResolveExpressionName(const WCHAR* text, std::int64_t character, CPrgElement& element, int columnKind,
                               NameLookupResult& result);
    void OpenMultiLineValueEditor(std::int64_t row, std::int64_t cell);
    void GetParameterTipTabText(CWString& text);
    void MoveByPage(bool down, bool extend);
    void MoveVertically(bool down, bool extend);
    void ScrollKeepingCaret(bool down);

    CComNEDocViewer* m_viewer;
    CNEPrgDocData& m_data;
    IComViewerOwner* m_owner;
    CNEDocSetting& m_setting;
    INEViewerWindowHost* m_host = nullptr;
    std::unique_ptr<CCharAdvanceCache> m_measure;
    CNEColumnWidthCache m_widthCache;
    CNEShownRowHeights m_shownRowHeights;
    ViewSelection m_selection;
    NECaretPlacement m_caret;
    bool m_caretShown = false;
    CWString m_highlightedWord;
    std::int64_t m_rememberedX = -1;
    // The statement whose block lines the window shows in the current block's colour, as far as paints
    // and repaint requests have gone (0 for none).
    std::uint64_t m_shownCurrentBlockId = 0;
    std::uint64_t m_enteredNameElementId = 0;
    CWString m_enteredName;
    std::uint64_t m_tipDueTick = 0;
    CTipWindowList m_paramTips;
    CComTipListWindow* m_tipList = nullptr;  // one reference
    CComTipLabelWindow* m_tipLabel = nullptr;  // one reference
    std::unique_ptr<CNEDocModifier> m_modifier;
    friend class CNEDocModifier;
    std::uint32_t m_lastKey = 0;
    std::uint64_t m_lastKeyTick = 0;
    bool m_suppressDoubleClick = false;
    // The log's mark after the last typing step and the caret then; mark -1: none.
    struct TypingMark {
        std::int64_t mark = -1;
        RowPos caret;
    };
    TypingMark m_lastTypingMark;
    NEColumnDrag m_columnDrag;
    EditedRows m_editedRows;
    std::uint64_t m_caretMoveTick = 0;
    std::uint32_t m_moveFlags = 0;
    ElementPos m_topElement;
    bool m_hasTopElement = false;
    // The selection drag in progress: what the press left and the state of the auto-scroll.
    struct DragState {
        bool active = false, byRows = false, click = true, scrolled = false;
        RowPos previous;
        UiPoint press;
        std::int64_t divisor = 1;
        std::uint64_t lastStepTick = 0;
    } m_drag;
    NavSelection m_navSelection;
    // The names list of the key in progress and whether it completes arguments.
    struct LineNames {
        UndeclaredVarList* list = nullptr;
        bool complete = false;
    } m_lineNames;
    // Declarations by name, kept between keystrokes; each rebuilds what changed.
    CLocalScopeIndex m_localScope;
    CMemberNameIndex m_memberNames;
};
