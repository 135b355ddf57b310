// Which selected items of the solution tree still show an object of the open solution. An item is
// checked by walking up its parents: the root must show the solution's root filter and every item below
// must show a child filter or an entry of the filter its parent shows. Objects are only reached through
// holders already confirmed, so an item whose object was freed is never followed; each holder the
// selection passes through is scanned once, whatever the size of the rest of the tree.
#pragma once

#include <unordered_set>
#include <vector>

#include <wx/treebase.h>

class CQFilter;
class CSolutionTreeCtrl;

// The ids (wxTreeItemId::GetID) of the items of the list that show an object below root, or root itself.
// Class items and placeholders count when their parent does.
std::unordered_set<void*> CheckItemsInSolution(const CSolutionTreeCtrl& tree, const CQFilter& root,
                                               const std::vector<wxTreeItemId>& items);
