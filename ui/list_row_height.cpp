// Row padding through the list's tree view cells, with the toolkit's functions found by name.
#include "ui/list_row_height.h"

#include <wx/listbox.h>

#include "port/toolkit_symbol.h"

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

}  // namespace

bool AddListRowHeight(wxListBox* list, int pixels) {
    const auto columns = ToolkitSymbol<GetColumns>("gtk_tree_view_get_columns");
    const auto cells = ToolkitSymbol<GetCells>("gtk_cell_layout_get_cells");
    const auto freeList = ToolkitSymbol<FreeList>("g_list_free");
    const auto get = ToolkitSymbol<GetProperty>("g_object_get");
    const auto set = ToolkitSymbol<SetProperty>("g_object_set");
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
