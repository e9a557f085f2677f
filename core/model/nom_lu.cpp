#include "model/nom_lu.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_lexer.h"
#include "util/tavutil_texte.h"

QChar LettreDeBase(QChar c)
{
    const QChar::Decomposition genre = c.decompositionTag();
    if (genre != QChar::Canonical && genre != QChar::Compat)
        return QChar();
    // A canonical decomposition starts with the base letter, its marks after it; a
    // compatibility one stands for a letter only when it is one character (the micro sign).
    const QString forme = c.decomposition();
    if (forme.isEmpty() || (genre == QChar::Compat && forme.size() != 1))
        return QChar();
    const QChar base = forme.at(0);
    if (IsLettre(base))
        return base;
    // Letters that decompose in two steps (a Greek letter with two marks).
    return base != c ? LettreDeBase(base) : QChar();
}

namespace {

// The name check without leaving its reason behind: a reader's derivation is no user error.
bool NomAccepte(const QString& nom)
{
    const QString erreur = texteErreurCompile;
    const bool accepte = VerifNom(nom, grandeurInconnue);
    texteErreurCompile = erreur;
    return accepte;
}

} // namespace

QString CaracteresNom(const QString& texte)
{
    QString nom;
    nom.reserve(texte.size());
    for (const QChar c : texte) {
        QChar garde = IsCaractereNom(c) ? c : LettreDeBase(c);
        if (garde.isNull() || (nom.isEmpty() && !IsLettre(garde)))
            continue;
        nom += garde;
    }
    return nom;
}

QString NomGrandeurLue(const QString& texte)
{
    if (NomAccepte(texte))
        return texte;
    QString base = CaracteresNom(texte).left(longueurMaxNom);
    if (NomAccepte(base))
        return base;
    if (base.isEmpty())
        base = QStringLiteral("V");
    // A document holds 100 quantities and a few dozen parameters and built-in names: some
    // number among the first few hundred makes a free name.
    QString nom;
    for (int n = 1; n < 100000; ++n) {
        const QString numero = QString::number(n);
        nom = base.left(longueurMaxNom - numero.size()) + numero;
        if (NomAccepte(nom))
            break;
    }
    return nom;
}

TcodeGrandeur AjouteGrandeurLue(const QString& texte, TgenreGrandeur genre, bool reprend)
{
    if (reprend)
        for (int i = 0; i < NbreGrandeurs; ++i)
            if (tabGrandeurs[i]->nom == texte && tabGrandeurs[i]->genreG == genre)
                return static_cast<TcodeGrandeur>(i);
    const QString nom = NomGrandeurLue(texte);
    const TcodeGrandeur index = AjouteGrandeurExp(nom, genre);
    if (nom != texte && index < NbreGrandeurs && tabGrandeurs[index]->fonct->expression.isEmpty())
        tabGrandeurs[index]->fonct->expression = texte;
    return index;
}
