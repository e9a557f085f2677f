#pragma once
// What the page legend of a graph reads of the page identification dialog each time it draws.
// The dialog belongs to the graph windows; the legend knows it only through this.

class TchoixIdentPages {
public:
    virtual ~TchoixIdentPages() = default;
    // "Comment" is ticked: each row begins with the page's comment.
    virtual bool CommentaireCoche() const = 0;
    // The check list: one item per constant of the document in the order of the list of
    // constants, then one per fitted parameter.
    virtual int NombreItems() const = 0;
    virtual bool ItemCoche(int item) const = 0;
    // Refills the check list from the document, keeping the ticks of the names still there.
    virtual void InitParam() = 0;
};

// Gives the dialog, creating it on first use. The graph windows install it; without it the
// legend writes the page comments.
using TfabriqueChoixIdentPages = TchoixIdentPages* (*)();
extern TfabriqueChoixIdentPages fabriqueChoixIdentPages;
