// Doubly linked lists threaded through the nodes' own prev and next fields, as the block pool keeps its
// regions and chunks: linking at the front and unlinking take constant time.
#pragma once

template <class Node>
void LinkNodeFront(Node* node, Node*& list) {
    node->prev = nullptr;
    node->next = list;
    if (list) list->prev = node;
    list = node;
}

template <class Node>
void UnlinkNode(Node* node, Node*& list) {
    if (node->prev)
        node->prev->next = node->next;
    else
        list = node->next;
    if (node->next) node->next->prev = node->prev;
}
