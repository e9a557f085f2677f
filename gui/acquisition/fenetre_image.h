#pragma once
// What the curve and chronophotography windows share: the hand-over of what they read (a new page
// of the document when it has a current page, else a new document) and their local menu.
#include <QStringList>

#include <memory>

class QMenu;
class QWidget;

// Hands `texte` over (avecPage: the document has a current page, and the text was written for
// one). A new document made this way marks the acquisition settings to be saved with it and
// shows the frame's acquisition button, which reopens the window for the next page.
void TransfereImage(const QStringList& texte, bool avecPage);

// The local menu of a picture: the commands of the window's tool bar `barre`, as they stand
// (enabled, pressed); each item clicks its button.
std::unique_ptr<QMenu> MenuLocalImage(QWidget* barre);
