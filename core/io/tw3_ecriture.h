#pragma once
// The writer of the native document (.tw3): the whole document as lines of single bytes ended by
// CR LF, the head line "QUORVANE TAVINEXO WINDOWS 1.0", the document's sections ("£n KEYWORD" and
// n lines), the blocks of the windows that exist, then each page with its own sections.
#include "model/compile_types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Tpage;

// What writing does to the document besides storing it.
enum class TmodeEcritureTw3 : std::uint8_t {
    // The user's save: trailing empty rows leave the pages, attached files are copied beside a
    // new name, and the document counts as saved (modifDonnees cleared).
    sauvegarde,
    // A copy (the autosave, the backup before a grouping): the document stays exactly as it was,
    // its modified flag included.
    copie
};

// The name the document is written under: NomFichier with the extension ".tw3" in place of its
// own (or added when it has none); a name that ends with ".tw3" in any letter case stays.
QString NomFichierTw3(const QString& NomFichier);

// The expression lines as a save stores them. The reader gives the editor one empty line after
// the document's own, to type the next expression into: that one line is left out, so that it
// does not pile up at each save, while the blank lines the document itself ends with are kept.
QStringList LignesMemoStockees(QStringList lignes);

// Writes the whole current document under NomFichierTw3(NomFichier), replacing the file only
// once every line is stored. When a line cannot be written, the old file stays, "File write
// error" is shown, modifDonnees keeps its value and the result is False. A file that cannot be
// created at all raises EInOutError, whose message says why.
bool EcritFichierTw3(const QString& NomFichier, TmodeEcritureTw3 mode = TmodeEcritureTw3::sauvegarde);

// A section of rows left to be formatted later: the values of its columns, copied or borrowed
// from the pages, and the place of its rows among the bytes written before it.
struct TsectionDifferee {
    qsizetype position = 0;
    int lignes = 0;
    QByteArray absent;
    // Each column's values, as far as it goes; one never given has none, its rows only.
    std::vector<std::vector<double>> valeurs;
    // In a borrowing snapshot, in place of the copies: the page's own columns (nullptr for one
    // never given), each as far as its size goes.
    std::vector<const double*> empruntees;
    std::vector<int> tailles;

    std::size_t NbreColonnes() const { return tailles.size(); }
    // Column c's values, as far as it goes: empty for a column never given.
    std::span<const double> Valeurs(std::size_t c) const
    {
        if (c < empruntees.size())
            return empruntees[c]
                       ? std::span<const double>(empruntees[c], static_cast<std::size_t>(tailles[c]))
                       : std::span<const double>();
        return valeurs[c];
    }
};

// The whole document as the writer would store it, taken at one moment: every line already made
// but the rows of the long sections, whose values are copied.
struct TinstantaneTw3 {
    QString nom;
    QByteArray octets;
    std::vector<TsectionDifferee> sections;
};

// How a snapshot holds the rows of the long sections.
enum class TlignesInstantane : std::uint8_t {
    // Copied: the snapshot outlives any change of the document, on any thread.
    copiees,
    // Borrowed from the pages: valid only while the document stays as it is, on the window's
    // thread (a digest taken at once); no column is copied.
    empruntees
};

// The document as a copy would write it under NomFichierTw3(NomFichier), taken now; the document
// is not changed. Nullptr when it could not be taken (memory).
std::unique_ptr<TinstantaneTw3> InstantaneTw3(const QString& NomFichier,
                                              TlignesInstantane lignes = TlignesInstantane::copiees);
// Stores the document taken: on any thread, while the document goes on changing, and without a
// word to the user. The old file is replaced only once every line is stored; False when it could
// not be (it then stays as it was).
bool EcritInstantaneTw3(const TinstantaneTw3& instantane);

// The parts of the file, for the writer above (fichierTexte open for writing). The document's
// head line and sections; fixes the count of fitted parameters that the pages write.
void EcritSectionsFichier();
// The blocks of the windows that exist, in their fixed order.
void EcritFenetres();

// The count of fitted parameters written: those in use, and with pages of their own models the
// named ones that follow them, up to ten.
int NbreParametresEcrits();

// What the native and the XML documents write alike, so that a document goes from one to the
// other unchanged. The slot of the parameter written k-th, for k = 1..n (n written): with a model
// per page, in an order of their own that the page shown does not change.
using TordreParametres = std::array<int, NbreMaxParam + 1>;
TordreParametres OrdreParametresEcrits(int n);
// The model text written as the document's.
QStringList TexteModelisationEcrit();
// The count of fit intervals a page writes: one for each model it is fitted with.
int NbreModelesEcrits(const Tpage& page);
