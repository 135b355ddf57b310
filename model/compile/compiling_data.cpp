// The records the compiler front end keeps beside the program model: reset, destruction and copies.
#include "model/compile/compiling_data.h"

#include <new>

#include "base/hashed_text.h"
#include "model/compile/record_chunks.h"

constinit const CPrgDeclarationCompilingData CPrgElementCompilingData::kNoDeclaration;

const CPrgElementCompilingExtension& CPrgElementCompilingData::NoExtension() {
    static const CPrgElementCompilingExtension kNone;
    return kNone;
}

CPrgDeclarationCompilingData::~CPrgDeclarationCompilingData() {
    if (attachedObject) attachedObject->Destroy();
    delete extension;
}

CPrgElementCompilingData::~CPrgElementCompilingData() { delete declaration; }

void* CPrgElementCompilingData::operator new(std::size_t size) { return CRecordChunks::TakePlainBlock(size); }

void CPrgElementCompilingData::operator delete(void* block) { CRecordChunks::Give(block); }

CPrgElementCompilingData* CPrgElementCompilingData::NewForStatement() {
    return ::new (CRecordChunks::TakeChunkBlock(sizeof(CPrgElementCompilingData))) CPrgElementCompilingData;
}

void CPrgElementCompilingData::Reset(bool keepBoundParameter) {
    flags = 0;
    flags2 = 0;
    nodeId = -1;
    dataType = CDataTypeRef();
    sourceElement = nullptr;
    if (!keepBoundParameter) boundParameter = nullptr;
    resolvedElement = nullptr;
    lineElementId = 0;
    flowStamp = 0;
    delete declaration;
    declaration = nullptr;
}

CPrgDeclarationCompilingData& CPrgElementCompilingData::MakeDeclaration() {
    if (!declaration) declaration = new CPrgDeclarationCompilingData;
    return *declaration;
}

CPrgElementCompilingExtension& CPrgElementCompilingData::MakeExtension() {
    CPrgElementCompilingExtension*& extension = MakeDeclaration().extension;
    if (!extension) extension = new CPrgElementCompilingExtension;
    return *extension;
}

// A program has an output name per declaration, set once and freed with its record at the release, long
// after the blocks around it: held in a block of its length, the name takes one small block of the C
// library's quick lists, not one of the default step's 254 bytes whose freeing merges it with its cold
// neighbours.
constexpr std::int64_t kOutNameStep = 8;

void CPrgElementCompilingData::SetOutName(const WCHAR* name) {
    if (!declaration && IsEmptyText(name)) return;  // the initial name already
    CPrgDeclarationCompilingData& part = MakeDeclaration();
    part.outName.SetStep(kOutNameStep);
    part.outName.Assign(name);
    part.outNameHash = HashWideText(part.outName.GetText());
}

void CPrgElementCompilingData::SetAttachedObject(CCommonBaseWithDestroyer* object) {
    if (!declaration && !object) return;
    CCommonBaseWithDestroyer*& attached = MakeDeclaration().attachedObject;
    CCommonBaseWithDestroyer* old = attached;
    attached = object;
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
