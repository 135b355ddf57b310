// The records the compiler front end keeps beside the program model: reset, destruction and copies.
#include "model/compile/compiling_data.h"

#include "base/hashed_text.h"

CPrgElementCompilingData::~CPrgElementCompilingData() { SetAttachedObject(nullptr); }

void CPrgElementCompilingData::Reset(bool keepBoundParameter) {
    flags = 0;
    flags2 = 0;
    dataType = CDataTypeRef();
    outName.Free();
    outNameHash = 0;
    sourceElement = nullptr;
    lineElementId = 0;
    extProperties.GetStore()->RemoveAll();
    classPurpose = 0;
    aliasCategory = -1;
    valueRangeMin = std::numeric_limits<std::int64_t>::min();
    valueRangeMax = std::numeric_limits<std::int64_t>::max();
    baseClass = nullptr;
    constructor = nullptr;
    destructor = nullptr;
    constClassType = -1;
    constClassLiteralType = -1;
    dependencies.Free();
    altOutName.Free();
    templateBases.Free();
    aliasClasses.Free();
    externalBases.Free();
    replacementTypes.Free();
    relatedElement = nullptr;
    for (CMPtrArray& list : placementLists) list.Free();
    bodyHeader.Free();
    bodyTail.Free();
    backEndElement = nullptr;
    matchingTypeIndex = -1;
    requiredTypeMode = -1;
    returnTypePosition = -1;
    parameterDisplayText.Free();
    matchingMethod = nullptr;
    nodeId = -1;
    relatedElement2 = nullptr;
    if (!keepBoundParameter) boundParameter = nullptr;
    resolvedElement = nullptr;
    nameList.Free();
    macroName.Free();
    macroNameHash = 0;
    macroParameterCount = 0;
    flowStamp = 0;
    workingWords[0] = workingWords[1] = 0;
    backEndText.Free();
    instanceTypeDepth = 0;
    dependants.FreeStorage();
    SetAttachedObject(nullptr);
}

void CPrgElementCompilingData::SetOutName(const WCHAR* name) {
    outName.Assign(name);
    outNameHash = HashWideText(outName.GetText());
}

void CPrgElementCompilingData::SetAttachedObject(CCommonBaseWithDestroyer* object) {
    CCommonBaseWithDestroyer* old = attachedObject;
    attachedObject = object;
    if (old && old != object) old->Destroy();
}

CAttrCompilingData::CAttrCompilingData(const CAttrCompilingData& builder)
    : CCommonBaseWithDestroyer(),
      attributeId(builder.attributeId),
      definitionFlags(builder.definitionFlags),
      valueBasicType(builder.valueBasicType),
      valueClass(builder.valueClass),
      referencedConstant(builder.referencedConstant),
      extra(builder.extra) {
    if (builder.propertyMembers.GetSize() > 0)
        propertyMembers.CMMem::Append(builder.propertyMembers.GetBlock(), builder.propertyMembers.GetSize());
}
