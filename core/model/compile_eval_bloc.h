#pragma once
// Evaluation of an expression tree over blocks of rows of the bound page.
//
// The tree is compiled once into a flat program (postfix instructions over numbered slots of
// tailleBloc rows each); running it over a block reads the page's columns directly, so a column
// of 10^6 rows costs a few plain loops over arrays instead of a walk of the tree per row. Every
// row gets bit for bit the value the walk of the tree gives after AffecteLigne: the operations are
// the same, in the same order, with NaN for every invalid operand and the angle unit of the
// walk.
//
// Only the trees whose value at a row depends on nothing but that row can be run this way:
// recurrences and indexed references, per-row column functions (derivative at a row, integrals,
// SOLVE...), random functions and loops keep the walk of the tree (Possible() is false). The
// page-wide column functions (mean, RMS value, slope...) are kept: they compute their value while
// row 0 is evaluated by the walk, and the program reads that value for the other rows.
#include "model/compile_types.h"
#include "util/colonne_differee.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TprogrammeBloc;

class TevaluationBloc {
public:
    static constexpr int tailleBloc = 256;

    // Compiles the tree; a nil tree cannot be run by blocks.
    explicit TevaluationBloc(Telement* arbre);
    ~TevaluationBloc();
    TevaluationBloc(const TevaluationBloc&) = delete;
    TevaluationBloc& operator=(const TevaluationBloc&) = delete;

    bool Possible() const { return programme != nullptr; }
    // The tree holds page-wide column functions: row 0 must be evaluated by the walk of the tree
    // (which computes their values) before Lie, and the blocks start at row 1.
    bool LigneZeroParArbre() const { return ligneZero; }

    // Reads the columns of the bound page and the current values of everything that does not
    // change from row to row. Call it once before the blocks, after row 0 when the walk did it.
    void Lie();
    // Since Lie, every value the program reads is a number, a column of the page or the row
    // number: no constant, parameter or page-wide value. Its values at a row then stay the same
    // while the page's columns do, whatever the parameters.
    bool LitLignesSeules() const;
    // Runs the program over rows debut .. debut+nombre-1 (nombre 1..tailleBloc). Gives the values,
    // valid until the next call; a row whose evaluation raises in the walk of the tree is marked
    // in Echecs().
    const double* Evalue(int debut, int nombre);
    // Nil when no row of the last block failed; else, per row, 0 or the number (from 1) of the
    // message of its failure in Messages().
    const std::uint8_t* Echecs() const;
    const QStringList& Messages() const;

private:
    std::unique_ptr<TprogrammeBloc> programme;
    bool ligneZero = false;
};

// The message left in texteErreurCalcul by the last failing row of a column computed by blocks:
// the walk of the tree leaves the message of its last failure, so the blocks keep that of the
// highest row.
class TdernierEchec {
public:
    void Note(const TevaluationBloc& programme, std::uint8_t numero, int ligne)
    {
        if (ligne >= derniereLigne) {
            source = &programme;
            message = numero;
            derniereLigne = ligne;
        }
    }
    // Leaves the message in texteErreurCalcul when a row failed.
    void Publie() const;

private:
    const TevaluationBloc* source = nullptr;
    std::uint8_t message = 0;
    int derniereLigne = -1;
};

// Stores the last block that programme evaluated (rows debut .. debut+nombre-1, values valeurs)
// into a column, as the walk stores its rows: a row that failed gets NaN and its message is noted
// in echec, the others are divided by *diviseur when it is given (a quantity kept in its imposed
// unit). A row marked in exclus (the value of the same row failed) gets NaN without its own
// failure being noted.
void RangeBloc(double* destination, const TevaluationBloc& programme, const double* valeurs, int debut,
               int nombre, const double* diviseur, TdernierEchec& echec,
               const std::uint8_t* exclus = nullptr);
// RangeBloc into rows debut.. of an uncertainty column, which takes storage only for a block that
// holds a value: a block of missing values (the uncertainty of data given without any) leaves a
// column without storage as it is, reading NaN on every row.
void RangeBlocIncertitudes(TcolonneDifferee& colonne, const TevaluationBloc& programme, const double* valeurs,
                           int debut, int nombre, const double* diviseur, TdernierEchec& echec,
                           const std::uint8_t* exclus = nullptr);
// Fills nombre rows of a column with one value.
void RemplitBloc(double* destination, int nombre, double valeur);
