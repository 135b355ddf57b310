// Ordering of the expression-tip getters: a before b when a's priority is greater.
#include "editor/document/exp_tip_getter_sort_array.h"

int CExpTipGetterSortArray::Compare(IExpressionTipGetter* const* a, IExpressionTipGetter* const* b) const {
    return CompareNumbers((*b)->GetTipPriority(), (*a)->GetTipPriority());
}
