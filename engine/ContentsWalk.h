// ContentsWalk.h - the walk over the document of a contents file (.hhc).
//
// A contents file is an HTML page of nested lists whose entries are OBJECT
// elements with PARAM children: the PARAM named "Name" carries the title,
// the one named "Local" the page. WalkContents reads the document depth
// first and tells a ContentsSink what it meets; the sink decides what an
// entry becomes (an entry of the contents model, a record of the job). The
// walk uses the DOM interfaces only, so that it runs on any document the
// parser makes.
#pragma once

#include <string>

#include "nsIDOM.h"
#include "nsString.h"

// What one OBJECT says about its entry.
struct ContentsEntry {
    nsAutoString title;  // the Name PARAM's value
    bool hasPage = false;
    nsAutoString page;   // the Local PARAM's value, when hasPage
};

// Reads the OBJECT's own PARAMs (not those of OBJECTs nested in it): true
// when it has a Name PARAM with a value, which makes it an entry. A Name
// PARAM without a value counts as no Name PARAM.
bool ReadContentsEntry(nsIDOMNode* object, ContentsEntry& entry);

// A Local value as a path inside the extraction folder: "x.chm::/a/b.htm"
// gives "a/b.htm"; a value without "::" stays as it is.
std::string ContentsLocalPath(std::string text);

// What the walk meets, in document order.
class ContentsSink {
public:
    virtual ~ContentsSink() = default;
    // An OBJECT that is an entry; true when the sink took it, so that it is
    // the entry read last.
    virtual bool Entry(const ContentsEntry& entry) = 0;
    // A list (UL) begins: the entry read last becomes the parent of what
    // follows. It ends (ListEnd) once the run of siblings that holds the
    // list has been read, as in a walk that recurses into the first child
    // and then into the next sibling before it leaves the list.
    virtual void ListBegin() = 0;
    virtual void ListEnd() = 0;
    // An OBJECT that is no entry (or one the sink did not take) and holds
    // children: a merged contents file in the place of its reference. What
    // it holds nests under the entry before it, and the entry after it
    // nests there too, as if the reference had not been there: the sink
    // keeps its entry read last at MergedBegin and takes it back at
    // MergedEnd.
    virtual void MergedBegin() = 0;
    virtual void MergedEnd() = 0;
};

// Walks the document below `body` (its BODY element) on an explicit stack,
// so that no nesting depth runs the stack out.
void WalkContents(nsIDOMNode* body, ContentsSink& sink);
