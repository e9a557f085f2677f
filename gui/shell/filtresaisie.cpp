/*
 * Screens the text entering a field through a character test given by the caller. Typed keys are
 * stopped by an event filter before the field sees them; in a line edit, text that arrives whole
 * is cleaned just after the edit. Each filter is a child of its field and is freed with it.
 */
#include "shell/filtresaisie.h"

#include "util/tavutil_texte.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

TfiltreSaisie::TfiltreSaisie(QWidget* champ, std::function<bool(QChar)> accepte)
    : QObject(champ), accepte_(std::move(accepte))
{
    champ->installEventFilter(this);
    // Text that arrives whole (pasted with the keys or the context menu, dropped) passes the same
    // rules: the characters the field does not take are dropped from it.
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        connect(ligne, &QLineEdit::textEdited, this, [this, ligne](const QString& texte) {
            QString garde;
            // Each refused character before the cursor moves it back by one: with "a$b", the
            // cursor at 3 and "$" refused, "ab" is kept and the cursor lands at 2.
            int curseur = ligne->cursorPosition();
            for (int i = 0; i < texte.size(); ++i) {
                if (accepte_(texte.at(i)))
                    garde += texte.at(i);
                else if (i < ligne->cursorPosition())
                    --curseur;
            }
            if (garde == texte)
                return;
            // setText does not emit textEdited, so this slot is not entered again; it does move
            // the cursor to the end, hence the next line.
            ligne->setText(garde);
            ligne->setCursorPosition(std::max(curseur, 0));
        });
}

bool TfiltreSaisie::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() != QEvent::KeyPress)
        return QObject::eventFilter(objet, evenement);
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    const QString texte = touche->text();
    // Control combinations pass, so that shortcuts such as paste still reach the field.
    if (texte.isEmpty() || (touche->modifiers() & Qt::ControlModifier))
        return false;
    const QChar c = texte.at(0);
    if (c == u'\b' || c == u'\t' || c == u'\r' || c == u'\n' || c.unicode() == 127)
        return false;
    return !accepte_(c);
}

void FiltreSymbole(QWidget* champ)
{
    new TfiltreSaisie(champ, [](QChar c) { return c == u'%' || c == u'\'' || c == u'.' || IsCaractereNom(c); });
}

void FiltreUnite(QWidget* champ)
{
    new TfiltreSaisie(champ, [](QChar c) { return IsCaractereUnite(c); });
}
