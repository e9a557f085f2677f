#pragma once
// Small helpers for status bar panels, expression memos and key strokes.
#include <QString>

#include <functional>

class QKeyEvent;
class QLabel;
class QStatusBar;
class QTextEdit;
class QWidget;

namespace plateforme {

// Panel `index` of a status bar: a label, made with the panels before it when missing.
QLabel* Panneau(QStatusBar* barre, int index);

// True when Caps Lock was on as the key was struck. Qt's modifiers leave it out; the native
// modifier mask of the X11 and Wayland keyboards carries it as the lock bit.
bool VerrouMajuscules(const QKeyEvent& touche);

// Every hint of the forms written "short|long", as the forms are loaded or their hints change:
// the short part becomes the tooltip, the long part the status tip (the status bar's text).
// Installed once for the whole application; later calls do nothing.
void InstalleBulles();

// The hints of a control whose key acts only while its window has the keys: they read
// `avecTouche` while `toucheIci` says the key does what the control does, `sansTouche` otherwise.
// Checked as the pointer comes over the control, and again when the focus moves while the
// pointer stays there, so that the status bar never names a key that does something else.
void AideSelonClavier(QWidget* controle, const QString& avecTouche, const QString& sansTouche,
                      std::function<bool()> toucheIci);

} // namespace plateforme

// Shows the text, with one blank before and after, in panel `index`, as wide as the text needs.
void AffichePanneau(QStatusBar* barre, int index, const QString& texte);
// Empties panel `index` and makes it 16 pixels wide.
void EffacePanneau(QStatusBar* barre, int index);
// Gives the whole memo, and what is typed next, the memo font size and no style; the caret
// stays where it was, with no selection.
void AppliqueTailleMemo(QTextEdit* memo);
// Appends a line of plain text at the end of a memo.
void AjouteLigneMemo(QTextEdit* memo, const QString& ligne);
// Presses and releases a key (a Qt::Key) in the widget that has the focus.
void SimuleTouche(int touche);
