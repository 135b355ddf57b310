// Node operations of the statement pass.
#include "compiler/statement_nodes.h"

#include "base/prg_element_kind.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Reads, creates and rearranges statement-tree nodes through the compiling data attached to them.
// The node queries accept null or a node without data and answer with a neutral value, while
// InsertNode and EmptyStatement go through EnsureNodeData, so the nodes they leave behind have
// data. kNoType is the one shared object that GetNodeType refers to when there is nothing to read.
const CDataTypeRef kNoType;

}  // namespace

CPrgElementCompilingData* EnsureNodeData(CPrgElement* node) {
    if (!node->GetCompilingData()) node->SetCompilingData(CPrgElementCompilingData::NewForStatement());
    return node->GetCompilingData();
}

// The line id and source element are read before Reset and written back after it, so a node
// rewritten in place keeps its line and its link to the element it was copied from.
CPrgElementCompilingData* ResetNodeData(CPrgElement* node, bool keepBoundParameter) {
    CPrgElementCompilingData* data = EnsureNodeData(node);
    const std::uint64_t line = data->lineElementId;
    CPrgElement* source = data->sourceElement;
    data->Reset(keepBoundParameter);
    data->lineElementId = line;
    data->sourceElement = source;
    return data;
}

int GetNodeId(const CPrgElement* node) {
    const CPrgElementCompilingData* data = node ? node->GetCompilingData() : nullptr;
    return data ? data->nodeId : -1;
}

// The reference points into the node's compiling data or to kNoType. Copy the type before
// resetting or replacing that data.
const CDataTypeRef& GetNodeType(const CPrgElement* node) {
    const CPrgElementCompilingData* data = node ? node->GetCompilingData() : nullptr;
    return data ? data->dataType : kNoType;
}

// Flag and leaf form must both hold: a composite node that carries the immediate flag is answered
// with false.
bool IsImmediateNode(const CPrgElement* node) {
    const CPrgElementCompilingData* data = node ? node->GetCompilingData() : nullptr;
    return data && (data->flags & PECD_IMMEDIATE_VALUE) && node->GetMethodType() == kPrgStatementLeaf;
}

bool IsTypeReferenceNode(const CPrgElement* node) {
    const CPrgElementCompilingData* data = node ? node->GetCompilingData() : nullptr;
    return data && (data->flags & PECD_CLASS_REFERENCE);
}

bool IsNumericBasicNode(const CPrgElement* node) {
    const CDataTypeRef& type = GetNodeType(node);
    return !type.IsArray() && type.basicTypeId >= 0 && type.basicTypeId <= 7;
}

CPrgElement* InsertNode(CPrgElementGroup* group, std::int64_t index, const WCHAR* text, int subType,
                        const CPrgElement* positionFrom) {
    CPrgElement* node = group->InsertNewElement(kPrgKindStatement, index);
    node->SetMethodType(subType);
    node->SetName(text);
    if (positionFrom) node->CopySourcePosition(positionFrom);
    CPrgElementCompilingData* data = EnsureNodeData(node);
    const CPrgElementCompilingData* from = positionFrom ? positionFrom->GetCompilingData() : nullptr;
    if (from) data->lineElementId = from->lineElementId;
    return node;
}

void MoveNode(CPrgElement* node, CPrgElementGroup* destination, std::int64_t index) {
    CPrgElementGroup* group = node->GetGroup();
    group->MoveElements(node->GetIndexInGroup(), 1, destination, index);
}

void EmptyStatement(CPrgElement* statement) {
    statement->ResetStatement();
    statement->ReleaseEmptyChildGroup(0);
    ResetNodeData(statement, false);
}

void RemoveStatement(CPrgElement* statement) { statement->RemoveFromGroup(); }

const WCHAR* GetEmbeddedOnlyAttribute(const CPrgElement* declaration) {
    const CPrgElementCompilingData* data = declaration->GetCompilingData();
    if (declaration->GetMemberCategory() != kPrgCatParameter || !data) return nullptr;
    // Here -1 means not given, so index 0 or mode 0 counts as present.
    if (data->Declaration().matchingTypeIndex != -1) return u"@匹配类型";
    if (data->Declaration().requiredTypeMode != -1) return u"@需求类型";
    if (data->flags2 & PECD2_HAS_MATCHING_METHOD) return u"@匹配方法";
    return nullptr;
}
