// The editor window's cell buttons: which editor a value or attribute gets, and running it: the value
// editor dialog, a list of choices, the colour popup, the file-name menu and file dialog, the font
// dialog and library editor functions; a changed value is stored as one undoable edit.
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/system_shell.h"
#include "base/text_convert.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/project_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/library_trust.h"
#include "editor/view/ne_hit_test.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_value_editor_kinds.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/name_lookup_result.h"
#include "model/number_parse.h"
#include "model/prg_attribute.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/project_doc_list.h"
#include "plugin_api/tip_windows.h"
#include "plugin_api/viewer_owner.h"
#include "port/file_system.h"
#include "port/library.h"
#include "port/os_path.h"
#include "ui/choose_items.h"
#include "ui/document_link.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"

namespace {

// File-name menu commands.
constexpr int kMenuBrowse = 32792;
// TrackFileNameMenu returns these ids and OpenFileNameMenu switches on them, so they have to agree
// with the menu the host shows.
constexpr int kMenuEditContent = 32796;
constexpr int kMenuOpenFolder = 32793;
constexpr int kMenuExternalEditor = 32798;

// Project types whose flag bit 3 is set keep colours in the other byte order.
bool SwapsColours(const IComViewerOwner* owner) {
    // Without an owner or a project type the colours are taken as not swapped.
    const CProjectTypeRecord* type = owner ? const_cast<IComViewerOwner*>(owner)->GetProjectTypeInfo() : nullptr;
    return type && (type->targetTraits & 0x8) != 0;
}

// The current text of the element's value (index -1) or of the attribute.
const WCHAR* CurrentValue(const CPrgElement& element, std::int64_t attributeIndex, CWString& scratch) {
    // Callers keep scratch alive for as long as they use the returned text, since the text may lie
    // in it.
    return GetCellText(element, attributeIndex < 0 ? kCellValue : kCellAttributeValue,
                       attributeIndex < 0 ? 0 : attributeIndex, scratch);
}

// Returns a string of its own, built before the local buffer goes away. Editors work on this bare
// text, and Quoted puts the quotes back before the value is stored.
std::u16string Unquoted(const WCHAR* text) {
    CWString out;
    return UnquoteTextLiteral(text, std::int64_t(std::char_traits<WCHAR>::length(text)), out);
}

std::u16string Quoted(const std::u16string& text) {
    CWString out;
    return QuoteTextLiteral(text.c_str(), out);
}

// The first item of a value that may list several (split at "," and line feeds).
std::u16string FirstItem(const std::u16string& value) {
    // For " a.png , b.png" this gives "a.png". Without a separator the whole value is taken, and a
    // value of blanks alone gives an empty string.
    const std::size_t end = value.find_first_of(u",\n");
    const std::u16string first = value.substr(0, end);
    const std::size_t a = first.find_first_not_of(u" \t\r"), b = first.find_last_not_of(u" \t\r");
    return a == std::u16string::npos ? std::u16string() : first.substr(a, b - a + 1);
}

}  // namespace

// --- which editor ----------------------------------------------------------------------------------

int CNEPrgViewerWnd::GetAttributeEditorKind(CPrgElement& element, std::int64_t index, NameLookupResult& result) {
    // The result is reset first, so an early return never leaves the description of an earlier
    // lookup in it. The callers here release it with NameLookupResult::Free once they have read
    // what they need.
    result.Reset();
    if (index < 0 || index >= element.GetAttributeCount()) return kValueEditorNone;
    const CPrgAttribute* attribute = element.GetAttributeAt(index);
    if (attribute->IsValueHidden()) return kValueEditorNone;
    // A name that cannot be resolved is still editable, as plain text. An index out of range or a
    // hidden value gets no editor at all.
    if (!ResolveNameInProject(element, attribute->GetName(), result, false)) return kValueEditorText;
    return GetAttributeEditorKindOf(result.description);
}

// Finds the editor through the class that declares the element's data type. Where that class
// cannot be reached, because the type does not parse, there is no owner or project list, or no
// class matches, the answer is the plain text editor. The output strings are cleared first, so
// those cases leave them empty.
int CNEPrgViewerWnd::GetValueEditorKind(CPrgElement& element, int& detailType, CWString& choices, CWString& extraText,
                                        CWString* moduleFolder) {
    detailType = kDetailNone;
    choices.Free();
    extraText.Free();
    if (moduleFolder) moduleFolder->Free();
    CPrgDataType type;
    // Only a type that parses and has a negative typeIndex goes on to the class lookup.
    if (type.ParseText(element.GetEffectiveDataTypeText()) != 0 || type.typeIndex >= 0) return kValueEditorText;
    CProjectInstanceInfoSimpleImpl* list = nullptr;
    if (!m_owner || !m_owner->GetProjectDocList(&list) || !list) return kValueEditorText;
    int kind = kValueEditorText;
    {
        // The inner block destroys the group, which was collected from the list, before the list
        // is released below.
        CPrgDocDataGroup group;
        CollectProjectDocData(*list, nullptr, group);
        if (const CPrgElement* cls = group.FindClassByType(element.GetDocPackageElement(), type, nullptr, true)) {
            element.GetPropertyValueDetail(cls, &detailType, &choices, nullptr, &extraText);
            kind = GetValueEditorKindOf(detailType, !choices.IsEmpty());
            // The folder of the document that declares the class is handed out because
            // RunLibraryEditor resolves a relative library path against it.
            const CPrgDocDataGroupEntry* entry = group.FindEntryByDocData(cls->GetDocument());
            if (moduleFolder && entry && !IsEmptyText(entry->path)) ExtractFolderPath(entry->path, *moduleFolder);
        }
    }
    list->Release();
    return kind;
}

// --- running it ------------------------------------------------------------------------------------

bool CNEPrgViewerWnd::CaretEditorRuns(int kind, int detailType) {
    // A typed space never runs a library; the space stays typed when no editor would open (the value
    // editor dialog comes with the editing part, a list needs the IDE's list window).
    if (kind == kValueEditorNone || kind == kValueEditorText) return false;
    // Compares by order: each detail type numbered from kDetailCustom up is treated as run by a
    // library. A new built-in dialog numbered above it would not open from the caret.
    if (kind == kValueEditorDialog && detailType >= kDetailCustom) return false;
    return kind != kValueEditorChoices || GetTipList() != nullptr;
}

// Opens from the keyboard what a click on the cell's button would open, by passing OnCellButton
// the same kind of hit code. True means that an editor was called for the cell, not that the value
// changed.
bool CNEPrgViewerWnd::OpenCaretCellEditor() {
    ElementRowPos pos;
    std::vector<NERowCell> cells;
    // The caret cell index below is used only after ReadCaretCell has succeeded and the row is a
    // data row.
    if (!ReadCaretCell(pos, cells) || !pos.element || pos.rowKind < kRowFirstData || pos.rowKind > kRowLastData)
        return false;
    const int column = cells[std::size_t(m_selection.caretCell)].columnKind;
    // No button was clicked, so a rectangle 20 wide and one caret line high stands in for it;
    // popups are placed by it.
    const UiRect button{m_caret.x, m_caret.y, m_caret.x + 20, m_caret.y + std::int32_t(m_caret.lineBottom - m_caret.rowTop)};
    CPrgElement& element = *pos.element;
    // The element's own value is edited only from its first sub-row. In the attribute column,
    // subRow serves as the attribute index.
    if (column == kColumnInitialValue && pos.subRow == 0) {
        int detail = 0;
        CWString choices, extra;
        const int kind = GetValueEditorKind(element, detail, choices, extra);
        if (!CaretEditorRuns(kind, detail)) return false;
        OnCellButton(kHitInitialValueButton + kind, element, -1, button);
        return true;
    }
    if (column != kColumnAttributeValue) return false;
    NameLookupResult found;
    const int kind = GetAttributeEditorKind(element, pos.subRow, found);
    // The detail type is read out before Free releases the lookup result.
    const int detail = found.description.detailType;
    NameLookupResult::Free(&found);
    if (!CaretEditorRuns(kind, detail)) return false;
    OnCellButton(kHitAttributeButton + kind, element, pos.subRow, button);
    return true;
}

bool CNEPrgViewerWnd::OfferCaretCellValueList() { return OpenCaretCellEditor(); }

// Decodes the hit code into attribute or own value plus editor kind, gathers what the editor needs
// to know, and runs it. Editors that finish at once store through StoreChosenValue here; the
// choice list and the colour popup answer later through their own handlers.
void CNEPrgViewerWnd::OnCellButton(int hitKind, CPrgElement& element, std::int64_t attributeIndex, const UiRect& buttonRect) {
    if (hitKind < kHitAttributeButton || hitKind > kHitInitialValueButton + 4) return;
    // Attribute codes lie below kHitInitialValueButton and own-value codes start there, so
    // subtracting the matching base leaves the editor kind.
    const bool isAttribute = hitKind < kHitInitialValueButton;
    const int kind = hitKind - (isAttribute ? kHitAttributeButton : kHitInitialValueButton);
    if (isAttribute && (attributeIndex < 0 || attributeIndex >= element.GetAttributeCount())) return;
    // From here on, -1 stands for the element's own value, as CurrentValue and StoreChosenValue
    // expect.
    if (!isAttribute) attributeIndex = -1;
    // What the value is edited as: the attribute's description, or the element's class.
    NameLookupResult found;
    int detail = 0;
    CWString choices, extra, moduleFolder;
    bool logical = false, multiple = false;
    std::int32_t valueType = 1;
    if (isAttribute) {
        // An attribute whose name was not found keeps the defaults set above: no detail, single
        // value, valueType 1.
        if (GetAttributeEditorKind(element, attributeIndex, found) != kValueEditorText || found.value != kLookupNothing) {
            detail = found.description.detailType;
            choices.Assign(found.description.choices.GetText());
            extra.Assign(found.description.extraText.GetText());
            moduleFolder.Assign(found.description.moduleFolder.GetText());
            logical = found.description.valueType == 4;
            multiple = found.description.multipleValues;
            valueType = found.description.valueType;
        }
        NameLookupResult::Free(&found);
    } else {
        GetValueEditorKind(element, detail, choices, extra, &moduleFolder);
    }
    CWString scratch;
    // A copy of the text, so it does not depend on scratch or on the element while a dialog is
    // open.
    const std::u16string current(CurrentValue(element, attributeIndex, scratch));
    switch (kind) {
        case kValueEditorText: EditValueInDialog(element, attributeIndex); return;
        case kValueEditorChoices: {
            std::vector<std::u16string> items;
            // Logical attributes get the two fixed words and ignore the declared choices;
            // ShowChoiceList recognises this pair again by its text.
            if (logical) items = {u"真", u"假"};
            else items = SplitChoiceLines(choices.GetText());
            ShowChoiceList(element, attributeIndex, items, buttonRect);
            return;
        }
        default: break;
    }
    // The file, font and library editors receive the value without quotes. The colour case below
    // reads current instead, as a colour is stored as a number.
    const std::u16string value = Unquoted(current.c_str());
    switch (detail) {
        case kDetailFileName:
        case kDetailSaveFileName:
            OpenFileNameMenu(element, attributeIndex, detail, multiple, extra.GetText(), value.c_str());
            return;
        case kDetailFont:
        case kDetailFixedFont: {
            CWString font(value.c_str());
            if (m_host && m_host->ChooseFontText(font, detail == kDetailFixedFont))
                StoreChosenValue(element, attributeIndex, Quoted(font.GetText()).c_str());
            return;
        }
        case kDetailCustom:
        case kDetailCustomInteger: {
            CWString chosen;
            if (!RunLibraryEditor(extra.GetText(), moduleFolder.GetText(), value.c_str(), chosen)) return;
            // Compared without quotes, so a library that hands the same text back causes no edit.
            if (std::u16string(chosen.GetText()) == value) return;
            // kDetailCustom stores a quoted text literal. The integer variant stores the text as
            // it is, and only if it is an integer; other text is dropped without a message.
            if (detail == kDetailCustom) StoreChosenValue(element, attributeIndex, Quoted(chosen.GetText()).c_str());
            else if (IsIntegerText(chosen.GetText())) StoreChosenValue(element, attributeIndex, chosen.GetText());
            return;
        }
        case kDetailColour:
        case kDetailColourWithTransparent:
        case kDetailColourWithDefault: {
            if (isAttribute && valueType != 1) return;
            std::int32_t colour = 0;
            ParseInt32LiteralText(current.c_str(), std::int64_t(current.size()), colour);
            std::uint32_t shown = std::uint32_t(colour);
            // The stored number is swapped for display and OnColourChosen swaps the chosen one
            // back. Both places must keep the same condition, or the colour would change each time
            // it is picked.
            if (SwapsColours(m_owner)) shown = SwapColourByteOrder(shown);
            const WCHAR* extraText = detail == kDetailColourWithTransparent ? u"透明色"
                                     : detail == kDetailColourWithDefault   ? u"默认色"
                                                                            : u"";
            // The extra entry's colour matters together with its label: transparent passes
            // 0xFFFFFFFF, default passes 0xFF000000, and a plain colour has an empty label.
            const std::uint32_t extraColour = detail == kDetailColourWithTransparent ? 0xFFFFFFFFu : 0xFF000000u;
            if (!m_host) return;
            const UiPoint origin = m_host->GetClientOriginOnScreen();
            const UiRect screen{origin.x + buttonRect.left, origin.y + buttonRect.top, origin.x + buttonRect.right,
                                origin.y + buttonRect.bottom};
            // The popup gets the element's id, not a pointer, because the element may be gone by
            // the time a colour is chosen; OnColourChosen looks the id up again.
            m_host->ShowColourPopup(screen, shown,
                                    extraText, extraColour, element.GetId(), attributeIndex);
            return;
        }
        default: return;
    }
}

void CNEPrgViewerWnd::OnColourChosen(std::uint32_t colour, std::uint64_t elementId, std::int64_t attributeIndex) {
    CPrgElement* element = m_data.FindElementById(elementId);
    // A negative index passes this test on purpose, as it means the element's own value. An index
    // past the end, after attributes were removed, ends here.
    if (!element || attributeIndex >= element->GetAttributeCount()) return;
    if (SwapsColours(m_owner)) colour = SwapColourByteOrder(colour);
    CWString text;
    StoreChosenValue(*element, attributeIndex < 0 ? -1 : attributeIndex, FormatColourValue(colour, text));
}

// Called with the chosen text, the element id given to ShowList and the attribute index bound to
// the listener. Both are checked again, since the document may have changed while the list was
// open. The text is stored as listed, without added quotes.
void CNEPrgViewerWnd::OnAttributeChoice(const WCHAR* text, std::uint64_t, std::uint64_t elementId, std::uint64_t index) {
    CPrgElement* element = m_data.FindElementById(elementId);
    if (!element || !text || index >= std::uint64_t(element->GetAttributeCount())) return;
    StoreChosenValue(*element, std::int64_t(index), text);
}

void CNEPrgViewerWnd::OnValueChoice(const WCHAR* text, std::uint64_t, std::uint64_t elementId, std::uint64_t) {
    CPrgElement* element = m_data.FindElementById(elementId);
    if (element && text) StoreChosenValue(*element, -1, text);
}

void CNEPrgViewerWnd::ShowChoiceList(CPrgElement& element, std::int64_t attributeIndex,
                                     const std::vector<std::u16string>& items, const UiRect& buttonRect) {
    CComTipListWindow* list = GetTipList();
    if (!list || !m_host) return;
    // Any list of exactly these two words in this order counts as logical, including one that came
    // from declared choices.
    const bool logical = items.size() == 2 && items[0] == u"真" && items[1] == u"假";
    std::vector<CChooseItem> entries;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::int64_t mark = logical ? (i == 0 ? -39980 : -39979) : 0;
        entries.push_back(CChooseItem{items[i].c_str(), 0, -1, mark, 0});
    }
    // The target is fixed when the listener is made: the attribute handler carries the index,
    // while the handler for the own value needs none. A negative index could not pass through the
    // unsigned parameter as such.
    CEventListener3<const WCHAR*, std::uint64_t, std::uint64_t>* listener =
        attributeIndex >= 0
            ? CMethodEventListener3<CNEPrgViewerWnd, const WCHAR*, std::uint64_t, std::uint64_t>::Create(
                  this, &CNEPrgViewerWnd::OnAttributeChoice, std::uint64_t(attributeIndex))
            : CMethodEventListener3<CNEPrgViewerWnd, const WCHAR*, std::uint64_t, std::uint64_t>::Create(
                  this, &CNEPrgViewerWnd::OnValueChoice, 0);
    if (!listener) return;
    // The button rectangle is in client coordinates and the list wants screen coordinates, so the
    // window's origin is added to each side.
    const UiPoint origin = m_host->GetClientOriginOnScreen();
    const RECT anchor{origin.x + buttonRect.left, origin.y + buttonRect.top, origin.x + buttonRect.right,
                      origin.y + buttonRect.bottom};
    // The parameter tip is hidden only once the list has really been shown.
    if (list->ShowList(&anchor, nullptr, entries.data(), std::int64_t(entries.size()), 0, listener, element.GetId(), nullptr))
        HideParamTip();
}

void CNEPrgViewerWnd::OpenFileNameMenu(CPrgElement& element, std::int64_t attributeIndex, int detailType,
                                       bool multiple, const WCHAR* filter, const WCHAR* current) {
    if (!m_host) return;
    // Opening the folder or the external editor works on one file, so a value with several names
    // uses its first. Browsing still receives the whole value.
    const std::u16string file = multiple ? FirstItem(current) : std::u16string(current);
    const WCHAR* baseFolder = m_data.GetFileFolder();
    const int command = m_host->TrackFileNameMenu(!file.empty());
    switch (command) {
        case kMenuBrowse: {
            CWString chosen;
            if (ChooseFileNames(detailType, filter, multiple, current, baseFolder, chosen))
                StoreChosenValue(element, attributeIndex, Quoted(chosen.GetText()).c_str());
            return;
        }
        case kMenuEditContent: EditValueInDialog(element, attributeIndex); return;
        case kMenuOpenFolder:
        case kMenuExternalEditor: {
            CWString absolute;
            MakeAbsolutePath(baseFolder, file.c_str(), absolute);
            FileStatus status;
            // The target must exist and be a file: an empty value, a missing path and a folder all
            // end in the same message. A relative name was resolved against the document's folder
            // above.
            if (file.empty() || !GetTargetStatus(ToOsPath(absolute.GetText()), status) || status.kind != FileKind::File) {
                const std::u16string shown = ToOsPathText(file.empty() ? u"" : absolute.GetText());
                ErrorBoxFormat(m_host->GetToolkitWindow(), u"所指定的文件\"%s\"不存在", shown.c_str());
                return;
            }
            if (command == kMenuOpenFolder) {
                ShowFileInExplorer(absolute.GetText());
                return;
            }
            // Through the guarded opener of document links: asked first, programs never started.
            const std::u16string link = u"file://" + std::u16string(absolute.GetText());
            OpenDocumentLink(link.c_str(), nullptr, nullptr, m_host->GetToolkitWindow());
            return;
        }
        default: return;
    }
}

// Shows the file dialog at the current file and returns the chosen paths relative to baseFolder.
// On cancel the result stays empty and false is returned, so the caller stores nothing.
bool CNEPrgViewerWnd::ChooseFileNames(int detailType, const WCHAR* filter, bool multiple, const WCHAR* current,
                                      const WCHAR* baseFolder, CWString& result) {
    result.Free();
    if (!m_host) return false;
    const std::u16string filterText = MakeFileDialogFilter(filter);
    CWString absolute, folder;
    MakeAbsolutePath(baseFolder, current, absolute);
    const std::u16string path(absolute.GetText());
    // Splits the absolute path for the dialog: "C:\p\img\a.png" gives the folder "C:\p\img\" and
    // the name "a.png". An empty value starts in the base folder without a name.
    const std::size_t slash = IsEmptyText(current) ? std::u16string::npos : path.rfind(u'\\');
    const std::u16string start = slash == std::u16string::npos ? std::u16string(baseFolder ? baseFolder : u"")
                                                               : path.substr(0, slash + 1);
    const std::u16string name = slash == std::u16string::npos ? std::u16string() : path.substr(slash + 1);
    FileDialogRequest request;
    request.filter = filterText.c_str();
    request.initialFolder = start.c_str();
    request.initialName = name.c_str();
    request.save = detailType == kDetailSaveFileName;
    // Several files can be picked only for opening; a save dialog asks for one name even if the
    // attribute allows many.
    request.multiple = multiple && !request.save;
    std::vector<std::u16string> paths;
    if (!m_host->ChooseFiles(request, paths) || paths.empty()) return false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        CWString relative;
        // Names are joined with line feeds and none at the ends, so two files give "a.png\nb.png",
        // which FirstItem can split again.
        if (i) result.Append(u"\n");
        result.Append(MakeRelativeFilePath(baseFolder, paths[i].c_str(), relative));
    }
    return true;
}

// Loads the library and returns the address of the named export, or null. A relative path, a
// failed load and a missing export each show a message here; a refused load returns null without
// one from this method.
void* CNEPrgViewerWnd::LoadTrustedLibraryFunction(const WCHAR* path, const WCHAR* exportName) {
    wxWindow* window = m_host ? m_host->GetToolkitWindow() : nullptr;
    const std::u16string shown = ToOsPathText(path);
    if (!IsAbsolutePath(path)) {
        ErrorBoxFormat(window, u"载入所指定的DLL文件\"%s\"失败", shown.c_str());
        return nullptr;
    }
    // Has to come before the load, because loading a library already runs its start-up code.
    if (!IsLibraryLoadAllowed(path, GetLibraryTrustFolders(), window)) return nullptr;
    HMODULE module = NEPlugin().GetLoadedLibraries().Use(path, std::uint32_t(m_host ? m_host->GetTick() : 0));
    if (!module) {
        ErrorBoxFormat(window, u"载入所指定的DLL文件\"%s\"失败", shown.c_str());
        return nullptr;
    }
    // Symbol names are looked up as narrow strings, so the wide name is converted to UTF-8 first.
    CMMem name = WideToUtf8(exportName);
    const std::string symbol(reinterpret_cast<const char*>(name.GetBlock()), std::size_t(name.GetSize()));
    void* function = GetModuleSymbol(module, symbol.c_str());
    if (!function)
        ErrorBoxFormat(window, u"在所指定DLL文件\"%s\"中未找到名称为\"%s\"的输出函数", shown.c_str(), exportName);
    return function;
}

// Runs the editor function that the editor lines name and hands its text back. False means there
// is nothing to store: the lines did not parse, the function could not be loaded, or it returned
// null.
bool CNEPrgViewerWnd::RunLibraryEditor(const WCHAR* editorLines, const WCHAR* moduleFolder, const WCHAR* current,
                                       CWString& result) {
    result.Free();
    LibraryEditorSpec spec;
    if (!ParseLibraryEditorSpec(editorLines, spec)) return false;
    // A relative path is the declaring module's, never one for the loader's search path.
    CWString path;
    MakeAbsolutePath(moduleFolder ? moduleFolder : u"", spec.library.c_str(), path);
    using Editor = const char16_t* (*)(const char16_t* current, void* window, std::int64_t parameter);
    // The cast cannot check the signature; the export must take the current text, the window and
    // an integer parameter, and return UTF-16 text or null.
    auto editor = reinterpret_cast<Editor>(LoadTrustedLibraryFunction(path.GetText(), spec.exportName.c_str()));
    if (!editor) return false;
    const char16_t* text = editor(current ? current : u"", m_host ? m_host->GetToolkitWindow() : nullptr, spec.parameter);
    if (!text) return false;
    result.Assign(text);  // the returned text stays the library's
    return true;
}

// --- storing the chosen value ------------------------------------------------------------------------

void CNEPrgViewerWnd::StoreChosenValue(CPrgElement& element, std::int64_t attributeIndex, const WCHAR* text) {
    CWString scratch;
    // Choosing the value that is already there makes no edit, so no empty step lands in the undo
    // history.
    if (std::u16string_view(CurrentValue(element, attributeIndex, scratch)) == std::u16string_view(text)) return;
    // If the edit may not begin, the chosen value is dropped. The change itself must stay between
    // StartEdit and FinishEdit, which make it one step.
    if (!BeginEdit(0)) return;
    const EditStart start = StartEdit(false);
    if (attributeIndex < 0)
        SetElementValueText(element, text);
    else
        SetAttributeValueText({&element, attributeIndex, text});
    FinishEdit(start, false, 1, false);
}
