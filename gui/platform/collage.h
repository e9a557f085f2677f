#pragma once
// Pasting into a multi-line text field. The installed toolkit's text fields end the program when
// asked to paste a clipboard that holds nothing at all (as on a fresh display where nothing was
// ever copied); the program never asks them to: a paste where the clipboard holds no text does
// nothing, whatever road it takes (the paste keys, the middle button's paste of the selection,
// the Edit menu).
#include <QClipboard>

class QWidget;

namespace plateforme {

// Guards every multi-line text field of the application from then on (installed once).
void InstalleGardeCollage();

// The clipboard, or the selection, holds text to paste.
bool TexteAColler(QClipboard::Mode mode = QClipboard::Clipboard);

// Pastes the clipboard's text into that field, as its own paste does, when there is text to paste.
void Colle(QWidget* champ);

} // namespace plateforme
