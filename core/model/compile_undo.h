#pragma once
// Undo records of deletions and the undo stack. Each deleting operation keeps what it removed
// in a record and pushes it; the undo command pops the newest record and restores it.
#include "model/compile_types.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

enum Tundo : std::uint8_t {
    UsupprVariab,
    UsupprConst,
    UsupprPage,
    uSupprPoint,
    UsupprVariabTexte,
    UsupprConstTexte,
    Ugrouper
};

// Room of the saved columns: by page number (0..32) for a deleted quantity, by saved-quantity
// number (1..100) for deleted rows.
inline constexpr int NbreColonnesSauvees = NbreMaxGrandeurs + 1;

// The computed values of a page before rows were deleted, with what tells whether they hold
// again once the rows are back: a sum of the values they are computed from, taken before the
// deletion, and a sum of the computed columns the deletion left.
struct TcalculsSauves {
    std::vector<std::pair<int, TVecteur>> colonnes; // computed Variables: slot, rows before
    // Variables computed row by row from the same row, which the deletion moved with the rows
    // rather than computed again: slot, their deleted rows alone, from row debutLignes on.
    std::vector<std::pair<int, TVecteur>> lignes;
    int debutLignes = 0;
    std::vector<std::pair<int, double>> constantes; // computed constants of the page: slot, value
    std::array<std::uint64_t, 2> entreesAvant{};
    std::array<std::uint64_t, 2> calculsApres{};
    int nmesApres = 0;
};

// What one deletion removed. The deleted quantity or page is owned by the record until it is
// restored.
class Tsauvegarde {
public:
    // No row saved, room for 2048.
    Tsauvegarde();
    virtual ~Tsauvegarde();
    Tsauvegarde(const Tsauvegarde&) = delete;
    Tsauvegarde& operator=(const Tsauvegarde&) = delete;

    int nbre() const { return Fnbre; }
    // Sets the number of saved rows, growing the room of the saved columns as needed. Beyond
    // 2^20 rows, or when memory runs out, the count stays as it was.
    void EcritNbre(int a);

    // Keeps what page numero holds of the quantity of slot index, before the slot is freed.
    void SauveGrandeurPage(const Tpage& page, int index);
    // Turns the record into the deletion of rows debutL..finL of page numero: every
    // experimental and text Variable keeps its name, values, uncertainties and texts of those
    // rows. Leaves nbre at 0 (no row may be deleted) when memory runs out.
    void SauveLignes(TCodePage numero, int debutL, int finL);

    // Keeps the computed values of the page before rows debutL..finL are deleted from it, when
    // it computes them from its own rows and constants alone (no recurrence, simulation, noise or
    // uncertainty); none otherwise.
    void SauveCalculs(const Tpage& page, int debutL, int finL);
    // Notes what the deletion left computed on the page.
    void NoteCalculsApres(const Tpage& page);
    // Before the rows come back: the page's computed columns are still those the deletion left.
    bool CalculsIntacts(const Tpage& page) const;
    // Once the rows are back: the computed values kept go back to the page when it holds again
    // what they were computed from; false (nothing changed) when it does not.
    bool RemetCalculs(Tpage& page);

    // Puts the saved data back into the document; false when nothing could be restored.
    bool Restaure();
    // Frees the saved page and quantity.
    void LibereS();

    int Fnbre = 0;
    int NbreMax = 2048;
    std::array<TVecteur, NbreColonnesSauvees> ValeurVect;
    std::array<TVecteur, NbreColonnesSauvees> IncertVect;
    std::array<double, NbreMaxPages + 1> ValeurUnique{};
    std::array<double, NbreMaxPages + 1> IncertUnique{};
    std::array<QStringList, NbreColonnesSauvees> SauveTexte;
    QStringList SauveTexteUnique; // line p: the text value of page p
    std::array<QString, NbreColonnesSauvees> nomData;
    std::unique_ptr<Tgrandeur> GrandeurSauvee;
    TCodePage NumeroPage = 0;
    Tundo undo = UsupprVariab;
    int NbreGrandeursSauvees = 0;
    std::unique_ptr<Tpage> PageSauvee;
    std::unique_ptr<TcalculsSauves> calculsAvant;
    // The page's spectrum interval before its rows were deleted: a spectrum computed meanwhile
    // brought it within the rows left, and the rows put back get it back.
    int debutFFTAvant = 0;
    int finFFTAvant = -1;
    // The first row deleted: the rows come back there, between the rows that were around them.
    int premiereLigne = -1;
    // A simulated page's ends before the deletion and as the deletion left them: the rows put
    // back are computed again on the step they had.
    double miniSimulationAvant = 0;
    double maxiSimulationAvant = 0;
    double miniSimulationApres = NaN;
    double maxiSimulationApres = NaN;

    // The quantities whose storage the saved page holds, slot by slot, so that it is put back
    // in the right slots even when the table changed since.
    struct TslotPage {
        QString nom;
        TgenreGrandeur genre;
    };
    std::vector<TslotPage> slotsPage;
    bool slotsPageNotes = false;
    // Notes the quantities of the table as the slots of the saved page.
    void NoteSlotsPage();
};

// The undo stack keeps the nine newest records and owns them.
class TpileSauvegarde {
public:
    static constexpr int NbreMaxRecords = 9;

    // Puts a record on top, dropping the oldest one when nine are kept already.
    void Push(std::unique_ptr<Tsauvegarde> Asauvegarde);
    // The newest record, taken off the stack; nil when the stack is empty.
    std::unique_ptr<Tsauvegarde> Pop();
    Tsauvegarde* Peek() const;
    int Count() const { return static_cast<int>(records.size()); }
    // Whether a record keeps that deleted page, for Undo to put back.
    bool GardePage(const Tpage* page) const;

private:
    std::deque<std::unique_ptr<Tsauvegarde>> records; // the newest last
};

extern TpileSauvegarde pileSauvegarde;
