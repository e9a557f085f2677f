#pragma once
// The document view of the windowed program: the merge dialog asks the user, the hourglass is
// the application's cursor, pages name their indicators by their place in the indicator dialog's
// list, and what a document gives the windows that are not built yet is kept until they are.
#include "io/tw3_fenetres.h"

class TvueDocumentProgramme : public TvueDocumentMemoire {
public:
    void Attente(bool active) override;
    int PositionIndicateur(const Tindicateur* indicateur) const override;
    Tindicateur* Indicateur(int position) const override;
    // Once the variables graph window exists, the equivalence points of the pages are the
    // markers of its first graph.
    std::vector<TdonneesEquivalence> Equivalences(int page) const override;
    void AjouteEquivalence(int page, const TdonneesEquivalence& equivalence) override;
    TreponseFusion DemandeFusion(const QString& nom, QString& remplacant) override;

    // The quantities window's table of values: its column widths and uncertainty columns.
    int LargeurColonneVariab(int colonne) const override;
    bool IncertitudesAffichees() const override;
    void AppliqueLargeursVariab() override;

    // Once the quantities window exists, its memo and check boxes are what the document holds.
    QStringList LignesMemo() const override;
    bool LogBox() const override;
    bool PagesIndependantes() const override;
    void FixeLignesMemo(const QStringList& lignes) override;
    void FixeLogBox(bool b) override;
    void FixePagesIndependantes(bool b) override;

    // An import of calculations: the quantities window compiles and recalculates, then the
    // variables graph window takes the document's end notice, keeping its own settings.
    void MajCalculsImportes() override;
    // The variables graph window's model editor shows the model lines.
    void FixeLignesModele(const QStringList& lignes) override;
    // The parameter graph window's model text, that window opened by a document that has one.
    QStringList LignesModeleGlb() const override;
    void FixeLignesModeleGlb(const QStringList& lignes) override;
};
