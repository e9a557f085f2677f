#pragma once
// Key filters of the symbol and unit fields of the quantity dialogs: the editing keys
// (backspace, tab, return) and the characters the field accepts pass, every other typed
// character is dropped. Keys that type nothing (arrows, function keys) are left alone. In a line
// field, pasted text loses the characters the field does not accept.
#include <QObject>

#include <functional>

class QWidget;

class TfiltreSaisie : public QObject {
public:
    // Filters the keys typed in `champ`, which becomes the filter's parent.
    TfiltreSaisie(QWidget* champ, std::function<bool(QChar)> accepte);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    std::function<bool(QChar)> accepte_;
};

// The symbol field of a quantity: the characters of a name and "%", "'", ".".
void FiltreSymbole(QWidget* champ);
// A unit field: every character of the unit texts the unit reader takes.
void FiltreUnite(QWidget* champ);
