#pragma once
// The grids of the quantities window: the table of values of the current page (gridVariab) and
// the parameter tables (GridParam, one row per page; GridParamGlb, the global constants and
// parameters). Each grid is a view over a model that computes its cell texts when they are
// shown, so a page of 2^20 rows costs no storage of its own. The titles and units are the
// models' column headers and the row numbers their row headers.
//
// Model coordinates: a variable k has its value column k·w and, with the uncertainties shown
// (w = 2), its uncertainty column k·w + 1. The window's ColPermise counts one more column, the
// row numbers being its column 0.
#include "model/compile_types.h"
#include "model/notification.h"
#include "platform/impression.h"
#include "shell/valeurs_cellules.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TFValeurs;
class Tgrandeur;
class Tpage;

// What the three grids share: one column per quantity (two with its uncertainty), its title and
// unit as the column's header, right-aligned texts, and the columns the user may type into.
class TmodeleGrille : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int Largeur() const { return largeur_; } // 2 with the uncertainties, else 1
    bool ColonneIncertitude(int colonne) const { return largeur_ == 2 && colonne % 2 == 1; }
    virtual QString Titre(int colonne) const = 0;
    virtual QString Unite(int colonne) const = 0;
    virtual bool ColonnePermise(int colonne) const = 0;
    // The title of a row (its number); none by default.
    virtual QString TexteLigne(int) const { return {}; }
    // The text of a cell for display or for its editor.
    virtual QString TexteCellule(int colonne, int ligne, int role) const = 0;
    // Stores the text typed into a cell, with what follows. False when the text cannot be
    // read: nothing is stored and the cell shows its value again.
    virtual bool ValideCellule(int colonne, int ligne, const QString& texte) = 0;

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& valeur, int role) override;

protected:
    virtual bool CelluleEditable(int, int colonne) const { return ColonnePermise(colonne); }
    int largeur_ = 1;
};

// The table of values of the current page, with the keyboard-entry row below its rows when the
// document takes typed data.
class TmodeleVariab : public TmodeleGrille {
    Q_OBJECT
public:
    explicit TmodeleVariab(TFValeurs& fenetre);

    // Lays the table out again from the document: columns, rows, display prefixes and the
    // editable columns.
    void Reconstruit();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    int Nmes() const { return nmes_; }
    bool AvecEntree() const { return entree_; }
    int LigneEntree() const { return entree_ ? nmes_ : -1; }
    TcodeGrandeur IndexColonne(int colonne) const;
    Tgrandeur* GrandeurColonne(int colonne) const;
    bool ColonnePermise(int colonne) const override;
    // The text a cell shows, also the editor's first text.
    QString TexteCellule(int colonne, int ligne, int role = Qt::DisplayRole) const override;
    QString Titre(int colonne) const override;
    QString Unite(int colonne) const override;
    QString TexteLigne(int ligne) const override; // row number, or the sort variable's text
    QString TitreLignes() const;                  // title of the row numbers
    // The value column of the sort variable; -1 when it is not shown.
    int ColonneTri() const;

    // After the text is stored: a new row, the automatic increment, the row recalculated, the
    // notice to the other windows.
    bool ValideCellule(int colonne, int ligne, const QString& texte) override;
    // The last validation added a row.
    bool ligneAjoutee = false;

    // The road of a typed value, which a paste takes cell by cell. StockeSaisie stores the text
    // of one cell (rien when it cannot be read), marks the document and adds the row that a value
    // typed in the entry row adds; TermineSaisie then recalculates the rows premiere..derniere
    // (the whole page when the columns read other rows), with `trier` sorts the page when it is
    // flagged for sorting, redraws them from `colonne` on and sends the one notice `code`, which
    // CodeSaisie gives for one cell stored. A cell typed leaves the sort to TrieSaisie as the row
    // is left, so that the row being typed stays where the user types it.
    TstockageCellule StockeSaisie(Tpage& page, int colonne, int ligne, const QString& texte);
    TtypeMaj CodeSaisie(TstockageCellule stockage, bool incertitude) const;
    void TermineSaisie(Tpage& page, int colonne, int premiere, int derniere, TtypeMaj code,
                       bool trier = false);
    // The page flagged for sorting by values typed takes its order, its columns worked out from
    // other rows with it; rows that moved are redrawn and, with `annonce`, told as new values.
    // True when rows moved.
    bool TrieSaisie(Tpage& page, bool annonce);

private:
    bool CelluleEditable(int ligne, int colonne) const override;
    void AjouteLigne(Tpage& page, int colonneTapee, const QString& texteTape);
    TFValeurs& f_;
    QStringList titres_, unites_; // of each variable, as laid out
    int nmes_ = 0;
    int nbreVariab_ = 0;
    bool entree_ = false;
    bool actif_ = false;
};

// The page constants and fitted parameters, one row per page, and in a simulation with fewer
// than 32 pages an extra row that adds a page.
class TmodeleParam : public TmodeleGrille {
    Q_OBJECT
public:
    explicit TmodeleParam(TFValeurs& fenetre);
    void Reconstruit();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    int NbreConstantes() const { return nbreConst_; }
    int NbreParam() const { return nbreParam_; }
    bool LigneSupplementaire() const { return extra_; }
    // The quantity of a column: a page constant, or fitted parameter `parametre` (1..) beyond them.
    TcodeGrandeur IndexConstante(int colonne) const;
    Tgrandeur* GrandeurColonne(int colonne, int* parametre = nullptr) const;
    bool ColonnePermise(int colonne) const override;
    QString TexteCellule(int colonne, int ligne, int role = Qt::DisplayRole) const override;
    QString Titre(int colonne) const override;
    QString Unite(int colonne) const override;
    QString TexteLigne(int ligne) const override { return QString::number(ligne + 1); }

    bool ValideCellule(int colonne, int ligne, const QString& texte) override;
    bool pageAjoutee = false;

private:
    TFValeurs& f_;
    int nbreConst_ = 0;
    int nbreParam_ = 0;
    bool extra_ = false;
};

// The global constants and global parameters: names, units and one row of values.
class TmodeleParamGlb : public TmodeleGrille {
    Q_OBJECT
public:
    explicit TmodeleParamGlb(TFValeurs& fenetre);
    void Reconstruit();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    int NbreConstantes() const { return nbreConst_; }
    Tgrandeur* GrandeurColonne(int colonne, int* parametre = nullptr) const;
    bool ColonnePermise(int colonne) const override;
    // Values and uncertainties shown with the value format; the editor offers an uncertainty
    // with its own two digits.
    QString TexteCellule(int colonne, int ligne, int role = Qt::DisplayRole) const override;
    QString Titre(int colonne) const override;
    QString Unite(int colonne) const override;
    bool ValideCellule(int colonne, int ligne, const QString& texte) override;

private:
    TFValeurs& f_;
    int nbreConst_ = 0;
    int nbreParam_ = 0;
};

// A grid as printed and copied: row 0 the titles, row 1 the units, column 0 the row titles
// (its first two cells are the lines of `coin`); the last `lignesOmises` rows are left out.
class TgrilleAffichee : public TgrilleTextes {
public:
    TgrilleAffichee(const QAbstractItemModel& modele, QString coin, bool colonneTitres, int lignesOmises = 0)
        : modele_(modele), coin_(std::move(coin)), titres_(colonneTitres), omises_(lignesOmises)
    {
    }
    int NbreColonnes() const override;
    int NbreLignes() const override;
    QString Texte(int colonne, int ligne) const override;

private:
    const QAbstractItemModel& modele_;
    QString coin_;
    bool titres_;
    int omises_;
};

// The three grids as the window prints and copies them and as the reports take them: the
// table of values without its entry row, the page constants and parameters ("Page No." beside
// them) without the row that adds a page, the global values without row titles.
TgrilleAffichee GrilleAffichee(const TmodeleVariab& modele);
TgrilleAffichee GrilleAffichee(const TmodeleParam& modele);
TgrilleAffichee GrilleAffichee(const TmodeleParamGlb& modele);

// Role of the header texts that the printed grids take apart: the title (row 0) and unit (row 1).
inline constexpr int roleTitre = Qt::UserRole + 1;
inline constexpr int roleUnite = Qt::UserRole + 2;

// Connects the grids of the window: models, views, editing, keys, mouse and the tabs' commands.
void CableGrilles(TFValeurs& fenetre);

// A deletion Edit > Undo may cancel (a page, rows, a quantity), run with the document and its
// fits kept as they stand: the undo that cancels it gives the fits back once the document is
// again the one before it (RetrouveAvantSuppression, after the windows were told).
void SupprimeEnGardantAjustements(const std::function<void()>& suppression);
void RetrouveAvantSuppression(const void* record);
