// Row padding through the list's tree view cells. The toolkit library is already in the process (the
// window layer links it), so its functions are looked up there instead of compiling against its headers.
#include "ui/list_row_height.h"

#include <dlfcn.h>
#include <wx/listbox.h>

namespace {

struct ToolkitList {
    void* data;
    ToolkitList* next;
    ToolkitList* prev;
};

using GetColumns = ToolkitList* (*)(void* treeView);
using GetCells = ToolkitList* (*)(void* cellLayout);
using FreeList = void (*)(ToolkitList* list);
using GetProperty = void (*)(void* object, const char* name, ...);
using SetProperty = void (*)(void* object, const char* name, ...);

template <typename F>
F Lookup(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

bool AddListRowHeight(wxListBox* list, int pixels) {
    const auto columns = Lookup<GetColumns>("gtk_tree_view_get_columns");
    const auto cells = Lookup<GetCells>("gtk_cell_layout_get_cells");
    const auto freeList = Lookup<FreeList>("g_list_free");
    const auto get = Lookup<GetProperty>("g_object_get");
    const auto set = Lookup<SetProperty>("g_object_set");
    if (!list || !list->m_treeview || !columns || !cells || !freeList || !get || !set) return false;
    // Each cell pads above and below alike: half the pixels on each side (an odd count loses one).
    bool padded = false;
    ToolkitList* allColumns = columns(list->m_treeview);
    for (ToolkitList* column = allColumns; column; column = column->next) {
        ToolkitList* renderers = cells(column->data);
        for (ToolkitList* cell = renderers; cell; cell = cell->next) {
            unsigned ypad = 0;
            get(cell->data, "ypad", &ypad, nullptr);
            set(cell->data, "ypad", ypad + static_cast<unsigned>(pixels) / 2, nullptr);
            padded = true;
        }
        freeList(renderers);
    }
    freeList(allColumns);
    return padded;
}
