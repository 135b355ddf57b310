// The expression-tip getters platform plug-ins register with the editor, kept with the highest priority
// first; a getter of a priority already present goes in front of the equal one the search meets.
#pragma once

#include "base/sort_array.h"
#include "plugin_api/ne_plugin_public.h"

class CExpTipGetterSortArray : public CSortArray<IExpressionTipGetter*> {
public:
    int Compare(IExpressionTipGetter* const* a, IExpressionTipGetter* const* b) const override;
};
