#pragma once
// The user's table of physical constants ("constante.ini" in the program folder): each constant
// has a short title, a help text and a line name=value_unit that the quantities window inserts
// into the document's expressions.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct TconstanteUniv {
    QString titre;
    QString aide;
    QString valeur;
    // A row with an empty cell is neither saved nor listed.
    bool complete() const { return !titre.isEmpty() && !aide.isEmpty() && !valeur.isEmpty(); }
};

// The three parallel lists the quantities window reads: entry k of each is one constant.
struct TlistesConstantes {
    QStringList titreConstante;
    QStringList exprConstante;
    QStringList hintConstante;

    void vide();
    void ajoute(const TconstanteUniv& constante);
};

// The 13 constants of a new table, "g" first.
const std::vector<TconstanteUniv>& ConstantesDefaut();

// The constants of the file, one per section in file order (a missing key gives an empty text);
// nothing when the file does not exist or cannot be read.
std::optional<std::vector<TconstanteUniv>> LitFichierConstantes(const QString& fichier);

// Replaces every section of the file by the complete rows, one section per title (a later row
// wins over an earlier one of the same title), and gives in `listes` every complete row, in row
// order. False when the file could not be written: `listes` is then left as it was.
bool EcritFichierConstantes(const QString& fichier, const std::vector<TconstanteUniv>& lignes,
                            TlistesConstantes& listes);
