// The plug-ins' commands: provider lists, button ids, bindings, hot keys and routing.
#include "ide/shell/plugin_commands.h"

#include "base/name_rules.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"

namespace {

// Gathers the tool bars and command bindings of the loaded libraries and sends commands, state
// queries and hot keys to them. Collect fills the two provider lists, and a button's command id is
// built from its provider's place in the list and its own place in the tool bar, so ids hold only
// until the next Collect. Route tries an id as a plug-in button first and then as an IDE command
// that libraries may bind, while FindHotKeyCommand asks the buttons before the built-in table. The
// lists point into the libraries and must not be used once those are unloaded.
constexpr int C = 0x2000;  // Ctrl
constexpr int A = 0x4000;  // Alt
constexpr int S = 0x8000;  // Shift
// Gives the Windows virtual-key code of a function key: F(1) is 0x70 and F(9) is 0x78.
constexpr int F(int n) { return 0x6F + n; }

bool IsEmpty(const WCHAR* text) { return !text || !*text; }

// The buttons of a tool-bar record up to the first empty caption or number below 1, at most 200.
int CountButtons(const CComCommandRecord* buttons) {
    // The limit is tested before the row is read, so a table with no closing row is read no
    // further than 200 rows.
    int n = 0;
    while (n < kMaxProviderButtons && !IsEmpty(buttons[n].caption) && buttons[n].commandId >= 1) ++n;
    return n;
}

// Every image index is -1 or within the bitmap (with no bitmap only -1 passes).
bool AreImagesInRange(const CComCommandRecord* buttons, int images) {
    // Only an empty caption or the row limit ends this walk. A command number below 1 does not, so
    // image indexes behind the last counted button are checked too. With 3 images the indexes 0 to
    // 2 pass.
    for (int j = 0; j < kMaxProviderButtons && !IsEmpty(buttons[j].caption); ++j)
        if (buttons[j].imageIndex != -1 && (buttons[j].imageIndex < 0 || buttons[j].imageIndex >= images))
            return false;
    return true;
}

}  // namespace

// A row's position is its binding number, which libraries store as standardIndex and receive back
// negated, so rows must not be moved or inserted between others. Id 57643 stands at position 2 and
// reaches a library as command -3.
const CBindableCommand kBindableCommands[kBindableCommandCount] = {
    {57670, u"即时帮助(&H)\tF1"},
    {32912, u"在类库中查找(&M)"},
    {57643, u"撤消(&U)\tCtrl+Z"},
    {57644, u"重做(&R)\tCtrl+Y"},
    {57635, u"剪切(&X)\tCtrl+X"},
    {57634, u"复制(&C)\tCtrl+C"},
    {57637, u"粘贴(&P)\tCtrl+V"},
    {32801, u"删除(&D)\tDel"},
    {32804, u"全选(&A)\tCtrl+A"},
    {57607, u"打印(&P)\tCtrl+P"},
    {32933, u"查看/修改变量(&V)\tShift+F9"},
    {32934, u"单步跟踪(&O)\tF8"},
    {32935, u"单步跟踪进入(&I)\tShift+F8"},
    {32936, u"跟踪返回(&U)\tCtrl+Shift+F8"},
    {32938, u"设置或清除断点(&B)\tF9"},
    {32939, u"清除所有断点(&C)\tCtrl+Shift+F9"},
    {32940, u"到现行执行位置(&G)\tCtrl+;"},
};

// A code is the key combined with the modifier bits: Ctrl+Shift+N is 0x2000 | 0x8000 | 0x4E =
// 0xA04E. Different codes may lead to one command, as Alt with 0x25 and the plain code 5 both give
// 32997.
const CBuiltInHotKey kBuiltInHotKeys[48] = {
    {C | S | 'N', 32828},  {C | 'N', 57600},     {C | S | 'O', 32829},
    {C | 'O', 57601},      {C | 'S', 57603},     {C | 'Q', 33034},
    {C | F(4), 57602},     {C | S | 'S', 32830}, {C | 'P', 57607},
    {F(1), 57670},         {C | F(1), 32911},    {S | F(1), 32917},
    {C | 'Z', 57643},      {C | 'Y', 57644},     {C | 'X', 57635},
    {C | 'C', 57634},      {C | 'V', 57637},     {0x2E, 32801},
    {C | 'A', 32804},      {C | 'F', 57636},     {S | F(3), 32816},
    {F(3), 32817},         {C | 'H', 57641},     {A | '1', 132},
    {A | F(7), 32885},     {F(7), 32902},        {S | F(7), 33029},
    {C | F(7), 32942},     {F(5), 32900},        {C | F(5), 32922},
    {S | F(9), 32933},     {F(8), 32934},        {S | F(8), 32935},
    {C | S | F(8), 32936}, {C | F(8), 32937},    {F(9), 32938},
    {C | S | F(9), 32939}, {C | 0xBA, 32940},    {A | 0x25, 32997},
    {A | 0x27, 32998},     {5, 32997},           {6, 32998},
    {C | 'J', 33000},      {A | F(2), 33009},    {C | F(2), 33014},
    {S | F(2), 33010},     {F(2), 33011},        {C | S | F(2), 33012},
};

// Reverses MakePluginCommandId. Button 5 of provider 2 has the value 200 * 3 + 5 = 605, and 605 /
// 200 - 1 gives 2 and 605 % 200 gives 5. Values below 200 give k = -1 and are refused. j is not
// compared with the provider's real button count; FindButton does that.
bool DecodePluginCommandId(int id, int providerCount, int& k, int& j) {
    if (!IsPluginCommandId(id)) return false;
    const int value = id & ~kPluginCommandFlag;
    k = value / kMaxProviderButtons - 1;
    j = value % kMaxProviderButtons;
    return k >= 0 && k < providerCount;
}

int FindBindableCommand(int id) {
    for (int n = 0; n < kBindableCommandCount; ++n)
        if (kBindableCommands[n].id == id) return n;
    return -1;
}

int FindBuiltInHotKey(int code) {
    for (const CBuiltInHotKey& row : kBuiltInHotKeys)
        if (row.code == code) return row.command;
    return 0;
}

// An empty text on either side is never compatible, so a row with one of the three known kinds and
// no text never applies.
bool IsCompatibleType(const WCHAR* current, const WCHAR* row) {
    return !IsEmpty(current) && !IsEmpty(row) && IsNewerOrSameVersionName(current, row);
}

bool BindingApplies(const CCommandBinding& row, const CCommandProjectTypes& types) {
    switch (row.kind) {
        case kBindingActiveDocumentProject:
            return IsCompatibleType(types.activeDocument, row.text);
        case kBindingRunningProject:
            return IsCompatibleType(types.running, row.text);
        case kBindingRunningElseActiveProject: {
            // The project of the active document takes precedence; the active project counts only
            // when the document has none. A running project that fits is enough by itself.
            const WCHAR* active = IsEmpty(types.activeDocument) ? types.active : types.activeDocument;
            return IsCompatibleType(types.running, row.text) || IsCompatibleType(active, row.text);
        }
        default:
            // A row of any other kind applies whatever projects are open, and its text is not
            // looked at.
            return true;
    }
}

CWString MakeBarListText(const WCHAR* barText, int i) {
    CWString text(barText ? barText : u"");
    // Adding i to '1' gives a single digit only up to i = 8, which is "(&9)"; the tenth bar
    // therefore has its own form with 0 as the access key.
    if (i < 9) {
        text.Append(u"(&");
        text.AddChar(static_cast<WCHAR>(u'1' + i));
        text.AddChar(u')');
    } else if (i == 9) {
        text.Append(u"(1&0)");
    }
    return text;
}

CWString GetLeadingName(const WCHAR* caption) {
    CWString name;
    if (IsEmpty(caption) || !IsIdentifierStartChar(caption[0])) return name;
    for (const WCHAR* p = caption; *p && IsIdentifierChar(*p); ++p) name.AddChar(*p);
    return name;
}

void CPluginCommands::Collect(const std::vector<CComObject*>& components, IToolbarBitmapSource& bitmaps) {
    m_toolbarProviders.clear();
    m_bindingProviders.clear();
    for (CComObject* component : components) {
        // Stops the whole walk, so libraries after the 80th tool bar lose their bindings as well.
        // The limit also keeps ids in range: the highest value is 200 * 80 + 199 = 16199, still
        // below the flag bit at 16384.
        if (m_toolbarProviders.size() >= kMaxToolbarProviders) break;
        IComFunctionProcessor* processor = QueryComInterface<IComFunctionProcessor>(component);
        if (!processor) continue;
        const CCommandBinding* bindings = processor->GetCommandBindings();
        // Done before the tool bar is checked, so a library with no tool bar or an unusable one
        // keeps its bindings. A first row with -1 is an empty table.
        if (bindings && bindings[0].standardIndex != -1) m_bindingProviders.push_back(processor);
        const CComToolbarRecord* toolbar = processor->GetToolbarInfo();
        if (!toolbar || !toolbar->commands || IsEmpty(toolbar->commands[0].caption)) continue;
        int images = 0;
        if (toolbar->bitmapId != 0) {
            int width = 0, height = 0;
            // The bitmap must be one row of 16 by 16 images: 48 by 16 gives 3 images, while a
            // width of 40 leaves a remainder of 8 and drops the tool bar.
            if (!bitmaps.GetToolbarBitmapSize(component, toolbar->bitmapId, width, height) ||
                height != kToolbarImageSize || width % kToolbarImageSize != 0)
                continue;
            images = width / kToolbarImageSize;
        }
        if (!AreImagesInRange(toolbar->commands, images)) continue;
        // The place in this list becomes the k of the button ids, so tool bars that were refused
        // take up no number.
        m_toolbarProviders.push_back({component, processor, toolbar, CountButtons(toolbar->commands)});
    }
}

const CComCommandRecord* CPluginCommands::FindButton(int id, const CToolbarProvider** provider) const {
    int k = 0, j = 0;
    if (!DecodePluginCommandId(id, static_cast<int>(m_toolbarProviders.size()), k, j)) return nullptr;
    const CToolbarProvider& found = m_toolbarProviders[k];
    // An id can decode to any j up to 199, more than this tool bar may have. The provider is
    // handed out only after this test, so on failure the caller's variable keeps its old value.
    if (j >= found.buttonCount) return nullptr;
    if (provider) *provider = &found;
    return &found.toolbar->commands[j];
}

const CToolbarProvider* CPluginCommands::FindProvider(const CComObject* component) const {
    for (const CToolbarProvider& provider : m_toolbarProviders)
        if (provider.processor->GetPluginObject() == component) return &provider;
    return nullptr;
}

bool CPluginCommands::IsButtonAvailable(const CComCommandRecord& button, IPluginCommandContext& context) {
    if ((button.flags & kCommandFlagNotWhileBuilding) && context.IsBuilding()) return false;
    // A button without a filter suits any project, or none. One with a filter is unavailable while
    // no project is active, because an empty type is never compatible.
    return IsEmpty(button.filter) || IsCompatibleType(context.GetProjectTypes().active, button.filter);
}

bool CPluginCommands::Route(int id, CCommandState* state, IPluginCommandContext& context) const {
    const CToolbarProvider* provider = nullptr;
    if (const CComCommandRecord* button = FindButton(id, &provider)) {
        if (!IsButtonAvailable(*button, context)) {
            // Returning true keeps the caller from looking for another handler. When the command
            // was to be run (state is null) nothing happens at all.
            if (state) state->flags = kCommandStateDisabled;
            return true;
        }
        if (button->flags & kCommandFlagLibraryCommand) return false;
        return provider->processor->ExecuteCommand(button->commandId, state) != 0;
    }
    const int n = FindBindableCommand(id);
    if (n < 0) return false;
    const CCommandProjectTypes types = context.GetProjectTypes();
    for (IComFunctionProcessor* processor : m_bindingProviders) {
        const CCommandBinding* row = processor->GetCommandBindings();
        while (row && row->standardIndex != -1 && row->standardIndex != n) ++row;
        // Only the first row for n counts in each library. If that row does not apply, a later row
        // of the same library with the same number is not tried, and the next library gets its
        // turn.
        if (!row || row->standardIndex != n || !BindingApplies(*row, types)) continue;
        // The command number is negative, -1 for binding 0, and so cannot be mistaken for a
        // button's number, which is at least 1. A library that returns 0 declines, and the next
        // one is asked.
        if (processor->ExecuteCommand(-(n + 1), state)) return true;
    }
    return false;
}

int CPluginCommands::FindHotKeyCommand(int code, IPluginCommandContext& context) const {
    // Code 0 must not reach the search, where it would match a button whose shortcut is 0.
    if (code == 0 || context.IsDialogActive()) return 0;
    for (std::size_t k = 0; k < m_toolbarProviders.size(); ++k) {
        const CToolbarProvider& provider = m_toolbarProviders[k];
        for (int j = 0; j < provider.buttonCount; ++j) {
            const CComCommandRecord& button = provider.toolbar->commands[j];
            if (button.shortcut != code) continue;
            if (IsButtonAvailable(button, context)) return MakePluginCommandId(static_cast<int>(k), j);
            // One tool bar gets one try: if its first button with this code is unavailable, the
            // search moves to the next provider. When no provider has an available one, the
            // built-in key applies again.
            break;
        }
    }
    return FindBuiltInHotKey(code);
}
