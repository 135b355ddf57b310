// What the document outline shows of an element.
#include "model/prg_element.h"

int CPrgElement::GetOutlineIconIndex() const {
    int icon = -1;
    bool publicAware = true;
    switch (GetMemberCategory()) {
        case kPrgKindPackage:
            return 22;
        case kPrgKindClass:
            icon = IsGlobalClass() ? 1 : 0;
            break;
        case kPrgCatMemberConstant:
            icon = 2;
            break;
        case kPrgCatLocalConstant:
            icon = 2;
            publicAware = false;
            break;
        case kPrgCatMemberVariable:
            icon = IsStatic() ? 7 : 8;
            break;
        case kPrgCatLocalVariable:
            icon = IsStatic() ? 7 : 8;
            publicAware = false;
            break;
        case kPrgCatParameter:
            return 8;
        case kPrgCatMethod:
            icon = 10;
            break;
        case kPrgCatStaticMethod:
            icon = 9;
            break;
        case kPrgCatPropertyGetter:
            icon = 3;
            break;
        case kPrgCatPropertySetter:
            icon = 4;
            break;
        case kPrgCatEventDefinition:
            icon = 5;
            break;
        case kPrgCatEventReceiver:
            icon = 6;
            break;
        default:
            return -1;
    }
    return publicAware && !IsPublic() ? icon + 11 : icon;
}
