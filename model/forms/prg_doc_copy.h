// Working copies of a program document made in memory, for work that must not change the document.
#pragma once

class CPrgDocData;

// A new document of the source's kind holding its tree under the same ids, with its id counter,
// options and flags, every element unfolded and the whole numbered: what a print of the document shows
// while the document keeps its folds. The elements are copied one by one in memory, so the tree is not
// checked as a read of a stored form checks it, and the component payload is not copied. One reference
// for the caller.
CPrgDocData* CopyDocumentUnfolded(const CPrgDocData& source);
