/*
 * Looks an attribute name up in one of two ways, chosen by its first character: in the attribute
 * tables or through the editor's name resolution. A name that is empty or not found gives a target
 * with all fields at their defaults.
 */
#include "editor/info/attribute_name_target.h"

#include "base/attr_table.h"
#include "editor/info/doc_info_context.h"
#include "editor/view/ne_name_resolution.h"
#include "model/name_lookup_result.h"
#include "model/prg_element.h"
#include "plugin_api/project_doc_list.h"

AttributeNameTarget ResolveAttributeName(const DocInfoContext& context, const CPrgElement& element,
                                         const WCHAR* name) {
    AttributeNameTarget target;
    if (IsEmptyText(name)) return target;
    if (name[0] == u'@') {
        if (const CPrgAttrDef* row = FindAttributeDescription(context.projectAttributes, element, name)) {
            target.specialAttrId = row->id;
            target.specialAttrText = row->name;
        }
        // An "@" name that no row matches ends here too and is never tried as a member.
        return target;
    }
    // The resolution keeps a reference to the list while the result lives; both end here.
    NameLookupResult result;
    auto* list = const_cast<CProjectInstanceInfoSimpleImpl*>(context.project);
    if (ResolveNameText(context.group, list, context.projectAttributes, const_cast<CPrgElement&>(element), name,
                        result, false))
        target.member = result.foundElement;
    NameLookupResult::Free(&result);
    return target;
}
