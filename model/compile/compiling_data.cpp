// The records the compiler front end keeps beside the program model: reset, destruction and copies.
#include "model/compile/compiling_data.h"

#include "base/hashed_text.h"

CPrgElementCompilingData::~CPrgElementCompilingData() {
    SetAttachedObject(nullptr);
    delete extension;
}

void CPrgElementCompilingData::Reset(bool keepBoundParameter) {
    flags = 0;
    flags2 = 0;
    dataType = CDataTypeRef();
    outName.Free();
    outNameHash = 0;
    sourceElement = nullptr;
    lineElementId = 0;
    classPurpose = 0;
    aliasCategory = -1;
    valueRangeMin = std::numeric_limits<std::int64_t>::min();
    valueRangeMax = std::numeric_limits<std::int64_t>::max();
    baseClass = nullptr;
    constructor = nullptr;
    destructor = nullptr;
    constClassType = -1;
    constClassLiteralType = -1;
    relatedElement = nullptr;
    backEndElement = nullptr;
    matchingTypeIndex = -1;
    requiredTypeMode = -1;
    returnTypePosition = -1;
    matchingMethod = nullptr;
    nodeId = -1;
    relatedElement2 = nullptr;
    if (!keepBoundParameter) boundParameter = nullptr;
    resolvedElement = nullptr;
    flowStamp = 0;
    workingWords[0] = workingWords[1] = 0;
    instanceTypeDepth = 0;
    SetAttachedObject(nullptr);
    delete extension;
    extension = nullptr;
}

const CPrgElementCompilingExtension& CPrgElementCompilingData::Extension() const {
    static const CPrgElementCompilingExtension kNone;
    return extension ? *extension : kNone;
}

CPrgElementCompilingExtension& CPrgElementCompilingData::MakeExtension() {
    if (!extension) extension = new CPrgElementCompilingExtension;
    return *extension;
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
