#pragma once
// The window "Information", on top of the variables graph window: the characteristic values of
// one curve (period, frequency, peak-to-peak value, RMS value, mean) and the calculation settings
// that shape it (smoothing order, derivative method, B-spline order, labels of a text quantity),
// each written to its setting the moment its control changes. Made once by the graph window's
// "Characteristics" command and shown without waiting; while it is visible every paint of the
// graph window refreshes it. Its OK button hides it.
#include "graph/graphetav.h"

#include <QDialog>

#include <memory>

class Tunite;

namespace Ui {
class TPropCourbeForm;
}

class TPropCourbeForm : public QDialog {
    Q_OBJECT
public:
    explicit TPropCourbeForm(QWidget* parent = nullptr);
    ~TPropCourbeForm() override;

    Ui::TPropCourbeForm* ui;

    // Unit of the frequency, the inverse of the abscissa's.
    std::unique_ptr<Tunite> varF;
    double valeurEff = 0;
    double valeurMoy = 0;
    double valeurMin = 0;
    double valeurMax = 0;
    double periode = 0;
    // Set by the caller: a copy of the curve setting described, its graph, and whether tangent
    // or equivalence markers are in use on it.
    TCoordonnee Acourbe;
    TgrapheTav* Agraphe = nullptr;
    bool tangenteEnCours = false;

    // The characteristic values of the curve of the current page.
    void CalculProprietes();
    // Computes and shows the values.
    void MaJ();
    // The controls from the settings; which boxes suit the curve.
    void FormActivate();
    // The calculation settings into the document: everything is recalculated and redrawn.
    void AppliqueOptionsCalcul();

    void OrdreSplineSEChange();
    void NbreSpinButtonDownClick();
    void NbreSpinButtonUpClick();
    void DegreRGClick();
    void ExtrapoleDerCBClick();
    void SpinEditHauteurChange();
    void NbreSEChange();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    bool activation_ = false;
};

// The one form of the graph window; null until the first "Characteristics" command.
extern TPropCourbeForm* PropCourbeForm;

// The form, made when missing as a child of proprietaire.
TPropCourbeForm& PropCourbeFormCree(QWidget* proprietaire);
