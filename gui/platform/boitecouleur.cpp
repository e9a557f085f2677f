/*
 * Offers colours in a drop-down list whose item data hold the values: entry 0 is a custom colour
 * picked in a dialog, the others are named. A user's choice emits couleurChoisie() from Choix()
 * for a named entry and from ChoixPersonnalise() for entry 0. While the code itself moves the
 * selection, programme_ keeps Choix() silent. precedent_ holds the entry to return to if the
 * dialog is cancelled, so it has to follow each change.
 */
#include "platform/boitecouleur.h"

#include "platform/couleurs.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

struct CouleurNommee {
    const char* nom;
    TColor couleur;
};

const CouleurNommee couleursNommees[] = {
    {"Black", clBlack},
    {"Maroon", clMaroon},
    {"Green", clGreen},
    {"Olive", clOlive},
    {"Navy", clNavy},
    {"Purple", clPurple},
    {"Teal", clTeal},
    {"Gray", clGray},
    {"Silver", clSilver},
    {"Red", clRed},
    {"Lime", clLime},
    {"Yellow", clYellow},
    {"Blue", clBlue},
    {"Fuchsia", clFuchsia},
    {"Aqua", clAqua},
    {"White", clWhite},
    {"Money Green", clMoneyGreen},
    {"Sky Blue", clSkyBlue},
    {"Cream", clCream},
    {"Medium Gray", clMedGray},
};

QIcon Echantillon(TColor couleur)
{
    QPixmap image(16, 16);
    image.fill(plateforme::VersQColor(couleur));
    QPainter peintre(&image);
    peintre.setPen(Qt::black);
    // The outline reaches one pixel past the given size, so 15 covers the 16-pixel image to its
    // edge.
    peintre.drawRect(0, 0, 15, 15);
    return QIcon(image);
}

} // namespace

TColor DepuisQColor(const QColor& couleur)
{
    return RGBVersCouleur(couleur.red(), couleur.green(), couleur.blue());
}

BoiteCouleur::BoiteCouleur(QWidget* parent) : QComboBox(parent)
{
    addItem(Echantillon(clBlack), QStringLiteral("Custom..."), QVariant::fromValue<int>(clBlack));
    for (const CouleurNommee& c : couleursNommees)
        addItem(Echantillon(c.couleur), QString::fromLatin1(c.nom), QVariant::fromValue<int>(c.couleur));
    // Selects Black before the signals are connected, so building the box announces no choice.
    setCurrentIndex(1);
    precedent_ = 1;
    connect(this, &QComboBox::currentIndexChanged, this, &BoiteCouleur::Choix);
    // Unlike currentIndexChanged, activated also fires when entry 0 is picked while already
    // current, which reopens the dialog.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            ChoixPersonnalise();
    });
}

TColor BoiteCouleur::couleur() const
{
    return currentData().toInt();
}

void BoiteCouleur::setCouleur(TColor c)
{
    programme_ = true;
    // The search skips entry 0 so that a named colour wins over an equal custom one. Without a
    // default entry, clRed stops at 10; a colour not in the list runs to count() and becomes the
    // custom one.
    int index = 1;
    while (index < count() && itemData(index).toInt() != c)
        ++index;
    if (index < count()) {
        setCurrentIndex(index);
    } else {
        FixePersonnalisee(c);
        setCurrentIndex(0);
    }
    precedent_ = currentIndex();
    programme_ = false;
}

void BoiteCouleur::AjouteDefaut(TColor c)
{
    const QString nom = QStringLiteral("Default");
    programme_ = true;
    if (count() > 1 && itemText(1) == nom) {
        // If this entry is the current one, couleur() changes with it and no signal is sent.
        setItemData(1, QVariant::fromValue<int>(c));
        setItemIcon(1, Echantillon(c));
    } else {
        // Inserting at 1 shifts the named entries, Red going from 10 to 11. Selecting again by
        // colour corrects precedent_ too, and picks the new entry if it has the same colour.
        const TColor actuelle = couleur();
        insertItem(1, Echantillon(c), nom, QVariant::fromValue<int>(c));
        programme_ = false;
        setCouleur(actuelle);
    }
    programme_ = false;
}

void BoiteCouleur::FixePersonnalisee(TColor c)
{
    setItemData(0, QVariant::fromValue<int>(c));
    setItemIcon(0, Echantillon(c));
}

void BoiteCouleur::Choix(int index)
{
    // The custom entry asks for its colour when activated.
    if (programme_ || index <= 0)
        return;
    precedent_ = index;
    Q_EMIT couleurChoisie(couleur());
}

void BoiteCouleur::ChoixPersonnalise()
{
    // Entry 0 is already current here, so the dialog opens on the colour of the entry selected
    // before it.
    const QColor choix = QColorDialog::getColor(plateforme::VersQColor(itemData(precedent_).toInt()), this);
    programme_ = true;
    if (choix.isValid()) {
        FixePersonnalisee(DepuisQColor(choix));
        setCurrentIndex(0);
        precedent_ = 0;
    } else {
        setCurrentIndex(precedent_);
    }
    programme_ = false;
    // Sent by hand because Choix() ignores entry 0, and only once the selection and precedent_ are
    // settled.
    if (choix.isValid())
        Q_EMIT couleurChoisie(couleur());
}
