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
#include "platform/impression.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <cstdint>

class TFValeurs;
class Tgrandeur;
class Tpage;

// The table of values of the current page, with the keyboard-entry row below its rows when the
// document takes typed data.
class TmodeleVariab : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TmodeleVariab(TFValeurs& fenetre);

    // Lays the table out again from the document: columns, rows, display prefixes and the
    // editable columns.
    void Reconstruit();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& valeur, int role) override;

    int Largeur() const { return largeur_; } // 2 with the uncertainties, else 1
    int Nmes() const { return nmes_; }
    bool AvecEntree() const { return entree_; }
    int LigneEntree() const { return entree_ ? nmes_ : -1; }
    TcodeGrandeur IndexColonne(int colonne) const;
    Tgrandeur* GrandeurColonne(int colonne) const;
    bool ColonneIncertitude(int colonne) const { return largeur_ == 2 && colonne % 2 == 1; }
    bool ColonnePermise(int colonne) const;
    // The text a cell shows, also the editor's first text.
    QString TexteCellule(int colonne, int ligne) const;
    QString Titre(int colonne) const;
    QString Unite(int colonne) const;
    QString TexteLigne(int ligne) const; // row number, or the sort variable's text
    QString TitreLignes() const;         // title of the row numbers
    // The value column of the sort variable; -1 when it is not shown.
    int ColonneTri() const;

    // Stores the text typed into a cell, with everything that follows (a new row, the automatic
    // increment, the row recalculated, the notice to the other windows). False when the text
    // cannot be read: nothing is stored and the cell shows its value again.
    bool ValideCellule(int colonne, int ligne, const QString& texte);
    // The last validation added a row.
    bool ligneAjoutee = false;

private:
    void AjouteLigne(Tpage& page, int colonneTapee, const QString& texteTape);
    TFValeurs& f_;
    QStringList titres_, unites_; // of each variable, as laid out
    int nmes_ = 0;
    int nbreVariab_ = 0;
    int largeur_ = 1;
    bool entree_ = false;
    bool actif_ = false;
};

// The page constants and fitted parameters, one row per page, and in a simulation with fewer
// than 32 pages an extra row that adds a page.
class TmodeleParam : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TmodeleParam(TFValeurs& fenetre);
    void Reconstruit();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& valeur, int role) override;

    int Largeur() const { return largeur_; }
    int NbreConstantes() const { return nbreConst_; }
    int NbreParam() const { return nbreParam_; }
    bool LigneSupplementaire() const { return extra_; }
    bool ColonneIncertitude(int colonne) const { return largeur_ == 2 && colonne % 2 == 1; }
    // The quantity of a column: a page constant, or fitted parameter `parametre` (1..) beyond them.
    TcodeGrandeur IndexConstante(int colonne) const;
    Tgrandeur* GrandeurColonne(int colonne, int* parametre = nullptr) const;
    bool ColonnePermise(int colonne) const;
    QString TexteCellule(int colonne, int ligne) const;
    QString Titre(int colonne) const;
    QString Unite(int colonne) const;

    bool ValideCellule(int colonne, int ligne, const QString& texte);
    bool pageAjoutee = false;

private:
    TFValeurs& f_;
    int nbreConst_ = 0;
    int nbreParam_ = 0;
    int largeur_ = 1;
    bool extra_ = false;
};

// The global constants and global parameters: names, units and one row of values.
class TmodeleParamGlb : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TmodeleParamGlb(TFValeurs& fenetre);
    void Reconstruit();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& valeur, int role) override;

    int Largeur() const { return largeur_; }
    int NbreConstantes() const { return nbreConst_; }
    bool ColonneIncertitude(int colonne) const { return largeur_ == 2 && colonne % 2 == 1; }
    Tgrandeur* GrandeurColonne(int colonne, int* parametre = nullptr) const;
    bool ColonnePermise(int colonne) const;
    QString TexteCellule(int colonne) const;
    QString Titre(int colonne) const;
    QString Unite(int colonne) const;
    bool ValideCellule(int colonne, const QString& texte);

private:
    TFValeurs& f_;
    int nbreConst_ = 0;
    int nbreParam_ = 0;
    int largeur_ = 1;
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

// Tab-separated text of a grid, one line per row.
QString TexteTabule(const TgrilleTextes& grille);

// Role of the header texts that the printed grids take apart: the title (row 0) and unit (row 1).
inline constexpr int roleTitre = Qt::UserRole + 1;
inline constexpr int roleUnite = Qt::UserRole + 2;

// Connects the grids of the window: models, views, editing, keys, mouse and the tabs' commands.
void CableGrilles(TFValeurs& fenetre);
