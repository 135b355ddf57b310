// The insert-special-content dialog without its window: the entries of its five tabs (the class's
// three fixed methods and what the project's classes declare insertable with "@可插入程序类"), the
// description of the selected entry, new unique names, and Add, which may call a content-inserter
// library that the user trusts.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editor/dialogs/editor_dialog_script.h"
#include "editor/dialogs/form_error.h"

class CNEHistorySetting;
class CPrgDocDataGroup;
class CPrgElement;
class INEDialogHost;
class wxWindow;

// One entry of a list.
struct SpecContentItem {
    explicit SpecContentItem(int k) : kind(k) {}
    int kind;  // 0-2 the fixed methods, 3 class, 4 code fragment, 5 constant, 6 variable
    std::u16string description;
    CPrgElement* declaringClass = nullptr;
    std::u16string prefix;
    std::u16string libraryPath;  // absolute; empty for none
    std::u16string exportName;
    std::int64_t userParam = 0;
    int valueDetailType = 0;
    std::u16string additionalText;
    std::u16string text;  // the list text
    int image = 0;
};

class CSpecContentForm : public CEditorDialogForm {
public:
    enum ControlId { kIdTabs = 1016, kIdDescription = 1007 };
    static constexpr int kTabCount = 5;
    static constexpr int kBuiltinImages = 17;
    // The list control of each tab.
    static const int kListIds[kTabCount];
    // Appends the bitmap file's image to the entry images; false when it cannot be loaded.
    using ImageLoader = std::function<bool(const std::u16string& path)>;

    // documentFolder: the folder of the document (ending with its separator; empty when unsaved);
    // cls and method: what encloses the caret (either may be null).
    CSpecContentForm(INEDialogHost& host, std::u16string documentFolder, CPrgDocDataGroup* docs, CPrgElement* cls,
                     CPrgElement* method, CNEHistorySetting& history, ImageLoader loadImage = {});

    const std::deque<SpecContentItem>& Items() const { return m_items; }
    // The entries of a tab, as indexes of Items(), in list order.
    const std::vector<int>& TabEntries(int tab) const { return m_tabs[tab]; }
    // "类 (%d)" ... with the count of the tab's entries.
    std::u16string TabLabel(int tab) const;
    static int TabImage(int tab);

    int SelectedTab() const { return m_tab; }
    // Shows the tab (-1: none), remembers it and enables Add only for a list with entries.
    void ShowSelectedTab(int tab);
    bool IsAddEnabled() const { return m_addEnabled; }
    // The selected entry of a tab's list (-1 none); each list starts with its first entry selected.
    int SelectedEntry(int tab) const { return m_selectedEntry[tab]; }
    void SelectEntry(int tab, int entry) { m_selectedEntry[tab] = entry; }
    std::u16string Description() const;

    // Add (also a double click or Enter in a list): the dialog's end code, 0 while it stays open (error
    // set when a box is due). window: the dialog's window, handed to a content inserter.
    int Add(EditorFormError& error, wxWindow* window);

    std::u16string MakeNewClassName(const std::u16string& prefix) const;
    std::u16string MakeNewMemberName(const std::u16string& prefix) const;

    // The results after 1.
    int ResultKind() const { return m_resultKind; }
    CPrgElement* ResultClass() const { return m_resultClass; }
    const std::u16string& NewName() const { return m_newName; }
    const std::u16string& Value() const { return m_value; }
    // For a script: the entry chosen.
    void SetResult(int kind, CPrgElement* cls, std::u16string newName, std::u16string value);

private:
    void AddFixedMethods();
    void AddDeclaredEntries(CPrgElement& cls, const std::u16string& folder);
    void AddItem(SpecContentItem item);
    int RunContentInserter(const SpecContentItem& item, EditorFormError& error, wxWindow* window);
    int AskValue(const SpecContentItem& item);

    INEDialogHost& m_host;
    std::u16string m_documentFolder;
    CPrgElement* m_class;
    CPrgElement* m_method;
    CNEHistorySetting& m_history;
    ImageLoader m_loadImage;
    int m_loadedImages = 0;
    std::deque<SpecContentItem> m_items;  // entries stay in place as more are added
    std::vector<int> m_tabs[kTabCount];
    int m_selectedEntry[kTabCount] = {-1, -1, -1, -1, -1};
    std::vector<CPrgElement*> m_allClasses;
    int m_tab = 0;
    bool m_addEnabled = false;
    int m_resultKind = -1;
    CPrgElement* m_resultClass = nullptr;
    std::u16string m_newName;
    std::u16string m_value;
};

// The number a name continues its prefix with: 0 for the prefix alone, -1 when the name does not begin
// with it or the rest is not a decimal number that leaves room for one more.
std::int64_t NameNumberAfterPrefix(const std::u16string& name, const std::u16string& prefix);
