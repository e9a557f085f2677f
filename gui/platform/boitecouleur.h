#pragma once
// A drop-down list of colours: "Custom..." (any colour, chosen in the colour dialog), the
// standard and the extended named colours, each with its swatch; on request, a "Default" entry
// right after "Custom..." standing for the colour the program starts with.
#include "util/tavutil_couleurs.h"

#include <QColor>
#include <QComboBox>

// The program colour of a screen colour.
TColor DepuisQColor(const QColor& couleur);

class BoiteCouleur : public QComboBox {
    Q_OBJECT
public:
    explicit BoiteCouleur(QWidget* parent = nullptr);

    TColor couleur() const;
    // Selects the named colour, or shows it as the custom one. Sends no signal.
    void setCouleur(TColor couleur);
    // Adds (once) or updates the "Default" entry, worth couleur; a value equal to it shows as it.
    void AjouteDefaut(TColor couleur);

Q_SIGNALS:
    // The user chose another colour.
    void couleurChoisie(TColor couleur);

private:
    void Choix(int index);
    void ChoixPersonnalise();
    void FixePersonnalisee(TColor couleur);

    bool programme_ = false;
    int precedent_ = 0;
};
